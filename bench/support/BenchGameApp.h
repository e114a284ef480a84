// The game application of the benchmarks that run on the assembled data tree (VANTOREL_DATA_TREE):
// the program folder beside the tree (set before the application is made), then Init, which opens
// the window.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/KMiscTools.h"
#include "game/shell/GameApp.h"
#include "platform/seams/Seams.h"

namespace bench {

// Null, with the benchmark skipped, when the application cannot start.
inline std::unique_ptr<Plumo::GameApp> startGameApp(benchmark::State& state) {
  platform::setModuleFileName(std::string(VANTOREL_DATA_TREE) + "/../bin/vantorel");
  KMiscTools::refreshDataPath();
  auto app = std::make_unique<Plumo::GameApp>();
  if (app->Init()) return app;
  state.SkipWithError("the game application needs a display and the data tree");
  return nullptr;
}

}  // namespace bench

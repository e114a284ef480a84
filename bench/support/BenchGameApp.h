// The game application of the benchmarks that run on the assembled data tree (VANTOREL_DATA_TREE):
// the program folder beside the tree (set before the application is made), then Init, which opens
// the window. One application at a time; each starts as the first of a process would, whatever
// ran before it, so the cases of one program run in any order.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/KMiscTools.h"
#include "game/data/Profile.h"
#include "game/shell/GameApp.h"
#include "game/shell/TInstances.h"
#include "platform/seams/Seams.h"
#include "platform/win32/SingleInstance.h"

namespace bench {

// The single-instance marker's folder, of this process alone while it runs: a game or another
// benchmark on the machine is not taken for a running copy of this one.
class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder() {
    char name[] = "/tmp/vantorel-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) return;
    mPath = name;
    setenv("XDG_RUNTIME_DIR", name, 1);
  }
  ~PrivateRuntimeFolder() {
    std::error_code ignored;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
  }

 private:
  std::string mPath;
};

// What an earlier application of this process leaves behind: its window's single-instance marker
// still listens (the new application would take it for a running game and refuse to start), the
// start-up step has passed the logos, and the registry and the profile store keep its state.
inline void forgetEarlierApp() {
  // Made before the first marker listens, so gone after the last one has stopped.
  static const PrivateRuntimeFolder runtime;
  platform::stopInstanceListener();
  Plumo::StartupStep = 0;
  Plumo::TInstances::ResetForTests();
  GamePlay::Profile::Instance().ForgetForTests();
}

// Null, with the benchmark skipped, when the application cannot start.
inline std::unique_ptr<Plumo::GameApp> startGameApp(benchmark::State& state) {
  forgetEarlierApp();
  platform::setModuleFileName(std::string(VANTOREL_DATA_TREE) + "/../bin/vantorel");
  KMiscTools::refreshDataPath();
  auto app = std::make_unique<Plumo::GameApp>();
  if (app->Init()) return app;
  state.SkipWithError("the game application needs a display and the data tree");
  return nullptr;
}

}  // namespace bench

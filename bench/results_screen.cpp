// Building and deleting the level result screen inside the level's tick, with its pictures
// already in the shared cache as the resource lists leave them; "step_share" is the time as a
// share of one 10 ms update. The particle system's set-up, the first suspect, is timed alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/levelsSystem.h"
#include "game/map/Statistic.h"
#include "game/shell/particles/ParticleSystem.h"
#include "platform/seams/Seams.h"

namespace {

struct Scene {
  Scene() {
    const std::filesystem::path build = std::filesystem::path(VANTOREL_DATA_TREE).parent_path();
    std::filesystem::current_path(build);
    platform::setModuleFileName(build.string() + "/vantorel");
    KMiscTools::refreshDataPath();
    app.mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
    record.levelScore = 10;
    record.smileScore = 3;
    record.goldScore = 140;
    record.silverScore = 40;
    game = std::make_unique<TGame>(nullptr);
    game->record = &record;
    for (int i = 0; i < 3; ++i) tasks.tasks.push_back(std::make_unique<Plumo::TaskRecord>());
    game->taskList = &tasks;
    game->smiles = 12;
    game->elapsed = 5000;
    game->goldTime = 9000;
    game->silverTime = 15000;
    game->stars = 4;
    // Holds every picture of both pages in the cache for the whole run.
    for (char letter : {'i', 'G'}) {
      game->stateLetter = letter;
      warm.push_back(std::make_unique<Plumo::Statistic>(game.get()));
    }
  }

  Plumo::PlumoAppBase app;
  gameSystem::levelsSystem::LevelRecord record;
  Plumo::TaskList tasks;
  std::unique_ptr<TGame> game;
  std::vector<std::unique_ptr<Plumo::Statistic>> warm;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void ShareOfStep(benchmark::State& state) {
  // Seconds per iteration over 10 ms.
  state.counters["step_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BuildAndDelete(benchmark::State& state, char letter) {
  Scene& scene = TheScene();
  scene.game->stateLetter = letter;
  for (auto _ : state) {
    auto screen = std::make_unique<Plumo::Statistic>(scene.game.get());
    benchmark::DoNotOptimize(screen.get());
  }
  ShareOfStep(state);
}
BENCHMARK_CAPTURE(BM_BuildAndDelete, opening_page, 'i')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildAndDelete, gold_result, 'G')->Unit(benchmark::kMicrosecond);

void BM_ParticleSystemSetUp(benchmark::State& state) {
  TheScene();
  for (auto _ : state) {
    ParticleSystem particles;
    particles.Init();
    particles.Shutdown();
  }
  ShareOfStep(state);
}
BENCHMARK(BM_ParticleSystemSetUp)->Unit(benchmark::kMicrosecond);

}  // namespace

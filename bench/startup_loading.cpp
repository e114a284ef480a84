// The start-up loading thread's work (the "MainMenu" and "GUI" groups, the eight main-menu
// folders, the music list, the sound table, the client voices and the comics settings) on the
// assembled data tree, run on the calling thread with the caches emptied before each run, wall
// time. The "x_decode" counter gives it as a ratio to decoding the same folders' pictures alone.
// Needs a display (the game application opens its window): run under Xvfb.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/support/BenchGameApp.h"
#include "engine/images/KImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/resources/ResourceManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TResources.h"

namespace {

using Clock = std::chrono::steady_clock;

double DecodeSeconds() {
  const std::filesystem::path root = std::string(VANTOREL_DATA_TREE);
  std::vector<std::vector<unsigned char>> files;
  std::vector<KImageKind> kinds;
  for (const char* folder : {"gui", "fonts", "accounts", "images", "mainmenu", "mainmenu_passers",
                             "mainmenu_bttns", "map", "bonuses", "upgrade"}) {
    if (!std::filesystem::is_directory(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string path = entry.path().string();
      const KImageKind kind = KImage::getKindFromName(path.c_str());
      if (!entry.is_regular_file() || kind == K_IMAGE_NONE) continue;
      std::ifstream in(path, std::ios::binary);
      files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      kinds.push_back(kind);
    }
  }
  const Clock::time_point start = Clock::now();
  for (std::size_t i = 0; i < files.size(); ++i) {
    KImage image;
    image.decode(kinds[i], files[i].data(), static_cast<std::uint32_t>(files[i].size()));
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Everything the procedure fills, back to empty.
void EmptyCaches(Plumo::GameApp& app) {
  Plumo::TResources::Instance().UnloadAll();
  if (Plumo::ResourceManager* resources = app.GetResourceManager()) {
    resources->DeleteResources(L"MainMenu");
    resources->DeleteResources(L"GUI");
    ResourceIds::UnbindGroup(L"MainMenu");
    ResourceIds::UnbindGroup(L"GUI");
  }
  if (Plumo::SharedImageCache* cache = app.GetSharedImageCache()) cache->PurgeSharedImages(true);
  Plumo::SoundTables& sounds = app.GetSoundTables();
  sounds.mSoundList.clear();
  sounds.mMusicList.clear();
  sounds.mClientVoiceTable.clear();
  sounds.mClientTypeFolders.clear();
  sounds.mPhraseNames.clear();
}

void BM_StartupLoading(benchmark::State& state) {
  const std::unique_ptr<Plumo::GameApp> started = bench::startGameApp(state);
  if (!started) return;
  Plumo::GameApp& app = *started;
  const double decode = DecodeSeconds();
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EmptyCaches(app);
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    app.LoadingThreadProc();
    total += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["decode_ms"] = decode * 1000;
  if (decode > 0 && state.iterations() > 0)
    state.counters["x_decode"] = total / static_cast<double>(state.iterations()) / decode;
  app.Shutdown();
}
BENCHMARK(BM_StartupLoading)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

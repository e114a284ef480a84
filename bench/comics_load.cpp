// Building a comic with a cold image cache (its paddle, speaker cards and every picture of its
// script), beside decoding the same picture files alone. The game manager builds the comic on
// the main thread, so this is the wait before its first frame. Sounds are left out: they load
// through the sound manager, which needs the application.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "framework/images/ImageManager.h"
#include "framework/images/SharedImageCache.h"
#include "game/comics/Comics.h"
#include "game/comics/ComicsScriptReader.h"
#include "game/data/DataLog.h"
#include "game/shell/TInstances.h"

namespace {

// The largest shipped comic: the most pictures.
constexpr std::int32_t kLargestComic = 65;

class CacheAssets : public Plumo::ComicsAssets {
 public:
  explicit CacheAssets(Plumo::SharedImageCache& cache) : mCache(cache) {}
  Plumo::ComicsPicture GetImage(const std::wstring& path) override {
    names.insert(path);
    return mCache.GetSharedImage(path, L"", true);
  }
  std::int32_t GetFreeSampleId() override { return -1; }
  bool LoadSample(std::int32_t, const std::wstring&, std::int32_t) override { return false; }
  void KeepSample(std::int32_t) override {}
  void ReleaseSample(std::int32_t) override {}
  std::wstring GetText(const std::wstring&) override { return L"caption"; }
  std::int32_t GetScreenWidth() override { return 1024; }
  std::int32_t GetScreenHeight() override { return 768; }

  std::set<std::wstring> names;

 private:
  Plumo::SharedImageCache& mCache;
};

bool enterProgramFolder(benchmark::State& state) {
  if (chdir(VANTOREL_PROGRAM_DIR) != 0) {
    state.SkipWithError("no program folder");
    return false;
  }
  return true;
}

std::set<std::wstring> comicPictures() {
  Plumo::SharedImageCache cache;
  CacheAssets assets(cache);
  Plumo::Comics comics(kLargestComic, assets);
  return assets.names;
}

void BM_BuildLargestComicColdCache(benchmark::State& state) {
  if (!enterProgramFolder(state)) return;
  std::size_t pictures = 0;
  for (auto _ : state) {
    Plumo::SharedImageCache cache;
    CacheAssets assets(cache);
    {
      Plumo::Comics comics(kLargestComic, assets);
      benchmark::DoNotOptimize(comics.mSceneCount);
    }
    pictures = assets.names.size();
  }
  Plumo::TakeDataProblems();
  state.counters["pictures"] = static_cast<double>(pictures);
}
BENCHMARK(BM_BuildLargestComicColdCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeTheSamePicturesAlone(benchmark::State& state) {
  if (!enterProgramFolder(state)) return;
  const std::set<std::wstring> names = comicPictures();
  for (auto _ : state) {
    for (const std::wstring& name : names) {
      delete Plumo::ImageManager::LoadImageFile(name, true);
    }
  }
  Plumo::TakeDataProblems();
  state.counters["pictures"] = static_cast<double>(names.size());
}
BENCHMARK(BM_DecodeTheSamePicturesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

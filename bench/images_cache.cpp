// The shared image cache and the two-step picture load, on an OpenGL window (Xvfb + Mesa), wall
// time:
// - a cache hit against an unlocked std::map find of the same upper-cased key;
// - 200 generated 256 x 256 PNGs loaded in one step on the main thread, against a decode on a
//   loading thread plus the upload at the first GetGraphic (the "main_ms" counter is the main
//   thread's share);
// - the same decode with look-for-alpha on, whose missed alpha names each scan the folder.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchWindow.h"
#include "engine/graphics/KGraphic.h"
#include "engine/images/KImage.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/util/StringUtils.h"

namespace {

constexpr int kFiles = 200;
constexpr int kSide = 256;

struct Setup {
  std::unique_ptr<KWindow> window = bench::openWindow(640, 480);
  std::filesystem::path folder;
  std::vector<std::string> paths;

  Setup() {
    if (!window) return;
    char pattern[] = "/tmp/vantorel-bench-images-XXXXXX";
    if (!mkdtemp(pattern)) return;
    folder = pattern;
    for (int i = 0; i < kFiles; ++i) {
      auto* pixels = static_cast<std::uint32_t*>(std::malloc(kSide * kSide * 4));
      for (int p = 0; p < kSide * kSide; ++p)
        pixels[p] = 0xFF000000u | static_cast<std::uint32_t>((p * 7 + i * 13) & 0xFFFFFF);
      KImage image;
      image.setPixels(kSide, kSide, true, pixels);
      unsigned char* bytes = nullptr;
      std::uint32_t size = 0;
      if (!image.encode(K_IMAGE_PNG, &bytes, &size)) return;
      const std::filesystem::path path = folder / ("picture_" + std::to_string(i) + ".png");
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(bytes), size);
      std::free(bytes);
      paths.push_back(path.string());
    }
    // A folder as old as an installed data tree.
    std::filesystem::last_write_time(
        folder, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  }
  ~Setup() {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  bool ready() const { return window && paths.size() == kFiles; }
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_CacheHit(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ready()) return state.SkipWithError("no OpenGL window");
  Plumo::SharedImageCache cache;
  const auto held = cache.GetSharedImage(s.paths[0], "", false);
  for (auto _ : state) {
    auto ref = cache.GetSharedImage(s.paths[0], "", false);
    benchmark::DoNotOptimize(ref.Get());
  }
}
BENCHMARK(BM_CacheHit);

void BM_MapFindUpperCased(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ready()) return state.SkipWithError("no OpenGL window");
  std::map<std::wstring, int> entries;
  for (const std::string& path : s.paths)
    entries[Plumo::StringToUpper(Plumo::StringToWString(path))] = 1;
  const std::wstring name = Plumo::StringToWString(s.paths[0]);
  for (auto _ : state) {
    auto found = entries.find(Plumo::StringToUpper(name));
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_MapFindUpperCased);

void BM_OneStepLoad(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ready()) return state.SkipWithError("no OpenGL window");
  for (auto _ : state) {
    std::vector<std::unique_ptr<KGraphic>> pictures;
    for (const std::string& path : s.paths) {
      pictures.emplace_back(createKGraphic());
      pictures.back()->loadPicture(path.c_str(), true, true, 0, 0, nullptr);
    }
    glFinish();
  }
  state.counters["files_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFiles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneStepLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The loading thread decodes while the main thread uploads what is ready, as the title screen's
// frames do.
void ThreadThenUpload(benchmark::State& state, bool lookForAlpha) {
  Setup& s = setup();
  if (!s.ready()) return state.SkipWithError("no OpenGL window");
  double mainSeconds = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<Plumo::PlumoImage>> images(kFiles);
    for (auto& image : images) image = std::make_unique<Plumo::PlumoImage>();
    std::atomic<int> decoded{0};
    std::thread loader([&] {
      for (int i = 0; i < kFiles; ++i) {
        images[i]->LoadFromFile(s.paths[i], lookForAlpha);
        decoded.store(i + 1, std::memory_order_release);
      }
    });
    int uploaded = 0;
    while (uploaded < kFiles) {
      const int ready = decoded.load(std::memory_order_acquire);
      if (ready == uploaded) {
        std::this_thread::yield();
        continue;
      }
      const auto start = std::chrono::steady_clock::now();
      for (; uploaded < ready; ++uploaded) images[uploaded]->GetGraphic();
      glFinish();
      mainSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    loader.join();
  }
  state.counters["main_ms"] = mainSeconds * 1000 / static_cast<double>(state.iterations());
  state.counters["files_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFiles, benchmark::Counter::kIsRate);
}

void BM_ThreadDecodeThenUpload(benchmark::State& state) { ThreadThenUpload(state, false); }
BENCHMARK(BM_ThreadDecodeThenUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThreadDecodeThenUploadLookingForAlpha(benchmark::State& state) {
  ThreadThenUpload(state, true);
}
BENCHMARK(BM_ThreadDecodeThenUploadLookingForAlpha)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// One picture's missed alpha names in the 200-file folder.
void BM_FindAlphaMisses(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ready()) return state.SkipWithError("no OpenGL window");
  Plumo::PlumoImage image;
  const std::wstring path = Plumo::StringToWString(s.paths[kFiles / 2]);
  for (auto _ : state) image.FindAlphaImage(path);
}
BENCHMARK(BM_FindAlphaMisses)->Unit(benchmark::kMicrosecond);

}  // namespace

// The bookkeeping of the per-screen picture groups over a 2,000-picture level tree, with the
// cache stubbed so that nothing is decoded, wall time:
// - the bare folder walk (every entry visited, nothing kept): the baseline;
// - LoadDir over the tree (walk, name test, id test, entries), fresh lists each time;
// - an UnloadGroup(7) over the loaded tree.
// The "x_walk" counters give each as a ratio to the bare walk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/shell/TResources.h"

namespace {

// Folders of a level tree and how many pictures each holds (2,000 in all).
struct Folder {
  const char* name;
  int pictures;
};
constexpr Folder kTree[] = {
    {"data/gfx", 300},
    {"data/ingame", 150},
    {"data/stage_3", 100},
    {"data/objects", 150},
    {"data/ui", 200},
    {"data/statistic", 50},
    {"data/hero/walk", 100},
    {"data/staff_man_1", 100},
    {"data/devices/bike", 150},
    {"data/devices/fan", 100},
    {"data/chars", 150},
    {"data/tutorial", 150},
    {"data/client_1_e/walk", 150},
    {"data/client_2_e/walk", 150},
};

struct Tree {
  std::filesystem::path root;
  std::filesystem::path previous = std::filesystem::current_path();

  Tree() {
    char pattern[] = "/tmp/vantorel-bench-groups-XXXXXX";
    if (!mkdtemp(pattern)) return;
    root = pattern;
    for (const Folder& folder : kTree) {
      std::filesystem::create_directories(root / folder.name);
      for (int k = 0; k < folder.pictures; ++k)
        std::ofstream(root / folder.name / ("Picture_" + std::to_string(k) + ".png"));
    }
    std::filesystem::current_path(root);
  }
  ~Tree() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    if (!root.empty()) std::filesystem::remove_all(root, ignored);
  }
};

Tree& tree() {
  static Tree instance;
  return instance;
}

struct Walker {
  std::string folder;
  long files = 0;
};

bool CountEntry(const char* name, bool isFolder, void* user) {
  auto* walker = static_cast<Walker*>(user);
  if (name[0] == '.') return true;
  if (isFolder) {
    const std::string parent = walker->folder;
    walker->folder = parent + "/" + name;
    KMiscTools::enumerateFolder(walker->folder.c_str(), &CountEntry, walker);
    walker->folder = parent;
  } else {
    ++walker->files;
  }
  return true;
}

long BareWalk() {
  Walker walker{"data"};
  KMiscTools::enumerateFolder("data", &CountEntry, &walker);
  return walker.files;
}

// Seconds per bare walk, the mean of a few runs.
double WalkSeconds() {
  static const double seconds = [] {
    constexpr int kRuns = 20;
    BareWalk();
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < kRuns; ++k) BareWalk();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
  }();
  return seconds;
}

std::unique_ptr<Plumo::TResources> StubbedResources() {
  auto resources = std::make_unique<Plumo::TResources>();
  resources->SetImageSource(
      [](const std::wstring&) { return Plumo::SharedItemRef<Plumo::PlumoImage>(); });
  return resources;
}

void SetRatio(benchmark::State& state, double seconds) {
  state.counters["x_walk"] = seconds / static_cast<double>(state.iterations()) / WalkSeconds();
}

void BM_BareWalk(benchmark::State& state) {
  tree();
  long files = 0;
  for (auto _ : state) files = BareWalk();
  state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadDir(benchmark::State& state) {
  tree();
  double seconds = 0;
  std::size_t entries = 0;
  for (auto _ : state) {
    auto resources = StubbedResources();
    const auto start = std::chrono::steady_clock::now();
    resources->LoadDir(L"data");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    entries = resources->GetEntryIds().size();
    state.PauseTiming();
    resources.reset();
    state.ResumeTiming();
  }
  state.counters["entries"] = static_cast<double>(entries);
  SetRatio(state, seconds);
}
BENCHMARK(BM_LoadDir)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnloadGroup7(benchmark::State& state) {
  tree();
  double seconds = 0;
  std::size_t left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto resources = StubbedResources();
    resources->LoadDir(L"data");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    resources->UnloadGroup(Plumo::TResources::kGroupMap);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    left = resources->GetEntryIds().size();
    resources.reset();
    state.ResumeTiming();
  }
  state.counters["left"] = static_cast<double>(left);
  SetRatio(state, seconds);
}
BENCHMARK(BM_UnloadGroup7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

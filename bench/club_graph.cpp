// A level's floor is built inside one 10 ms step: the registry filled from the level record (the
// factory, the pseudo exit) and the walking graph's routes for every ordered pair of devices. Run
// for the densest shipped level and for a synthetic floor of 24 devices; the counters give the
// devices, the longest route and the share of one step (1.0 = the whole 10 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/club/DeviceSystem.h"
#include "game/club/GameGraph.h"
#include "game/club/TDevice.h"
#include "game/data/levelsSystem.h"

namespace {

using Entries = std::vector<gameSystem::levelsSystem::LevelDeviceEntry>;

constexpr double kStepSeconds = 0.010;

std::string SourceText(const std::string& path) {
  std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The device list of the shipped record with the most entries.
Entries DensestLevel() {
  gameSystem::levelsSystem& levels = gameSystem::levelsSystem::Instance();
  const char* files[] = {"data/properties/levels.json", "data/properties/levels_survival.json",
                         "data/properties/levels_relax.json"};
  Entries best;
  for (int mode = 0; mode < 3; ++mode) {
    levels.LoadFromText(mode, SourceText(files[mode]), files[mode]);
    for (const auto& record : levels.GetList(mode))
      if (record->devices.size() > best.size()) best = record->devices;
  }
  return best;
}

// Six columns of four bikes on the club floor.
Entries SyntheticFloor() {
  Entries out;
  for (int column = 0; column < 6; ++column) {
    for (int row = 0; row < 4; ++row) {
      gameSystem::levelsSystem::LevelDeviceEntry e;
      e.name = "DEVICE_BIKE";
      e.values = {200 + column * 136, 180 + row * 140, 0, 0, 0};
      out.push_back(e);
    }
  }
  return out;
}

void BuildFloor(benchmark::State& state, const Entries& entries) {
  std::size_t longest = 0, devices = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Plumo::DeviceSystem registry;
    for (const auto& e : entries)
      registry.CreateDevice(e.name, e.values[0], e.values[1], e.values[2], e.values[4], false);
    registry.CreateDevice("PSEUDO_EXIT_DEVICE", 605, 173, 0, 0, false);
    Plumo::GameGraph graph;
    graph.Build(registry.devices);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    devices = registry.devices.size();
    for (const auto& [from, table] : graph.routes)
      for (const auto& [to, route] : *table) longest = std::max(longest, route.size());
    benchmark::DoNotOptimize(graph.routes.size());
  }
  state.counters["devices"] = static_cast<double>(devices);
  state.counters["longestRoute"] = static_cast<double>(longest);
  state.counters["stepShare"] =
      seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) /
      kStepSeconds;
}

void BM_DensestShippedLevel(benchmark::State& state) {
  static const Entries entries = DensestLevel();
  BuildFloor(state, entries);
}
BENCHMARK(BM_DensestShippedLevel)->Unit(benchmark::kMicrosecond);

void BM_SyntheticFloorOf24(benchmark::State& state) {
  static const Entries entries = SyntheticFloor();
  BuildFloor(state, entries);
}
BENCHMARK(BM_SyntheticFloorOf24)->Unit(benchmark::kMicrosecond);

}  // namespace

// The map's two reads at construction: the level records of every player (20 players x 64
// levels) against loading the same files with the profile store, and the map file's reading
// against the bare parse of the same text. Both are small beside the Stage's 550 ms fade.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "game/data/JsonDocument.h"
#include "game/data/Profile.h"
#include "game/map/MapJsonReader.h"
#include "game/map/MapProgress.h"
#include "platform/text/Utf.h"

namespace {

constexpr int kPlayers = 20;
constexpr int kLevels = 64;

std::wstring playerName(int i) { return L"Player " + std::to_wstring(i); }

// A save folder with 20 players, each with a brand score on every level.
class Saves {
 public:
  Saves() {
    mFolder = std::filesystem::temp_directory_path() /
              ("vantorel_bench_map_" + std::to_string(::getpid()));
    std::filesystem::create_directories(mFolder);
    mStore = std::make_unique<GamePlay::Profile>(platform::utf8ToUtf16(mFolder.string() + "/"));
    for (int p = 0; p < kPlayers; ++p) {
      mStore->AddUser(playerName(p));
      for (int level = 1; level <= kLevels; ++level) {
        mStore->SetInteger(Plumo::MapProgress::LevelKey(L"ServedBran_", level), p * 7 + level);
      }
      mStore->SaveUser();
    }
  }
  ~Saves() {
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
  }
  GamePlay::Profile& store() { return *mStore; }

 private:
  std::filesystem::path mFolder;
  std::unique_ptr<GamePlay::Profile> mStore;
};

Saves& saves() {
  static Saves instance;
  return instance;
}

std::string mapText() {
  std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/data/properties/map.json",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_LoadLevelRecords(benchmark::State& state) {
  GamePlay::Profile& store = saves().store();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Plumo::MapProgress::LoadLevelRecords(store, kLevels, kLevels));
  }
}
BENCHMARK(BM_LoadLevelRecords)->Unit(benchmark::kMillisecond);

// Every player loaded through the store and its scores read, then the current one again.
void BM_StoreLoadsEveryPlayer(benchmark::State& state) {
  GamePlay::Profile& store = saves().store();
  const std::wstring current = store.GetUserName();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const std::wstring& name : store.ReadSavedUserNames()) {
      store.LoadUser(name);
      for (int level = 1; level <= kLevels + 1; ++level)
        sum += store.GetInteger(Plumo::MapProgress::LevelKey(L"ServedBran_", level), -1);
    }
    store.LoadUser(current);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_StoreLoadsEveryPlayer)->Unit(benchmark::kMillisecond);

void BM_MapJsonRead(benchmark::State& state) {
  const std::string text = mapText();
  for (auto _ : state) {
    Plumo::MapReadContext context;
    context.storyName = [](std::int32_t n) { return std::to_wstring(n); };
    Plumo::MapJsonReader reader(context);
    Plumo::MapLayout layout;
    if (reader.Parse(text.data(), text.size())) reader.Apply(layout);
    benchmark::DoNotOptimize(layout.GetStagePointCount());
  }
}
BENCHMARK(BM_MapJsonRead)->Unit(benchmark::kMicrosecond);

// The parse alone, through the same JSON library.
void BM_MapJsonBareParse(benchmark::State& state) {
  const std::string text = mapText();
  for (auto _ : state) {
    Plumo::JsonDocument document("map.json");
    benchmark::DoNotOptimize(document.Parse(text.data(), text.size()));
  }
}
BENCHMARK(BM_MapJsonBareParse)->Unit(benchmark::kMicrosecond);

}  // namespace

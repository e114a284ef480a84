// One play of a table sound as the audio helper does it: a free sample slot, the longest sound
// effect of the data tree read into it (decoded at the first play, then taken from the engine's
// decoded samples), and the play; the slot is freed after each play, as the sound manager does
// once the sound has ended. The counter "update_share" is the play's time as a share of the
// 10 ms update.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/StringUtils.h"
#include "platform/dsound/AudioOutput.h"

namespace {

constexpr double kUpdateSeconds = 0.010;

// The largest sound effect file stands for the longest one.
std::string longestEffect() {
  const std::filesystem::path folder = std::filesystem::path(VANTOREL_DATA_TREE) / "sounds/sfx";
  std::string longest;
  std::uintmax_t largest = 0;
  if (!std::filesystem::is_directory(folder)) return longest;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.file_size() <= largest) continue;
    largest = entry.file_size();
    longest = entry.path().string();
  }
  return longest;
}

void BM_PlayTableSound(benchmark::State& state) {
  const std::string path = longestEffect();
  if (path.empty()) {
    state.SkipWithError("no sound effects in the data tree");
    return;
  }
  platform::dsound::setOutputKind(platform::dsound::OutputKind::Virtual);
  Plumo::PlumoAppBase app;
  app.mSoundManager = std::make_unique<Plumo::SoundManager>();
  Plumo::SoundManager& sounds = *app.mSoundManager;
  const std::wstring widePath = Plumo::Utf8ToWString(path);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t id = sounds.GetFreeSampleId();
    if (id < 0 || !sounds.LoadSample(static_cast<std::uint32_t>(id), widePath, 100)) {
      state.SkipWithError("the sound effect does not load");
      return;
    }
    sounds.PlaySample(static_cast<std::uint32_t>(id), std::uint32_t{0});
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    sounds.ReleaseSample(static_cast<std::uint32_t>(id));
    state.ResumeTiming();
  }
  state.SetLabel(std::filesystem::path(path).filename().string());
  state.counters["update_share"] =
      benchmark::Counter(seconds / kUpdateSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayTableSound)->Unit(benchmark::kMillisecond);

}  // namespace

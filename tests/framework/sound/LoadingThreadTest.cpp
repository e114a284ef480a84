// The loading thread loads samples and streams while the main thread updates and plays; run under
// ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "tests/framework/sound/ManagerFixture.h"

namespace {

class LoadingThread : public soundtest::ManagerTest {};

TEST_F(LoadingThread, AutoLoadsGiveDistinctIdsWhileTheMainThreadPlays) {
  constexpr int kSamples = 200;
  constexpr int kStreams = 50;
  Plumo::SoundManager sounds;
  Plumo::MusicManager music;
  std::vector<std::wstring> samplePaths;
  std::vector<std::wstring> streamPaths;
  for (int i = 0; i < kSamples; ++i) {
    samplePaths.push_back(toWide(levelWave("s" + std::to_string(i) + ".wav", 200)));
  }
  const std::string stream =
      soundtest::vorbisFile(1, 44100, std::vector<std::int16_t>(4410, kLevel));
  for (int i = 0; i < kStreams; ++i) {
    streamPaths.push_back(toWide(write("m" + std::to_string(i) + ".ogg", stream)));
  }

  std::vector<std::int32_t> sampleIds;
  std::vector<std::int32_t> streamIds;
  std::atomic<bool> done{false};
  std::thread loader([&] {
    for (int i = 0; i < kSamples; ++i) {
      sampleIds.push_back(sounds.AutoLoadSample(samplePaths[i], 50));
      if (i % 4 == 0) streamIds.push_back(music.AutoLoadStream(streamPaths[i / 4], false));
    }
    done = true;
  });
  // The main thread takes ids of its own and plays whatever it finds loaded.
  std::vector<std::int32_t> ownIds;
  while (!done) {
    sounds.Update();
    music.Update();
    const std::int32_t id = sounds.AutoLoadSample(samplePaths[ownIds.size() % 3], 50);
    ownIds.push_back(id);
    for (std::uint32_t play = 1023; play > 1013; --play) {
      if (sounds.IsSamplePlaying(play)) continue;
      sounds.KeepSample(play);
      sounds.PlaySample(play, 0u);
    }
    const std::int32_t free = music.GetFreeStreamId();
    if (free < 255) music.PlayStream(255, true, 1.0f);
    pull(64);
  }
  loader.join();

  std::set<std::int32_t> distinctSamples(sampleIds.begin(), sampleIds.end());
  EXPECT_EQ(distinctSamples.size(), static_cast<std::size_t>(kSamples));
  EXPECT_EQ(distinctSamples.count(-1), 0u);
  std::set<std::int32_t> distinctStreams(streamIds.begin(), streamIds.end());
  EXPECT_EQ(distinctStreams.size(), static_cast<std::size_t>(kStreams));
  EXPECT_EQ(distinctStreams.count(-1), 0u);
  // Every load is still there under its path, and the main thread's loads share the first three.
  for (int i = 0; i < kSamples; ++i) {
    EXPECT_EQ(sounds.AutoLoadSample(samplePaths[i], 50), sampleIds[i]) << i;
  }
  for (std::size_t i = 0; i < ownIds.size(); ++i) EXPECT_EQ(ownIds[i], sampleIds[i % 3]);
}

}  // namespace

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "engine/sound/KSound.h"
#include "engine/video/KVideo.h"
#include "platform/dsound/AudioOutput.h"
#include "tests/engine/video/VideoFixtures.h"
#include "tests/support/ChildProcess.h"

namespace {

using videotest::frameInPicture;

constexpr int kOutputRate = 44100;
constexpr int kStepMs = 10;
constexpr int kStepFrames = kOutputRate * kStepMs / 1000;

class KVideoSound : public videotest::VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    platform::dsound::setOutputKind(platform::dsound::OutputKind::Virtual);
  }
  void TearDown() override {
    KSound::shutdown();
    platform::dsound::setOutputKind(platform::dsound::OutputKind::Virtual);
    VideoTest::TearDown();
  }

  // One step of the sound device and the game: 10 ms of sound is heard, the clock moves on by as
  // much, the sound thread refills once the decoder has sound ready and the game updates. Returns
  // the loudest sample heard.
  static int step(KVideo& video) {
    std::vector<std::int16_t> out(kStepFrames * 2);
    platform::dsound::pullFrames(out.data(), kStepFrames);
    advanceClock(kStepMs);
    // The decoder keeps up with the device: the refill finds sound unless the file has run out.
    EXPECT_TRUE(
        waitFor([&] { return video.countReadySoundSlots() > 0 || video.isDataExhausted(); }));
    KSound::refillStreams();
    update(video);
    int loudest = 0;
    for (const std::int16_t s : out) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
  }
};

TEST_F(KVideoSound, FramesWaitForTheSoundThenFollowWhatIsHeard) {
  KSound sound;
  KVideo video;
  ASSERT_TRUE(video.openVideo(copyFixture("sound.ogv").c_str(), false, nullptr, &sound, false,
                              false));  // 5 s: 50 frames, mono 22050 Hz
  ASSERT_TRUE(sound.isLoaded());
  ASSERT_TRUE(waitFor([&] { return video.countReadySoundSlots() >= 2; }));

  // However long the engine clock ran, the video starts where its sound starts.
  advanceClock(3000);
  update(video);
  EXPECT_EQ(video.getShownFrameNumber(), 0);
  EXPECT_TRUE(sound.isPlaying());
  EXPECT_LE(video.getTime(), 0.001);

  int heardMs = 0;
  int loudest = 0;
  while (heardMs < 4950) {
    loudest = std::max(loudest, step(video));
    heardMs += kStepMs;
    const int expected = heardMs / 100;
    ASSERT_NEAR(video.getShownFrameNumber(), expected, 2) << "at " << heardMs << " ms heard";
    EXPECT_EQ(frameInPicture(*picture(video)), video.getShownFrameNumber());
    if (video.getShownFrameNumber() < 49) {
      EXPECT_FALSE(video.isEnded()) << heardMs;
    }
  }
  EXPECT_GT(loudest, 8000) << "the video's tone was not heard";
  for (int i = 0; i < 100 && !video.isEnded(); ++i) step(video);
  EXPECT_TRUE(video.isEnded());
  EXPECT_EQ(video.getShownFrameNumber(), 49);
  EXPECT_EQ(video.getFramesDropped(), 0);
}

TEST_F(KVideoSound, RewindRestartsPictureAndSoundTogether) {
  KSound sound;
  KVideo video;
  ASSERT_TRUE(
      video.openVideo(copyFixture("sound.ogv").c_str(), true, nullptr, &sound, false, false));
  ASSERT_TRUE(waitFor([&] { return video.countReadySoundSlots() >= 2; }));
  update(video);
  for (int i = 0; i < 150; ++i) step(video);
  EXPECT_NEAR(video.getShownFrameNumber(), 15, 2);

  video.rewind();
  EXPECT_FALSE(sound.isPlaying());
  ASSERT_TRUE(waitFor([&] { return video.countReadySoundSlots() >= 2; }));
  update(video);
  EXPECT_TRUE(sound.isPlaying());
  EXPECT_EQ(video.getShownFrameNumber(), 0);
  for (int i = 0; i < 50; ++i) step(video);
  EXPECT_NEAR(video.getShownFrameNumber(), 5, 2);
}

TEST_F(KVideoSound, ASoundOnlyFileEndsOnceItsSoundIsHandedToTheStream) {
  KSound sound;
  KVideo video;
  ASSERT_TRUE(video.openVideo(copyFixture("music.ogg").c_str(), false, nullptr, &sound, false,
                              false));  // 1 s
  EXPECT_EQ(video.getKGraphic(), nullptr);
  int loudest = 0;
  for (int i = 0; i < 300 && !video.isEnded(); ++i) loudest = std::max(loudest, step(video));
  EXPECT_TRUE(video.isEnded());
  for (int i = 0; i < 100; ++i) loudest = std::max(loudest, step(video));
  EXPECT_GT(loudest, 8000) << "the sound was not heard";
  EXPECT_FALSE(video.hasPicture());
}

TEST_F(KVideoSound, WithoutASoundCardTheVideoPlaysSilentOnTheEngineClock) {
  const std::string path = copyFixture("sound.ogv");
  // In a child: a process that found no sound card keeps knowing it.
  const auto result = testsupport::runInChild([&] {
    platform::dsound::setOutputKind(platform::dsound::OutputKind::None);
    KSound sound;
    if (KSound::hasSoundCard()) return 10;
    KVideo video;
    if (!video.openVideo(path.c_str(), false, nullptr, &sound, false, false)) return 11;
    for (int k = 0; k < 3; ++k) {
      setClock(k * 100);
      update(video);
      if (video.getShownFrameNumber() != k) return 20 + k;
    }
    return 0;
  });
  EXPECT_TRUE(result.exited) << result.output;
  EXPECT_EQ(result.exitStatus, 0) << result.output;
}

// Remembers the half-buffer the video asks its stream for: one sound slot's bytes.
class HalfBufferSound : public KSound {
 public:
  void createPcmStream(std::int32_t channels, std::int32_t bits, std::int32_t rate,
                       KSoundRewindFunction rewind, KSoundFillFunction fill, void* userData,
                       std::int32_t halfBufferBytes) override {
    halfBuffer = halfBufferBytes;
    KSound::createPcmStream(channels, bits, rate, rewind, fill, userData, halfBufferBytes);
  }
  std::int32_t halfBuffer = 0;
};

TEST_F(KVideoSound, ASoundSlotHoldsFourFramesAtTheWholeFrameRate) {
  struct Case {
    const char* file;
    std::int32_t halfBuffer;
  } cases[] = {
      {"sound.ogv", 22050 * 4 / 10 * 2},  // 10 fps
      {"ntsc.ogv", 22050 * 4 / 29 * 2},   // 30000/1001 fps counts as 29
      {"music.ogg", 16384 * 2},           // no pictures
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    HalfBufferSound sound;
    KVideo video;
    ASSERT_TRUE(video.openVideo(copyFixture(c.file).c_str(), false, nullptr, &sound, false, false));
    EXPECT_EQ(sound.halfBuffer, c.halfBuffer);
    EXPECT_TRUE(sound.isLoaded());
  }
}

// Six channels are more than the mixer takes: the video plays silent on the engine clock instead
// of waiting for a sound that never starts; with nothing but that sound there is no video.
TEST_F(KVideoSound, ASoundTheMixerCannotTakeIsDroppedBeforeDecodingStarts) {
  KSound sound;
  KVideo video;
  ASSERT_TRUE(
      video.openVideo(copyFixture("surround.ogv").c_str(), false, nullptr, &sound, false, false));
  EXPECT_FALSE(sound.isLoaded());
  for (int k = 0; k < 20; ++k) {
    setClock(k * 100);
    update(video);
    ASSERT_EQ(video.getShownFrameNumber(), k);
  }
  EXPECT_EQ(video.countReadySoundSlots(), 0);
  setClock(2100);
  ASSERT_TRUE(waitFor([&] {
    video.updateFrame();
    return video.isEnded();
  }));

  KVideo soundOnly;
  EXPECT_FALSE(soundOnly.openVideo(copyFixture("surround.ogg").c_str(), false, nullptr, &sound,
                                   false, false));
  EXPECT_FALSE(soundOnly.isOpen());
}

TEST_F(KVideoSound, ClosingFreesTheSoundSoItNeverCallsBack) {
  KSound sound;
  {
    KVideo video;
    ASSERT_TRUE(
        video.openVideo(copyFixture("sound.ogv").c_str(), false, nullptr, &sound, false, false));
    ASSERT_TRUE(waitFor([&] { return video.countReadySoundSlots() >= 2; }));
    update(video);
    ASSERT_TRUE(sound.isPlaying());
  }
  EXPECT_FALSE(sound.isLoaded());
  sound.playStream(true);  // nothing to play, and no video to ask
  EXPECT_FALSE(sound.isPlaying());
  std::vector<std::int16_t> out(kStepFrames * 2, 1);
  platform::dsound::pullFrames(out.data(), kStepFrames);
  KSound::refillStreams();
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

// Open, play, rewind and close videos with sound while the device pulls on its own thread, the
// sound thread refills and the decoding threads run: no deadlock, no race (under the sanitizers).
TEST_F(KVideoSound, OpeningPlayingRewindingAndClosingUnderLoadNeverDeadlocks) {
  std::atomic<bool> stop{false};
  std::thread device([&] {
    std::vector<std::int16_t> out(kStepFrames * 2);
    while (!stop) {
      platform::dsound::pullFrames(out.data(), kStepFrames);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const std::string path = copyFixture("sound.ogv");
  std::mt19937 random(7);
  KSound sound;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int opens = 0;
  while (std::chrono::steady_clock::now() < end) {
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), (random() & 1) != 0, nullptr, &sound,
                                (random() & 1) != 0, false));
    ++opens;
    const int updates = static_cast<int>(random() % 120);
    for (int i = 0; i < updates; ++i) {
      advanceClock(static_cast<int>(random() % 30));
      video.updateFrame();
      if (random() % 25 == 0) video.rewind();
    }
    if (random() & 1) video.closeVideo();
  }
  stop = true;
  device.join();
  EXPECT_GT(opens, 3);
}

}  // namespace

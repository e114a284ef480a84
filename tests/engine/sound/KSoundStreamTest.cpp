/*
 * Drives streaming KSound objects over a virtual output and compares what is heard, sample by
 * sample, with a separate decode of the same file. A stream plays from a buffer of two halves, and
 * each half has to be refilled while the other sounds. The tests use pullStreaming() when refills
 * should keep pace with the pulled frames, and pull() when they want frames alone. Pause, suspend,
 * buffer loss and shutdown are then checked by the frame at which the sound goes on. The last
 * tests replace the file with Counter, whose callbacks supply numbered frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/sound/KSound.h"
#include "engine/sound/KSoundSystem.h"
#include "platform/dsound/AudioOutput.h"
#include "tests/support/sound/SoundFixtures.h"

namespace {

// A frame is two 16-bit samples, hence 4 bytes.
constexpr std::size_t kHalfFrames = KSound::kVorbisHalfBufferBytes / 4;

// One second of 44100 Hz stereo whose frames all differ, so that a misplaced frame shows.
std::vector<std::int16_t> music(int frames = 44100) {
  // The sines alone would repeat, so a ramp lifts the left channel and lowers the right one over
  // the second. The peaks stay within 8000 + 6000 = 14000, well inside 16 bits.
  std::vector<std::int16_t> out;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / 44100;
    out.push_back(static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * t) + 6000 * t));
    out.push_back(static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 660 * t) - 6000 * t));
  }
  return out;
}

class KSoundStream : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    const std::string file = soundtest::vorbisFile(2, 44100, music());
    // Vorbis is lossy, so the reference is the decoded file and not the samples that went into the
    // encoder.
    mDecoded = soundtest::decodeVorbis(file);
    mPath = write("Musik/stück.ogg", file);
    mSound = std::make_unique<KSound>();
    ASSERT_TRUE(mSound->loadStream(mPath.c_str()));
  }
  void TearDown() override {
    // The sound is destroyed before the base fixture takes down what it set up.
    mSound.reset();
    SoundTest::TearDown();
  }

  std::size_t decodedFrames() const { return mDecoded.size() / 2; }

  // Compares pulled frames with the decoded file from a frame on, wrapping at its end.
  void expectDecoded(const std::vector<std::int16_t>& out, std::size_t firstFrame) const {
    for (std::size_t i = 0; i < out.size(); ++i) {
      // Frames are turned into interleaved samples: frame 10000 starts at index 20000. A failed
      // ASSERT leaves only this helper, and the calling test goes on.
      const std::size_t at = (firstFrame * 2 + i) % mDecoded.size();
      ASSERT_EQ(out[i], mDecoded[at]) << "sample " << i;
    }
  }

  DWORD cursor() const {
    // The position is in bytes within the buffer, not within the file, so it starts over when the
    // buffer wraps.
    DWORD play = 0;
    mSound->getVoice(0)->GetCurrentPosition(&play, nullptr);
    return play;
  }

  std::vector<std::int16_t> mDecoded;
  std::string mPath;
  std::unique_ptr<KSound> mSound;
};

bool silent(const std::vector<std::int16_t>& out) {
  for (std::int16_t s : out) {
    if (s != 0) return false;
  }
  return true;
}

TEST_F(KSoundStream, LoopingStreamWrapsWithoutAGap) {
  // The file's end falls in the middle of a half; its beginning follows at once.
  ASSERT_NE(mDecoded.size() * 2 % KSound::kVorbisHalfBufferBytes, 0u);
  mSound->playStream(true);
  EXPECT_TRUE(mSound->isPlaying());
  // Two and a half passes cross the file's end twice, so a wrap that works only the first time is
  // caught too.
  const auto out = pullStreaming(decodedFrames() * 5 / 2);
  expectDecoded(out, 0);
  EXPECT_TRUE(mSound->isPlaying());
}

TEST_F(KSoundStream, StreamStopsWhenTheCursorEntersItsLastHalf) {
  ASSERT_EQ(decodedFrames(), 44100u);  // five whole halves and part of a sixth
  mSound->playStream(false);
  const auto heard = pullStreaming(5 * kHalfFrames);
  expectDecoded(heard, 0);
  EXPECT_FALSE(mSound->isPlaying());
  // Starts at 1, the playing bit, so the check for 0 passes only if GetStatus really wrote a
  // stopped state.
  DWORD status = 1;
  mSound->getVoice(0)->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  EXPECT_TRUE(silent(pull(kHalfFrames)));  // the last half is not heard
}

TEST_F(KSoundStream, PauseAndResumeKeepTheCursor) {
  mSound->playStream(true);
  auto out = pullStreaming(10000);
  // 10000 frames of 4 bytes each.
  ASSERT_EQ(cursor(), 40000u);
  mSound->setStreamPaused(true);
  EXPECT_TRUE(mSound->isPaused());
  EXPECT_FALSE(mSound->isPlaying());
  EXPECT_TRUE(silent(pullStreaming(4096)));
  EXPECT_EQ(cursor(), 40000u);
  mSound->playStream(true);  // a paused stream is not restarted
  EXPECT_TRUE(mSound->isPaused());
  EXPECT_FALSE(mSound->isPlaying());
  EXPECT_TRUE(silent(pullStreaming(4096)));
  EXPECT_EQ(cursor(), 40000u);

  mSound->setStreamPaused(false);
  EXPECT_FALSE(mSound->isPaused());
  EXPECT_EQ(cursor(), 40000u);
  expectDecoded(pullStreaming(20000), 10000);
}

TEST_F(KSoundStream, StopThenPlayStartsFromTheBeginning) {
  mSound->playStream(true);
  pullStreaming(30000);
  mSound->stopStream();
  EXPECT_FALSE(mSound->isPlaying());
  EXPECT_TRUE(silent(pull(100)));
  // This play does not loop, but 30000 frames are fewer than five halves of the 44100-frame file,
  // so the stream does not reach its early stop.
  mSound->playStream(false);
  expectDecoded(pullStreaming(30000), 0);
}

TEST_F(KSoundStream, StreamVolumeFollowsTheGlobalStreamVolume) {
  mSound->playStream(true);
  mSound->setVolume(50);
  // The sound's own volume is scaled by the first argument: 50 percent of 50 is 25, and the table
  // gives -1662 for 25. With 100 below it is 50 again, hence -831, and the second argument, 10,
  // has no effect on a stream.
  KSound::setGlobalVolumes(50, 100);
  LONG volume = 0;
  mSound->getVoice(0)->GetVolume(&volume);
  EXPECT_EQ(volume, -1662);
  KSound::setGlobalVolumes(100, 10);
  mSound->getVoice(0)->GetVolume(&volume);
  EXPECT_EQ(volume, -831);
}

TEST_F(KSoundStream, SuspendPausesStreamsInPlace) {
  mSound->playStream(true);
  pullStreaming(5000);
  KSound::pauseAll();
  EXPECT_TRUE(mSound->isPaused());
  EXPECT_TRUE(silent(pullStreaming(3000)));
  mSound->stopStream();  // does nothing while suspended
  EXPECT_TRUE(mSound->isPaused());
  KSound::resumeAll();
  EXPECT_TRUE(mSound->isPlaying());
  expectDecoded(pullStreaming(20000), 5000);
}

// A play asked of a paused stream while suspended waits for the resume, then starts afresh.
TEST_F(KSoundStream, PlayWhileSuspendedStartsOnResume) {
  KSound other;
  ASSERT_TRUE(other.loadStream(mPath.c_str()));
  mSound->playStream(true);
  pullStreaming(5000);
  mSound->setStreamPaused(true);  // paused by the application, before the suspend
  KSound::pauseAll();

  mSound->playStream(true);
  other.playStream(true);  // not paused: plays as asked
  other.stopStream();      // does nothing while suspended
  EXPECT_FALSE(mSound->isPlaying());
  DWORD status = 1;
  mSound->getVoice(0)->GetStatus(&status);
  EXPECT_EQ(status, 0u);

  KSound::resumeAll();
  // Both streams run now. Muting the second one before any frame is pulled leaves only the first
  // in the mix, so it can be compared with the file.
  other.setVolume(0);
  EXPECT_TRUE(mSound->isPlaying());
  EXPECT_FALSE(mSound->isPaused());
  expectDecoded(pullStreaming(decodedFrames() + 1000), 0);
  EXPECT_TRUE(other.isPlaying());
}

// A half is longer than 7350 frames, since six of them exceed the 44100-frame file. These 4000
// frames do not fill even one, so the file loads but play leaves it stopped.
TEST_F(KSoundStream, ShortStreamsDoNotStart) {
  KSound shortOne;
  ASSERT_TRUE(shortOne.loadStream(
      write("short.ogg", soundtest::vorbisFile(2, 44100, music(4000))).c_str()));
  shortOne.playStream(true);
  EXPECT_FALSE(shortOne.isPlaying());
  EXPECT_TRUE(silent(pull(1000)));
}

TEST_F(KSoundStream, BadFilesDoNotLoad) {
  KSound sound;
  EXPECT_FALSE(sound.loadStream((mFolder.path() + "/missing.ogg").c_str()));
  EXPECT_FALSE(sound.loadStream(write("text.ogg", std::string(5000, 't')).c_str()));
  const std::string file = soundtest::vorbisFile(1, 22050, music(100));
  EXPECT_FALSE(sound.loadStream(write("cut.ogg", file.substr(0, file.size() / 3)).c_str()));
  EXPECT_FALSE(sound.isLoaded());
  sound.playStream(true);
  EXPECT_FALSE(sound.isPlaying());

  // Loading is refused during a suspend even for a good file. The same object loads it after the
  // resume, so the earlier failures leave nothing behind that blocks it.
  KSound::pauseAll();
  EXPECT_FALSE(sound.loadStream(mPath.c_str()));
  KSound::resumeAll();
  EXPECT_TRUE(sound.loadStream(mPath.c_str()));
}

TEST_F(KSoundStream, LostStreamBufferComesBackSilentAndRefills) {
  // The next Play finds its buffer lost. The file's first two halves had already been read into it
  // and are not read again, which is why the sound comes in at the third.
  platform::dsound::loseBuffersOnNextPlays(1);
  mSound->playStream(false);
  EXPECT_TRUE(mSound->isPlaying());
  // Both halves start silent; the refill of half 0 brings the third half of the file.
  EXPECT_TRUE(silent(pullStreaming(2 * kHalfFrames)));
  expectDecoded(pullStreaming(kHalfFrames), 2 * kHalfFrames);

  // Three halves have been played, so the cursor stands one half into the buffer. A loss on resume
  // gives that position up, and the cursor is back at 0.
  mSound->setStreamPaused(true);
  platform::dsound::loseBuffersOnNextPlays(1);
  mSound->setStreamPaused(false);
  EXPECT_FALSE(mSound->isPaused());
  EXPECT_EQ(cursor(), 0u);
}

TEST_F(KSoundStream, TheSoundThreadRefillsOnItsOwn) {
  mSound->playStream(true);
  // The cursor has left half 0, so the sound thread should put the file's third half there. That
  // half begins at frame 2 * kHalfFrames, which is sample 4 * kHalfFrames.
  pull(kHalfFrames + 100);  // into half 1, without a refill pass of our own
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool refilled = false;
  while (!refilled && std::chrono::steady_clock::now() < deadline) {
    // The sleep comes before the lock is taken. Holding the lock while sleeping would keep out the
    // very thread this loop waits for.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    void* data = nullptr;
    DWORD length = 0;
    // The sound thread fills the buffer under the engine's lock.
    KSoundLockHold hold;
    ASSERT_EQ(mSound->getVoice(0)->Lock(0, 4, &data, &length, nullptr, nullptr, 0), DS_OK);
    refilled = std::memcmp(data, &mDecoded[4 * kHalfFrames], 4) == 0;
    // Zero bytes are reported as written, because the buffer was only read.
    mSound->getVoice(0)->Unlock(data, 0, nullptr, 0);
  }
  EXPECT_TRUE(refilled);
}

TEST_F(KSoundStream, DeletingOrShuttingDownPlayingStreams) {
  auto other = std::make_unique<KSound>();
  ASSERT_TRUE(other->loadStream(mPath.c_str()));
  other->playStream(true);
  mSound->playStream(true);
  pullStreaming(3000);
  other.reset();  // leaves the stream list under the sound thread's feet
  // The deleted stream must drop out of the mix at once, while the remaining one goes on at frame
  // 3000 without a jump.
  expectDecoded(pullStreaming(3000), 3000);
  KSound::shutdown();
  EXPECT_FALSE(mSound->isLoaded());
  EXPECT_FALSE(mSound->isPlaying());
  EXPECT_TRUE(silent(pull(100)));
}

// PCM streams: a counter pattern from a fill function, in halves of 1000 frames.
struct Counter {
  int frames = 0;
  int position = 0;
  int rewinds = 0;
  bool failing = false;

  static std::int32_t fill(void* self, void* destination, std::int32_t bytes) {
    auto* c = static_cast<Counter*>(self);
    if (c->failing) return -1;
    auto* out = static_cast<std::int16_t*>(destination);
    int n = 0;
    // Stops at the request or at the end of the data, whichever comes first, and returns the bytes
    // written. With 3500 frames and requests of 4000 bytes, the fourth fill returns 2000, and
    // later ones return 0 until a rewind.
    for (; n < bytes / 4 && c->position < c->frames; ++n, ++c->position) {
      out[2 * n] = static_cast<std::int16_t>(c->position);
      out[2 * n + 1] = static_cast<std::int16_t>(-c->position);
    }
    return n * 4;
  }
  static std::int32_t rewind(void* self) {
    auto* c = static_cast<Counter*>(self);
    c->position = 0;
    ++c->rewinds;
    return 0;
  }
};

TEST_F(KSoundStream, PcmStreamsFillFromTheCaller) {
  // Declared before the sound so that it outlives it: the stream calls back through this pointer
  // as long as it exists.
  Counter counter{3500};
  KSound pcm;
  pcm.createPcmStream(2, 16, 44100, &Counter::rewind, &Counter::fill, &counter, 4000);
  ASSERT_TRUE(pcm.isLoaded());
  mSound.reset();
  pcm.playStream(true);
  EXPECT_EQ(counter.rewinds, 1);
  std::vector<std::int16_t> out;
  for (int i = 0; i < 40; ++i) {  // quarter halves, as the sound thread would see them
    const auto part = pull(250);
    out.insert(out.end(), part.begin(), part.end());
    KSound::refillStreams();
  }
  for (std::size_t i = 0; i < out.size() / 2; ++i) {
    ASSERT_EQ(out[2 * i], static_cast<std::int16_t>(i % 3500)) << i;
    ASSERT_EQ(out[2 * i + 1], static_cast<std::int16_t>(-static_cast<int>(i % 3500))) << i;
  }
  // The start rewinds once, and the 10000 frames heard wrap at 3500 and 7000. Frames already
  // filled ahead may have wrapped once more, so the count is a lower bound.
  EXPECT_GE(counter.rewinds, 3);

  // An error in a looping stream starts it again from its beginning.
  counter.failing = true;
  // A whole half is played, so the refill that follows has work to do and runs into the error.
  pull(1000);
  KSound::refillStreams();
  counter.failing = false;
  EXPECT_TRUE(pcm.isPlaying());
}

TEST_F(KSoundStream, PcmStreamsThatCannotStart) {
  // A source that yields 0 bytes on the first fill still makes a valid stream, but play does not
  // start it.
  Counter empty{0};
  KSound pcm;
  pcm.createPcmStream(2, 16, 44100, &Counter::rewind, &Counter::fill, &empty, 4000);
  ASSERT_TRUE(pcm.isLoaded());
  pcm.playStream(false);
  EXPECT_FALSE(pcm.isPlaying());

  // An error on the first fill likewise prevents the start, unlike an error in a looping stream
  // that already runs.
  Counter failing{5000};
  failing.failing = true;
  pcm.createPcmStream(2, 16, 44100, nullptr, &Counter::fill, &failing, 4000);
  pcm.playStream(false);
  EXPECT_FALSE(pcm.isPlaying());

  // A null fill function, a half of 0 bytes and six channels are each refused at creation, and the
  // object is left unloaded although it held a stream before.
  pcm.createPcmStream(2, 16, 44100, nullptr, nullptr, &empty, 4000);
  EXPECT_FALSE(pcm.isLoaded());
  pcm.createPcmStream(2, 16, 44100, nullptr, &Counter::fill, &empty, 0);
  EXPECT_FALSE(pcm.isLoaded());
  pcm.createPcmStream(6, 16, 44100, nullptr, &Counter::fill, &empty, 4000);
  EXPECT_FALSE(pcm.isLoaded());
}

}  // namespace

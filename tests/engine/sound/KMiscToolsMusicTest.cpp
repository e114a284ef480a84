/*
 * Plays a short MP3 through KMiscTools and judges the result by the sound that comes out. The
 * output is virtual, so the tests move the sound on by pulling frames through peak(), which
 * reports the loudest left sample of that stretch. TearDown stops the music after each test and
 * expects the output to be closed, so a stop has to release the output as well as silence it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/KMiscTools.h"
#include "platform/dsound/AudioOutput.h"
#include "platform/mci/Mci.h"
#include "tests/support/TempDataHome.h"

namespace {

// 0.4 s of a 440 Hz sine at amplitude 16000.
const std::string kTone = std::string(VANTOREL_FIXTURES_DIR) + "/sound/tone440.mp3";

// Peak level of the left channel over the next frames.
int peak(std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2);
  platform::dsound::pullFrames(out.data(), frames);
  int level = 0;
  for (std::size_t i = 0; i < frames; ++i) level = std::max(level, std::abs(int{out[2 * i]}));
  return level;
}

class KMiscToolsMusic : public testing::Test {
 protected:
  void SetUp() override { platform::dsound::setOutputKind(platform::dsound::OutputKind::Virtual); }
  void TearDown() override {
    KMiscTools::stopMusic();
    EXPECT_FALSE(platform::dsound::outputOpen());
  }
};

TEST_F(KMiscToolsMusic, WithoutMusicVolumeAndStopDoNothing) {
  KMiscTools::setMusicVolume(50);
  KMiscTools::stopMusic();
  EXPECT_FALSE(platform::mci::musicOpen());
  EXPECT_EQ(peak(100), 0);
}

TEST_F(KMiscToolsMusic, MusicLoopsChangesVolumeAndStops) {
  KMiscTools::playMusic(kTone.c_str(), 100);
  EXPECT_TRUE(platform::mci::musicOpen());
  // Twelve pulls of 4410 frames cover 1.2 s, three times the 0.4 s tone, so a missing loop would
  // show as a silent tenth.
  for (int tenth = 0; tenth < 12; ++tenth) EXPECT_GT(peak(4410), 13000) << tenth;  // past its end
  KMiscTools::setMusicVolume(50);
  // The first 441 frames after the change are dropped, so that a rest of the louder sound cannot
  // raise the measured peak. Half of 16000 is 8000, and the limits leave 1000 on either side.
  peak(441);
  const int half = peak(4410);
  EXPECT_GT(half, 7000);
  EXPECT_LT(half, 9000);
  KMiscTools::stopMusic();
  EXPECT_FALSE(platform::mci::musicOpen());
  EXPECT_EQ(peak(4410), 0);
  KMiscTools::setMusicVolume(100);  // no music: nothing
  EXPECT_EQ(peak(100), 0);
}

TEST_F(KMiscToolsMusic, MusicAskedQuietlyStartsQuietly) {
  KMiscTools::playMusic(kTone.c_str(), 0, true, true);
  EXPECT_EQ(peak(4410), 0);
  KMiscTools::setMusicVolume(100);
  EXPECT_GT(peak(4410), 13000);
}

TEST_F(KMiscToolsMusic, NamesAreNeverCommands) {
  std::ifstream in(kTone, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  testsupport::TempFolder folder;
  // The quote would end a quoted file name inside an MCI command string, and the words after it
  // would then be read as keywords.
  const std::string odd = folder.write("a b\" type waveaudio alias x wait.mp3", bytes);
  KMiscTools::playMusic(odd.c_str(), 100);
  EXPECT_GT(peak(4410), 13000);

  // A second play replaces the first; a missing file leaves silence.
  KMiscTools::playMusic((folder.path() + "/missing.mp3").c_str(), 100);
  EXPECT_EQ(peak(4410), 0);
  EXPECT_FALSE(platform::mci::musicOpen());
  KMiscTools::setMusicVolume(100);
  KMiscTools::playMusic(folder.write("Lieder/größe.mp3", bytes).c_str(), 100);
  EXPECT_GT(peak(4410), 13000);
}

}  // namespace

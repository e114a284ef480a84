/*
 * Plays a short tone through the music calls and judges the result by the samples that come out.
 * The fixture selects the virtual output, a test opens a file and starts it, and the test then
 * pulls the frames itself, so sound time advances by what is pulled and one pull continues where
 * the last ended. The player and the output are state shared between tests, which is why the
 * fixture closes the music after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dsound/AudioOutput.h"
#include "platform/mci/Mci.h"
#include "tests/support/TempDataHome.h"

namespace {

// 0.4 s of a 440 Hz sine at amplitude 16000, 22050 Hz mono, 64 kbit/s with the encoder tag
// that lets the decoder drop its padding.
const std::string kTone = std::string(VANTOREL_FIXTURES_DIR) + "/sound/tone440.mp3";

// Binary mode keeps the bytes unaltered. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Peak level of the left channel in each tenth of a second pulled.
std::vector<int> pullPeaks(int tenths) {
  // A tenth of a second at 44100 frames a second. A frame is a left and a right sample, hence the
  // doubled buffer and the even indexes below.
  constexpr std::size_t kFrames = 4410;
  std::vector<std::int16_t> out(kFrames * 2);
  std::vector<int> peaks;
  for (int t = 0; t < tenths; ++t) {
    platform::dsound::pullFrames(out.data(), kFrames);
    int peak = 0;
    for (std::size_t i = 0; i < kFrames; ++i) peak = std::max(peak, std::abs(int{out[2 * i]}));
    peaks.push_back(peak);
  }
  return peaks;
}

// Longest run of near-silent frames in the next pulled seconds.
std::size_t longestQuietRun(std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2);
  platform::dsound::pullFrames(out.data(), frames);
  std::size_t longest = 0, run = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    // A loud frame resets the run. At 440 Hz the phase moves about 0.063 radians a frame, so a
    // sine of amplitude 16000 stays under 1000 for about two frames at each zero crossing.
    run = std::abs(int{out[2 * i]}) < 1000 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

class Mci : public testing::Test {
 protected:
  void SetUp() override { platform::dsound::setOutputKind(platform::dsound::OutputKind::Virtual); }
  void TearDown() override {
    // This also runs after failed opens, so closing with nothing open has to work. The output must
    // be released along with the music.
    platform::mci::closeMusic();
    EXPECT_FALSE(platform::dsound::outputOpen());
  }
};

TEST_F(Mci, MusicLoopsWithoutAGap) {
  ASSERT_TRUE(platform::mci::openMusic(kTone.c_str()));
  platform::mci::setMusicVolume(platform::mci::kVolumeMax);
  platform::mci::playMusic(true);
  // Five times the file's length; every tenth of a second sounds near full level.
  const std::vector<int> peaks = pullPeaks(20);
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    EXPECT_GT(peaks[i], 13000) << i;
    EXPECT_LT(peaks[i], 19000) << i;
  }
  // The encoder's padding is dropped: a sine only comes near zero for a few frames at a time.
  EXPECT_LT(longestQuietRun(88200), 10u);
}

TEST_F(Mci, MusicWithoutRepeatEnds) {
  ASSERT_TRUE(platform::mci::openMusic(kTone.c_str()));
  platform::mci::setMusicVolume(platform::mci::kVolumeMax);
  platform::mci::playMusic(false);
  // The tone fills tenths 0 to 3. Tenths 4 and 5 go unchecked, which leaves room for a decoder
  // tail; from 0.6 s on the output must be exactly zero.
  const std::vector<int> peaks = pullPeaks(8);
  EXPECT_GT(peaks[0], 13000);
  EXPECT_EQ(peaks[6], 0);
  EXPECT_EQ(peaks[7], 0);
  // Playing again starts from the beginning.
  platform::mci::playMusic(false);
  EXPECT_GT(pullPeaks(1)[0], 13000);
}

TEST_F(Mci, VolumeStopAndRestart) {
  ASSERT_TRUE(platform::mci::openMusic(kTone.c_str()));
  platform::mci::setMusicVolume(1000);
  platform::mci::playMusic(true);
  // Only the last tenth of each pull is measured, so the earlier ones give a change of level time
  // to settle.
  const int full = pullPeaks(3)[2];
  platform::mci::setMusicVolume(500);
  const int half = pullPeaks(3)[2];
  EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.05);
  platform::mci::setMusicVolume(0);
  EXPECT_EQ(pullPeaks(2)[1], 0);
  platform::mci::setMusicVolume(4000);  // clamped to full
  EXPECT_NEAR(pullPeaks(2)[1], full, full / 20);

  // Stopping must silence the very next frames yet keep the file open, so that playing again needs
  // no new open.
  platform::mci::stopMusic();
  EXPECT_EQ(pullPeaks(2), (std::vector<int>{0, 0}));
  EXPECT_TRUE(platform::mci::musicOpen());
  platform::mci::playMusic(true);
  EXPECT_GT(pullPeaks(2)[1], 13000);
  platform::mci::closeMusic();
  EXPECT_FALSE(platform::mci::musicOpen());
  EXPECT_EQ(pullPeaks(1)[0], 0);
}

TEST_F(Mci, UnreadableFilesStaySilent) {
  testsupport::TempFolder folder;
  const std::string broken = folder.write("broken.mp3", std::string(3000, 'x'));
  const std::string empty = folder.write("empty.mp3", "");
  const char* names[] = {"/nonexistent/music.mp3", broken.c_str(), empty.c_str(),
                         folder.path().c_str()};
  for (const char* name : names) {
    EXPECT_FALSE(platform::mci::openMusic(name)) << name;
    EXPECT_FALSE(platform::mci::musicOpen());
    // With nothing open, the other calls must do nothing rather than fail.
    platform::mci::playMusic(true);
    platform::mci::setMusicVolume(1000);
    EXPECT_EQ(pullPeaks(1)[0], 0) << name;
    platform::mci::stopMusic();
  }
  EXPECT_FALSE(platform::mci::openMusic(nullptr));
}

TEST_F(Mci, NamesWithBackslashesAndNonAsciiLetters) {
  testsupport::TempFolder folder;
  folder.write("Musik/Tön Ünd.mp3", readFile(kTone));
  // The folder was written as Musik but is asked for as musik, so the lookup has to ignore case as
  // well as accept backslashes.
  const std::string name = folder.path() + "\\musik\\Tön Ünd.mp3";
  ASSERT_TRUE(platform::mci::openMusic(name.c_str()));
  platform::mci::setMusicVolume(1000);
  platform::mci::playMusic(true);
  EXPECT_GT(pullPeaks(2)[1], 13000);
}

TEST_F(Mci, NoOutputMeansNoMusic) {
  // The tone itself is playable, so the refusal comes from the output alone. SetUp selects the
  // virtual output again for the next test.
  platform::dsound::setOutputKind(platform::dsound::OutputKind::None);
  EXPECT_FALSE(platform::mci::openMusic(kTone.c_str()));
  platform::mci::playMusic(true);
  EXPECT_FALSE(platform::mci::musicOpen());
}

}  // namespace

/*
 * Checks how TAudio drives music volume, fades and samples, using recorded framework calls and,
 * for file music, the mixed output itself. Each test starts with a TAudio built on the fixture's
 * application. Volumes go in as fractions and are read back as whole percentages. Fade speeds come
 * from a settings file in the working folder, read at an object's first music call and then kept,
 * so the file must exist before that call. Fades advance with the music manager's Update calls,
 * which lets the tests count their steps exactly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/xml/XMLParser.h"
#include "game/shell/TAudio.h"
#include "tests/support/game/AudioTestSupport.h"

namespace {

using audiotest::kTone;

class AudioMusic : public audiotest::AudioTest {
 protected:
  // The base set-up comes first because it provides the application; TearDown releases the audio
  // before the application for the same reason.
  void SetUp() override {
    AudioTest::SetUp();
    mAudio = std::make_unique<TAudio>(mApp.get());
  }
  void TearDown() override {
    mAudio.reset();
    AudioTest::TearDown();
  }
  // The loudest left-channel value of the next tenth of a second.
  static int peak() {
    // Pulling consumes output, so successive calls measure successive stretches of sound. Samples
    // alternate left and right, hence the step of two, and adding 0 widens each to int before
    // std::abs.
    const std::vector<std::int16_t> out = pull(4410);
    int loudest = 0;
    for (std::size_t i = 0; i < out.size(); i += 2)
      loudest = std::max(loudest, std::abs(out[i] + 0));
    return loudest;
  }

  std::unique_ptr<TAudio> mAudio;
};

// Runs the test in a folder of its own, where data/properties/global.xml may be written.
class WorkingFolder {
 public:
  // Given a null buffer, getcwd allocates the path, which the destructor frees. The working
  // directory belongs to the whole process, so the destructor must restore it, and does so before
  // mFolder is destroyed.
  WorkingFolder() : mPrevious(getcwd(nullptr, 0)) { EXPECT_EQ(chdir(mFolder.path().c_str()), 0); }
  ~WorkingFolder() {
    EXPECT_EQ(chdir(mPrevious), 0);
    std::free(mPrevious);
  }
  void writeSettings(const std::string& speedIn, const std::string& speedOut) const {
    mFolder.write("data/properties/global.xml", "<Settings><Global><Music speed_in=\"" + speedIn +
                                                    "\" speed_out=\"" + speedOut +
                                                    "\"/></Global></Settings>");
  }

 private:
  testsupport::TempFolder mFolder;
  char* mPrevious;
};

TEST_F(AudioMusic, RegistersItselfAndLeavesTheRegistry) {
  EXPECT_EQ(Plumo::TInstances::Instance().Audio, mAudio.get());
  mAudio.reset();
  EXPECT_EQ(Plumo::TInstances::Instance().Audio, nullptr);
  // The music manager's fade finds no audio helper and does no harm.
  mMusic->PlayMusicFile(L"", 0.5f);
  mMusic->Update();
}

TEST_F(AudioMusic, MusicVolumesRoundToWholeNumbers) {
  const struct {
    double volume;
    int expected;
  } cases[] = {{0.29, 29}, {0.57, 57}, {0.58, 58}, {0.0, 0}, {1.0, 100}, {0.005, 1}};
  // Truncation would fail here: 0.29 * 100 comes out just below 29 in binary floating point.
  // Halves go up, so 0.005 gives 1.
  for (const auto& c : cases) {
    mAudio->SetMusicVolume(c.volume);
    EXPECT_EQ(mAudio->GetMusicVolume(), c.expected) << c.volume;
  }
  // Outside 0..1 the framework refuses the value.
  mAudio->SetMusicVolume(1.5);
  // The refused value leaves the last accepted one, 0.005 from the final case, in force.
  EXPECT_EQ(mAudio->GetMusicVolume(), 1);
}

TEST_F(AudioMusic, FileMusicFollowsTheVolume) {
  mMusic->PlayMusicFile(kTone, 0.5f);
  ASSERT_TRUE(mMusic->IsFileMusicOn());
  mAudio->SetMusicVolume(1.0);
  // Lets a twentieth of a second pass after the volume change, so the peak is measured at the new
  // level.
  pull(2205);
  const int full = peak();
  // Guards the division below and ensures the tone is loud enough for a meaningful ratio.
  ASSERT_GT(full, 8000);
  mAudio->SetMusicVolume(0.57);
  pull(2205);
  EXPECT_NEAR(static_cast<double>(peak()) / full, 0.57, 0.02);
  EXPECT_EQ(mAudio->GetMusicVolume(), 57);
}

TEST_F(AudioMusic, SpeedsFromTheFileAboveZeroOnly) {
  const struct {
    const char* xml;
    float in;
    float out;
  } cases[] = {
      {"<Settings><Global><Music speed_in=\"0.25\" speed_out=\"2\"/></Global></Settings>", 0.25f,
       2.0f},
      {"<Settings><Global><Music speed_in=\"0\" speed_out=\"-1\"/></Global></Settings>", 0.5f,
       0.5f},
      {"<Settings><Global><Music speed_in=\"fast\"/></Global></Settings>", 0.5f, 0.5f},
      {"<Settings><Music speed_in=\"3\" speed_out=\"3\"/></Settings>", 0.5f, 0.5f},
      {"<Settings><Global><Musik speed_in=\"3\" speed_out=\"3\"/></Global></Settings>", 0.5f, 0.5f},
      {"<Settings><Global><Music speed_in=\"1\" speed_out=\"1\"/>"
       "<Music speed_in=\"0.75\"/></Global></Settings>",
       0.75f, 1.0f},
      {"<Settings><Global><Music speed_in=\"1\"/><Music speed_in=\"2\"", 1.0f, 0.5f},
  };
  // Zero, negative and non-numeric speeds leave the default 0.5, as do elements in the wrong place
  // or with the wrong name. A later Music element replaces only the speeds it names, and in a
  // document that breaks off, the complete elements before the break still count.
  for (const auto& c : cases) {
    TAudio audio(mApp.get());
    Plumo::XMLParser reader;
    const std::string xml = c.xml;
    ASSERT_TRUE(reader.OpenData(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size(),
                                L"global.xml"));
    audio.LoadSettings(reader);
    EXPECT_FLOAT_EQ(audio.FadeInSpeed(), c.in) << c.xml;
    EXPECT_FLOAT_EQ(audio.FadeOutSpeed(), c.out) << c.xml;
  }
}

TEST_F(AudioMusic, SettingsAreReadOnceAtTheFirstMusicCall) {
  WorkingFolder folder;
  // The missing file still counts as read, so the one written next is ignored by this object.
  mAudio->PlayMusic(9);  // no global.xml yet
  EXPECT_TRUE(mAudio->IsSettingsRead());
  folder.writeSettings("2", "3");
  mAudio->FadeOutMusic();
  EXPECT_FLOAT_EQ(mAudio->FadeInSpeed(), 0.5f);
  EXPECT_FLOAT_EQ(mCalls.last("FadeOutAllStreams").number(0), 0.5);

  // The read-once state belongs to the object: a second TAudio reads the file at its own first
  // call, taking both speeds together.
  TAudio second(mApp.get());
  EXPECT_FALSE(second.IsSettingsRead());
  second.FadeOutMusic();
  EXPECT_FLOAT_EQ(mCalls.last("FadeOutAllStreams").number(0), 3.0);
  EXPECT_FLOAT_EQ(second.FadeInSpeed(), 2.0f);
}

TEST_F(AudioMusic, AFadeInAtHalfReachesThePlayersVolumeInFiftyUpdates) {
  mAudio->SetMusicVolume(0.0);
  mAudio->PlayMusic(9);
  // Each update adds half a percent, so 48 give 24 and 50 give 25. The 51st must not go past that.
  for (int update = 1; update <= 48; ++update) mMusic->Update();
  EXPECT_EQ(mAudio->GetMusicVolume(), 24);
  mMusic->Update();
  mMusic->Update();
  EXPECT_EQ(mAudio->GetMusicVolume(), 25);
  mMusic->Update();
  EXPECT_EQ(mAudio->GetMusicVolume(), 25);
}

TEST_F(AudioMusic, LoopingSamplesAndTheApplicationMute) {
  mAudio->PauseAllSounds(true);
  mAudio->PauseAllSounds(false);
  mAudio->StopAllSounds();
  const auto mutes = mCalls.named("MuteLoopingSamples");
  ASSERT_EQ(mutes.size(), 2u);
  EXPECT_TRUE(mutes[0].flag(0));
  EXPECT_FALSE(mutes[1].flag(0));
  EXPECT_EQ(mCalls.count("StopAllLoopingSamples"), 1);
  // Mutes are counted: two calls need two resets before the application sounds again.
  mApp->Mute(false);
  mApp->Mute(false);
  mAudio->ResetAppAudio();
  EXPECT_TRUE(mApp->IsMuted());
  mAudio->ResetAppAudio();
  EXPECT_FALSE(mApp->IsMuted());
}

TEST_F(AudioMusic, PlaysBySampleIdAndStaysQuietWithoutADevice) {
  mAudio->PlaySample(7, false);
  EXPECT_EQ(mCalls.last("PlaySampleGap").number(0), 7);
  EXPECT_EQ(mCalls.last("PlaySampleGap").number(1), 0);
  EXPECT_EQ(mCalls.count("GetFreeSampleId"), 0);

  mApp->mSoundDisabled = true;
  // Forgets the earlier playback, so the checks below see only what happens with sound disabled.
  mCalls.clear();
  mAudio->PlaySampleEx(7, false);
  mAudio->PlaySampleEx(0, true);
  EXPECT_TRUE(mCalls.empty());
  EXPECT_EQ(mAudio->LoadSoundSample(0, -1, -1), -1);
  EXPECT_EQ(mAudio->LoadSoundSample(0, 0, 0), -1);
  // Unlike PlaySampleEx, this still reaches the framework, passing -1 as the sample id, and
  // without asking for a free slot.
  mAudio->PlaySample(0, true);
  EXPECT_EQ(mCalls.last("PlaySampleGap").number(0), -1);
  EXPECT_EQ(mCalls.count("GetFreeSampleId"), 0);
}

}  // namespace

// Sound and music records through the real sound and music managers on the virtual output.
#include <memory>

#include "engine/sound/KSound.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "platform/dsound/AudioOutput.h"
#include "tests/framework/resources/ResourceTestSupport.h"
#include "tests/support/sound/SoundFixtures.h"

namespace {

using restest::ResourceTest;

// Adds working sound and music managers to the shared fixture, and one tone stored both as a wave
// file and as a Vorbis file.
class ResourceSoundsTest : public ResourceTest {
 protected:
  // The base goes first because it makes mApp, which owns the two managers. The virtual output is
  // chosen before they are made, so no sound device is needed.
  void SetUp() override {
    ResourceTest::SetUp();
    platform::dsound::setOutputKind(platform::dsound::OutputKind::Virtual);
    mApp->mSoundManager = std::make_unique<Plumo::SoundManager>();
    mApp->mMusicManager = std::make_unique<Plumo::MusicManager>();
    const auto tone = soundtest::sine(1, 22050, 2205, 440, 8000);
    write("ding.wav", soundtest::waveFile(1, 16, 22050, soundtest::pcmBytes(tone)));
    write("theme.ogg", soundtest::vorbisFile(1, 22050, tone));
  }
  // Takes things down in the reverse order of use: the resource manager while the sound managers
  // still exist, then those, then the engine's sound. The base comes last because it destroys
  // mApp.
  void TearDown() override {
    mManager.reset();
    mApp->mSoundManager.reset();
    mApp->mMusicManager.reset();
    KSound::shutdown();
    ResourceTest::TearDown();
  }
};

TEST_F(ResourceSoundsTest, SoundsAndStreamsLoadIntoTheManagersAndAreFreedWithTheirGroup) {
  // The sound path has no extension while the music path has one.
  ASSERT_TRUE(parseGroups("<Resources id=\"G\"><Sound id=\"Ding\" path=\"" + path("ding") +
                          "\" volume=\"40\"/><Music id=\"Theme\" path=\"" + path("theme.ogg") +
                          "\" volume=\"70\"/></Resources>"));
  ASSERT_TRUE(mManager->LoadResources(L"G")) << error();
  // Slot numbers, not pointers, are what the resource manager hands out for sounds and streams.
  const std::int32_t sound = mManager->GetSoundThrow(L"Ding");
  const std::int32_t stream = mManager->GetMusicThrow(L"Theme");
  Plumo::SoundManager& samples = *mApp->mSoundManager;
  Plumo::MusicManager& music = *mApp->mMusicManager;
  // The sample's path was completed with ".wav"; the highest free slot was taken.
  EXPECT_EQ(sound, static_cast<std::int32_t>(Plumo::SoundManager::kSampleCount) - 1);
  // The volume from the manifest must reach the sample itself, not just the record.
  EXPECT_EQ(samples.GetInitialSampleVolume(static_cast<std::uint32_t>(sound)), 40);
  ASSERT_NE(music.GetSoundInstance(stream), nullptr);
  EXPECT_EQ(music.GetCurrentStreamVolume(stream), 70);

  // A second group naming the same files shares the slots.
  ASSERT_TRUE(parseGroups("<Resources id=\"H\"><Sound id=\"Again\" path=\"" + path("ding") +
                              "\"/><Music id=\"Same\" path=\"" + path("theme.ogg") +
                              "\"/></Resources>",
                          "more.xml"));
  ASSERT_TRUE(mManager->LoadResources(L"H")) << error();
  // Equal slot numbers show that the files were recognised as already loaded.
  EXPECT_EQ(mManager->GetSoundThrow(L"Again"), sound);
  EXPECT_EQ(mManager->GetMusicThrow(L"Same"), stream);

  // Deleting G frees the shared slots although the records of H name them too: the stream is gone,
  // and the sample slot is again the next free one.
  mManager->DeleteResources(L"G");
  EXPECT_EQ(music.GetSoundInstance(stream), nullptr);
  EXPECT_EQ(samples.GetFreeSampleId(), sound);
}

// Reading the manifest succeeds because files are not opened until loading. The load error has no
// method prefix and no line, and gives the path as written, without ".wav".
TEST_F(ResourceSoundsTest, AMissingSoundFailsWithItsText) {
  ASSERT_TRUE(parseGroups("<Resources id=\"G\"><Sound id=\"Gone\" path=\"" + path("gone") +
                          "\"/></Resources>"));
  EXPECT_FALSE(mManager->LoadResources(L"G"));
  EXPECT_EQ(mManager->GetErrorText(), L"Failed to load sound: " + wpath("gone"));
}

}  // namespace

/*
 * Checks the global music, sound, voice and local volumes: which values they accept, how the first
 * two reach the engine's voices, and what the application object learns of them. The setters and
 * getters are static, so their values outlive a test, and the base fixture puts them back before
 * each one. Every test builds a SoundManager before it uses the volumes.
 */
#include <gtest/gtest.h>

#include "engine/sound/KSound.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/sound/SoundManager.h"
#include "platform/dsound/AudioOutput.h"
#include "tests/framework/sound/ManagerFixture.h"

namespace {

using Plumo::MusicSoundBase;

class Volumes : public soundtest::ManagerTest {
 protected:
  // Starts from 1, a value no DirectSound voice reports, so an unanswered call shows up as a
  // mismatch.
  static LONG attenuation(const KSound& sound) {
    LONG volume = 1;
    sound.getVoice(0)->GetVolume(&volume);
    return volume;
  }
};

TEST_F(Volumes, RefuseValuesOutsideTheRangeWithTheSettersWarning) {
  Plumo::SoundManager manager;
  struct Case {
    void (*set)(std::int32_t);
    std::int32_t (*get)();
    const char* warning;
  };
  const Case cases[] = {
      {MusicSoundBase::SetGlobalMusicVolume, MusicSoundBase::GetGlobalMusicVolume,
       "Plumo::MusicSoundBase::SetGlobalMusicVolume: WARNING : Invalid music volume."},
      {MusicSoundBase::SetGlobalSoundVolume, MusicSoundBase::GetGlobalSoundVolume,
       "Plumo::MusicSoundBase::SetGlobalSoundVolume: WARNING : Invalid sound volume."},
      {MusicSoundBase::SetVoiceVolume, MusicSoundBase::GetVoiceVolume,
       "Plumo::MusicSoundBase::SetVoiceVolume: WARNING : Invalid sound volume."},
      {MusicSoundBase::SetLocalSound, MusicSoundBase::GetLocalSoundVolume,
       "Plumo::MusicSoundBase::SetLocalSound: WARNING : Invalid sound volume."},
  };
  for (const Case& c : cases) {
    c.set(100);
    EXPECT_EQ(c.get(), 100);
    // The old value has to survive a refusal: clamping would turn 7 into 100 or 0.
    c.set(7);
    for (std::int32_t bad : {101, -1, INT32_MIN}) {
      mLog.clear();
      c.set(bad);
      EXPECT_EQ(c.get(), 7) << c.warning << " " << bad;
      EXPECT_EQ(mLog.count(c.warning), 1) << bad;
    }
  }
}

TEST_F(Volumes, MusicAndSoundReachStreamsAndSamplesApart) {
  Plumo::SoundManager manager;
  KSound sample;
  ASSERT_TRUE(sample.loadSample(levelWave("a.wav", 4410).c_str(), 100, false, 1));
  KSound stream;
  ASSERT_TRUE(stream.loadStream(levelVorbis("m.ogg", 44100).c_str()));
  // At full volume of its own, the stream's attenuation shows the global music volume alone.
  stream.setVolume(100);
  stream.playStream(true);

  MusicSoundBase::SetGlobalSoundVolume(70);
  MusicSoundBase::SetGlobalMusicVolume(40);
  EXPECT_EQ(attenuation(sample), KSound::getVolumeTableEntry(70));
  EXPECT_EQ(attenuation(stream), KSound::getVolumeTableEntry(40));

  // While suspended the volumes are kept, but the engine stays as it was.
  KSound::pauseAll();
  MusicSoundBase::SetGlobalMusicVolume(90);
  MusicSoundBase::SetGlobalSoundVolume(20);
  EXPECT_EQ(MusicSoundBase::GetGlobalMusicVolume(), 90);
  EXPECT_EQ(MusicSoundBase::GetGlobalSoundVolume(), 20);
  KSound::resumeAll();
  // Resuming does not hand over what was set meanwhile: the voices are still at 70 and 40, though
  // the getters already answer 20 and 90.
  EXPECT_EQ(attenuation(sample), KSound::getVolumeTableEntry(70));
  EXPECT_EQ(attenuation(stream), KSound::getVolumeTableEntry(40));
  stream.stopStream();
}

TEST_F(Volumes, TheApplicationKeepsTheMusicVolumeAndLearnsWhetherThereIsSound) {
  Plumo::PlumoAppBase app;
  {
    Plumo::SoundManager manager;
    EXPECT_FALSE(app.IsSoundDisabled());
    MusicSoundBase::SetGlobalMusicVolume(33);
    EXPECT_EQ(app.GetMusicVolume(), 33);
    // A refused value goes no further, so the application keeps 33.
    MusicSoundBase::SetGlobalMusicVolume(300);
    EXPECT_EQ(app.GetMusicVolume(), 33);
  }
  // The engine is shut down before the output is switched off, so the manager built next starts
  // without one.
  KSound::shutdown();
  platform::dsound::setOutputKind(platform::dsound::OutputKind::None);
  Plumo::SoundManager manager;
  EXPECT_TRUE(app.IsSoundDisabled());
  EXPECT_FALSE(manager.LoadSample(0, toWide(levelWave("a.wav", 100)), 50));
  EXPECT_EQ(manager.AutoLoadSample(toWide(levelWave("b.wav", 100)), 50), -1);
  // Failed loads take no slot, so the highest id is still free.
  EXPECT_EQ(manager.GetFreeSampleId(), 1023);
}

}  // namespace

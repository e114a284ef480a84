/*
 * Runs the music manager's streams and its file music and checks ids, warnings, volumes and fades.
 * Each test gets a fresh manager, loads and starts music, then calls Update by hand, because fades
 * move one step per Update. Stream volumes are read in two places: the manager's own figure, and
 * the attenuation on the engine's voice, which also takes in the global music volume. File music
 * has no stream id; its level reaches the tests through the level listener.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/sound/MusicManager.h"
#include "platform/mci/Mci.h"
#include "tests/framework/sound/ManagerFixture.h"

namespace {

using Plumo::MusicManager;
using Plumo::MusicSoundBase;

// Widened character by character, which holds for a fixture directory with a plain ASCII path.
const std::wstring kTone = [] {
  const std::string path = std::string(VANTOREL_FIXTURES_DIR) + "/sound/tone440.mp3";
  return std::wstring(path.begin(), path.end());
}();

class Streams : public soundtest::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    mManager = std::make_unique<MusicManager>();
    // The levels are appended in order, so the newest report is at the back.
    mManager->SetLevelListener([this](float level) { mLevels.push_back(level); });
  }
  void TearDown() override {
    // The manager goes first, while the engine is still up; then music a test left open is stopped
    // so that it cannot reach the next test.
    mManager.reset();
    KMiscTools::stopMusic();
    ManagerTest::TearDown();
  }
  // Asks for a slot of its own (true) and plays with fade speed 0, so the stream is at its volume
  // at once instead of climbing from 0.
  std::int32_t loadPlaying(const std::string& name) {
    const std::int32_t id = mManager->AutoLoadStream(toWide(levelVorbis(name, 44100)), true);
    EXPECT_GE(id, 0);
    mManager->PlayStream(id, true, 0.0f);
    return id;
  }
  // Starts from 1, above DirectSound's highest volume of 0, so a call that fills in nothing cannot
  // pass for a real value. The id must hold a stream: the instance is null for an empty slot and
  // is used unchecked.
  LONG attenuation(std::int32_t id) {
    LONG volume = 1;
    mManager->GetSoundInstance(id)->getVoice(0)->GetVolume(&volume);
    return volume;
  }
  // The attenuation of a stream at a volume under the global music volume of 100.
  static LONG expected(int volume) { return KSound::getVolumeTableEntry(volume); }

  std::unique_ptr<MusicManager> mManager;
  std::vector<float> mLevels;
};

// Slots run from 0 to 255, so 256 and -1 are invalid ids, while 3 is a valid id with nothing in it
// and gets the other warning.
TEST_F(Streams, IdsOutsideTheSlotsAndEmptySlotsWarn) {
  mLog.clear();
  EXPECT_FALSE(mManager->LoadStream(256, toWide(levelVorbis("a.ogg", 4410))));
  mManager->ReleaseStream(-1);
  mManager->SetStreamVolume(-1, 10);
  mManager->SetStreamVolume(3, 10);
  EXPECT_EQ(mManager->GetSoundInstance(3), nullptr);
  EXPECT_FALSE(mManager->IsStreamPlaying(3));
  // GetSoundInstance has no entry here: it answers null for an empty slot without a warning. The
  // whole log is compared, so one extra line would fail the test.
  const char* expected[] = {
      "Plumo::MusicManager::LoadStream: WARNING : Invalid stream ID.",
      "Plumo::MusicManager::ReleaseStream: WARNING : Invalid stream ID.",
      "Plumo::MusicManager::SetStreamVolume: WARNING : Invalid stream ID.",
      "Plumo::MusicManager::SetStreamVolume: WARNING : No sound instance for specified stream ID.",
      "Plumo::MusicManager::IsStreamPlaying: WARNING : No sound instance for specified stream ID.",
  };
  EXPECT_EQ(mLog.lines(), std::vector<std::string>(std::begin(expected), std::end(expected)));
  EXPECT_EQ(mManager->GetFreeStreamId(), 255);
}

// Ids are handed out from the top. With 255 reserved the first load gets 254, a second load of the
// path shares it, and passing true takes a new slot, 253. Once unreserved, 255 is the highest free
// id again.
TEST_F(Streams, AutoLoadTakesTheHighestFreeIdAndSharesAPath) {
  const std::wstring music = toWide(levelVorbis("music.ogg", 4410));
  mManager->ReserveStreamId(255);
  EXPECT_EQ(mManager->AutoLoadStream(music, false), 254);
  EXPECT_EQ(mManager->AutoLoadStream(music, false), 254);
  EXPECT_EQ(mManager->AutoLoadStream(music, true), 253);
  mManager->UnreserveStreamId(255);
  EXPECT_EQ(mManager->AutoLoadStream(toWide(levelVorbis("other.ogg", 4410)), false), 255);
  EXPECT_EQ(mManager->AutoLoadStream(L"/no/such.ogg", false), -1);
  EXPECT_EQ(mManager->GetCurrentStreamVolume(254), 25);
  // With 254 released, 253 alone still holds the path, so the shared load finds it and does not
  // take the free 254.
  mManager->ReleaseStream(254);
  EXPECT_EQ(mManager->AutoLoadStream(music, false), 253);  // the lowest holder
}

TEST_F(Streams, VolumesAreClamped) {
  // At 100 the global volume leaves a stream's own volume unscaled, so the voice can be compared
  // with it directly.
  MusicSoundBase::SetGlobalMusicVolume(100);
  const std::int32_t id = loadPlaying("a.ogg");
  mManager->SetStreamVolume(id, 150);
  EXPECT_EQ(mManager->GetCurrentStreamVolume(id), 100);
  mManager->SetStreamVolume(id, 20);
  mManager->IncStreamVolume(id, -30);
  EXPECT_EQ(mManager->GetCurrentStreamVolume(id), 0);
  // Counts from the clamped 0 and gives 40; from an unclamped -10 it would give 30.
  mManager->IncStreamVolume(id, 40);
  EXPECT_EQ(attenuation(id), expected(40));
}

TEST_F(Streams, PlayFadesInByItsSpeedToTheStreamsVolume) {
  MusicSoundBase::SetGlobalMusicVolume(100);
  const std::int32_t id = mManager->AutoLoadStream(toWide(levelVorbis("a.ogg", 44100)), false);
  mLog.clear();
  // A negative speed is refused as a whole: the stream does not start.
  mManager->PlayStream(id, true, -1.0f);
  EXPECT_TRUE(
      mLog.has("Plumo::MusicManager::PlayStream: WARNING : Invalid fade speed (must be > 0)."));
  EXPECT_FALSE(mManager->IsStreamPlaying(id));
  mManager->PlayStream(id, true, 1.0f);
  // The fade starts at 0 and adds 1 per update, so it takes 25 updates to reach the 25 an
  // auto-loaded stream starts with. The reported volume and the voice climb together.
  for (int update = 1; update <= 25; ++update) {
    mManager->Update();
    EXPECT_EQ(mManager->GetCurrentStreamVolume(id), update);
    EXPECT_EQ(attenuation(id), expected(update));
  }
  mManager->Update();  // held at 25: the fade ends
  EXPECT_EQ(attenuation(id), expected(25));
  // With the fade gone nothing pulls the volume back, so 60 outlives the next update.
  mManager->SetStreamVolume(id, 60);
  mManager->Update();
  EXPECT_EQ(attenuation(id), expected(60));
}

TEST_F(Streams, FadeOutStopsTheStreamOneEndedFadePerUpdate) {
  MusicSoundBase::SetGlobalMusicVolume(100);
  const std::int32_t first = loadPlaying("a.ogg");
  const std::int32_t second = loadPlaying("b.ogg");
  const std::int32_t third = mManager->AutoLoadStream(toWide(levelVorbis("c.ogg", 4410)), true);
  mLog.clear();
  mManager->FadeOutStream(third, 5.0f);
  EXPECT_TRUE(
      mLog.has("Plumo::MusicManager::FadeOutStream: WARNING : Trying to fade out a not "
               "playing stream."));

  // From 25 in steps of 5 the levels are 20, 15, 10, 5 and 0. At 0 the stream still counts as
  // playing; the sixth update stops it.
  mManager->FadeOutStream(first, 5.0f);
  for (int level = 20; level >= 0; level -= 5) {
    mManager->Update();
    EXPECT_EQ(attenuation(first), expected(level));
    EXPECT_TRUE(mManager->IsStreamPlaying(first));
  }
  mManager->Update();
  EXPECT_FALSE(mManager->IsStreamPlaying(first));

  mManager->PlayStream(first, true, 0.0f);
  mLog.clear();
  mManager->FadeOutStream(first, 25.0f);
  // The message is built only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(mLog.lines().empty()) << mLog.lines().front();
  mManager->FadeOutStream(second, 25.0f);
  mManager->Update();  // both at 0
  // In ascending id order, the lower id's fade ends first; the other waits an update.
  const std::int32_t lower = std::min(first, second);
  // Ids come from the top, so the stream loaded first has the higher one. Taking the minimum and
  // maximum keeps the checks below free of that.
  const std::int32_t higher = std::max(first, second);
  mManager->Update();
  EXPECT_FALSE(mManager->IsStreamPlaying(lower));
  EXPECT_TRUE(mManager->IsStreamPlaying(higher));
  mManager->Update();
  EXPECT_FALSE(mManager->IsStreamPlaying(higher));
}

TEST_F(Streams, ReleasingAFadingStreamEndsItsFade) {
  const std::int32_t id = loadPlaying("a.ogg");
  mManager->FadeOutStream(id, 1.0f);
  // Released in the middle of its fade; a fade entry that outlived the stream would send the next
  // update to an empty slot.
  mManager->ReleaseStream(id);
  mManager->Update();
  EXPECT_EQ(mManager->GetSoundInstance(id), nullptr);
  EXPECT_EQ(mManager->GetFreeStreamId(), 255);
}

TEST_F(Streams, FileMusicFadesInTowardsTheTargetAndIsHeard) {
  MusicSoundBase::SetGlobalMusicVolume(70);
  // The target is a percentage while the levels are fractions, so 25 here means a level of 0.25.
  mManager->SetTargetProvider([] { return 25; });
  // The game passes the level on to the global music volume and the media player.
  mManager->SetLevelListener([this](float level) {
    mLevels.push_back(level);
    // The cast drops the fraction: a level of 0.005 sets 0 and 0.015 sets 1.
    KMiscTools::setMusicVolume(static_cast<std::int32_t>(level * 100));
  });
  mManager->PlayMusicFile(kTone, 0.5f);
  EXPECT_TRUE(mManager->IsFileMusicOn());
  EXPECT_TRUE(platform::mci::musicOpen());
  EXPECT_EQ(peak(441), 0);  // starts silent
  // Speed 0.5 is half a percent per update, so 50 updates of 0.005 reach 0.25. While the fade runs
  // the music volume reads as the target, 25; after it, as the global 70 again.
  for (int update = 1; update <= 50; ++update) {
    mManager->Update();
    EXPECT_FLOAT_EQ(mLevels.back(), update * 0.005f);
    EXPECT_EQ(mManager->GetMusicVolume(), 25);
  }
  mManager->Update();  // the fade ends
  EXPECT_FLOAT_EQ(mLevels.back(), 0.25f);
  EXPECT_EQ(mManager->GetMusicVolume(), 70);
  EXPECT_GT(peak(4410), 1000);

  // Fading out from the global music volume stops the music when the level passes 0.
  MusicSoundBase::SetGlobalMusicVolume(25);
  // Speed 1.0 takes 0.01 per update, so 25 updates bring 0.25 down to 0 with the music still on.
  // The next one would go below 0: it closes the music, and the last level reported stays 0.
  mManager->FadeOutAllStreams(0, 1.0);
  for (int update = 1; update <= 25; ++update) mManager->Update();
  EXPECT_FLOAT_EQ(mLevels.back(), 0.0f);
  EXPECT_TRUE(mManager->IsFileMusicOn());
  mManager->Update();
  EXPECT_FALSE(mManager->IsFileMusicOn());
  EXPECT_FALSE(platform::mci::musicOpen());
  EXPECT_FLOAT_EQ(mLevels.back(), 0.0f);
}

TEST_F(Streams, WithoutHooksTheTargetIs25AndMutingHoldsTheFade) {
  mManager->SetLevelListener(nullptr);
  Plumo::PlumoAppBase app;
  mManager->PlayMusicFile(kTone, 30.0f);
  EXPECT_EQ(mManager->GetMusicVolume(), 25);
  // No level is negative, so -1 still standing after an update shows that the listener was not
  // called.
  float heard = -1;
  mManager->SetLevelListener([&heard](float level) { heard = level; });
  app.mMuteCount = 1;
  mManager->Update();
  EXPECT_EQ(heard, -1);
  app.mMuteCount = 0;
  // Speed 30 is 0.3 per update and passes the target of 0.25 in one step. That level is reported
  // as it is, and the next update settles on the target.
  mManager->Update();
  EXPECT_FLOAT_EQ(heard, 0.3f);
  mManager->Update();
  EXPECT_FLOAT_EQ(heard, 0.25f);
  // Once the run loop has ended no music starts.
  KMiscTools::stopMusic();
  // The tone was stopped first, so a player found open below could only come from the new play.
  app.mRunLoopEnded = true;
  mManager->PlayMusicFile(kTone, 1.0f);
  EXPECT_FALSE(platform::mci::musicOpen());
}

}  // namespace

/*
 * Follows TGameCenter through a start of the game, from constructor to first Update. With a
 * Last_User in the settings it just takes the name; without one it marks volumes as pending, and
 * the first Update picks or creates a player, passes on the volumes and has the settings written
 * once. The checks look at the profile, the audio helper and the application separately. Profiles
 * live in a temporary folder, so a second store on it sees what really reached the disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/properties/PlumoProperties.h"
#include "game/data/Profile.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameCenter.h"
#include "platform/text/Utf.h"
#include "tests/support/game/AudioTestSupport.h"

namespace {

using Plumo::TGameCenter;

class GameCenter : public audiotest::AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    // Empty settings, so a test starts without a Last_User unless it sets one.
    mApp->mSettingsProperties = std::make_unique<Plumo::PlumoProperties>();
    // Without a music manager the application's music volume leaves the global one alone, so
    // that what the audio helper was given stays visible.
    mApp->mMusicManager.reset();
    mAudio = std::make_unique<TAudio>(mApp.get());
    // 0 is a value the saved volumes in these tests do not have, so a later 25 or 40 must have
    // come through the audio helper.
    Plumo::MusicSoundBase::SetGlobalMusicVolume(0);
    mApp->mMusicVolume = Plumo::MusicSoundBase::kInitialMusicVolume;
    // What the application's settings write stores as Last_User.
    GamePlay::Profile::SetAppHooks({[] {}, nullptr});
  }
  void TearDown() override {
    // The hooks are static and would otherwise stay in place for the tests that follow.
    GamePlay::Profile::SetAppHooks({});
    mAudio.reset();
    AudioTest::TearDown();
  }
  // Each call gives a new object on the same folder, sharing nothing with earlier ones but the
  // files.
  std::unique_ptr<GamePlay::Profile> store() const {
    return std::make_unique<GamePlay::Profile>(platform::utf8ToUtf16(mSaves.path() + "/"));
  }
  void expectAppVolumes(int music, int sfx, int localSound, int voice) {
    EXPECT_EQ(mApp->GetMusicVolume(), music);
    EXPECT_EQ(mApp->GetSfxVolume(), sfx);
    EXPECT_EQ(mApp->GetLocalSoundVolume(), localSound);
    EXPECT_EQ(mApp->GetVoiceVolume(), voice);
  }

  testsupport::TempFolder mSaves;
  std::unique_ptr<TAudio> mAudio;
};

TEST_F(GameCenter, AFirstStartRegistersPlayerAtTheFirstMenuUpdate) {
  // Declared before the center, which is given a reference to it, so it is destroyed after it.
  auto profile = store();
  TGameCenter center(*profile);
  EXPECT_EQ(Plumo::TInstances::Instance().GameCenter, &center);
  EXPECT_EQ(center.UserName(), "NULL");
  EXPECT_TRUE(center.ArePendingVolumes());
  EXPECT_TRUE(profile->GetUserName().empty());

  center.Update();
  EXPECT_FALSE(center.ArePendingVolumes());
  EXPECT_EQ(center.UserName(), "Player");
  EXPECT_EQ(profile->GetUserName(), L"Player");
  EXPECT_EQ(profile->GetInteger(L"MUSIC_VOLUME", -1), 25);
  EXPECT_EQ(profile->GetInteger(L"SOUND_VOLUME", -1), 100);
  EXPECT_EQ(profile->GetInteger(L"LOCAL_SOUND_VOLUME", -1), 50);
  EXPECT_EQ(profile->GetInteger(L"VOICE_VOLUME", -1), 50);
  EXPECT_EQ(mAudio->GetMusicVolume(), 25);
  // The application's music volume reads 50 here although the profile and the helper hold 25.
  expectAppVolumes(50, 100, 50, 50);
  EXPECT_EQ(mApp->mSettingsWrites, 1);

  // The user list now names Player's file; the profile itself is saved by the settings write.
  auto list = store();
  ASSERT_TRUE(list->LoadUser(L"Users"));
  EXPECT_FALSE(list->GetString(L"Player", L"").empty());

  // The pending flag is gone, so further updates and ticks must not write the settings again.
  center.Update();
  center.Tick();
  EXPECT_EQ(mApp->mSettingsWrites, 1);
}

TEST_F(GameCenter, ASavedPlayerKeepsItsVolumes) {
  {
    // Saved and closed before the center starts. Just music and voice are stored, so the other two
    // volumes must come out at their defaults of 100 and 50.
    auto writer = store();
    ASSERT_TRUE(writer->AddUser(L"Player"));
    writer->SetInteger(L"MUSIC_VOLUME", 40);
    writer->SetInteger(L"VOICE_VOLUME", 70);
    ASSERT_TRUE(writer->SaveUser());
  }
  auto profile = store();
  TGameCenter center(*profile);
  center.Update();
  EXPECT_EQ(profile->GetUserName(), L"Player");
  EXPECT_EQ(mAudio->GetMusicVolume(), 40);
  expectAppVolumes(40, 100, 50, 70);
  EXPECT_EQ(mApp->mSettingsWrites, 1);
}

TEST_F(GameCenter, WithALastUserNothingEverHappens) {
  // The name is kept as plain text, even one shaped like a path, and the profile is not asked to
  // load it.
  mApp->mSettingsProperties->SetString(L"Last_User", L"../../etc/passwd");
  auto profile = store();
  TGameCenter center(*profile);
  EXPECT_EQ(center.UserName(), "../../etc/passwd");
  EXPECT_FALSE(center.ArePendingVolumes());
  for (int i = 0; i < 5; ++i) {
    center.Update();
    center.Tick();
  }
  EXPECT_TRUE(profile->GetUserName().empty());
  // Still the 0 from SetUp, so no volume was passed on.
  EXPECT_EQ(mAudio->GetMusicVolume(), 0);
  expectAppVolumes(25, 100, 50, 50);
  EXPECT_EQ(mApp->mSettingsWrites, 0);
}

// Settings that lose their last user, as the start reads them: the players on disk stay the
// players, and none is added.
TEST_F(GameCenter, LostSettingsTakeTheListsPlayerAndAddNone) {
  {
    auto writer = store();
    for (const wchar_t* name : {L"Ann", L"Bob"}) {
      ASSERT_TRUE(writer->AddUser(name));
      // Different levels show later whose file was really loaded, not just whose name was set.
      writer->SetInteger(L"Level", name == std::wstring(L"Ann") ? 4 : 7);
      ASSERT_TRUE(writer->SaveUser());
    }
  }
  const std::string settings = platform::utf16ToUtf8(Plumo::PlumoAppBase::SettingsFilePath());
  // Its first 20 characters end inside the first String tag, right after its name, so the cut case
  // loses Bob.
  const std::string whole =
      "<Properties>\n<String id=\"Last_User\">Bob</String>\n<Integer id=\"SfxVolume\">"
      "40</Integer>\n</Properties>\n";
  // Well formed and naming Bob, but far past any real size.
  const std::string huge =
      "<Properties>\n<String id=\"Last_User\">Bob</String>\n<String "
      "id=\"Pad\">" +
      std::string(3 << 20, 'x') + "</String>\n</Properties>\n";
  std::string nested = "<Properties>";
  // The tags are never closed, so the parser meets 20000 open levels and then the end of the data.
  for (int n = 0; n < 20000; ++n) nested += "<a>";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {{"empty", ""},
               {"cut in half", whole.substr(0, 20)},
               {"garbage", "\x01\xff<<garbage"},
               {"huge", huge},
               {"deeply nested", nested}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With an empty last user the list has nobody to prefer, and the first name, Ann with level 4,
    // is expected.
    for (const wchar_t* last : {L"Bob", L""}) {
      {
        auto writer = store();
        ASSERT_TRUE(writer->SaveLastUser(last));
      }
      // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
      // before ReadSettings. Binary mode keeps them unchanged.
      std::ofstream(settings, std::ios::binary | std::ios::trunc) << c.bytes;
      // Dropped first, so no value from the round before can stand in for what the damaged file
      // failed to give.
      mApp->mSettingsProperties.reset();
      mApp->ReadSettings();
      auto profile = store();
      TGameCenter center(*profile);
      center.Update();
      // The list's last user, else its first.
      const std::wstring expected = *last != 0 ? last : L"Ann";
      EXPECT_EQ(profile->GetUserName(), expected);
      EXPECT_EQ(profile->GetInteger(L"Level", 0), *last != 0 ? 7 : 4);
      // No Player was added, unlike at a first start with an empty folder.
      EXPECT_EQ(profile->ReadSavedUserNames(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
    }
  }
  // The settings file lies outside mSaves, so it is removed by hand.
  std::remove(settings.c_str());
}

TEST_F(GameCenter, LeavesTheRegistryWhenDeleted) {
  auto profile = store();
  auto center = std::make_unique<TGameCenter>(*profile);
  center.reset();
  EXPECT_EQ(Plumo::TInstances::Instance().GameCenter, nullptr);
}

}  // namespace

// The main-menu host's start: the last player's profile, a player of a rebuilt list or "Player"
// when it cannot be loaded, and that profile's volumes and cursor choice handed to the audio
// helper and the application.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/sound/MusicSoundBase.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "platform/crt/Crt.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDataHome.h"

namespace {

using Calls = std::vector<std::string>;

// Notes every volume and cursor call, with the global music volume the audio helper set before.
class VolumeApp : public Plumo::PlumoAppBase {
 public:
  // The entry holds the volume handed over and the global volume at that moment. "music 60 after
  // audio 60" can only appear if the audio helper was set first; with the order reversed it would
  // show the value left from before.
  void SetMusicVolume(std::int32_t v) override {
    calls.push_back("music " + std::to_string(v) + " after audio " +
                    std::to_string(Plumo::MusicSoundBase::GetGlobalMusicVolume()));
  }
  void SetSfxVolume(std::int32_t v) override { calls.push_back("sfx " + std::to_string(v)); }
  void SetVoiceVolume(std::int32_t v) override { calls.push_back("voice " + std::to_string(v)); }
  void SetLocalSoundVolume(std::int32_t v) override {
    calls.push_back("local " + std::to_string(v));
  }
  void EnableCustomCursors(bool on) override { calls.push_back(on ? "cursor on" : "cursor off"); }
  Calls calls;
};

// The profile, the instances and the global music volume outlive a single test, so the constructor
// puts each back to a known state before a test body runs. A test then fills the store, picks the
// last user and calls Restore.
class MainMenuHostTest : public ::testing::Test {
 protected:
  MainMenuHostTest() {
    static testsupport::TempDataHome home;  // the profile store keeps its first folder
    Plumo::TInstances::ResetForTests();
    gameSystem::bonusSystem::UseForTests("{}");
    mApp.mSettingsProperties = std::make_unique<Plumo::PlumoProperties>();
    mAudio = std::make_unique<TAudio>(&mApp);
    // Set after TAudio is built, so whatever its constructor does to the volume is overwritten.
    // Zero is the mark that nobody has set the volume since.
    Plumo::MusicSoundBase::SetGlobalMusicVolume(0);
    Profile().ForgetForTests();
  }
  ~MainMenuHostTest() override {
    // Released before the instances are reset and while mApp, which it was built on, still exists.
    mAudio.reset();
    Plumo::TInstances::ResetForTests();
  }
  static GamePlay::Profile& Profile() { return GamePlay::Profile::Instance(); }

  // A saved user with these integers; another, unsaved user is current afterwards.
  void SaveUser(const std::wstring& name, std::vector<std::pair<std::wstring, int>> values) {
    // A failed ASSERT here leaves only this helper, not the calling test. The name is set up first
    // so that the integers below are stored for that user.
    ASSERT_TRUE(Profile().RefreshUserList(name));
    for (const auto& [key, value] : values) Profile().SetInteger(key, value);
    ASSERT_TRUE(Profile().SaveUser());
    // Without this switch the wanted values would still be in memory, and a start that loaded
    // nothing from the file would pass just as well.
    Profile().CreateUser(L"Someone else");
  }
  // This goes to the application's settings, not to a profile. A test that never calls it leaves
  // the key unset, which the host treats differently from an empty name.
  void LastUser(const std::wstring& name) {
    mApp.mSettingsProperties->SetString(L"Last_User", name);
  }
  // Building the host does all the work under test. The result is copied before the host is
  // destroyed, so it holds only calls made up to that point.
  Calls Restore() {
    mApp.calls.clear();
    Plumo::TMainMenu_Parent host;
    return mApp.calls;
  }

  // Declared before mAudio, so it is destroyed after it.
  VolumeApp mApp;
  std::unique_ptr<TAudio> mAudio;
};

// Each row stores another music volume, so a value left from the previous row cannot pass for the
// new one. The stored 250 is cut to 100 before it reaches either the audio helper or the
// application.
TEST_F(MainMenuHostTest, TheLastUsersVolumesGoToTheAudioHelperFirstThenToTheApplication) {
  const struct {
    int music;
    const char* first;
  } cases[] = {{60, "music 60 after audio 60"},
               {100, "music 100 after audio 100"},
               {25, "music 25 after audio 25"},
               {250, "music 100 after audio 100"}};
  for (const auto& c : cases) {
    SaveUser(L"Ann", {{L"MUSIC_VOLUME", c.music}, {L"SOUND_VOLUME", 90}, {L"VOICE_VOLUME", 30}});
    LastUser(L"Ann");
    // The whole list is compared, so an extra, missing or reordered call fails too. No local
    // volume is saved for Ann, hence the 50; the cursor choice is not saved either, and it comes
    // out as on.
    EXPECT_EQ(Restore(), (Calls{c.first, "sfx 90", "voice 30", "local 50", "cursor on"}))
        << c.music;
    EXPECT_EQ(Profile().GetUserName(), L"Ann");
  }
}

// No profile of the name "Ghost" is saved, while "Player" already exists with level 7. A fallback
// that simply created "Player" would reset that level, so it is checked in memory and again from
// the file.
TEST_F(MainMenuHostTest, AnUnloadableLastUserFallsBackToAnExistingPlayerKeepingItsProgress) {
  SaveUser(L"Player", {{L"Level", 7}, {L"MUSIC_VOLUME", 40}});
  LastUser(L"Ghost");
  EXPECT_EQ(Restore().front(), "music 40 after audio 40");
  EXPECT_EQ(Profile().GetUserName(), L"Player");
  EXPECT_EQ(Profile().GetInteger(L"Level", 0), 7);
  // And the saved file still holds it.
  Profile().CreateUser(L"Someone else");
  ASSERT_TRUE(Profile().LoadUser(L"Player"));
  EXPECT_EQ(Profile().GetInteger(L"Level", 0), 7);
}

TEST_F(MainMenuHostTest, WithoutAnyPlayerANewOneIsMadeWithTheDefaultVolumes) {
  LastUser(L"Ghost");
  // With no stored keys the volumes are 25, 100, 50 and 50, the same defaults the menu itself
  // uses.
  EXPECT_EQ(Restore(),
            (Calls{"music 25 after audio 25", "sfx 100", "voice 50", "local 50", "cursor on"}));
  EXPECT_EQ(Profile().GetUserName(), L"Player");
  EXPECT_TRUE(Profile().UserExists(L"Player"));
}

// The Last_User key is never written here, so the host turns to the user who is current and reads
// that profile from its file again.
TEST_F(MainMenuHostTest, WithoutALastUserTheCurrentUserIsLoadedAgain) {
  SaveUser(L"Bea", {{L"MUSIC_VOLUME", 40}});
  ASSERT_TRUE(Profile().LoadUser(L"Bea"));
  Profile().SetInteger(L"MUSIC_VOLUME", 90);  // not saved: the file's value comes back
  Profile().SetBool(L"CUSTOM_CURSOR", false);
  // 40 is the saved value; 90 here would mean that the start kept the unsaved one from memory.
  EXPECT_EQ(Restore().front(), "music 40 after audio 40");
  EXPECT_EQ(Profile().GetInteger(L"MUSIC_VOLUME", 0), 40);
}

// An empty name is not the same as a missing key: nothing is loaded, no volume or cursor call is
// made, and the current user stays.
TEST_F(MainMenuHostTest, AnEmptyLastUserTouchesNothing) {
  SaveUser(L"Bea", {{L"MUSIC_VOLUME", 40}});
  // This goes to "Someone else", who was never saved, so the 90 survives only if the start neither
  // reloads nor replaces the profile.
  Profile().SetInteger(L"MUSIC_VOLUME", 90);
  LastUser(L"");
  EXPECT_TRUE(Restore().empty());
  EXPECT_EQ(Profile().GetUserName(), L"Someone else");
  EXPECT_EQ(Profile().GetInteger(L"MUSIC_VOLUME", 0), 90);
  // Still the zero from the fixture's constructor, so the audio helper was left alone as well.
  EXPECT_EQ(Plumo::MusicSoundBase::GetGlobalMusicVolume(), 0);
}

TEST_F(MainMenuHostTest, TheCursorChoiceComesFromTheProfile) {
  ASSERT_TRUE(Profile().RefreshUserList(L"Cy"));
  Profile().SetBool(L"CUSTOM_CURSOR", false);
  ASSERT_TRUE(Profile().SaveUser());
  LastUser(L"Cy");
  // The cursor call comes last, after the four volumes. Other tests show that it is on when
  // nothing is stored, so "off" must come from the saved profile.
  EXPECT_EQ(Restore().back(), "cursor off");
}

using Names = std::vector<std::wstring>;

// A player list lost with its backup over profiles saved with or without their owners' names.
class RebuiltListStartTest : public MainMenuHostTest {
 protected:
  // The base constructor has already run, so mApp and its settings exist by the time a hook can
  // fire. Both hooks end in the Last_User key, which Setting reads back.
  RebuiltListStartTest() {
    // What the application's settings writer records.
    GamePlay::Profile::SetAppHooks({[this] { LastUser(Profile().GetUserName()); },
                                    [this](const std::wstring& name) { LastUser(name); }});
  }
  // The hooks are static and capture this fixture, so they must be cleared before it goes or a
  // later save would call into a destroyed object.
  ~RebuiltListStartTest() override { GamePlay::Profile::SetAppHooks({}); }

  // Widening character by character is enough for the plain ASCII names used here. An empty name
  // gives the save folder itself.
  static std::string Path(const std::string& name) {
    return platform::resolvePath(
        (Profile().SaveFolder() + std::wstring(name.begin(), name.end())).c_str());
  }
  // Profile file n at the level; an empty owner is a profile saved before it held one.
  static void WriteProfile(int n, const std::wstring& owner, int level) {
    // A separate object writes the file, so the profile under test takes no part in making it.
    GamePlay::Profile writer(Profile().SaveFolder());
    writer.SetInteger(L"Level", level);
    // For an empty owner the key is left out altogether rather than stored as an empty text.
    if (!owner.empty()) writer.SetString(GamePlay::Profile::kOwnerNameKey, owner);
    ASSERT_TRUE(writer.Save(Profile().SaveFolder() + std::to_wstring(n) + L".xml"));
  }
  static void LoseList() {
    // Opening a stream does not create folders, and a test without profiles may not have one yet.
    std::filesystem::create_directories(Path(""));
    // Opening for writing truncates, so both files exist but are empty. The backup has to go as
    // well, or the list could be restored from it instead of being rebuilt from the profiles.
    for (const char* name : {"Users.xml", "Users.xml.bak"}) std::ofstream(Path(name)).flush();
  }
  std::wstring Setting() { return mApp.mSettingsProperties->GetString(L"Last_User", L""); }
};

TEST_F(RebuiltListStartTest, TheStartTakesAFoundPlayerAndNamesThoseNotFound) {
  struct Row {
    std::vector<std::pair<std::wstring, int>> profiles;  // owner and level of files 1, 2, ...
    std::wstring current;
    int level;
    Names listed;
    Names notFound;
  };
  // The last user is "Alice" in every row. A lone nameless profile is given to her, but two
  // nameless ones cannot be told apart and become "Player 1" and "Player 2". In the third row Ann
  // owns file 1, so nameless file 2 becomes "Player 2" and is taken with level 4. A profile that
  // carries Alice's own name wins even as the second file.
  const Row rows[] = {
      {{{L"", 2}}, L"Alice", 2, {L"Alice"}, {}},
      {{{L"", 2}, {L"", 4}}, L"Player 1", 2, {L"Player 1", L"Player 2"}, {L"Alice"}},
      {{{L"Ann", 2}, {L"", 4}}, L"Player 2", 4, {L"Ann", L"Player 2"}, {L"Alice"}},
      {{{L"Bob", 3}}, L"Bob", 3, {L"Bob"}, {L"Alice"}},
      {{{L"Ann", 2}, {L"Alice", 6}}, L"Alice", 6, {L"Alice", L"Ann"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(platform::utf16ToUtf8(row.current) + " of " + std::to_string(row.profiles.size()));
    // Files of the previous row would otherwise be found by the rebuild and change its outcome.
    std::filesystem::remove_all(Path(""));
    Profile().ForgetForTests();
    for (std::size_t i = 0; i < row.profiles.size(); ++i)
      WriteProfile(static_cast<int>(i + 1), row.profiles[i].first, row.profiles[i].second);
    LoseList();
    // Set anew for each row, because the previous one left the setting on the player it had taken.
    LastUser(L"Alice");

    // Two starts: the second meets the list the first wrote.
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE(start);
      // Dropping what is in memory makes each pass read the disk, as a freshly started program
      // would.
      Profile().ForgetForTests();
      Restore();
      EXPECT_EQ(Profile().GetUserName(), row.current);
      EXPECT_EQ(Profile().GetInteger(L"Level", 0), row.level);
      EXPECT_EQ(Setting(), row.current);
      EXPECT_FALSE(Profile().IsCorrupted());
      const auto notice = Profile().TakeListRebuiltNotice();
      if (start == 0) {
        // An ASSERT, because the next line dereferences the notice.
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(notice->namesNotFound, row.notFound);
      } else {
        // The first start saved the rebuilt list, so this one has nothing to rebuild and nothing
        // to report.
        EXPECT_FALSE(notice.has_value());
      }
      // The order counts too: in the last row Alice stands before Ann although her file is the
      // second.
      EXPECT_EQ(Profile().ReadSavedUserNames(), row.listed);
      // No new profile.
      const std::string next = std::to_string(row.profiles.size() + 1) + ".xml";
      // The name is one past the last profile file, such as 3.xml for two profiles; its existence
      // would mean that a fresh player had been made beside the found ones.
      EXPECT_FALSE(std::filesystem::exists(Path(next)));
    }
  }
}

// The counterpart to the rows above: with nothing to rebuild from, the loss is reported through
// IsCorrupted and not through a notice, and the new player is "Player", not the last user's name.
TEST_F(RebuiltListStartTest, WithNoProfileFoundANewPlayerStartsAfreshAndIsToldSo) {
  LoseList();
  LastUser(L"Alice");
  Restore();
  EXPECT_EQ(Profile().GetUserName(), L"Player");
  EXPECT_TRUE(Profile().IsCorrupted());
  EXPECT_FALSE(Profile().TakeListRebuiltNotice().has_value());
  EXPECT_EQ(Profile().ReadSavedUserNames(), Names{L"Player"});
}

}  // namespace

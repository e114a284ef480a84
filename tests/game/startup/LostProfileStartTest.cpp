// The game started on a per-user folder whose player lost the profile file while its backup
// stayed: the player is back with the backup's progress, and neither the start, the name prompt
// nor the end of the program while the prompt is up writes over it or records a marker name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "framework/util/StringUtils.h"
#include "game/data/Profile.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/main_menu/MainMenu.h"
#include "platform/crt/Crt.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/TempDataHome.h"

namespace {

using startuptest::FreshStart;
using startuptest::Harness;
using startuptest::kSdlReturn;
using startuptest::stepUntil;
using startuptest::topActor;

using Files = std::map<std::string, std::string>;

GamePlay::Profile& profile() { return GamePlay::Profile::Instance(); }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class LostProfileStartTest : public ::testing::Test {
 protected:
  LostProfileStartTest() { profile().ForgetForTests(); }
  ~LostProfileStartTest() override { profile().ForgetForTests(); }

  static std::string Path(const std::string& name) {
    return platform::resolvePath((profile().SaveFolder() + Plumo::StringToWString(name)).c_str());
  }
  // Every profile file of the per-user folder with its bytes.
  static Files ProfileFiles() {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(Path(""))) {
      const std::string name = entry.path().filename().string();
      if (name.find(".xml") != std::string::npos && name != "settings_reg.xml")
        files[name] = readFile(entry.path().string());
    }
    return files;
  }

  // Pia (file 1, level 2, four stars) whose 1.xml is gone while her backup stays, and, when
  // asked, the placeholder "Player" (file 2) that an older version made in her place. The list's
  // last user is lastUser.
  void PrepareFolder(bool withPlaceholder, const std::wstring& lastUser) {
    std::filesystem::create_directories(Path(""));
    GamePlay::Profile writer(profile().SaveFolder());
    ASSERT_TRUE(writer.AddUser(L"Pia"));
    writer.SetInteger(L"Level", 2);
    writer.SetInteger(L"Stars_01", 4);
    writer.SetBool(L"isSkipped", true);
    ASSERT_TRUE(writer.SaveUser());
    ASSERT_TRUE(writer.SaveUser());
    if (withPlaceholder) {
      ASSERT_TRUE(writer.AddUser(L"Player"));
    }
    ASSERT_TRUE(writer.SaveLastUser(lastUser));
    std::filesystem::remove(Path("1.xml"));
    mBackup = readFile(Path("1.xml.bak"));
  }
  static std::string Settings(const std::wstring& lastUser) {
    return "<Properties>\n<String id=\"Last_User\">" + Plumo::WStringToString(lastUser) +
           "</String>\n</Properties>\n";
  }
  static testsupport::AppHarnessOptions Options(const std::wstring& lastUser) {
    testsupport::AppHarnessOptions options;
    options.dataTree = VANTOREL_DATA_DIR;
    options.keepUserFolder = true;
    options.userSettingsXml = Settings(lastUser);
    return options;
  }
  // The menu up and updated: a start without a last user takes its player on the first update.
  static bool ReachMenu(Harness& h) {
    const auto menuUp = [] { return topActor() == "MainMenu"; };
    if (!stepUntil(h, 600, [] { return topActor() == "TitleScreen"; }) || !h.finishLoading() ||
        !stepUntil(h, 800, menuUp))
      return false;
    h.step(5);
    return true;
  }
  // Pia's progress as the menu reads it, and her pair holding the backup's bytes again.
  void ExpectPiaBack() {
    EXPECT_EQ(profile().GetUserName(), L"Pia");
    EXPECT_EQ(profile().GetInteger(L"Level", 0), 2);
    EXPECT_EQ(profile().GetInteger(L"Stars_01", 0), 4);
  }

  FreshStart mFresh;
  testsupport::TempDataHome mHome;
  std::string mBackup;
};

// The settings name the player, or name nobody and the list's last user is taken.
class LostProfileFirstStartTest : public LostProfileStartTest,
                                  public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(LostProfileFirstStartTest, TheLastPlayerComesBackFromTheBackup) {
  ASSERT_NO_FATAL_FAILURE(PrepareFolder(false, L"Pia"));
  Harness h(Options(GetParam()));
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  ASSERT_TRUE(ReachMenu(h));
  ExpectPiaBack();
  EXPECT_EQ(readFile(Path("1.xml")), mBackup);
  // No new player was made in her place.
  EXPECT_EQ(profile().ReadSavedUserNames(), std::vector<std::wstring>{L"Pia"});
  EXPECT_FALSE(std::filesystem::exists(Path("2.xml")));
}

INSTANTIATE_TEST_SUITE_P(Settings, LostProfileFirstStartTest, ::testing::Values(L"Pia", L""),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                           return *info.param ? "NamingThePlayer" : "WithoutALastUser";
                         });

TEST_F(LostProfileStartTest, EndingTheProgramAtTheNamePromptKeepsEveryPairAndNoMarkerName) {
  ASSERT_NO_FATAL_FAILURE(PrepareFolder(true, L"Player"));
  Harness h(Options(L"Player"));
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  ASSERT_TRUE(ReachMenu(h));
  // The start brought Pia's file back; the placeholder is the current player.
  EXPECT_EQ(readFile(Path("1.xml")), mBackup);
  EXPECT_EQ(profile().GetUserName(), L"Player");

  h.keyDown(kSdlReturn);
  h.keyUp(kSdlReturn);
  ASSERT_TRUE(stepUntil(h, 200, [] { return topActor() == "AccountsStart"; }));
  h.step(60);
  EXPECT_EQ(profile().GetUserName(), L"Player");
  const Files atPrompt = ProfileFiles();
  EXPECT_TRUE(atPrompt.count("2.xml"));

  // A termination request closes the window as this does.
  h.close();
  for (int n = 0; n < 600 && !h.ended(); ++n) h.step();
  ASSERT_TRUE(h.ended());
  const std::string settings = readFile(Path("settings_reg.xml"));
  EXPECT_EQ(settings.find("File no exist"), std::string::npos) << settings;
  EXPECT_NE(settings.find(">Player<"), std::string::npos) << settings;
  // Both players' files are there; Pia's pair and backup still hold her progress.
  const Files after = ProfileFiles();
  for (const char* name : {"1.xml", "1.xml.bak", "2.xml"}) EXPECT_TRUE(after.count(name)) << name;
  EXPECT_EQ(after.at("1.xml"), mBackup);
  EXPECT_EQ(after.at("1.xml.bak"), mBackup);
  EXPECT_EQ(profile().ReadSavedUserNames(), (std::vector<std::wstring>{L"Pia", L"Player"}));
}

}  // namespace

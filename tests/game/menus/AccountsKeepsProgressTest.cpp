// The chooser never costs a player's progress: a player whose file is gone is chosen from its
// backup, and the start entry deletes nothing until a name is given, then names the placeholder.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text/Utf.h"
#include "tests/game/menus/AccountsTestSupport.h"

namespace {

using accountstest::AccountsTest;
using accountstest::Files;
using accountstest::Log;
using Plumo::Accounts;

using Names = std::vector<std::wstring>;

class AccountsKeepsProgressTest : public AccountsTest {
 protected:
  // Every file of the save folder with its bytes, the backups too.
  Files AllFiles() const {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.path())) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[entry.path().filename().string()] = bytes.str();
    }
    return files;
  }
  void Remove(const std::string& name) const { std::filesystem::remove(FilePath(name)); }
  // An empty save folder, a store that has read nothing and a listener that heard nothing.
  void StartOver() {
    std::filesystem::remove_all(mFolder.path());
    std::filesystem::create_directories(mFolder.path());
    mStore = std::make_unique<GamePlay::Profile>(Folder());
    mListener.mLog.clear();
  }
  // Steps the chooser's windows in, then chooses the line.
  void SelectLine(Accounts* chooser, const std::wstring& name) {
    Step(60);
    const std::int32_t line = chooser->mUserList->GetLineIdx(name);
    ASSERT_GE(line, 0);
    chooser->ListClicked(Accounts::kListId, line, 1);
    chooser->ButtonDepress(Accounts::kSelectId);
    EXPECT_GT(StepUntilClosed(), 0);
  }
};

TEST_F(AccountsKeepsProgressTest, SelectingAPlayerWhoseFileIsGoneTakesItsBackup) {
  const struct {
    const char* what;
    bool second;        // Pia is file 2, after Ann
    bool keepChecksum;  // the checksum file of the lost file stays
    bool duringRun;     // lost after the store first read the list
  } rows[] = {
      {"file gone", false, false, false},
      {"file gone, checksum left", false, true, false},
      {"the second player's file gone", true, false, false},
      {"gone while the game runs", true, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    StartOver();
    if (row.second)
      MakeProfiles({{L"Ann", 10}, {L"Pia", 35}});
    else
      MakeProfiles({{L"Pia", 35}, {L"Ann", 10}});
    const std::string pia = row.second ? "2.xml" : "1.xml";
    {
      // Pia's pair saved once more, so that its backup holds her progress too.
      GamePlay::Profile saver(Folder());
      ASSERT_TRUE(saver.LoadUser(L"Pia"));
      ASSERT_TRUE(saver.SaveUser());
    }
    if (row.duringRun) Choose(L"Ann");
    Remove(pia);
    if (!row.keepChecksum) Remove(pia + ".crc");
    const Files before = AllFiles();
    if (!row.duringRun) Choose(L"Ann");

    SelectLine(Show(), L"Pia");
    EXPECT_EQ(mListener.mLog, Log{"Accounts,0"});
    EXPECT_EQ(mStore->GetUserName(), L"Pia");
    EXPECT_EQ(mStore->GetInteger(L"Progress", 0), 7);
    EXPECT_EQ(mApp->GetMusicVolume(), 35);
    // Every file that was there still holds its bytes, and the lost one is back as its backup.
    const Files after = AllFiles();
    for (const auto& [name, bytes] : before) {
      const auto it = after.find(name);
      ASSERT_NE(it, after.end()) << name;
      EXPECT_EQ(it->second, bytes) << name;
    }
    ASSERT_EQ(after.count(pia), 1u);
    EXPECT_EQ(after.at(pia), before.at(pia + ".bak"));
    EXPECT_EQ(SavedNames(), (Names{L"Ann", L"Pia"}));
  }
}

TEST_F(AccountsKeepsProgressTest, CancellingTheStartEntryChangesNoFileAndPlaysThePlaceholder) {
  const struct {
    const char* what;
    std::vector<std::pair<const wchar_t*, int>> others;
  } rows[] = {{"beside another player", {{L"Ann", 10}}}, {"alone", {}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    StartOver();
    for (const auto& [name, music] : row.others) MakeProfiles({{name, music}});
    MakeProfiles({{L"Player", 20}});
    Choose(L"Player");
    const Files before = AllFiles();

    Accounts* chooser = Show(L"AccountsStart");
    chooser->StartNewName();
    Step(60);
    EXPECT_EQ(mStore->GetUserName(), L"Player");
    EXPECT_EQ(AllFiles(), before);
    chooser->ButtonDepress(Accounts::kNoId);
    EXPECT_GT(StepUntilClosed(), 0);
    EXPECT_EQ(mListener.mLog, Log{"AccountsStart,0"});
    EXPECT_EQ(mStore->GetUserName(), L"Player");
    EXPECT_EQ(mStore->GetInteger(L"Progress", 0), 7);
    EXPECT_EQ(AllFiles(), before);
  }
}

TEST_F(AccountsKeepsProgressTest, ANameGivenAtTheStartEntryIsThePlaceholdersWithItsProgress) {
  MakeProfiles({{L"Ann", 10}, {L"Player", 20}});
  Choose(L"Player");
  Accounts* chooser = Show(L"AccountsStart");
  chooser->StartNewName();
  Step(60);
  // A name taken by another player is still refused.
  chooser->mNameEdit->SetText(L"ann", true);
  chooser->ButtonDepress(Accounts::kYesId);
  EXPECT_EQ(chooser->mNameError, 'd');
  stage().CloseTopActor(0, 0);
  mApp->DeleteQueuedObjects();
  chooser->mNameEdit->SetText(L"Mia", true);
  chooser->ButtonDepress(Accounts::kYesId);
  EXPECT_GT(StepUntilClosed(), 0);
  EXPECT_EQ(mListener.mLog, Log{"AccountsStart,0"});
  EXPECT_EQ(mStore->GetUserName(), L"Mia");
  EXPECT_EQ(mStore->GetInteger(L"Progress", 0), 7);
  EXPECT_EQ(mApp->GetMusicVolume(), 20);
  EXPECT_EQ(SavedNames(), (Names{L"Ann", L"Mia"}));
  EXPECT_EQ(mStore->GetUserFileName(L"Mia"), L"2");
  EXPECT_EQ(SavedInteger(L"Mia", L"Progress"), 7);
  // The list's last user is the new name.
  EXPECT_EQ(mStore->GetLastUserName(), L"Mia");
}

}  // namespace

// A player's profile file gone while its backup stays: the player comes back from the backup,
// whoever reaches the player first, and nothing writes an empty profile over a saved one.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/Utf.h"
#include "tests/game/data/ProfileFixture.h"

namespace {

using profiletest::ProfileFolderTest;
using profiletest::readBytes;

using Names = std::vector<std::wstring>;

class ProfileLostFileTest : public ProfileFolderTest {
 public:
  // Ann (level 7) and Pia (level 2, four stars), in the order given; each pair saved twice, so
  // its backup verifies and holds the same values.
  void SavePlayers(const Names& order) {
    for (const std::wstring& name : order) {
      ASSERT_TRUE(store->AddUser(name));
      store->SetInteger(L"Level", name == L"Pia" ? 2 : 7);
      if (name == L"Pia") store->SetInteger(L"Stars_01", 4);
      ASSERT_TRUE(store->SaveUser());
      ASSERT_TRUE(store->SaveUser());
    }
  }
  bool exists(const std::string& name) const {
    struct stat st {};
    return lstat(file(name).c_str(), &st) == 0;
  }
  void remove(const std::string& name) const { std::filesystem::remove(file(name)); }
};

TEST_F(ProfileLostFileTest, ALostFileComesBackFromItsBackupWhoeverReachesThePlayerFirst) {
  enum class Reach { LoadPlayer, LoadList, AskIfListed, LoadPlayerLater };
  const struct {
    const char* what;
    Names order;
    bool keepChecksum;
    Reach reach;
  } rows[] = {
      {"the only player, file gone", {L"Pia"}, false, Reach::LoadPlayer},
      {"the only player, checksum left", {L"Pia"}, true, Reach::LoadPlayer},
      {"the list loaded first", {L"Pia"}, false, Reach::LoadList},
      {"asked whether listed", {L"Pia"}, true, Reach::AskIfListed},
      {"the second player", {L"Ann", L"Pia"}, false, Reach::LoadPlayer},
      {"the second player, checksum left", {L"Ann", L"Pia"}, true, Reach::LoadList},
      {"gone during the run", {L"Ann", L"Pia"}, false, Reach::LoadPlayerLater},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    store = freshStore();
    ASSERT_NO_FATAL_FAILURE(SavePlayers(row.order));
    const std::string pia = row.order.size() == 1 ? "1.xml" : "2.xml";
    const std::string backup = readBytes(file(pia + ".bak"));
    const std::string backupCrc = readBytes(file(pia + ".bak.crc"));
    const std::string ann = row.order.size() == 1 ? "" : readBytes(file("1.xml"));

    auto game = freshStore();
    if (row.reach == Reach::LoadPlayerLater) {
      ASSERT_TRUE(game->LoadUser(L"Ann"));
    }
    remove(pia);
    if (!row.keepChecksum) remove(pia + ".crc");
    switch (row.reach) {
      case Reach::LoadList:
        ASSERT_TRUE(game->LoadUser(L"Users"));
        EXPECT_EQ(game->GetUserNames(), row.order);
        break;
      case Reach::AskIfListed:
        EXPECT_TRUE(game->UserExists(L"Pia"));
        break;
      case Reach::LoadPlayer:
      case Reach::LoadPlayerLater:
        break;
    }
    ASSERT_TRUE(game->LoadUser(L"Pia"));
    EXPECT_EQ(game->GetUserName(), L"Pia");
    EXPECT_EQ(game->GetInteger(L"Level", 0), 2);
    EXPECT_EQ(game->GetInteger(L"Stars_01", 0), 4);
    EXPECT_FALSE(game->IsCorrupted());
    // The backup's bytes are the pair again, and still the backup.
    EXPECT_EQ(readBytes(file(pia)), backup);
    EXPECT_EQ(readBytes(file(pia + ".crc")), backupCrc);
    EXPECT_EQ(readBytes(file(pia + ".bak")), backup);
    if (!ann.empty()) {
      EXPECT_EQ(readBytes(file("1.xml")), ann);
    }
    EXPECT_FALSE(exists(row.order.size() == 1 ? "2.xml" : "3.xml")) << "a new profile was made";
    // A save after it keeps the player's values.
    ASSERT_TRUE(game->SaveUser());
    EXPECT_EQ(freshStore()->ReadSavedIntegers(L"Pia").at(L"Level"), 2);
  }
}

TEST_F(ProfileLostFileTest, AListRebuiltFromTheFilesFindsAPlayerLeftOnlyInABackup) {
  ASSERT_NO_FATAL_FAILURE(SavePlayers({L"Pia", L"Ann"}));
  const std::string backup = readBytes(file("1.xml.bak"));
  for (const char* name :
       {"1.xml", "1.xml.crc", "Users.xml", "Users.xml.crc", "Users.xml.bak", "Users.xml.bak.crc"})
    remove(name);

  auto game = freshStore();
  ASSERT_TRUE(game->LoadUser(L"Users"));
  EXPECT_EQ(game->GetUserNames(), (Names{L"Ann", L"Pia"}));
  ASSERT_TRUE(game->LoadUser(L"Pia"));
  EXPECT_EQ(game->GetInteger(L"Level", 0), 2);
  EXPECT_EQ(readBytes(file("1.xml")), backup);
  EXPECT_EQ(readBytes(file("1.xml.bak")), backup);
  // The rebuilt list was written: the next start finds Pia through it.
  EXPECT_EQ(freshStore()->ReadSavedUserNames(), (Names{L"Ann", L"Pia"}));
}

TEST_F(ProfileLostFileTest,
       AddingAListedUserLoadsItsSavedProfileAndMakesANewOneOnlyWhenNoneIsLeft) {
  const struct {
    const char* what;
    std::vector<const char*> gone;
    int level;
  } rows[] = {
      {"a whole pair", {}, 2},
      {"only the backup left", {"1.xml", "1.xml.crc"}, 2},
      {"only the pair left", {"1.xml.bak", "1.xml.bak.crc"}, 2},
      {"nothing left", {"1.xml", "1.xml.crc", "1.xml.bak", "1.xml.bak.crc"}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    store = freshStore();
    ASSERT_NO_FATAL_FAILURE(SavePlayers({L"Pia"}));
    for (const char* name : row.gone) remove(name);

    auto game = freshStore();
    ASSERT_TRUE(game->AddUser(L"Pia"));
    EXPECT_EQ(game->GetUserName(), L"Pia");
    EXPECT_EQ(game->GetInteger(L"Level", 0), row.level);
    // Whatever verifies on disk holds the player's level.
    auto reader = freshStore();
    EXPECT_EQ(reader->ReadSavedIntegers(L"Pia").count(L"Level") != 0, row.level != 0);
    for (const char* name : {"1.xml", "1.xml.bak"}) {
      if (!exists(name)) continue;
      GamePlay::Profile pair(folder());
      ASSERT_TRUE(pair.Load(platform::utf8ToUtf16(file(name))));
      EXPECT_EQ(pair.GetInteger(L"Level", 0), row.level) << name;
    }
    EXPECT_EQ(reader->ReadSavedUserNames(), Names{L"Pia"});
  }
}

}  // namespace

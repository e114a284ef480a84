/*
 * Runs the profile store against real files: Users.xml maps player names to numbered files, and
 * the profiles live in 1.xml, 2.xml and so on, with a .crc and a .bak beside them. The tests add,
 * load, rename and delete users, damage files by hand, and then compare bytes on disk. Results are
 * often read through a second store, so that they come from the files and not from tables still in
 * memory. Much of the checking is about refusals: a save or load that must fail has to leave the
 * disk as it was.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/game/data/ProfileFixture.h"

namespace {

using profiletest::kBom;
using profiletest::ProfileFolderTest;
using profiletest::readBytes;
using profiletest::writeBytes;

class ProfileUsersTest : public ProfileFolderTest {
 public:
  // A list mapping each name to its file, each file an empty profile.
  void writeList(const std::vector<std::pair<std::string, std::string>>& users) {
    std::string xml = kBom + "<Profile>\n";
    // For {"Ann", "1"} this adds an entry Ann = 1 to the list and writes an empty 1.xml. The list
    // itself goes out last, once its text is complete.
    for (const auto& [name, fileName] : users) {
      xml += "\t<String id=\"" + name + "\" value=\"" + fileName + "\"/>\n";
      writePair(fileName + ".xml", kBom + "<Profile/>\n");
    }
    writePair("Users.xml", xml + "</Profile>\n");
  }
  bool exists(const std::string& name) const {
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link counts as existing even when its target
    // is gone.
    return lstat(file(name).c_str(), &st) == 0;
  }
  // Adds users and gives each one Integer "Id".
  void addUsers(std::initializer_list<const wchar_t*> names) {
    // Numbering follows the argument order and restarts at 1 with each call, so Ann and Bob get Id
    // 1 and 2. Tests read Id back to tell whose tables were loaded.
    int id = 1;
    for (const wchar_t* name : names) {
      ASSERT_TRUE(store->AddUser(name));
      // AddUser has made the new name current, so this value lands in that user's tables.
      store->SetInteger(L"Id", id++);
      ASSERT_TRUE(store->SaveUser());
    }
  }
};

TEST_F(ProfileUsersTest, NewFileNamesSkipListedNumbersAndExistingFiles) {
  writeList({{"Ann", "1"}, {"Bob", "3"}});
  ASSERT_TRUE(store->LoadUser(L"Users"));
  // 1 and 3 are listed, which leaves 2 as the lowest free number.
  EXPECT_EQ(store->MakeUserFileName(), L"2");
  writeBytes(file("2.xml"), "orphan");
  // 2.xml now exists without being listed and 3 is still listed, so the next free number is 4.
  EXPECT_EQ(store->MakeUserFileName(), L"4");

  std::vector<std::pair<std::string, std::string>> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back({"U" + std::to_string(i), std::to_string(i)});
  writeList(twenty);
  // The list was rewritten behind the store's back, so it has to be loaded again before asking for
  // a number.
  ASSERT_TRUE(store->LoadUser(L"Users"));
  EXPECT_EQ(store->MakeUserFileName(), L"21");

  // A lost list with orphans 1..20 must not hand out "1" again.
  writeList({});
  ASSERT_TRUE(store->LoadUser(L"Users"));
  EXPECT_EQ(store->MakeUserFileName(), L"21");
}

TEST_F(ProfileUsersTest, AddLoadAndSaveUsers) {
  addUsers({L"Ann", L"Bob"});
  auto other = freshStore();
  ASSERT_TRUE(other->LoadUser(L"Ann"));
  EXPECT_EQ(other->GetUserName(), L"Ann");
  EXPECT_EQ(other->GetInteger(L"Id", 0), 1);
  // Adding a user records it as the last one, while loading does not: Ann is current here, yet Bob
  // is still reported.
  EXPECT_EQ(other->GetLastUserName(), L"Bob");
  // Reading the last user's name leaves the tables without an owner, so the list is loaded afresh
  // before its entries are read.
  ASSERT_TRUE(other->LoadUser(L"Users"));
  EXPECT_EQ(other->GetUserNames(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
  EXPECT_EQ(other->GetString(L"Ann", L""), L"1");
  EXPECT_EQ(other->GetString(L"Bob", L""), L"2");
  EXPECT_EQ(other->GetUserFileName(L"Bob"), L"2");
}

TEST_F(ProfileUsersTest, LoadingAnUnlistedUserFailsAndSavesNothing) {
  addUsers({L"Ann"});
  const std::string list = readBytes(file("Users.xml"));
  auto other = freshStore();
  EXPECT_FALSE(other->LoadUser(L"Zed"));
  // A failed load leaves neither a name nor tables behind, which is why the save that follows has
  // nothing it may write.
  EXPECT_EQ(other->GetUserName(), L"");
  EXPECT_TRUE(other->Strings().empty());
  EXPECT_FALSE(other->SaveUser());
  EXPECT_EQ(readBytes(file("Users.xml")), list);
  EXPECT_FALSE(exists("No in list.xml"));
}

TEST_F(ProfileUsersTest, MissingUserFileGivesTheSentinelWhichSavesNothing) {
  addUsers({L"Ann"});
  // Nothing left to load: neither the pair nor its backup.
  for (const char* name : {"1.xml", "1.xml.bak", "1.xml.bak.crc"}) std::remove(file(name).c_str());
  auto other = freshStore();
  EXPECT_FALSE(other->LoadUser(L"Ann"));
  // Ann is still listed, so this is a different failure from an unknown name: the store takes a
  // marker as its user name. SaveUser refuses under it, so 1.xml is not recreated empty.
  EXPECT_EQ(other->GetUserName(), L"File no exist");
  EXPECT_TRUE(other->Strings().empty());
  EXPECT_FALSE(other->SaveUser());
  EXPECT_FALSE(exists("No in list.xml"));
  EXPECT_FALSE(exists("1.xml"));
}

TEST_F(ProfileUsersTest, SavingTheListReloadsTheNameMap) {
  addUsers({L"Ann"});
  ASSERT_TRUE(store->LoadUser(L"Users"));
  // While the list is loaded its entries are ordinary strings, so setting one adds a user. The
  // lookup by name must know Cy after the save, even though no 7.xml was ever made.
  store->SetString(L"Cy", L"7");
  ASSERT_TRUE(store->SaveUser());
  EXPECT_EQ(store->GetUserFileName(L"Cy"), L"7");
  EXPECT_EQ(store->GetUserFileName(L"Nobody"), L"No in list");
}

TEST_F(ProfileUsersTest, DamagedUserIsRepairedAloneAtTheFirstListLoad) {
  addUsers({L"Ann", L"Bob", L"Cy"});
  // Without its backup and check file, 2.xml can neither be verified nor replaced, although its
  // contents are intact.
  std::remove(file("2.xml.bak").c_str());
  std::remove(file("2.xml.crc").c_str());
  const std::string bobDamaged = readBytes(file("2.xml"));
  const std::string list = readBytes(file("Users.xml"));
  const std::string ann = readBytes(file("1.xml"));
  auto other = freshStore();
  // The load succeeds with an empty profile and the corrupted flag set, so Id falls back to -1.
  // The old bytes are kept in 2.xml.damaged, and neither the list nor Ann's file is touched.
  ASSERT_TRUE(other->LoadUser(L"Bob"));
  EXPECT_TRUE(other->IsCorrupted());
  EXPECT_EQ(other->GetInteger(L"Id", -1), -1);
  EXPECT_EQ(readBytes(file("2.xml.damaged")), bobDamaged);
  EXPECT_EQ(readBytes(file("Users.xml")), list);
  EXPECT_EQ(readBytes(file("1.xml")), ann);
  ASSERT_TRUE(other->LoadUser(L"Cy"));
  EXPECT_EQ(other->GetInteger(L"Id", 0), 3);
}

TEST_F(ProfileUsersTest, DamagedPairWithAGoodBackupLoadsTheBackup) {
  addUsers({L"Ann"});
  store->SetInteger(L"Id", 9);
  ASSERT_TRUE(store->SaveUser());  // 1.xml.bak now holds Id 1
  // A trailing space keeps the XML well formed but changes the bytes that the check file vouches
  // for.
  const std::string damaged = readBytes(file("1.xml")) + " ";
  writeBytes(file("1.xml"), damaged);
  // The list too: its backup holds Ann.
  ASSERT_TRUE(store->LoadUser(L"Users"));
  // Saving the list again without changes pushes the version that names Ann into the backup.
  ASSERT_TRUE(store->SaveUser());
  // An emptied check file makes the list fail as well, so finding Ann already depends on the
  // list's backup.
  writeBytes(file("Users.xml.crc"), "");
  auto other = freshStore();
  ASSERT_TRUE(other->LoadUser(L"Ann"));
  // Recovery from a backup does not count as corruption. The price is the last save: Id is 1
  // again, not 9.
  EXPECT_FALSE(other->IsCorrupted());
  EXPECT_EQ(other->GetInteger(L"Id", 0), 1);
  // The damaged pair the backup replaced is kept aside, as it was.
  ASSERT_TRUE(exists("1.xml.damaged"));
  EXPECT_EQ(readBytes(file("1.xml.damaged")), damaged);
}

// The list stops naming the user before any file goes.
TEST_F(ProfileUsersTest, DeleteSavesTheListWithoutTheUserThenRemovesEveryFile) {
  addUsers({L"Ann"});
  ASSERT_TRUE(store->SaveUser());
  // Damaged copies that were set aside can pile up under numbered names, and deleting the user
  // must take them along.
  const char* copies[] = {"1.xml.damaged",       "1.xml.damaged.crc", "1.xml.damaged.1",
                          "1.xml.damaged.1.crc", "1.xml.damaged.2",   "1.xml.damaged.2.crc"};
  for (const char* name : copies) writeBytes(file(name), "x");
  EXPECT_TRUE(store->DeleteUser(L"Ann"));
  for (const char* name : {"1.xml", "1.xml.crc", "1.xml.bak", "1.xml.bak.crc"})
    EXPECT_FALSE(exists(name)) << name;
  for (const char* name : copies) EXPECT_FALSE(exists(name)) << name;
  // Ann is no longer listed, so a second delete has nothing to find and reports false, as does an
  // empty name.
  EXPECT_FALSE(store->DeleteUser(L"Ann"));
  EXPECT_FALSE(store->DeleteUser(L""));
  ASSERT_TRUE(store->LoadUser(L"Users"));
  EXPECT_EQ(store->GetString(L"Ann", L"gone"), L"gone");
}

TEST_F(ProfileUsersTest, RenameMovesTheEntryAndRecordsTheLastUser) {
  std::wstring lastUser;
  // The hook holds a reference to the local `lastUser`, so it is taken out again below before that
  // variable goes away.
  GamePlay::Profile::SetAppHooks({{}, [&](const std::wstring& name) { lastUser = name; }});
  addUsers({L"Player", L"Bob"});
  ASSERT_TRUE(store->LoadUser(L"Player"));
  store->RenameUser(L"Player", L"Alex");
  GamePlay::Profile::SetAppHooks({});
  EXPECT_EQ(lastUser, L"Alex");
  EXPECT_EQ(store->GetUserName(), L"Alex");
  // Renaming moves only the list entry. Alex still points to file 1, so the profile keeps Id 1.
  EXPECT_EQ(store->GetInteger(L"Id", 0), 1);
  ASSERT_TRUE(store->LoadUser(L"Users"));
  EXPECT_EQ(store->GetString(L"Alex", L""), L"1");
  EXPECT_EQ(store->GetString(L"Player", L"gone"), L"gone");

  // Taking a listed name would orphan that user's file.
  ASSERT_TRUE(store->LoadUser(L"Alex"));
  // Bob is already listed, so the rename must change nothing: Alex keeps file 1 and Bob keeps file
  // 2.
  store->RenameUser(L"Alex", L"Bob");
  ASSERT_TRUE(store->LoadUser(L"Users"));
  EXPECT_EQ(store->GetString(L"Alex", L""), L"1");
  EXPECT_EQ(store->GetString(L"Bob", L""), L"2");
}

TEST_F(ProfileUsersTest, TheLastUserRecordReadsBackAsSavedAndAnEmptyNameRemovesIt) {
  addUsers({L"Ann", L"Zo\u00EB"});
  for (const wchar_t* name : {L"Ann", L"Zo\u00EB", L""}) {
    ASSERT_TRUE(store->SaveLastUser(name));
    auto other = freshStore();
    EXPECT_EQ(other->GetLastUserName(), name);
    ASSERT_TRUE(other->LoadUser(L"Users"));
    // The last user's record is stored among the list's strings, yet it must not show up as a
    // player. The count below is 1 for a real name and 0 once the empty name has removed the
    // record.
    EXPECT_EQ(other->GetUserNames(), (std::vector<std::wstring>{L"Ann", L"Zo\u00EB"}));
    EXPECT_EQ(other->Strings().count(GamePlay::Profile::kLastUserKey), *name != 0 ? 1u : 0u);
  }
}

TEST_F(ProfileUsersTest, UsersNameWritesAnEmptyListOnlyOnFirstStart) {
  // There is no Users.xml yet, so loading fails. Refreshing under the name "Users" then creates an
  // empty list.
  EXPECT_FALSE(store->LoadUser(L"Users"));
  ASSERT_TRUE(store->RefreshUserList(L"Users"));
  EXPECT_EQ(readBytes(file("Users.xml")), kBom + "<Profile/>\n");
  addUsers({L"Ann"});
  const std::string list = readBytes(file("Users.xml"));
  // With a list in place the same name succeeds without writing: the bytes and the last user stay
  // as they were.
  ASSERT_TRUE(store->AddUser(L"Users"));
  EXPECT_EQ(readBytes(file("Users.xml")), list);
  EXPECT_EQ(store->GetLastUserName(), L"Ann");
  EXPECT_FALSE(store->AddUser(L"a/b"));
  EXPECT_FALSE(store->AddUser(L"USERS"));
}

TEST_F(ProfileUsersTest, ListValuesThatAreNotFileNumbersNeverReachTheDisk) {
  // This file lies beside the test folder, within reach of a path that escapes it, so the test has
  // to remove it itself.
  const std::string outside = dir.path() + "-outside";
  writeBytes(outside, "keep");
  writeList({});
  std::string xml = kBom + "<Profile>\n";
  // None of these is a plain file number: a climbing path, an absolute one, an extension, a
  // leading zero, the list's own name, nothing, and 2147483648, one more than a signed 32-bit
  // integer holds.
  const char* values[] = {"../x", "/abs", "1.xml", "01", "Users", "", "2147483648"};
  int i = 0;
  for (const char* value : values)
    xml += "\t<String id=\"N" + std::to_string(i++) + "\" value=\"" + value + "\"/>\n";
  // Two names claim file 5. Dup gets it and Eve is refused, so two players cannot write to one
  // profile.
  xml += "\t<String id=\"Dup\" value=\"5\"/>\n\t<String id=\"Eve\" value=\"5\"/>\n";
  writePair("Users.xml", xml + "</Profile>\n");
  writePair("5.xml", kBom + "<Profile>\n\t<Integer id=\"Id\" value=\"5\"/>\n</Profile>\n");
  const std::string list = readBytes(file("Users.xml"));
  for (int n = 0; n < i; ++n) {
    const std::wstring name = L"N" + std::to_wstring(n);
    EXPECT_FALSE(store->LoadUser(name)) << n;
    EXPECT_FALSE(store->SaveUser());
    // Setting the name directly gets round the failed load, so saving has to check the listed
    // value once more.
    store->SetUserName(name);
    store->SetInteger(L"x", 1);
    EXPECT_FALSE(store->SaveUser()) << n;
    EXPECT_FALSE(store->DeleteUser(name)) << n;
  }
  EXPECT_TRUE(store->LoadUser(L"Dup"));
  EXPECT_EQ(store->GetInteger(L"Id", 0), 5);
  EXPECT_FALSE(store->LoadUser(L"Eve"));
  EXPECT_EQ(readBytes(outside), "keep");
  EXPECT_EQ(readBytes(file("Users.xml")), list);
  // These are the files that would appear if a marker or a refused value were used as a file name.
  for (const char* name : {"No in list.xml", "Users.xml.xml", "01.xml", ".xml"})
    EXPECT_FALSE(exists(name)) << name;
  std::remove(outside.c_str());
}

TEST_F(ProfileUsersTest, SymbolicLinkAtAUserFileIsReplacedNotFollowed) {
  addUsers({L"Ann"});
  const std::string outside = dir.path() + "-target";
  writeBytes(outside, "outside");
  std::remove(file("1.xml").c_str());
  // 1.xml is now a link to a file outside the folder. Writing through it would overwrite that
  // file.
  ASSERT_EQ(symlink(outside.c_str(), file("1.xml").c_str()), 0);
  store->SetInteger(L"Id", 4);
  EXPECT_TRUE(store->SaveUser());
  EXPECT_EQ(readBytes(outside), "outside");
  struct stat st {};
  // stat would follow a link and report its target. lstat shows that 1.xml itself is a regular
  // file again.
  ASSERT_EQ(lstat(file("1.xml").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  std::remove(outside.c_str());
}

TEST_F(ProfileUsersTest, FilesAreOwnerOnly) {
  testsupport::TempFolder root;
  // Neither "a" nor "b" exists yet, so the folder whose mode is checked is one the store made.
  const std::string saves = root.path() + "/a/b/";
  GamePlay::Profile profile(platform::utf8ToUtf16(saves));
  ASSERT_TRUE(profile.AddUser(L"Ann"));
  struct stat st {};
  ASSERT_EQ(stat(saves.c_str(), &st), 0);
  // The mask keeps the permission bits only: 0700 for the folder and, below, 0600 for the files.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const char* name : {"Users.xml", "Users.xml.crc", "1.xml", "1.xml.crc"}) {
    ASSERT_EQ(stat((saves + name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

TEST_F(ProfileUsersTest, FirstListLoadRemovesOurStaleTemporariesOnly) {
  addUsers({L"Ann"});
  // The first two are profile file names followed by ".tmp" and six characters. The third has the
  // same ending but no such name before it, so it must survive.
  for (const char* name : {"1.xml.tmpAbC123", "Users.xml.crc.tmpzzzzzz", "other.tmpAbC123"})
    writeBytes(file(name), "x");
  auto other = freshStore();
  ASSERT_TRUE(other->LoadUser(L"Ann"));
  EXPECT_FALSE(exists("1.xml.tmpAbC123"));
  EXPECT_FALSE(exists("Users.xml.crc.tmpzzzzzz"));
  EXPECT_TRUE(exists("other.tmpAbC123"));
}

TEST_F(ProfileUsersTest, OneUsersTablesAreNeverSavedUnderAnotherName) {
  addUsers({L"Ann", L"Bob"});
  const std::string ann = readBytes(file("1.xml"));
  const std::string list = readBytes(file("Users.xml"));
  // The list's tables under Ann's name, as a name change alone leaves them.
  ASSERT_TRUE(store->LoadUser(L"Users"));
  // This changes the name but not the owner of the tables, and SaveUser compares the two.
  store->SetUserName(L"Ann");
  EXPECT_FALSE(store->SaveUser());
  // Bob's tables under Ann's name.
  ASSERT_TRUE(store->LoadUser(L"Bob"));
  store->SetUserName(L"Ann");
  EXPECT_FALSE(store->SaveUser());
  // Tables left to nobody: after reading the last user's name.
  ASSERT_TRUE(store->LoadUser(L"Ann"));
  store->GetLastUserName();
  EXPECT_FALSE(store->SaveUser());
  EXPECT_EQ(readBytes(file("1.xml")), ann);
  EXPECT_EQ(readBytes(file("Users.xml")), list);
  // Loading, making and clearing name the owner again.
  ASSERT_TRUE(store->LoadUser(L"Ann"));
  store->SetInteger(L"Id", 9);
  EXPECT_TRUE(store->SaveUser());
  ASSERT_TRUE(store->LoadUser(L"Users"));
  EXPECT_TRUE(store->SaveUser());
  // Refreshing under a new name creates that user and makes the tables its own, so the save after
  // it is allowed.
  EXPECT_TRUE(store->RefreshUserList(L"Cid"));
  EXPECT_TRUE(store->SaveUser());
}

}  // namespace

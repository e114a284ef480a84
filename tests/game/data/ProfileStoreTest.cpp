/*
 * Exercises the profile store mostly in memory: typed tables that may share a key, the order of
 * their keys, clearing, path building, name rules and the switch to a new user. The tests drive
 * the `store` that the fixture supplies, and look at its folder only to show that these calls
 * leave no list file behind. Saving and loading are not covered here.
 */
#include <sys/stat.h>

#include "tests/game/data/ProfileFixture.h"

namespace {

using profiletest::ProfileFolderTest;

using ProfileStoreTest = ProfileFolderTest;

TEST_F(ProfileStoreTest, GettersGiveDefaultsWithoutInsertingAndTablesAreIndependent) {
  EXPECT_EQ(store->GetInteger(L"Level", 7), 7);
  EXPECT_TRUE(store->GetBool(L"b", true));
  EXPECT_EQ(store->GetString(L"s", L"d"), L"d");
  EXPECT_EQ(store->GetDouble(L"f", 1.5), 1.5);
  EXPECT_TRUE(store->Integers().empty());
  EXPECT_TRUE(store->Bools().empty());
  EXPECT_TRUE(store->Strings().empty());
  EXPECT_TRUE(store->Floats().empty());

  store->SetInteger(L"k", 4);
  store->SetBool(L"k", true);
  // "k" now sits in the integer and bool tables at once. Removing it from the strings, and later
  // from the integers, must leave the bool entry readable.
  store->RemoveString(L"k");
  EXPECT_EQ(store->GetInteger(L"k", 0), 4);
  EXPECT_TRUE(store->GetBool(L"k", false));
  store->RemoveInteger(L"k");
  EXPECT_EQ(store->GetInteger(L"k", -1), -1);
  EXPECT_TRUE(store->GetBool(L"k", false));
}

TEST_F(ProfileStoreTest, KeysOrderByUnsignedUnits) {
  // Plain code units decide the order: 'Z' is 0x5A, '_' 0x5F and 'a' 0x61. The surrogate pair
  // starts with 0xD83D, so it sorts before 0xFF21, although by code point it would come last.
  for (const wchar_t* key : {L"\xD83D\xDE00", L"\xFF21", L"Levela", L"Level_", L"LevelZ", L"Level"})
    store->SetInteger(key, 0);
  std::vector<std::wstring> keys;
  for (const auto& entry : store->Integers()) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"Level", L"LevelZ", L"Level_", L"Levela",
                                             L"\xD83D\xDE00", L"\xFF21"}));
}

TEST_F(ProfileStoreTest, ClearWithoutUserEmptiesEverythingAndWritesNothing) {
  store->SetInteger(L"a", 1);
  store->SetString(L"s", L"x");
  store->SetPendingValue(L"Time_1", 5);
  // With no user set there is nothing to write, so the result is false even though the tables are
  // emptied.
  EXPECT_FALSE(store->Clear());
  EXPECT_TRUE(store->Integers().empty());
  EXPECT_TRUE(store->Strings().empty());
  EXPECT_TRUE(store->PendingValues().empty());
  struct stat st {};
  EXPECT_NE(stat(file("Users.xml").c_str(), &st), 0);
}

TEST_F(ProfileStoreTest, UserXmlPathOfTheEmptyNameFollowsTheList) {
  EXPECT_EQ(store->MakeUserXmlPath(L"3"), folder() + L"3.xml");
  store->SetUserName(L"Users");
  EXPECT_EQ(store->MakeUserXmlPath(L""), folder() + L"Users.xml");
  // A typed player name never becomes a path.
  store->SetUserName(L"../evil");
  EXPECT_EQ(store->MakeUserXmlPath(L"").find(L"evil"), std::wstring::npos);
}

TEST_F(ProfileStoreTest, ValidUserNames) {
  // The explicit length 3 keeps the zero inside the string, which a plain literal would end at
  // "a". At 64 units a name still passes, at 65 it fails.
  const std::pair<std::wstring, bool> cases[] = {
      {L"", false},
      {L"   ", false},
      {L"Users", false},
      {L"USERS", false},
      {L"_1_2_LastUser_3_4_5_6_7_8_9_10", false},
      {L"file no exist", false},
      {L"No In List", false},
      {L"a/b", false},
      {L"a\\b", false},
      {L"..", false},
      {L"a\x01"
       L"b",
       false},
      {L"a\x7F", false},
      {std::wstring(L"a\0b", 3), false},
      {std::wstring(65, L'x'), false},
      {std::wstring(64, L'x'), true},
      {L"Ann", true},
      {L"Zo\x00EB", true},
      {L"\x674E", true},
      {L"\xD83D\xDE00", true},
      {L"A. B", true},
  };
  for (const auto& [name, valid] : cases)
    EXPECT_EQ(GamePlay::Profile::IsValidUserName(name), valid) << platform::utf16ToUtf8(name);
}

TEST_F(ProfileStoreTest, CreateUserStartsAnEmptyUnsavedProfile) {
  store->SetInteger(L"a", 1);
  store->CreateUser(L"Ann");
  EXPECT_EQ(store->GetUserName(), L"Ann");
  EXPECT_TRUE(store->Integers().empty());
  store->SetInteger(L"a", 1);
  // A refused name changes nothing: Ann stays current with a = 1.
  store->CreateUser(L"a/b");
  EXPECT_EQ(store->GetUserName(), L"Ann");
  EXPECT_EQ(store->GetInteger(L"a", 0), 1);
  // "Users" is accepted here although IsValidUserName refuses it, and still no file appears.
  store->CreateUser(L"Users");
  EXPECT_EQ(store->GetUserName(), L"Users");
  struct stat st {};
  EXPECT_NE(stat(file("Users.xml").c_str(), &st), 0);
}

}  // namespace

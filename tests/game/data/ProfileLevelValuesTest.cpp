/*
 * Follows the values that belong to one level through the store. They first sit in a pending table
 * under their name and level number; CommitLevelValues moves them to the integer table with a
 * second number appended, and GetLevelValue looks among the pending values first, then among the
 * committed keys. These steps take their number from the Level entry, so its value at the time of
 * the call decides which key is meant. The closing test saves and reloads a wider set of keys, not
 * just those of levels.
 */
#include <climits>
#include <optional>

#include "tests/game/data/ProfileFixture.h"

namespace {

using profiletest::ProfileFolderTest;
using profiletest::readBytes;

using ProfileLevelValuesTest = ProfileFolderTest;

TEST_F(ProfileLevelValuesTest, PendingKeysCarryTheLevel) {
  struct Case {
    std::optional<int> level;
    const wchar_t* written;
    const wchar_t* readCurrent;
    const wchar_t* readPrevious;
  };
  // With Level 5 the value goes to Time_5, and a read takes Time_5 or, for the previous level,
  // Time_4. Without a Level entry the write uses 1 while the read starts from 0. At INT_MIN the
  // previous level lies one below the int range and mustn't wrap round.
  const Case cases[] = {
      {5, L"Time_5", L"Time_5", L"Time_4"},
      {std::nullopt, L"Time_1", L"Time_0", L"Time_-1"},
      {INT_MIN, L"Time_-2147483648", L"Time_-2147483648", L"Time_-2147483649"},
  };
  for (const Case& c : cases) {
    GamePlay::Profile profile(folder());
    if (c.level) profile.SetInteger(L"Level", *c.level);
    profile.SetLevelValue(L"Time", 700);
    EXPECT_EQ(profile.GetPendingValue(c.written, -1), 700) << platform::utf16ToUtf8(c.written);
    profile.SetPendingValue(c.readCurrent, 1);
    profile.SetPendingValue(c.readPrevious, 2);
    EXPECT_EQ(profile.GetLevelValue(L"Time", true), 1);
    EXPECT_EQ(profile.GetLevelValue(L"Time", false), 2);
    EXPECT_EQ(profile.GetLevelValue(L"Missing", true), 0);
  }
}

TEST_F(ProfileLevelValuesTest, CommitWritesTheTwoDigitPreviousLevelAndEmptiesThePending) {
  // The pending key keeps its own number and gains Level minus one, padded to two digits: Level 6
  // turns Time_5 into Time_5_05. The width is a minimum, so 122 stays whole, and Level 0 gives -1.
  const std::pair<int, const wchar_t*> cases[] = {
      {6, L"Time_5_05"}, {1, L"Time_5_00"}, {0, L"Time_5_-1"}, {123, L"Time_5_122"}};
  for (const auto& [level, key] : cases) {
    GamePlay::Profile profile(folder());
    profile.SetInteger(L"Level", level);
    profile.SetPendingValue(L"Time_5", 44);
    profile.CommitLevelValues();
    EXPECT_EQ(profile.GetInteger(key, 0), 44) << platform::utf16ToUtf8(key);
    EXPECT_TRUE(profile.PendingValues().empty());
  }
}

TEST_F(ProfileLevelValuesTest, RemoveTakesTheExactKey) {
  // One key is a prefix of the other, so removal by prefix would take both. Removing an absent key
  // changes nothing.
  store->SetPendingValue(L"Stage_2_floor_5", 1);
  store->SetPendingValue(L"Stage_2_floor", 2);
  store->RemoveLevelValue(L"Stage_2_floor");
  store->RemoveLevelValue(L"absent");
  EXPECT_EQ(store->PendingValues().size(), 1u);
  EXPECT_EQ(store->GetPendingValue(L"Stage_2_floor_5", 0), 1);
}

// A finished level's values are read back under its own committed keys, levels compared as
// numbers and names matched whole; a reset leaves nothing pending.
TEST_F(ProfileLevelValuesTest, FinishedLevelsAreReadByTheirOwnKeys) {
  // Near misses surround the wanted keys: two numbers that disagree (Stars_10_09), a trailing
  // letter (Stars_10_9x), a longer number, a longer name ending in Stars, and no second number at
  // all (Stars_10). A loose match would pick one of them up.
  const std::pair<const wchar_t*, std::int32_t> table[] = {
      {L"Stars_9_09", 40}, {L"Stars_10_10", 48},           {L"Stars_10_09", 1},
      {L"Stars_10_9x", 2}, {L"Stars_100_100", 3},          {L"ServedStars_10_10", 8},
      {L"Time_9_09", 900}, {L"survivalLevelTime_2", 5000}, {L"relaxTotalMoney", 250},
      {L"Stars_10", 7}};
  for (const auto& [key, value] : table) store->SetInteger(key, value);
  store->SetPendingValue(L"Money_4", 5);
  // A pending key without a level number is dropped by the reset as well.
  store->SetPendingValue(L"Stars", 6);
  store->ResetLevelValues();
  EXPECT_TRUE(store->PendingValues().empty());

  struct Case {
    int level;
    const wchar_t* name;
    bool current;
    std::int32_t expected;
  };
  // At level 10 the previous level is 9, which finds Stars_9_09 despite the padding. At level 3
  // Time stays 0, because survivalLevelTime_2 is another name. At level 12 nothing is stored for
  // 11, so the result is 0 and not the value of an earlier level.
  const Case cases[] = {
      {11, L"Stars", false, 48},      {10, L"Stars", false, 40}, {10, L"Stars", true, 48},
      {11, L"ServedStars", false, 8}, {10, L"Time", false, 900}, {11, L"Time", false, 0},
      {3, L"Time", false, 0},         {11, L"Money", true, 0},   {101, L"Stars", false, 3},
      {12, L"Stars", false, 0},
  };
  for (const Case& c : cases) {
    store->SetInteger(L"Level", c.level);
    EXPECT_EQ(store->GetLevelValue(c.name, c.current), c.expected)
        << platform::utf16ToUtf8(c.name) << " at level " << c.level;
  }
  // A pending value of the level comes first.
  store->SetInteger(L"Level", 11);
  // Without this the committed Stars_10_10 would answer with 48.
  store->SetPendingValue(L"Stars_10", 70);
  EXPECT_EQ(store->GetLevelValue(L"Stars", false), 70);
}

TEST_F(ProfileLevelValuesTest, PendingValuesSurviveAUserLoadAndClearEmptiesThem) {
  ASSERT_TRUE(store->AddUser(L"Ann"));
  // No Level is set, so the key becomes Time_1. Loading a user leaves pending values alone; Clear
  // or a reset is needed to be rid of them.
  store->SetLevelValue(L"Time", 3);
  ASSERT_TRUE(store->LoadUser(L"Ann"));
  EXPECT_EQ(store->GetPendingValue(L"Time_1", 0), 3);
  EXPECT_TRUE(store->Clear());
  EXPECT_TRUE(store->PendingValues().empty());
}

// Every key the game stores, with values at the edges, survives a save and a load, and saving
// again gives the same bytes.
TEST_F(ProfileLevelValuesTest, EveryGameKeyRoundTrips) {
  std::vector<std::wstring> integers = {L"Level",
                                        L"GameComplete",
                                        L"CurrentMoney",
                                        L"LastTotalBran",
                                        L"LastTotalStars",
                                        L"RelaxSurv_exist",
                                        L"SMoney",
                                        L"relaxTotalMoney",
                                        L"relaxLastTotalMoney",
                                        L"relaxStageToUnlock",
                                        L"RMoney",
                                        L"RReachedMoney",
                                        L"RClown",
                                        L"Bonus_Story_01",
                                        L"MUSIC_VOLUME",
                                        L"SOUND_VOLUME",
                                        L"VOICE_VOLUME",
                                        L"LOCAL_SOUND_VOLUME",
                                        L"PREV_MUSIC_VOLUME",
                                        L"PREV_LOCAL_SOUND_VOLUME",
                                        L"PREV_VOICE_VOLUME",
                                        L"currentTutorialStep",
                                        L"GAME_SECOND_TUTORIAL_FIRST_CLIENT_CREATED",
                                        L"GAME_SECOND_TUTORIAL_SECOND_CLIENT_CREATED",
                                        L"GAME_FOURTH_TUTORIAL_DEVICE_REPAIRED",
                                        L"Time_5_05",
                                        L"WinMode_5_05"};
  // With 3 filled in, the padded forms give keys such as Time_03 and the plain ones keys such as
  // Comics_3.
  for (const char* form :
       {"Time_%02d", "ServedBran_%02d", "ServedStars_%02d", "SmilesNum_%02d", "Brand_%02d",
        "Stars_%02d", "Bonus_%02d", "Comics_%d", "survivalLevelTime_%d", "RArticle_Personnels_%d",
        "bonus_slot_%d", "relax_bonus_slot_%d", "survival_bonus_slot_%d", "Stage_%d_floor",
        "Stage_%d_walls"}) {
    char key[64];
    std::snprintf(key, sizeof key, form, 3);
    integers.push_back(platform::utf8ToUtf16(key));
  }
  std::vector<std::wstring> bools = {
      L"CUSTOM_CURSOR",        L"PlayerAccoundUsed",    L"isSkipped",
      L"MAP_FIRST_TUTORIAL",   L"MAP_SECOND_TUTORIAL",  L"STATISTIC_FIRST_TUTORIAL",
      L"GAME_FIRST_TUTORIAL",  L"GAME_SECOND_TUTORIAL", L"GAME_THIRD_TUTORIAL",
      L"GAME_FOURTH_TUTORIAL", L"GAME_FIFTH_TUTORIAL",  L"relax_2"};
  const std::int32_t values[] = {INT_MIN, -1, 0, INT_MAX};
  int i = 0;
  // The values are dealt out in turn, so the fifth key gets INT_MIN again. The counter runs on
  // into the bools, which alternate from where it stands.
  for (const std::wstring& key : integers) store->SetInteger(key, values[i++ % 4]);
  for (const std::wstring& key : bools) store->SetBool(key, i++ % 2 == 0);
  // Brings together what the encoding has to handle: a leading space, five markup characters, a
  // line feed, two adjacent spaces and a surrogate pair.
  const std::wstring alias = L" &<>\"'\n  \xD83D\xDE00";
  store->SetString(L"GameCenter_Alias", alias);
  ASSERT_TRUE(store->Save(folder() + L"1.xml"));
  const std::string first = readBytes(file("1.xml"));

  auto reader = freshStore();
  ASSERT_TRUE(reader->Load(folder() + L"1.xml"));
  EXPECT_FALSE(reader->IsCorrupted());
  EXPECT_EQ(reader->Integers(), store->Integers());
  EXPECT_EQ(reader->Bools(), store->Bools());
  EXPECT_EQ(reader->GetString(L"GameCenter_Alias", L""), alias);
  ASSERT_TRUE(reader->Save(folder() + L"2.xml"));
  // Equal bytes show more than equal tables: order, escaping and layout come out the same whether
  // the store was filled by setters or by Load.
  EXPECT_EQ(readBytes(file("2.xml")), first);
}

}  // namespace

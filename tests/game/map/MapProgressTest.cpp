// The map's progress values: records among every player, point states from times, the relax
// flags, and other players read without disturbing the current one.
#include <gtest/gtest.h>

#include <string>

#include "game/data/Levels_Manager.h"
#include "game/data/levelsSystem.h"
#include "game/map/MapProgress.h"
#include "tests/game/map/MapTestSupport.h"

namespace maptest {
namespace {

using Plumo::MapLayout;
using Plumo::MapLevelRecords;
namespace progress = Plumo::MapProgress;

// Level n (from 0): gold 100 s, silver 200 s, smile score 5, level score 10, smiles limit 7.
std::string levelsText(int count) {
  // The count may be 0: the loop then adds nothing and the text is still valid JSON with an empty
  // Levels object.
  std::string text = R"({"Levels": {)";
  for (int n = 0; n < count; ++n) {
    // The comma goes in front of each record but the first, so none trails after the last one.
    if (n) text += ",";
    text += "\"" + std::to_string(n) +
            R"(": {"scores": {"goldTime": 100, "silverTime": 200},
                   "properties": {"smileScore": 5, "levelScore": 10, "smilesLimit": 7}})";
  }
  return text + "}}";
}

// The points are numbered from 0 and start with "rival" as holder, so a test can tell a name that
// was replaced from one left alone. Record, smiles limit and state keep their defaults, which the
// tests expect to be 0 on points beyond the reached level.
MapLayout layoutWithPoints(int count) {
  MapLayout layout;
  for (int i = 0; i < count; ++i) {
    auto point = std::make_unique<Plumo::MapStagePoint>();
    point->mIndex = i;
    point->mRecordHolder = L"rival";
    layout.mStagePoints.push_back(std::move(point));
  }
  return layout;
}

// Works on eight levels with identical values, so a difference between points comes from the
// player's data and not from the level. The level singletons outlive a test, hence the resets on
// both sides.
class MapProgressTest : public MapProfileTest {
 protected:
  void SetUp() override {
    Plumo::Levels_Manager::ResetForTests();
    gameSystem::levelsSystem::ResetForTests();
    gameSystem::levelsSystem::Instance().LoadFromText(0, levelsText(8), "levels.json");
  }
  void TearDown() override { gameSystem::levelsSystem::ResetForTests(); }

  // Saves a user with "ServedBran_NN" scores and "Time_NN" times (-1 leaves the key out), in the
  // order given.
  void user(const wchar_t* name, std::vector<int> scores, std::vector<int> times = {}) {
    // The added user becomes the current one, so the values set below go to that user, and the
    // last user a test adds is the current player from then on. A failed ASSERT leaves this helper
    // but not the calling test.
    ASSERT_TRUE(store->AddUser(name));
    const auto set = [&](const wchar_t* prefix, const std::vector<int>& values) {
      for (std::size_t j = 0; j < values.size(); ++j) {
        // Level keys count from 1 while the vectors count from 0: scores {-1, 640} write
        // ServedBran_02 and no ServedBran_01. A 0 is written, because a stored 0 and an absent key
        // mean different things to the records.
        if (values[j] != -1)
          store->SetInteger(progress::LevelKey(prefix, static_cast<int>(j) + 1), values[j]);
      }
    };
    set(L"ServedBran_", scores);
    set(L"Time_", times);
    // Values stay in memory until saved. Without this the next call would switch to another user
    // and the scores would not be in the file that LoadLevelRecords reads for a player who is not
    // current.
    ASSERT_TRUE(store->SaveUser());
  }
};

// Level keys are padded to two digits and grow at 100 instead of being cut; relax keys have no
// padding. Saved profiles are looked up by these exact names.
TEST_F(MapProgressTest, KeysTakeTheirForms) {
  EXPECT_EQ(progress::LevelKey(L"Time_", 3), L"Time_03");
  EXPECT_EQ(progress::LevelKey(L"Bonus_", 13), L"Bonus_13");
  EXPECT_EQ(progress::LevelKey(L"Time_", 100), L"Time_100");
  EXPECT_EQ(progress::NumberKey(L"relax_", 3), L"relax_3");
}

// Read the scores by column. Level 1: a has none, b leads with 0, c equals it and takes over, so
// holder 2. Level 2: nobody, so -1 for both. Level 3: b equals a's 500 and takes over, and c's 100
// is too low. Level 4: 7, 9, 8 leaves b with 9.
TEST_F(MapProgressTest, FirstScoreLeadsThenEqualOrGreaterTakesOver) {
  // Names sort a, b, c: the list order.
  user(L"a", {-1, -1, 500, 7});
  user(L"b", {0, -1, 500, 9});
  user(L"c", {0, -1, 100, 8});
  // The result has one entry more than the reached level: 3 gives four, for levels 1 to 4.
  const MapLevelRecords records = progress::LoadLevelRecords(*store, 3, 8);
  EXPECT_EQ(records.mUserNames, (std::vector<std::wstring>{L"a", L"b", L"c"}));
  EXPECT_EQ(records.mLevelRecords, (std::vector<int>{0, -1, 500, 9}));
  EXPECT_EQ(records.mLevelRecordHolders, (std::vector<int>{2, -1, 1, 1}));
}

// Times need a strictly smaller value to change hands, unlike scores, where an equal one is
// enough. On level 3 both a and b have 3900 and a, read first, stays the holder. On level 4 the
// stored 0 is a real time and wins; -1 stands for no time.
TEST_F(MapProgressTest, TheFastestTimeLeadsAndTheFirstPlayerKeepsATie) {
  user(L"a", {10, 10, 10, 10}, {4200, -1, 3900, -1});
  user(L"b", {10, 10, 10, 10}, {3100, -1, 3900, -1});
  user(L"c", {10, 10, 10, 10}, {3500, -1, 4000, 0});
  const MapLevelRecords records = progress::LoadLevelRecords(*store, 3, 8);
  EXPECT_EQ(records.mBestTimes, (std::vector<int>{3100, -1, 3900, 0}));
  EXPECT_EQ(records.mBestTimeHolders, (std::vector<int>{1, -1, 0, 2}));
}

TEST_F(MapProgressTest, PointsTakeRecordsHoldersAndFallbackScores) {
  // A name outside ASCII must come back unchanged after passing through the saved profile and the
  // user list.
  user(L"\u674E", {-1, 640});
  user(L"zed", {-1, -1});
  MapLayout layout = layoutWithPoints(8);
  const MapLevelRecords records = progress::LoadLevelRecords(*store, 2, 8);
  // Entry i of the records belongs to point i, that is to level i + 1. With 2 reached, points 0
  // and 1 are filled. The fallback divides in integers: 7 / 2 is 3, so 3 x 5 + 10 gives 25, not
  // 27.5.
  progress::ApplyPointsValues(*store, 2, records, layout);
  // No record: (7 / 2) x 5 + 10, and the name from the map file.
  EXPECT_EQ(layout.GetStagePoint(0)->mRecord, 25);
  EXPECT_EQ(layout.GetStagePoint(0)->mRecordHolder, L"rival");
  EXPECT_EQ(layout.GetStagePoint(0)->mSmilesLimit, 7);
  EXPECT_EQ(layout.GetStagePoint(1)->mRecord, 640);
  EXPECT_EQ(layout.GetStagePoint(1)->mRecordHolder, L"\u674E");
  // Beyond the reached level nothing changes.
  EXPECT_EQ(layout.GetStagePoint(2)->mRecord, 0);
  EXPECT_EQ(layout.GetStagePoint(2)->mSmilesLimit, 0);
}

// Every level's own record is 25, held by "rival" in the map file; one player's scores on the
// levels 1 to 5.
TEST_F(MapProgressTest, TheLevelsOwnRecordStandsUntilAPlayerBeatsIt) {
  struct Case {
    int score;  // -1: none
    int record;
    const wchar_t* holder;
  };
  // Against the level's own record the player must be strictly better: 25 leaves "rival" in place
  // and 26 replaces him. An equal score takes over only between players.
  const Case cases[] = {{-1, 25, L"rival"},
                        {16, 25, L"rival"},
                        {25, 25, L"rival"},
                        {26, 26, L"me"},
                        {640, 640, L"me"}};
  // The order is kept, so case i is the score of level i + 1 and is checked on point i.
  std::vector<int> scores;
  for (const Case& c : cases) scores.push_back(c.score);
  user(L"me", scores);
  const int reached = static_cast<int>(scores.size());
  MapLayout layout = layoutWithPoints(8);
  progress::ApplyPointsValues(*store, reached, progress::LoadLevelRecords(*store, reached, 8),
                              layout);
  for (int i = 0; i < reached; ++i) {
    SCOPED_TRACE(cases[i].score);
    EXPECT_EQ(layout.GetStagePoint(i)->mRecord, cases[i].record);
    EXPECT_EQ(layout.GetStagePoint(i)->mRecordHolder, cases[i].holder);
  }
}

// The 100 ticks are added to both limits and the limits are inclusive: 10100 is still gold, 10101
// is silver, 20100 is still silver and 20101 gives 2. A missing time on the reached level gives 1.
// INT32_MIN is there because taking 100 from it would overflow an int; it must count as a very
// fast time.
TEST_F(MapProgressTest, TimesGiveStatesByGoldAndSilver) {
  struct Case {
    int time;  // -1: none
    int state;
  };
  // Gold 10000 and silver 20000 ticks; the clock starts 100 ticks behind.
  const Case cases[] = {{-1, 1},    {10100, 4}, {10101, 3},    {20100, 3},
                        {20101, 2}, {0, 4},     {INT32_MIN, 4}};
  for (const Case& c : cases) {
    MapLayout layout = layoutWithPoints(2);
    store->CreateUser(L"p");
    if (c.time != -1) store->SetInteger(L"Time_01", c.time);
    // The states come from the current player's own times, so empty records are valid input and
    // must not be indexed.
    progress::ApplyPointsValues(*store, 1, MapLevelRecords{}, layout);
    EXPECT_EQ(layout.GetStagePoint(0)->mState, c.state) << c.time;
    EXPECT_EQ(layout.GetStagePoint(1)->mState, 0);
  }
}

// A time of 30000 is past the silver limit of 20100, so the four timed levels give state 2. Level
// 5 is reached but has no time and gives 1, and points 5 to 39 keep 0.
TEST_F(MapProgressTest, ReachedLevelSetsOnlyItsPoints) {
  store->CreateUser(L"p");
  for (int level = 1; level <= 4; ++level)
    store->SetInteger(progress::LevelKey(L"Time_", level), 30000);
  MapLayout layout = layoutWithPoints(40);
  progress::ApplyPointsValues(*store, 5, MapLevelRecords{}, layout);
  for (int i = 0; i < 40; ++i) {
    const int expected = i < 4 ? 2 : i == 4 ? 1 : 0;
    EXPECT_EQ(layout.GetStagePoint(i)->mState, expected) << i;
  }
}

TEST_F(MapProgressTest, LevelsWithoutARecordGiveZeroAndCompletedWhenTimed) {
  // Drops the eight levels from SetUp, so that level 0 is the one level with settings.
  gameSystem::levelsSystem::ResetForTests();
  gameSystem::levelsSystem::Instance().LoadFromText(0, levelsText(1), "levels.json");
  store->CreateUser(L"p");
  store->SetInteger(L"Time_02", 5000);
  MapLayout layout = layoutWithPoints(3);
  progress::ApplyPointsValues(*store, 3, MapLevelRecords{}, layout);
  EXPECT_EQ(layout.GetStagePoint(0)->mRecord, 25);
  EXPECT_EQ(layout.GetStagePoint(1)->mRecord, 0);
  EXPECT_EQ(layout.GetStagePoint(1)->mSmilesLimit, 0);
  // 5000 ticks would be gold under the usual limits. Without settings there are no limits to
  // compare with, so a time gives plain 2.
  EXPECT_EQ(layout.GetStagePoint(1)->mState, 2);
  EXPECT_EQ(layout.GetStagePoint(2)->mState, 1);
}

// The reached level is limited to the range from 0 to the point count before one is added: the
// largest int gives 8 + 1 entries and -5 gives 0 + 1. Adding first would overflow.
// ApplyPointsValues limits it again by the layout's own points.
TEST_F(MapProgressTest, AHugeReachedLevelStaysBoundedByThePoints) {
  user(L"a", {31, 32, 33});
  const MapLevelRecords records = progress::LoadLevelRecords(*store, 2147483647, 8);
  EXPECT_EQ(records.mLevelRecords.size(), 9u);
  EXPECT_EQ(progress::LoadLevelRecords(*store, -5, 8).mLevelRecords.size(), 1u);
  MapLayout layout = layoutWithPoints(8);
  progress::ApplyPointsValues(*store, 2147483647, records, layout);
  EXPECT_EQ(layout.GetStagePoint(2)->mRecord, 33);
  EXPECT_EQ(layout.GetStagePoint(7)->mState, 1);
}

// The saved scores are 300 for "other" and 200 for "me", so reading files alone could never give
// "me" the lead. The 400 set in memory wins whether or not the damaged file yields its 300.
TEST_F(MapProgressTest, OtherPlayersAreReadWithoutTouchingTheCurrentOne) {
  user(L"other", {300});
  user(L"me", {200});
  // Unsaved values of the current player stay, and its in-memory score counts.
  store->SetInteger(L"relaxLastTotalMoney", 77);
  store->SetInteger(L"ServedBran_01", 400);
  // The other player's file is damaged.
  const std::string otherFile =
      file(platform::utf16ToUtf8(store->GetUserFileName(L"other")) + ".xml");
  // Text after the end of the XML makes the file malformed. Reading it for the records must not
  // mark the current player as corrupted, rewrite the file or put a ".damaged" copy beside it.
  writeBytes(otherFile, readBytes(otherFile) + "junk");
  const std::string before = readBytes(otherFile);
  const MapLevelRecords records = progress::LoadLevelRecords(*store, 1, 8);
  EXPECT_EQ(records.mLevelRecords[0], 400);
  // A holder is an index into the sorted user names, not into the order in which the users were
  // added.
  EXPECT_EQ(records.mUserNames[records.mLevelRecordHolders[0]], L"me");
  EXPECT_EQ(store->GetUserName(), L"me");
  EXPECT_EQ(store->GetInteger(L"relaxLastTotalMoney", -1), 77);
  EXPECT_FALSE(store->IsCorrupted());
  EXPECT_EQ(readBytes(otherFile), before);
  EXPECT_FALSE(std::filesystem::exists(otherFile + ".damaged"));
}

TEST_F(MapProgressTest, RelaxStatesFollowTheirFlagsAndTheFirstIsOpen) {
  store->CreateUser(L"p");
  // Relax keys count from 0, unlike level keys, so relax_2 opens the point with index 2. Point 0
  // opens without a flag.
  store->SetBool(L"relax_2", true);
  MapLayout layout = layoutWithPoints(4);
  progress::LoadRelaxStageStates(*store, layout);
  std::vector<int> states;
  for (int i = 0; i < 4; ++i) states.push_back(layout.GetStagePoint(i)->mState);
  EXPECT_EQ(states, (std::vector<int>{1, 0, 1, 0}));
  // Opening the first point must not assume there is one.
  MapLayout empty;
  progress::LoadRelaxStageStates(*store, empty);
  EXPECT_EQ(empty.GetStagePointCount(), 0);
}

}  // namespace
}  // namespace maptest

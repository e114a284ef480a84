// The game manager's replays: from the map and from the result screen, with the records and
// totals they keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/club/TGame.h"
#include "game/data/LevelValueKeys.h"
#include "game/map/Map.h"
#include "game/shell/GameManager.h"
#include "tests/game/shell/GameManagerFixture.h"

namespace gameflowtest {
namespace {

TEST_F(GameManagerTest, WorseReplayKeepsTheBestsAndTheLastLevelsValues) {
  Levels().SetLevel(6);
  Profile().SetInteger(L"Level", 6);
  const std::vector<std::pair<std::wstring, std::int32_t>> stored = {
      {L"ServedBran_03", 500}, {L"ServedStars_03", 3},   {L"Time_03", 9000},
      {L"SmilesNum_03", 40},   {L"Brand_03", 1500},      {L"Stars_03", 7},
      {L"Brand_5_05", 4000},   {L"Stars_5_05", 20},      {L"Time_5_05", 7100},
      {L"WinMode_5_05", 'S'},  {L"ServedBran_5_05", 650}};
  for (const auto& [key, value] : stored) Profile().SetInteger(key, value);
  Profile().SetInteger(L"CurrentMoney", 100);
  Stage().RequestedLevel = 3;
  TGame* level = StartLevel();
  SetResults(level, 400, 2, 8000, 50);
  level->stateLetter = 'N';
  EndLevel(7);

  // Best score and stars stay; the lower time and the more smiles are taken.
  EXPECT_EQ(Int(L"ServedBran_03"), 500);
  EXPECT_EQ(Int(L"ServedStars_03"), 3);
  EXPECT_EQ(Int(L"Brand_03"), 1500);
  EXPECT_EQ(Int(L"Stars_03"), 7);
  EXPECT_EQ(Int(L"Time_03"), 8000);
  EXPECT_EQ(Int(L"SmilesNum_03"), 50);
  EXPECT_EQ(Int(L"CurrentMoney"), 100);
  EXPECT_EQ(Levels().GetLevel(), 6);
  EXPECT_EQ(Int(L"Level"), 6);
  // The map built after the replay takes the request back.
  EXPECT_EQ(Stage().RequestedLevel, GameTheater::Stage::kNoRequestedLevel);
  // Level 5's values are its own still; the totals did not move.
  EXPECT_EQ(Int(L"Brand_5_05"), 4000);
  EXPECT_EQ(Int(L"Stars_5_05"), 20);
  EXPECT_EQ(Int(L"Time_5_05"), 7100);
  EXPECT_EQ(Int(L"WinMode_5_05"), 'S');
  EXPECT_EQ(Int(L"ServedBran_5_05"), 650);
  for (const wchar_t* key : {L"Time_6_05", L"WinMode_6_05", L"Stars_6_05"})
    EXPECT_EQ(Int(key), -99);
  EXPECT_EQ(Profile().GetLevelValue(L"Stars", false), 20);
}

TEST_F(GameManagerTest, BetterReplayWritesTheDeltas) {
  struct Case {
    std::int32_t score, stars;
    std::int32_t servedBran, servedStars, brand, stars03, lastTotalBran, lastTotalStars;
    std::int32_t totalScore, totalStars, money;
  };
  // Stored: best 500 and 2 stars, sums 1500 and 7; level 5's running totals 4000 and 20.
  const Case cases[] = {
      // Score up, stars down: the stars keep their best.
      {800, 1, 800, 2, 1800, 7, 4000, 20, 4300, 20, 300},
      // Stars up, score down: the score keeps its best.
      {300, 3, 500, 3, 1500, 8, 4000, 20, 4000, 21, 0},
      // Both up.
      {900, 3, 900, 3, 1900, 8, 4000, 20, 4400, 21, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    Levels().SetLevel(6);
    Profile().CreateUser(L"Tester");
    Profile().SetInteger(L"Level", 6);
    Profile().SetInteger(L"ServedBran_03", 500);
    Profile().SetInteger(L"ServedStars_03", 2);
    Profile().SetInteger(L"Brand_03", 1500);
    Profile().SetInteger(L"Stars_03", 7);
    Profile().SetInteger(L"CurrentMoney", 100);
    Profile().SetInteger(L"Brand_5_05", 4000);
    Profile().SetInteger(L"Stars_5_05", 20);
    Stage().RequestedLevel = 3;
    TGame* level = StartLevel();
    SetResults(level, c.score, c.stars, 5000, 60);
    EndLevel(7);
    EXPECT_EQ(Int(L"ServedBran_03"), c.servedBran);
    EXPECT_EQ(Int(L"ServedStars_03"), c.servedStars);
    EXPECT_EQ(Int(L"Brand_03"), c.brand);
    EXPECT_EQ(Int(L"Stars_03"), c.stars03);
    EXPECT_EQ(Int(L"Time_03"), 5000);
    EXPECT_EQ(Int(L"SmilesNum_03"), 60);
    EXPECT_EQ(Int(L"LastTotalBran"), c.lastTotalBran);
    EXPECT_EQ(Int(L"LastTotalStars"), c.lastTotalStars);
    EXPECT_EQ(Int(L"Brand_5_05"), c.totalScore);
    EXPECT_EQ(Int(L"Stars_5_05"), c.totalStars);
    EXPECT_EQ(Profile().GetLevelValue(L"Stars", false), c.totalStars);
    EXPECT_EQ(Int(L"CurrentMoney"), 100 + c.money);
    EXPECT_EQ(Levels().GetLevel(), 6);
    Settle();
  }
}

// A level's record after a replay of level 3, value by value: the most served, stars and smiles
// and the lowest time stand, whatever the other values of the replay were; the sums and the
// running totals grow by the served and star gains only.
TEST_F(GameManagerTest, EachRecordValueKeepsItsBest) {
  struct Values {
    std::int32_t served, stars, time, smiles;
  };
  struct Case {
    const char* what;
    Values played, kept;
  };
  const Values stored{500, 3, 9000, 40};
  const Case cases[] = {
      {"worse in every value", {400, 2, 9500, 30}, stored},
      {"the same", stored, stored},
      {"better in every value", {600, 4, 8000, 50}, {600, 4, 8000, 50}},
      {"more served only", {800, 1, 9900, 10}, {800, 3, 9000, 40}},
      {"more stars, faster, more smiles", {300, 4, 7000, 60}, {500, 4, 7000, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Levels().SetLevel(6);
    Profile().CreateUser(L"Tester");
    Profile().SetInteger(L"Level", 6);
    for (const auto& [key, value] :
         std::vector<std::pair<const wchar_t*, std::int32_t>>{{L"ServedBran_03", stored.served},
                                                              {L"ServedStars_03", stored.stars},
                                                              {L"Time_03", stored.time},
                                                              {L"SmilesNum_03", stored.smiles},
                                                              {L"Brand_03", 1500},
                                                              {L"Stars_03", 7},
                                                              {L"CurrentMoney", 100},
                                                              {L"Brand_5_05", 4000},
                                                              {L"Stars_5_05", 20}})
      Profile().SetInteger(key, value);
    Stage().RequestedLevel = 3;
    TGame* level = StartLevel();
    ASSERT_NE(level, nullptr);
    SetResults(level, c.played.served, c.played.stars, c.played.time, c.played.smiles);
    EndLevel(7);
    EXPECT_EQ(Int(L"ServedBran_03"), c.kept.served);
    EXPECT_EQ(Int(L"ServedStars_03"), c.kept.stars);
    EXPECT_EQ(Int(L"Time_03"), c.kept.time);
    EXPECT_EQ(Int(L"SmilesNum_03"), c.kept.smiles);
    const std::int32_t servedGain = c.kept.served - stored.served;
    const std::int32_t starsGain = c.kept.stars - stored.stars;
    EXPECT_EQ(Int(L"Brand_03"), 1500 + servedGain);
    EXPECT_EQ(Int(L"Stars_03"), 7 + starsGain);
    EXPECT_EQ(Int(L"CurrentMoney"), 100 + servedGain);
    EXPECT_EQ(Int(L"Brand_5_05"), 4000 + servedGain);
    EXPECT_EQ(Int(L"Stars_5_05"), 20 + starsGain);
    // What the player's file holds.
    EXPECT_EQ(Profile().ReadSavedIntegers(L"Tester").at(L"SmilesNum_03"), c.kept.smiles);
    Settle();
  }
}

// The map's star counter, as the player sees it count after a level.
struct StarCounterPeek : Plumo::Map {
  static std::int32_t From(const Plumo::Map& m) { return m.*(&StarCounterPeek::mStarsFrom); }
  static std::int32_t Total(const Plumo::Map& m) { return m.*(&StarCounterPeek::mStarsTotal); }
};

// Level 3 in order, then replays of it from the map: the map counts the stars each added, and
// nothing after a replay that added none.
TEST_F(GameManagerTest, TheMapCountsOnlyTheStarsALevelOrAReplayAdded) {
  Levels().SetLevel(3);
  Profile().SetInteger(L"Level", 3);
  Profile().SetInteger(L"Stars_2_02", 6);
  struct Case {
    const char* what;
    std::int32_t stars, from, total;
  };
  const Case cases[] = {{"level 3 in order", 3, 6, 9},
                        {"the same again", 3, 9, 9},
                        {"a worse replay", 1, 9, 9},
                        {"a replay with one star more", 4, 9, 10},
                        {"that replay again", 4, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage().RequestedLevel = 3;
    TGame* level = StartLevel();
    ASSERT_NE(level, nullptr);
    SetResults(level, 700, c.stars, 6000, 40);
    // A level played in order adds its stars to the total itself; a replay's are added for it.
    level->totalStars += c.stars;
    EndLevel(7);
    Settle();
    ASSERT_EQ(TopName(), "bonusDrawer");
    const Plumo::Map* map = mManagerWidget->GetMapScreen();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(StarCounterPeek::From(*map), c.from);
    EXPECT_EQ(StarCounterPeek::Total(*map), c.total);
  }
}

// A won level played again from its result screen keeps what it won first, as going on would:
// the replay is then a replay of that level, its opening page shows the time just kept, and a
// replay left through the pause menu loses nothing.
TEST_F(GameManagerTest, AWonLevelReplayedFromItsResultScreenKeepsItsResults) {
  const struct {
    const char* what;
    std::int32_t played;  // the level reached is 2
    std::int32_t reachedAfter;
  } rows[] = {{"the level in order", 2, 3}, {"a replay of an earlier level", 1, 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Profile().CreateUser(L"Tester");
    Levels().SetLevel(2);
    Profile().SetInteger(L"Level", 2);
    Profile().SetInteger(L"CurrentMoney", 100);
    mManagerWidget->BestTime = 9000;
    Stage().RequestedLevel = row.played;
    TGame* level = StartLevel();
    SetResults(level, 300, 3, 6000, 40);
    Stage().CloseActorsAbove(L"GameManager", Plumo::GameManager::kGameRestart, 0);

    const auto record = [&](const wchar_t* name) {
      return Int(GamePlay::LevelRecordKey(name, row.played));
    };
    EXPECT_EQ(record(L"ServedBran"), 300);
    EXPECT_EQ(record(L"ServedStars"), 3);
    EXPECT_EQ(record(L"Time"), 6000);
    EXPECT_EQ(Int(L"CurrentMoney"), 400);
    EXPECT_EQ(Int(L"Level"), row.reachedAfter);
    EXPECT_EQ(Levels().GetLevel(), row.reachedAfter);
    EXPECT_EQ(Levels().GetLevelToPlay(), row.played);
    EXPECT_EQ(mManagerWidget->BestTime, 6000);
    EXPECT_EQ(mManagerWidget->BestTimeHolder, L"Tester");
    // Kept on disk before the replay starts.
    const GamePlay::Profile::Table<std::int32_t> saved = Profile().ReadSavedIntegers(L"Tester");
    ASSERT_TRUE(saved.count(L"Level"));
    EXPECT_EQ(saved.at(L"Level"), row.reachedAfter);

    // The replay, worse and left through the pause menu, takes nothing back.
    Settle();
    CloseIntro();
    ASSERT_EQ(TopName(), "Game");
    SetResults(mManagerWidget->GetGameWidget()->GetLevel(), 100, 1, 9000, 10);
    Stage().CloseTopActor(Plumo::GameManager::kGameBackToMap, 0);
    Settle();
    EXPECT_EQ(record(L"ServedBran"), 300);
    EXPECT_EQ(record(L"Time"), 6000);
    EXPECT_EQ(Int(L"Level"), row.reachedAfter);
    Stage().CloseActorsAbove(L"GameManager", 0, 0);
    Settle();
  }
}

TEST_F(GameManagerTest, SurvivalRestartKeepsTheLongestTimeAndTheNewLevelRegistered) {
  Levels().SetMode(Plumo::GameMode::Survival);
  Levels().SetLevel(1);
  Profile().SetInteger(L"survivalLevelTime_1", 3000);
  for (const auto& [elapsed, stored] : {std::pair{2000, 3000}, std::pair{3500, 3500}}) {
    // The stage picked on the map.
    Stage().RequestedLevel = 1;
    TGame* level = StartLevel();
    level->elapsed = elapsed;
    Stage().CloseActorsAbove(L"GameManager", 9, 0);
    EXPECT_EQ(Int(L"survivalLevelTime_1"), stored);
    EXPECT_EQ(mManagerWidget->ScreenCode, Plumo::GameManager::kPlayLevel);
    // The new level is built and registered; the old one waits for the pass end.
    ASSERT_NE(mManagerWidget->GetGameWidget(), nullptr);
    EXPECT_EQ(Plumo::TInstances::Instance().Game, mManagerWidget->GetGameWidget()->GetLevel());
    Pass();
    EXPECT_EQ(Plumo::TInstances::Instance().Game, mManagerWidget->GetGameWidget()->GetLevel());
    Settle();
    EXPECT_EQ(TopName(), "Game");
    Stage().CloseTopActor(7, 0);
    Settle();
  }
}

// A classic replay starts from the saved profile: a choice the result screen kept is on disk.
TEST_F(GameManagerTest, ClassicRestartSavesTheProfile) {
  Levels().SetLevel(2);
  Profile().SetInteger(L"Level", 2);
  Stage().RequestedLevel = 2;
  StartLevel();
  Profile().SetInteger(L"Stage_1_floor", 2);
  Stage().CloseActorsAbove(L"GameManager", 9, 0);
  const std::wstring path = Profile().MakeUserXmlPath(L"");
  GamePlay::Profile reread(path.substr(0, path.find_last_of(L'/') + 1));
  ASSERT_TRUE(reread.Load(path));
  EXPECT_EQ(reread.GetInteger(L"Stage_1_floor", -1), 2);
}

}  // namespace
}  // namespace gameflowtest

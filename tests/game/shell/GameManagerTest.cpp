// The game manager's screens and the profile values it writes when a level ends in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/club/TGame.h"
#include "game/comics/Comics.h"
#include "game/data/LevelValueKeys.h"
#include "game/map/Map.h"
#include "game/shell/GameManager.h"
#include "game/shell/TGameWidget.h"
#include "tests/game/shell/GameFlowSupport.h"
#include "tests/game/shell/GameManagerFixture.h"

namespace gameflowtest {
namespace {

// The profile's level 5 is in the comics list and has no Comics_5 flag yet, so the first update
// opens the comics instead of the map. Closing them writes the flag and only then brings up the
// map, so the two screens are never on the Stage together here.
TEST_F(GameManagerTest, FirstUpdateShowsUnseenComicsThenTheMapAfterIt) {
  // 12 is a second entry that must not be picked: the comics are chosen by the profile's level.
  mParams.comics = {5, 12};
  Profile().SetInteger(L"Level", 5);
  Pass();
  EXPECT_TRUE(mManagerWidget->IsStarted());
  Settle();
  ASSERT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Comics"}));
  auto* comics = TopWidget<Plumo::Comics>();
  ASSERT_NE(comics, nullptr);
  EXPECT_EQ(comics->GetLevel(), 5);
  EXPECT_EQ(Plumo::TInstances::Instance().GetComics(), comics);
  // Later updates switch nothing.
  Pass();
  Pass();
  EXPECT_EQ(TopName(), "Comics");

  // Skip only starts the close; the flag, the cleared instance and the next screen are checked
  // after Settle has run it through.
  comics->Skip();
  Settle();
  EXPECT_EQ(Int(L"Comics_5"), 1);
  EXPECT_EQ(Plumo::TInstances::Instance().GetComics(), nullptr);
  // The map comes with a bonusDrawer actor above it. That is why the other tests take bonusDrawer
  // on top as the sign that the map is open.
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Map", "bonusDrawer"}));
  ASSERT_NE(mManagerWidget->GetMapScreen(), nullptr);
  // The comics' close asked the next map to keep its selection; that map set it for the next.
  EXPECT_TRUE(mManagerWidget->GetMapScreen()->KeptSelection());
  EXPECT_TRUE(Levels().GetKeepMapSelection());
}

// The three modes run one after another on the same manager, each switched to kStartPlay again.
// Only Classic takes its level from the profile and reaches 5; Survival and Relax end at level 0
// although the profile still says 5.
TEST_F(GameManagerTest, SeenComicsAndOtherModesGoStraightToTheMap) {
  struct Case {
    Plumo::GameMode mode;
    // Written to both Comics_0 and Comics_5, because the level reached is 0 or 5 depending on the
    // mode and both have comics in the list.
    std::int32_t seen;
    std::int32_t reached;
  };
  mParams.comics = {0, 5};
  for (const Case c : {Case{Plumo::GameMode::Classic, 1, 5}, Case{Plumo::GameMode::Survival, 1, 0},
                       Case{Plumo::GameMode::Relax, 1, 0}}) {
    Levels().SetMode(c.mode);
    Profile().SetInteger(L"Level", 5);
    Profile().SetInteger(L"Comics_0", c.seen);
    Profile().SetInteger(L"Comics_5", c.seen);
    Switch(Plumo::GameManager::kStartPlay);
    EXPECT_EQ(TopName(), "bonusDrawer");
    EXPECT_EQ(Levels().GetLevel(), c.reached);
  }
}

// Play on the map closes it, and the manager then hands the profile's level 4 to the Stage as the
// requested level and stops at the loading step. The level itself is not opened yet.
TEST_F(GameManagerTest, MapStartReachesTheLoadingStepAndOtherResultsDoNothing) {
  Profile().SetInteger(L"Level", 4);
  Switch(Plumo::GameManager::kStartPlay);
  Plumo::Map* map = mManagerWidget->GetMapScreen();
  ASSERT_NE(map, nullptr);
  // Leftovers from an earlier level: they make it visible that the start resets both values to an
  // empty holder and -1.
  mManagerWidget->BestTimeHolder = L"Best";
  mManagerWidget->BestTime = 1234;
  // The play button: no player has a time for the level, so no best time goes on.
  map->ButtonDepress(1);
  // The close takes several passes. The loop stops at the pass where the drawer is gone, so the
  // checks see the loading step itself, and ten tries at most keep a map that never closes from
  // hanging the test.
  for (int i = 0; i < 10 && TopName() == "bonusDrawer"; ++i) Pass();
  EXPECT_EQ(Stage().RequestedLevel, 4);
  EXPECT_EQ(mManagerWidget->BestTimeHolder, L"");
  EXPECT_EQ(mManagerWidget->BestTime, -1);
  EXPECT_EQ(mManagerWidget->ScreenCode, Plumo::GameManager::kLoadLevel);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager"}));
}

// Result 7 is the level finished in order. The end moves the profile from level 3 to 4, clears the
// running game and the requested level, and stores each result twice: as a running value under a
// key with two numbers, and as the level's own record under a key with one.
TEST_F(GameManagerTest, OrdinaryLevelEndAddsTheScoreStoresTheValuesAndShowsTheMap) {
  Levels().SetLevel(3);
  Profile().SetInteger(L"Level", 3);
  Stage().RequestedLevel = 3;
  TGame* level = StartLevel();
  EXPECT_EQ(Plumo::TInstances::Instance().Game, level);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Game"}));
  Profile().SetInteger(L"CurrentMoney", 100);
  // All the numbers differ, so a value stored under another value's key fails the test.
  level->elapsed = 6000;
  level->totalCash = 50;
  level->money = 30;
  level->levelScore = 700;
  level->totalScore = 2000;
  level->totalStars = 9;
  level->stars = 3;
  level->smiles = 44;
  level->stateLetter = 'G';
  EndLevel(7);
  EXPECT_EQ(Plumo::TInstances::Instance().Game, nullptr);
  EXPECT_EQ(mManagerWidget->GetGameWidget(), nullptr);
  EXPECT_EQ(Levels().GetLevel(), 4);
  EXPECT_EQ(Stage().RequestedLevel, GameTheater::Stage::kNoRequestedLevel);
  // 100 already held plus the level score of 700; the level's money and cash do not go in here.
  EXPECT_EQ(Int(L"CurrentMoney"), 800);
  // Pending values carry the level they were set for; the commit adds "Level" - 1.
  EXPECT_EQ(Int(L"Level"), 4);
  // The value was set while "Level" was 3 and committed once it was 4, so the key ends in 3 and
  // then 4 - 1 = 3 in two digits.
  EXPECT_EQ(Int(L"Time_3_03"), 6000);
  // The cash total of 50 plus the level's money of 30.
  EXPECT_EQ(Int(L"Money_3_03"), 80);
  EXPECT_EQ(Int(L"ServedBran_3_03"), 700);
  EXPECT_EQ(Int(L"SmilesNum_3_03"), 44);
  // The running total is stored here, while the record Brand_03 below gets only this level's 700.
  // Stars follow the same split, 9 against 3.
  EXPECT_EQ(Int(L"Brand_3_03"), 2000);
  EXPECT_EQ(Int(L"Stars_3_03"), 9);
  EXPECT_EQ(Int(L"WinMode_3_03"), 'G');
  EXPECT_EQ(Int(L"ServedStars_3_03"), 3);
  EXPECT_EQ(Int(L"RelaxSurv_exist"), -99);
  // The level's record is its own result on the first completion.
  EXPECT_EQ(Int(L"Time_03"), 6000);
  EXPECT_EQ(Int(L"ServedBran_03"), 700);
  EXPECT_EQ(Int(L"ServedStars_03"), 3);
  EXPECT_EQ(Int(L"SmilesNum_03"), 44);
  EXPECT_EQ(Int(L"Brand_03"), 700);
  EXPECT_EQ(Int(L"Stars_03"), 3);
  // Only the finished level gets a record; the one before it stays unwritten.
  EXPECT_EQ(Int(L"Time_02"), -99);
  Settle();
  EXPECT_EQ(TopName(), "bonusDrawer");
}

// Levels 7 to 12 in order, with a survival time and relax money stored: each level starts from
// the totals of the one before, and each record holds its own level's result.
TEST_F(GameManagerTest, LevelsInOrderKeepTheirOwnRecordsAndRunningTotals) {
  Profile().SetInteger(L"Level", 7);
  // These are the keys an ended level 6 leaves behind, so level 7 starts with 30 stars.
  Profile().SetInteger(L"Stars_6_06", 30);
  Profile().SetInteger(L"Brand_6_06", 3000);
  // Values of the other two modes, which must not find their way into these totals; totalCash
  // staying 0 below depends on that.
  Profile().SetInteger(L"survivalLevelTime_2", 99999);
  Profile().SetInteger(L"relaxTotalMoney", 555);
  std::int32_t totalStars = 30;
  // The range crosses from 9 to 10, where the number in the keys goes from a padded digit to two
  // real ones.
  for (std::int32_t n = 7; n <= 12; ++n) {
    SCOPED_TRACE(n);
    Levels().SetLevel(n);
    Stage().RequestedLevel = n;
    TGame* level = StartLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->totalStars, totalStars);
    EXPECT_EQ(level->totalCash, 0);
    // Even levels give 5 stars and odd ones 4, so neighbouring records differ. The total runs 34,
    // 39, 43, 48, 52 and ends at 57.
    const std::int32_t stars = n % 2 == 0 ? 5 : 4;
    level->stars = stars;
    level->levelScore = 100 * n;
    level->elapsed = 1000 + n;
    level->smiles = n;
    // Nothing is played here, so the test raises the level's totals itself before ending it.
    level->totalStars += stars;
    level->totalScore += 100 * n;
    level->stateLetter = 'G';
    EndLevel(7);
    totalStars += stars;
    EXPECT_EQ(Int(L"Level"), n + 1);
    EXPECT_EQ(Int(GamePlay::LevelRecordKey(L"Time", n)), 1000 + n);
    EXPECT_EQ(Int(GamePlay::LevelRecordKey(L"ServedBran", n)), 100 * n);
    EXPECT_EQ(Int(GamePlay::LevelRecordKey(L"ServedStars", n)), stars);
    EXPECT_EQ(Int(GamePlay::LevelRecordKey(L"SmilesNum", n)), n);
    EXPECT_EQ(Profile().GetLevelValue(L"Stars", false), totalStars);
    // The map has to be up before the next round starts its level.
    Settle();
  }
}

// Level 80 is the last, so its end moves the profile to 81, the number the end comics are listed
// under. The game is marked complete when those comics close, not when the level ends.
TEST_F(GameManagerTest, LastLevelWithUnseenEndComicsShowsThemAboveThenCompletesTheGame) {
  mParams.comics = {1, 81};
  Levels().SetLevel(80);
  Profile().SetInteger(L"Level", 80);
  Stage().RequestedLevel = 80;
  StartLevel();
  Plumo::TGameWidget* widget = mManagerWidget->GetGameWidget();
  EndLevel(7);
  EXPECT_EQ(Int(L"Level"), 81);
  EXPECT_EQ(mManagerWidget->ScreenCode, Plumo::GameManager::kEndComics);
  // The widget stays with the manager until a level replaces it.
  EXPECT_EQ(mManagerWidget->GetGameWidget(), widget);
  EXPECT_EQ(Plumo::TInstances::Instance().Game, nullptr);
  Settle();
  ASSERT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Comics"}));
  // Not replacing: the manager's own widget is still on the Stage.
  EXPECT_TRUE(Stage().HasWidget(mManagerWidget));
  EXPECT_EQ(TopWidget<Plumo::Comics>()->GetLevel(), 81);
  EXPECT_EQ(Int(L"GameComplete"), -99);

  TopWidget<Plumo::Comics>()->Skip();
  Settle();
  EXPECT_EQ(Int(L"Comics_81"), 1);
  EXPECT_EQ(Int(L"GameComplete"), 1);
  EXPECT_EQ(mManagerWidget->ScreenCode, Plumo::GameManager::kGameComplete);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Map", "bonusDrawer"}));
}

// With no comics listed for 81 there is nothing to wait for: the level end itself marks the game
// complete and goes back to kStartPlay.
TEST_F(GameManagerTest, LastLevelWithoutEndComicsCompletesTheGameOnce) {
  mParams.comics = {1};
  Levels().SetLevel(80);
  Profile().SetInteger(L"Level", 80);
  Stage().RequestedLevel = 80;
  StartLevel();
  Plumo::TGameWidget* widget = mManagerWidget->GetGameWidget();
  EndLevel(7);
  EXPECT_EQ(Int(L"GameComplete"), 1);
  EXPECT_EQ(mManagerWidget->ScreenCode, Plumo::GameManager::kStartPlay);
  EXPECT_EQ(mManagerWidget->GetGameWidget(), widget);
  Settle();
  EXPECT_EQ(TopName(), "bonusDrawer");
}

TEST_F(GameManagerTest, EndComicsClosedAtShutdownSaveTheGameButBuildNoMap) {
  mParams.comics = {81};
  Levels().SetLevel(81);
  Profile().SetInteger(L"Level", 81);
  Switch(Plumo::GameManager::kEndComics);
  ASSERT_EQ(TopName(), "Comics");
  // Set before the actors close, so the manager hears of the close with the loop already over: it
  // still records the comics and the completed game but opens no further screen.
  mApp.mRunLoopEnded = true;
  Stage().CloseAllActors();
  EXPECT_EQ(Int(L"GameComplete"), 1);
  EXPECT_EQ(Int(L"Comics_81"), 1);
  EXPECT_EQ(mManagerWidget->GetMapScreen(), nullptr);
  EXPECT_TRUE(Stage().GetActors().empty());
}

TEST_F(GameManagerTest, OtherComicsClosedAfterTheLoopShowNothing) {
  mParams.comics = {5};
  Profile().SetInteger(L"Level", 5);
  Switch(Plumo::GameManager::kStartPlay);
  ASSERT_EQ(TopName(), "Comics");
  mApp.mRunLoopEnded = true;
  Stage().CloseAllActors();
  EXPECT_EQ(Int(L"Comics_5"), 1);
  EXPECT_EQ(mManagerWidget->GetMapScreen(), nullptr);
  // No fade either, so no switch to another screen was begun.
  EXPECT_EQ(Fade(), nullptr);
}

// A level closed by the shutdown still commits its pending values and writes the profile to disk.
TEST_F(GameManagerTest, RelaxLevelLeftAtShutdownCommitsAndSaves) {
  Levels().SetMode(Plumo::GameMode::Relax);
  Levels().SetLevel(1);
  Profile().SetInteger(L"Level", 4);
  StartLevel();
  Profile().SetLevelValue(L"Money", 77);
  mApp.mRunLoopEnded = true;
  Stage().CloseAllActors();
  // "Level" is 4 both when the value is set and when it is committed, so the key holds 4 and then
  // 4 - 1 = 3. After an ordinary end the two numbers match, because "Level" goes up in between.
  EXPECT_EQ(Int(L"Money_4_03"), 77);
  EXPECT_TRUE(Profile().PendingValues().empty());
  EXPECT_EQ(mManagerWidget->GetGameWidget(), nullptr);
  EXPECT_EQ(Plumo::TInstances::Instance().Game, nullptr);
  // Saved: a fresh store reads the value back from the user's file.
  GamePlay::Profile reread(Profile().MakeUserXmlPath(L"").substr(
      0, Profile().MakeUserXmlPath(L"").find_last_of(L'/') + 1));
  ASSERT_TRUE(reread.Load(Profile().MakeUserXmlPath(L"")));
  EXPECT_EQ(reread.GetInteger(L"Money_4_03", -1), 77);
}

// Result 8 means back to the map. Survival stores the level's elapsed time under the level's
// number, while Relax stores money under one key for the whole mode.
TEST_F(GameManagerTest, BackToTheMapSavesTheModesValuesAndReleasesTheLevel) {
  struct Case {
    Plumo::GameMode mode;
    const wchar_t* key;
    std::int32_t value;
  };
  for (const Case c : {Case{Plumo::GameMode::Survival, L"survivalLevelTime_1", 4321},
                       Case{Plumo::GameMode::Relax, L"relaxTotalMoney", 12}}) {
    Levels().SetMode(c.mode);
    Levels().SetLevel(1);
    // The map of the previous round is on top from the second round on.
    if (TopName() != "bonusDrawer") Switch(Plumo::GameManager::kStartPlay);
    // The stage picked on the map.
    Stage().RequestedLevel = 1;
    TGame* level = StartLevel();
    level->elapsed = 4321;
    // Relax banks the money above the level's start money.
    ASSERT_NE(level->GetRecord(), nullptr);
    // 12 above the start money, so exactly 12 is expected in the profile.
    level->money = level->GetRecord()->startMoney + 12;
    Stage().CloseActorsAbove(L"GameManager", 8, 0);
    EXPECT_EQ(Int(c.key), c.value);
    EXPECT_EQ(mManagerWidget->GetGameWidget(), nullptr);
    EXPECT_EQ(Plumo::TInstances::Instance().Game, nullptr);
    EXPECT_EQ(mManagerWidget->ScreenCode, Plumo::GameManager::kStartPlay);
    Settle();
    EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Map", "bonusDrawer"}));
  }
}

// Result 4 is neither a finished level nor a return to the map: the game instance is cleared, but
// the manager keeps its widget, opens nothing and starts no fade.
TEST_F(GameManagerTest, OtherGameResultsOnlyClearTheRunningLevel) {
  Levels().SetLevel(1);
  StartLevel();
  Plumo::TGameWidget* widget = mManagerWidget->GetGameWidget();
  Stage().CloseTopActor(4, 0);
  EXPECT_EQ(Plumo::TInstances::Instance().Game, nullptr);
  EXPECT_EQ(mManagerWidget->GetGameWidget(), widget);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager"}));
  EXPECT_EQ(Fade(), nullptr);
}

}  // namespace
}  // namespace gameflowtest

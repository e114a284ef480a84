// The game manager's screens and the profile values it writes when a level ends.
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

namespace gameflowtest {
namespace {

// A game manager shown as "GameManager" above a host listener, as the main-menu host does.
class GameManagerTest : public GameShellFixture {
 protected:
  void SetUp() override {
    mManagerWidget = new Plumo::GameManager(Plumo::GameManager::kStartPlay);
    Stage().SetGameManager(mManagerWidget);
    Stage().ShowActor(L"GameManager", mManagerWidget, &mHost, true, 0);
  }
  void TearDown() override {
    // The host queues the manager when its actor closes; here the test owns it.
    Manager().RemoveWidget(&Stage());
    mApp.mRunLoopEnded = true;
    mApp.DeleteQueuedObjects();
    delete mManagerWidget;
  }

  // Shows the screen of the code (through the first update when the manager has not had one)
  // and lets its fade finish.
  void Switch(char code) {
    mManagerWidget->ScreenCode = code;
    if (mManagerWidget->IsStarted()) {
      mManagerWidget->SwitchScreen();
    } else {
      Pass();
    }
    Settle();
  }
  // Starts a level the way the loading screen's close does; a map on top is left first, as the
  // map does when it starts a level.
  TGame* StartLevel() {
    if (TopName() == "bonusDrawer") {
      mManagerWidget->GetMapScreen()->StartLevel();
      Settle();
      // The level loading screen closes with 13 once the level's pictures are in.
      EXPECT_EQ(TopName(), "LoadThread");
      Stage().CloseTopActor(13, 0);
      Settle();
    } else {
      Switch(Plumo::GameManager::kPlayLevel);
    }
    CloseIntro();
    return mManagerWidget->GetGameWidget()->GetLevel();
  }
  // Ends the running level as its result screen does.
  void EndLevel(std::int32_t result) { Stage().CloseTopActor(result, 0); }

  std::int32_t Int(const std::wstring& key) { return Profile().GetInteger(key, -99); }

  GameTheater::StageListener mHost;
  Plumo::GameManager* mManagerWidget = nullptr;
};

TEST_F(GameManagerTest, FirstUpdateShowsUnseenComicsThenTheMapAfterIt) {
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

  comics->Skip();
  Settle();
  EXPECT_EQ(Int(L"Comics_5"), 1);
  EXPECT_EQ(Plumo::TInstances::Instance().GetComics(), nullptr);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Map", "bonusDrawer"}));
  ASSERT_NE(mManagerWidget->GetMapScreen(), nullptr);
  // The comics' close asked the next map to keep its selection; that map set it for the next.
  EXPECT_TRUE(mManagerWidget->GetMapScreen()->KeptSelection());
  EXPECT_TRUE(Levels().GetKeepMapSelection());
}

TEST_F(GameManagerTest, SeenComicsAndOtherModesGoStraightToTheMap) {
  struct Case {
    Plumo::GameMode mode;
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

TEST_F(GameManagerTest, MapStartReachesTheLoadingStepAndOtherResultsDoNothing) {
  Profile().SetInteger(L"Level", 4);
  Switch(Plumo::GameManager::kStartPlay);
  Plumo::Map* map = mManagerWidget->GetMapScreen();
  ASSERT_NE(map, nullptr);
  mManagerWidget->BestTimeHolder = L"Best";
  mManagerWidget->BestTime = 1234;
  // The play button: no player has a time for the level, so no best time goes on.
  map->ButtonDepress(1);
  for (int i = 0; i < 10 && TopName() == "bonusDrawer"; ++i) Pass();
  EXPECT_EQ(Stage().RequestedLevel, 4);
  EXPECT_EQ(mManagerWidget->BestTimeHolder, L"");
  EXPECT_EQ(mManagerWidget->BestTime, -1);
  EXPECT_EQ(mManagerWidget->ScreenCode, Plumo::GameManager::kLoadLevel);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager"}));
}

TEST_F(GameManagerTest, OrdinaryLevelEndAddsTheScoreStoresTheValuesAndShowsTheMap) {
  Levels().SetLevel(3);
  Profile().SetInteger(L"Level", 3);
  Stage().RequestedLevel = 3;
  TGame* level = StartLevel();
  EXPECT_EQ(Plumo::TInstances::Instance().Game, level);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Game"}));
  Profile().SetInteger(L"CurrentMoney", 100);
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
  EXPECT_EQ(Int(L"CurrentMoney"), 800);
  // Pending values carry the level they were set for; the commit adds "Level" - 1.
  EXPECT_EQ(Int(L"Level"), 4);
  EXPECT_EQ(Int(L"Time_3_03"), 6000);
  EXPECT_EQ(Int(L"Money_3_03"), 80);
  EXPECT_EQ(Int(L"ServedBran_3_03"), 700);
  EXPECT_EQ(Int(L"SmilesNum_3_03"), 44);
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
  EXPECT_EQ(Int(L"Time_02"), -99);
  Settle();
  EXPECT_EQ(TopName(), "bonusDrawer");
}

// Levels 7 to 12 in order, with a survival time and relax money stored: each level starts from
// the totals of the one before, and each record holds its own level's result.
TEST_F(GameManagerTest, LevelsInOrderKeepTheirOwnRecordsAndRunningTotals) {
  Profile().SetInteger(L"Level", 7);
  Profile().SetInteger(L"Stars_6_06", 30);
  Profile().SetInteger(L"Brand_6_06", 3000);
  Profile().SetInteger(L"survivalLevelTime_2", 99999);
  Profile().SetInteger(L"relaxTotalMoney", 555);
  std::int32_t totalStars = 30;
  for (std::int32_t n = 7; n <= 12; ++n) {
    SCOPED_TRACE(n);
    Levels().SetLevel(n);
    Stage().RequestedLevel = n;
    TGame* level = StartLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->totalStars, totalStars);
    EXPECT_EQ(level->totalCash, 0);
    const std::int32_t stars = n % 2 == 0 ? 5 : 4;
    level->stars = stars;
    level->levelScore = 100 * n;
    level->elapsed = 1000 + n;
    level->smiles = n;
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
    Settle();
  }
}

// Fills the level's end values.
void SetResults(TGame* level, std::int32_t score, std::int32_t stars, std::int32_t elapsed,
                std::int32_t smiles) {
  level->levelScore = score;
  level->stars = stars;
  level->elapsed = elapsed;
  level->smiles = smiles;
  level->stateLetter = 'S';
}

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
  EXPECT_EQ(Fade(), nullptr);
}

TEST_F(GameManagerTest, RelaxLevelLeftAtShutdownCommitsAndSaves) {
  Levels().SetMode(Plumo::GameMode::Relax);
  Levels().SetLevel(1);
  Profile().SetInteger(L"Level", 4);
  StartLevel();
  Profile().SetLevelValue(L"Money", 77);
  mApp.mRunLoopEnded = true;
  Stage().CloseAllActors();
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

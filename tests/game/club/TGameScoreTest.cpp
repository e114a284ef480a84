// Smiles, money, the clock and trophy losses, the win with its delay, the score and the result,
// and the profile values the level writes: the two scenarios and tables of the edge cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/club/TaskList.h"
#include "game/data/Profile.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/club/LevelTestSupport.h"
#include "tests/support/game/TaskTestSupport.h"

namespace leveltest {
namespace {

class TGameScoreTest : public LevelFixture {};

TEST_F(TGameScoreTest, ClassicLevelWithNoTasksIsWonWithGold) {
  mParams.winProcess_delay = 50;
  TGame* level = Start(Plumo::GameMode::Classic);
  Run(1);
  ASSERT_EQ(TopName(), "Statistic");
  EXPECT_EQ(level->resultScreenShown, 1);
  EXPECT_EQ(level->stopped, 1);
  Stage().CloseTopActor(TGame::kIntroClosed, 0);
  EXPECT_EQ(level->stopped, 0);
  EXPECT_EQ(level->startBannerActive, 1);
  EXPECT_EQ(level->stateLetter, 'i');

  // The first running tick closes the door; the club is empty, so the level is won.
  Run(1);
  EXPECT_EQ(level->doorClosed, 1);
  EXPECT_EQ(level->closedSignFalling, 1);
  EXPECT_EQ(level->won, 1);
  EXPECT_EQ(level->elapsed, 0);
  // Classic waits for the banners, then for the win delay.
  int ticks = 1;
  while (!level->bannerDone && ticks < 2000) {
    Run(1);
    ++ticks;
  }
  ASSERT_EQ(level->bannerDone, 1);
  EXPECT_EQ(level->stateLetter, 'i');
  Run(49);
  EXPECT_EQ(level->stateLetter, 'i');
  Run(1);
  EXPECT_EQ(level->stateLetter, 'c');
  EXPECT_EQ(level->stopped, 1);
  EXPECT_EQ(level->TimeBonus(), 90);
  EXPECT_EQ(level->levelScore, 10 + 0 + 140 + 90);
  EXPECT_EQ(level->stars, 5);
  EXPECT_EQ(level->totalScore, 240);
  // The next tick chooses the letter and opens the result screen.
  Run(1);
  EXPECT_EQ(level->stateLetter, 'G');
  EXPECT_EQ(TopName(), "Statistic");
  EXPECT_NE(level->resultScreen, nullptr);
}

TEST_F(TGameScoreTest, SurvivalIsLostAtTheTwentiethAngryClient) {
  TGame* level = Play(Plumo::GameMode::Survival, 2);
  ASSERT_EQ(level->stopped, 0);
  // The intro closed itself during the first tick, which then ran on.
  EXPECT_EQ(level->elapsed, 1);
  Run(29);
  EXPECT_EQ(level->elapsed, 30);
  for (int i = 0; i < 19; ++i) level->LoseSmiles(1);
  EXPECT_EQ(level->stopped, 0);
  level->LoseSmiles(1);
  EXPECT_EQ(level->stateLetter, 'l');
  EXPECT_EQ(level->stopped, 1);
  const std::wstring key = L"survivalLevelTime_" + std::to_wstring(Levels().GetLevel());
  EXPECT_EQ(Profile().GetInteger(key, -1), 30);
  EXPECT_EQ(level->survivalCounter, 0);
  EXPECT_EQ(level->resultScreen, nullptr);
  Run(1);
  EXPECT_EQ(TopName(), "Statistic");
  EXPECT_EQ(level->stateLetter, 'l');
  // A shorter time later leaves the record.
  level->elapsed = 10;
  level->SaveSurvivalTime();
  EXPECT_EQ(Profile().GetInteger(key, -1), 30);
}

TEST_F(TGameScoreTest, GoldAndTimeBonusAtTheLimits) {
  TGame* level = Start(Plumo::GameMode::Classic);
  struct Case {
    std::int32_t elapsed;
    bool gold, silver;
    std::int32_t bonus;
  };
  // gold 9000, silver 15000 ticks; one second of grace, the bonus counts whole seconds.
  const Case cases[] = {
      {0, true, true, 90},     {8999, true, true, 1},    {9000, true, true, 0},
      {9100, true, true, 59},  {9101, false, true, 59},  {15000, false, true, 0},
      {15100, false, true, 0}, {15101, false, false, 0}, {16000, false, false, 0},
  };
  for (const Case& c : cases) {
    level->elapsed = c.elapsed;
    EXPECT_EQ(level->IsWithinGoldTime(), c.gold) << c.elapsed;
    EXPECT_EQ(level->IsWithinSilverTime(), c.silver) << c.elapsed;
    EXPECT_EQ(level->TimeBonus(), c.bonus) << c.elapsed;
  }
}

TEST_F(TGameScoreTest, TrophyLossesMoveThroughTheirStages) {
  TGame* level = Play(Plumo::GameMode::Classic, 2);
  level->timerRunning = true;
  level->elapsed = 9101;
  Run(1);
  EXPECT_EQ(level->trophyStage, 1);
  // Silver is also lost, but the second loss waits for stage 2.
  level->elapsed = 15200;
  Run(1);
  EXPECT_EQ(level->trophyStage, 1);
  int ticks = 0;
  while (level->trophyStage == 1 && ticks++ < 5000) Run(1);
  EXPECT_EQ(level->trophyStage, 2);
  EXPECT_EQ(level->trophyTween->mPresetId, 4);
  Run(1);
  EXPECT_EQ(level->trophyStage, 3);
  while (level->trophyStage == 3 && ticks++ < 10000) Run(1);
  EXPECT_EQ(level->trophyStage, 4);
}

TEST_F(TGameScoreTest, AReplayScoresButLeavesTheTotals) {
  TGame* level = Start(Plumo::GameMode::Classic, 2, 1);
  ASSERT_TRUE(Levels().IsReplay());
  level->totalScore = 500;
  level->totalStars = 7;
  level->stopped = 0;
  level->CalculateLevelScore();
  EXPECT_EQ(level->levelScore, 240);
  EXPECT_EQ(level->stars, 5);
  EXPECT_EQ(level->totalScore, 500);
  EXPECT_EQ(level->totalStars, 7);
  // It runs once: the level is stopped now.
  level->CalculateLevelScore();
  EXPECT_EQ(level->levelScore, 240);
}

TEST_F(TGameScoreTest, SmilesAndMoney) {
  TGame* level = Start(Plumo::GameMode::Classic);
  // Adding smiles restarts the reminder of the first smiles task.
  Plumo::TaskRecord& smilesTask = tasktest::AddTask(*level->taskList, Plumo::TASK_SMILES, 50);
  smilesTask.reminderIdle = 2100;
  smilesTask.reminderAlpha = 40;
  smilesTask.reminderStep = -2;
  level->LoseSmiles(0);
  EXPECT_EQ(level->angryClients, 1);
  EXPECT_EQ(level->smileArrow, 'd');
  level->smileArrow = 'n';
  level->LoseSmiles(2);
  EXPECT_EQ(level->smileArrow, 'n');
  EXPECT_EQ(level->smiles, 0);
  level->AddSmiles(5);
  EXPECT_EQ(level->smileArrow, 'u');
  EXPECT_EQ(level->smileCapSoundPlayed, 0);
  level->AddSmiles(5);
  EXPECT_EQ(level->smiles, 8);
  EXPECT_EQ(level->smileCapSoundPlayed, 1);
  EXPECT_EQ(smilesTask.reminderIdle, 0);
  EXPECT_EQ(smilesTask.reminderAlpha, 0);
  EXPECT_EQ(smilesTask.reminderStep, 2);
  level->SpendMoney(30);
  EXPECT_EQ(level->money, 70);
  level->SpendMoney(500);
  EXPECT_EQ(level->money, 0);
  level->AddMoney(25);
  EXPECT_EQ(level->money, 25);
  EXPECT_EQ(level->moneyEarned, 0);
}

TEST_F(TGameScoreTest, RelaxTotalsAndReset) {
  TGame* level = Start(Plumo::GameMode::Relax);
  ASSERT_NE(level->GetRecord(), nullptr);
  const std::int32_t start = level->GetRecord()->startMoney;
  // Only the money above the level's start money is banked.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {start + 45, 45}, {start, 0}, {start - 20 > 0 ? start - 20 : 0, 0}};
  std::int32_t total = 300;
  Profile().SetInteger(L"relaxTotalMoney", total);
  for (const auto& [money, earned] : cases) {
    level->money = money;
    level->SaveRelaxTotals();
    EXPECT_EQ(Profile().GetInteger(L"relaxLastTotalMoney", -1), total);
    total += earned;
    EXPECT_EQ(Profile().GetInteger(L"relaxTotalMoney", -1), total) << money;
  }
  for (const wchar_t* key :
       {L"RMoney", L"RReachedMoney", L"RArticle_Personnels_1", L"RArticle_Personnels_6", L"RClown"})
    Profile().SetInteger(key, 9);
  level->ResetRelaxProgress();
  for (const wchar_t* key :
       {L"RMoney", L"RReachedMoney", L"RArticle_Personnels_1", L"RArticle_Personnels_6", L"RClown"})
    EXPECT_EQ(Profile().GetInteger(key, -1), 0);
}

TEST_F(TGameScoreTest, SurvivalAndRelaxCountEveryRunningTickAndScoreAtOnce) {
  mParams.winProcess_delay = 3;
  // The intro closes itself in the first tick, which then runs on and wins.
  TGame* level = Play(Plumo::GameMode::Relax);
  EXPECT_EQ(level->won, 1);
  EXPECT_EQ(level->elapsed, 1);
  Run(1);
  EXPECT_EQ(level->stateLetter, 'i');
  Run(1);
  EXPECT_EQ(level->stateLetter, 'c');
  Run(1);
  EXPECT_EQ(level->stateLetter, 'U');
  EXPECT_EQ(level->levelScore, 0);
}

}  // namespace
}  // namespace leveltest

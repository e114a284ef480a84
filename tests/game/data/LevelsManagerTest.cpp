/*
 * Checks which level and stage the game picks from the level reached, a level requested on the
 * Stage and the stage ranges in the settings. The fixture puts the shared singletons into a known
 * state, and UseStages connects its own settings object to them; without that call the manager
 * runs on fallback values. Outside classic mode the stage comes from the player profile instead.
 */
#include <gtest/gtest.h>

#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"

namespace {

using Plumo::GameMode;
using Plumo::Levels_Manager;
using Plumo::TXML_params;

class LevelsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Levels_Manager::ResetForTests();
    Plumo::TInstances::Instance().Params = nullptr;
    Plumo::TInstances::Instance().FirstRaisedLevel = -1;
    GameTheater::Stage::Instance().RequestedLevel = -10;
  }
  void TearDown() override {
    // The settings object dies with the fixture, so the shared pointer to it must be cleared
    // first.
    Plumo::TInstances::Instance().Params = nullptr;
    Levels_Manager::ResetForTests();
  }
  // Ranges 1-8, 9-16, ..., 57-64.
  void UseStages(std::int32_t complete = 64) {
    for (std::int32_t s = 0; s < 8; ++s) params.levels.push_back({s * 8 + 1, s * 8 + 8});
    params.gameCompleteLevel = complete;
    Plumo::TInstances::Instance().Params = &params;
  }
  void Request(std::int32_t level) { GameTheater::Stage::Instance().RequestedLevel = level; }

  TXML_params params{TXML_params::NoLoad{}};
  Levels_Manager& lm = Levels_Manager::Instance();
};

TEST_F(LevelsManagerTest, FreshObjectAndNoSettings) {
  EXPECT_TRUE(lm.IsClassic());
  EXPECT_EQ(lm.GetLevel(), 0);
  EXPECT_EQ(lm.GetLevelToPlay(), 0);
  EXPECT_FALSE(lm.IsReplay());
  EXPECT_EQ(lm.GetLastLevel(), 64);
  EXPECT_EQ(lm.GetStageOfLevel(30), 1);
  EXPECT_FALSE(lm.IsStageFirstLevel());
}

TEST_F(LevelsManagerTest, LevelToPlayFollowsTheRequest) {
  UseStages();
  lm.RaiseLevel(5);
  struct Case {
    std::int32_t requested, toPlay;
    bool replay;
  };
  // With level 5 reached, asking for 3 is a replay and asking for 5 is not; -10 means no request
  // and falls back to 5.
  for (const Case c : {Case{3, 3, true}, Case{5, 5, false}, Case{-10, 5, false}}) {
    Request(c.requested);
    EXPECT_EQ(lm.GetLevelToPlay(), c.toPlay) << c.requested;
    EXPECT_EQ(lm.IsReplay(), c.replay) << c.requested;
  }
  Request(70);
  EXPECT_EQ(lm.GetCurrentLevel(), 64);
}

TEST_F(LevelsManagerTest, RaiseOnlyGrowsAndStaysWithinTheGame) {
  UseStages();
  EXPECT_TRUE(lm.RaiseLevel(7));
  EXPECT_EQ(Plumo::TInstances::Instance().FirstRaisedLevel, 7);
  EXPECT_TRUE(lm.RaiseLevel(3));
  EXPECT_EQ(lm.GetLevel(), 7);
  EXPECT_EQ(Plumo::TInstances::Instance().FirstRaisedLevel, 7);
  lm.RaiseLevel(2147483647);
  // The cap is one past the last level, 65 here, and NextLevel stays there too.
  EXPECT_EQ(lm.GetLevel(), lm.GetLastLevel() + 1);
  lm.NextLevel();
  EXPECT_EQ(lm.GetLevel(), 65);
  lm.SetLevel(-5);
  EXPECT_EQ(lm.GetLevel(), 0);
  lm.SetLevel(12);
  Request(4);
  // Counts on from the level reached, 12, not from the requested 4, and clears the request.
  lm.NextLevel();
  EXPECT_EQ(lm.GetLevel(), 13);
  EXPECT_EQ(GameTheater::Stage::Instance().RequestedLevel, -10);
  // A game whose last level is the largest number: the next level does not wrap around.
  params.gameCompleteLevel = 2147483647;
  params.levels.back().end = 2147483647;
  lm.RaiseLevel(2147483647);
  lm.NextLevel();
  EXPECT_EQ(lm.GetLevel(), 2147483647);
}

TEST_F(LevelsManagerTest, StageOfLevel) {
  UseStages();
  EXPECT_EQ(lm.GetStageOfLevel(9), 2);
  EXPECT_EQ(lm.GetStageOfLevel(65), 8);
  EXPECT_EQ(lm.GetLastLevel(), 64);
  lm.RaiseLevel(17);
  EXPECT_TRUE(lm.IsStageFirstLevel());
  // Raising never lowers the level, so going from 17 to 1 needs a reset. Level 1 opens a stage
  // too, but is not reported as a stage's first level.
  Levels_Manager::ResetForTests();
  lm.RaiseLevel(1);
  EXPECT_FALSE(lm.IsStageFirstLevel());
}

TEST_F(LevelsManagerTest, StageIsCappedAtTheLastLevelsStage) {
  UseStages(40);
  lm.RaiseLevel(41);
  // With 41 reached and 40 the last level, the stage stops at 5 (33-40), although 41 lies in the
  // sixth range. Repeated calls must not shift the answer.
  for (int call = 0; call < 3; ++call) {
    EXPECT_EQ(lm.GetStageOfLevel(41), 5);
    EXPECT_EQ(lm.GetStageOfLevel(-1), 5);
  }
  Levels_Manager::ResetForTests();
  lm.RaiseLevel(30);
  // With only 30 reached the cap does not apply, so 45 keeps its own stage 6 (41-48).
  EXPECT_EQ(lm.GetStageOfLevel(45), 6);
  EXPECT_EQ(lm.GetLastLevel(), 40);
}

TEST_F(LevelsManagerTest, StageOutsideClassic) {
  UseStages();
  lm.SetProfileLevelReader([] { return 20; });
  lm.SetMode(GameMode::Survival);
  Request(3);
  // Profile level 20 lies in 17-24, stage 3; neither the requested 3 nor the argument 50 counts.
  EXPECT_EQ(lm.GetStageOfLevel(50), 3);
  Request(-10);
  EXPECT_EQ(lm.GetStageOfLevel(50), 3);
  lm.SetMode(GameMode::Relax);
  EXPECT_TRUE(lm.IsRelax());
  EXPECT_EQ(lm.GetMode(), 2);
}

TEST_F(LevelsManagerTest, OutsideClassicTheStageFollowsThePlayerProfile) {
  UseStages();
  lm.SetMode(GameMode::Survival);
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.SetInteger(L"Level", 20);
  EXPECT_EQ(lm.GetStageOfLevel(50), 3);
  // The fixture does not reset the profile singleton, so level 20 must not stay behind for later
  // tests.
  profile.SetInteger(L"Level", 1);
}

}  // namespace

// The map's tick and input: starting a level through the hurried star counter, the play
// button's level and record, the buttons, the relax stage dialog, the locks and the marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/window/KKeys.h"
#include "framework/controls/ButtonWidget.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/results/relaxStageInfo.h"
#include "game/shell/GameManager.h"
#include "game/shell/particles/ParticleSystem.h"
#include "tests/game/map/MapDrawSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace maptest {
namespace {

// Tests here drive a map through its button, mouse and key handlers and step it by hand with
// Update or UpdateF, so each wait is a counted number of ticks.
class MapInputTest : public MapBuildTest {
 protected:
  // The last actor in the stage's list counts as the top one. An empty stage gives null, so a
  // caller that expects a dialog has to test the result.
  Plumo::Widget* stageTop() {
    return stage().GetActors().empty() ? nullptr : stage().GetActors().back().GetWidget();
  }
};

// Pressing play with twelve pending stars must not start the level at once. The request is
// remembered, the counter is cut to 20 steps, and Update closes panel and map when the count has
// ended.
TEST_F(MapInputTest, AStartWaitsForTheHurriedCounterAndClosesPanelAndMap) {
  profile().SetInteger(L"Level", 3);
  levels().SetLevel(3);
  levels().KeepMapSelection = true;
  profile().SetPendingValue(L"Stars_2", 12);
  profile().SetPendingValue(L"ServedStars_2", 12);
  ProbeMap* map = showMap();
  ASSERT_EQ(actorNames(), (std::vector<std::string>{"Map", "bonusDrawer"}));
  EXPECT_EQ(map->GetBonusDrawer()->map, map);
  EXPECT_EQ(gameSystem::tutorial::Instance().activeBonusDrawer, map->GetBonusDrawer());
  map->ButtonDepress(1);
  EXPECT_EQ(stage().RequestedLevel, 3);
  map->Update();
  EXPECT_EQ(map->mStarCounterSteps, 20);
  EXPECT_TRUE(map->mStartRequested);
  // Starts at 1 because the Update above has already run one tick. The limit of 40 ends the loop
  // if the counter never stops.
  int ticks = 1;
  while (map->mStarCounterRunning && ticks < 40) {
    EXPECT_EQ(actorNames().size(), 2u);
    map->Update();
    ++ticks;
  }
  // Twenty steps of 0.6 stars; the level starts in the tick the counter reaches the total.
  EXPECT_GE(ticks, 21);
  EXPECT_LE(ticks, 22);
  EXPECT_EQ(map->mStarsShown, 12);
  EXPECT_TRUE(actorNames().empty());
  EXPECT_TRUE(map->mLeaving);
  // Exactly one entry means that the map closed once. The tutorial's pointer to the panel must be
  // cleared as well, or it would outlive the panel it names.
  EXPECT_EQ(mLog.closed, std::vector<std::string>{"Map,3"});
  EXPECT_EQ(gameSystem::tutorial::Instance().activeBonusDrawer, nullptr);
}

// In Classic the level comes from the profile and is capped by gameCompleteLevel. In Relax and
// Survival the profile's level 4 is ignored: a requested level is kept, and -10 turns into level
// 1.
TEST_F(MapInputTest, PlayChoosesTheLevelAndTheRecordOfItsOwnPoint) {
  struct Case {
    Plumo::GameMode mode;
    int profileLevel;
    int requested;
    int complete;
    int level;
    std::wstring holder;
    int record;
  };
  // The record is taken from the point at index level - 1, so level 3 shows H2 and 102. Level 0
  // uses the first point, while level 10 and the Survival case end with none and 0. With 5 in the
  // profile and 3 complete, level 3 is chosen.
  const Case cases[] = {
      {Plumo::GameMode::Classic, 0, -10, 64, 0, L"H0", 100},
      {Plumo::GameMode::Classic, 2, -10, 64, 2, L"H1", 101},
      {Plumo::GameMode::Classic, 5, -10, 3, 3, L"H2", 102},
      {Plumo::GameMode::Classic, 10, -10, 64, 10, L"none", 0},
      {Plumo::GameMode::Relax, 4, -10, 64, 1, L"H0", 100},
      {Plumo::GameMode::Relax, 4, 3, 64, 3, L"H2", 102},
      {Plumo::GameMode::Survival, 4, -10, 64, 1, L"none", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    levels().SetMode(c.mode);
    profile().SetInteger(L"Level", c.profileLevel);
    mParams.gameCompleteLevel = c.complete;
    // Built only after mode and level are set, because the mode decides which points the map reads
    // from its file.
    ProbeMap map;
    for (int i = 0; i < map.GetStagePointCount(); ++i) {
      map.GetStagePoint(i)->mRecord = 100 + i;
      map.GetStagePoint(i)->mRecordHolder = L"H" + std::to_wstring(i);
    }
    stage().RequestedLevel = c.requested;
    map.ButtonDepress(1);
    EXPECT_EQ(stage().RequestedLevel, c.level);
    EXPECT_EQ(map.mLevelRecordHolder, c.holder);
    EXPECT_EQ(map.mLevelRecord, c.record);
    EXPECT_TRUE(map.mStartRequested);
  }
}

// StartLevel looks up the best time at level - 1 and uses the holder found there as an index into
// mUserNames. Level 1 gives 4150 and holder 1, which is Bob. A level past the arrays, an unset
// holder or Relax mode gives -1 and an empty name.
TEST_F(MapInputTest, StartingAStoryLevelHandsItsBestTimeAndHolderToTheGameManager) {
  Plumo::GameManager games(Plumo::GameManager::kStartPlay);
  stage().SetGameManager(&games);
  struct Case {
    Plumo::GameMode mode;
    int level;
    int time;
    std::wstring holder;
  };
  const Case cases[] = {
      {Plumo::GameMode::Classic, 1, 4150, L"Bob"},
      {Plumo::GameMode::Classic, 2, -1, L""},
      {Plumo::GameMode::Classic, 9, -1, L""},
      {Plumo::GameMode::Relax, 1, -1, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    levels().SetMode(c.mode);
    ProbeMap map;
    map.mUserNames = {L"Ann", L"Bob"};
    map.mBestTimes = {4150, -1};
    map.mBestTimeHolders = {1, -1};
    // Leftover values show that StartLevel overwrites both fields even when there is no best time
    // to hand over.
    games.BestTime = 77;
    games.BestTimeHolder = L"stale";
    stage().RequestedLevel = c.level;
    map.StartLevel();
    EXPECT_EQ(games.BestTime, c.time);
    EXPECT_EQ(games.BestTimeHolder, c.holder);
  }
  // The manager is local to this test, so the stage must let go of it before it is destroyed.
  stage().SetGameManager(nullptr);
}

TEST_F(MapInputTest, WithoutAPanelTheMapRunsAndStillStartsALevel) {
  struct NoPanelMap : ProbeMap {
    // This override takes effect only if the map asks for its panel after construction, since a
    // virtual call made in a base constructor would not reach it.
    gameSystem::bonusDrawer* MakeBonusDrawer() override {
      throw gameSystem::bonusDrawer::cantLoadFile();
    }
  };
  levels().SetMode(Plumo::GameMode::Relax);
  auto* map = new NoPanelMap();
  stage().ShowActor(L"Map", map, &mLog, true, GameTheater::Stage::kNoTransition);
  EXPECT_EQ(actorNames(), std::vector<std::string>{"Map"});
  EXPECT_EQ(map->GetBonusDrawer(), nullptr);
  // Button 5 also deals with the panel, so it has to cope with a null one. After button 1 a single
  // Update is enough to close the map.
  map->ButtonDepress(5);
  map->ButtonDepress(1);
  map->Update();
  EXPECT_TRUE(actorNames().empty());
  EXPECT_EQ(mLog.closed, std::vector<std::string>{"Map,3"});
}

// One press of button 5 has to close the panel, drop the award effect, hide the back button and
// start the way back to the map.
TEST_F(MapInputTest, BackClosesAnOpenPanelAndTheAwardEffect) {
  ProbeMap* map = showMap();
  gameSystem::bonusDrawer* panel = map->GetBonusDrawer();
  map->ButtonDepress(3);
  EXPECT_TRUE(map->mRoomMoving);
  // A hundred steps are enough for the move to finish. The back button is visible and the panel is
  // opened only once the award room is reached.
  for (int i = 0; i < 100; ++i) map->UpdateF(1.0f);
  ASSERT_TRUE(map->mInAwardRoom);
  EXPECT_TRUE(map->mBackButton->mVisible);
  panel->ButtonDepress(0);
  ASSERT_TRUE(panel->ShowsCloseLabel());
  map->mHighlightEffectId = map->mParticles->SpawnAt(0, 1.0f, 1.0f, 100);
  map->mPopupVisible = true;
  map->ButtonMouseEnter(5);
  EXPECT_FALSE(map->mPopupVisible);
  EXPECT_TRUE(map->mInfoTimerOn);
  EXPECT_EQ(map->mInfoTimer, 100);
  map->ButtonDepress(5);
  EXPECT_TRUE(panel->movingUp);
  EXPECT_FALSE(panel->ShowsCloseLabel());
  EXPECT_EQ(map->mHighlightEffectId, -1);
  EXPECT_TRUE(map->mLeavingAwardRoom);
  EXPECT_FALSE(map->mBackButton->mVisible);
  // A closing panel stays closing.
  map->ButtonDepress(5);
  EXPECT_TRUE(panel->movingUp);
  EXPECT_FALSE(panel->movingDown);
}

TEST_F(MapInputTest, EscapeIsIgnoredWhileAnAwardLocksTheMap) {
  // The record has to exist before the map is built, because the map makes its bonus icons from
  // the records it finds then.
  gameSystem::bonusSystem::Instance().AddRecordForTests(bonus(4, 10));
  ProbeMap* map = showMap();
  map->HighlightAwardedIcon(4);
  ASSERT_TRUE(map->mNewBonusExpected);
  map->KeyDown(K_KEY_ESCAPE);
  EXPECT_FALSE(map->mLeaving);
  EXPECT_EQ(actorNames().size(), 2u);
  // Nor does the mouse do anything meanwhile.
  map->mSelectedLevel = 1;
  // With a valid selected level a click would normally start it, as the tutorial test below shows,
  // so only the award lock can keep mStartRequested false.
  map->mSelectedPointValid = true;
  map->MouseDown(10, 10, 1);
  EXPECT_FALSE(map->mStartRequested);
}

TEST_F(MapInputTest, TheMarkerSitsOnTheCurrentPointOnlyWhenItIsOnScreen) {
  writeMap(mapWithPoints({{100, 50}, {1500, 50}}));
  levels().SetLevel(1);
  ProbeMap map;
  map.mMapOffsetX = -30.0f;
  map.ShowPointMarker();
  EXPECT_NE(map.mPointEffectId, -1);
  // The point's x of 100 moves with the map to 70 and the marker sits 22 to its right, at 92. Its
  // y is 50 + 23 = 73.
  EXPECT_FLOAT_EQ(map.mCurrentPointPos.x, 92.0f);
  EXPECT_FLOAT_EQ(map.mCurrentPointPos.y, 73.0f);
  map.MouseUp(0, 0, 1);
  map.RemovePointMarker();
  EXPECT_EQ(map.mPointEffectId, -1);
  // Level 2 uses the second point, which lies at 1500 - 30 = 1470 and is off the screen. The first
  // marker was removed before, so the -1 below can only mean that no new one was made.
  levels().SetLevel(2);
  map.ShowPointMarker();
  EXPECT_EQ(map.mPointEffectId, -1);
}

TEST_F(MapInputTest, LockedRelaxStagesOfferTheDialogThatFitsTheMoney) {
  levels().SetMode(Plumo::GameMode::Relax);
  writeMap(drawMapJson());
  picture("data/map/relax_stage_blocker", 72, 80);
  profile().SetBool(L"relax_1", true);
  profile().SetInteger(L"relaxTotalMoney", 79);
  ProbeMap* map = showMap();
  // Moving comes first because the hover decides which blocker the click hits. The pair -1, -1
  // means that no relax stage dialog came up on top.
  const auto click = [&](int stage, int money) {
    map->mRelaxMoneyShown = money;
    map->MouseMove(100 * stage + 60, 70);
    EXPECT_EQ(map->mHoverRelaxStage, stage);
    map->MouseDown(100 * stage + 60, 70, 1);
    auto* dialog = dynamic_cast<Plumo::relaxStageInfo*>(stageTop());
    return dialog != nullptr ? std::pair{dialog->GetMode(), dialog->GetValue()} : std::pair{-1, -1};
  };
  // The dialog's value depends on its mode: mode 0 carries the cost, 80, while modes 1 and 2 carry
  // the stage number. Stage 3 gives mode 2 even with 500, as stage 2 is still locked. The amount
  // compared is the one shown, not the 79 in the profile.
  EXPECT_EQ(click(2, 79), (std::pair{0, 80}));
  EXPECT_FALSE(map->mPopupVisible);
  stage().CloseTopActor(-1, 0);
  EXPECT_EQ(click(3, 500), (std::pair{2, 3}));
  stage().CloseTopActor(-1, 0);
  EXPECT_EQ(click(2, 80), (std::pair{1, 2}));
  stage().CloseTopActor(-1, 0);
  EXPECT_FALSE(profile().GetBool(L"relax_2", false));
  EXPECT_EQ(profile().GetInteger(L"relaxTotalMoney", 0), 79);

  click(2, 80);
  stageTop()->Update();
  static_cast<Plumo::relaxStageInfo*>(stageTop())->ButtonDepress(Plumo::TMyDialog::kYesId);
  EXPECT_EQ(profile().GetInteger(L"relaxStageToUnlock", -1), 2);
  // Closing with 15 after the yes button carries out the unlock, while closing with -1 earlier
  // changed nothing. Paying 80 from the saved 79 stops at 0 and does not go negative. The odd
  // fallback values, -5 and 0, tell a stored result from a missing one.
  stage().CloseTopActor(15, 0);
  EXPECT_TRUE(profile().GetBool(L"relax_2", false));
  EXPECT_EQ(profile().GetInteger(L"relaxTotalMoney", -5), 0);
  EXPECT_EQ(profile().GetInteger(L"relaxStageToUnlock", 0), -1);
  EXPECT_EQ(map->GetStagePoint(2)->mState, 1);
}

TEST_F(MapInputTest, ABlockerWithoutACostOpensNothing) {
  levels().SetMode(Plumo::GameMode::Relax);
  std::string json = drawMapJson();
  const std::string costs = R"("relax_stage_costs": {"0": 0, "1": 50, "2": 80, "3": 120})";
  // If drawMapJson no longer holds this exact text, find returns npos and replace throws, so the
  // test cannot pass with the costs unchanged.
  json.replace(json.find(costs), costs.size(), R"("relax_stage_costs": {"0": 0, "1": 50})");
  writeMap(json);
  picture("data/map/relax_stage_blocker", 72, 80);
  profile().SetBool(L"relax_1", true);
  ProbeMap* map = showMap();
  map->MouseMove(260, 70);
  ASSERT_EQ(map->mHoverRelaxStage, 2);
  map->MouseDown(260, 70, 1);
  EXPECT_EQ(actorNames(), (std::vector<std::string>{"Map", "bonusDrawer"}));
}

TEST_F(MapInputTest, TutorialStepsLockClicks) {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  testsupport::SetTutorialSteps(
      {"MAP_FIRST_HELLO", "MAP_FIRST_THIS_IS_YOUR_STARS", "MAP_FIRST_CLICK_HERE_TO_START_PLAYING"});
  ProbeMap map;
  map.mSelectedLevel = 1;
  map.mSelectedPointValid = true;
  // The click is refused in all three steps. The loop leaves the tutorial on the last one, and
  // there mTutorialScrolledBack alone makes the same click start the level.
  for (std::size_t step = 0; step < 3; ++step) {
    tutorial.currentStep = step;
    map.MouseDown(0, 0, 1);
    EXPECT_FALSE(map.mStartRequested) << step;
  }
  map.mTutorialScrolledBack = true;
  map.MouseDown(0, 0, 1);
  EXPECT_TRUE(map.mStartRequested);
}

}  // namespace
}  // namespace maptest

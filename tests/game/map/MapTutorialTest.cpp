// The map tutorials: the first one's hello, its scroll back during the stars step and its
// click-here step; the second one's walk through the bonus panel after the first award; and the
// tutorial's listener, which never outlives the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/devices/bonus_ui/bonusSelector.h"
#include "game/shell/ScreenShared.h"
#include "tests/game/map/MapBuildSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace maptest {
namespace {

// The order matters, since tutorial positions are indices into this list. LEVEL_ONE is 3, the
// place after the first map tutorial, and LEVEL_TWO is 10, the place after the second; the tests
// compare saved positions with these numbers.
const std::vector<std::string> kSteps = {"MAP_FIRST_HELLO",
                                         "MAP_FIRST_THIS_IS_YOUR_STARS",
                                         "MAP_FIRST_CLICK_HERE_TO_START_PLAYING",
                                         "LEVEL_ONE",
                                         "MAP_SECOND_TUTORIAL_INTRO",
                                         "MAP_SECOND_TUTORIAL_YOU_CAN_SELECT_BONUS_INFO",
                                         "MAP_SECOND_TUTORIAL_CLICK_ON_SHOW_BUTTON",
                                         "MAP_SECOND_TUTORIAL_CLICK_ON_EMPTY_SLOT",
                                         "MAP_SECOND_TUTORIAL_SELECT_BONUS",
                                         "MAP_SECOND_TUTORIAL_COMPLETE",
                                         "LEVEL_TWO"};

// Base for both map tutorials. It replaces the tutorial's steps with kSteps, marks both lessons
// unfinished and gives the tutorial a drawer probe, so a test can send the messages a player's
// clicks would send and look at the drawer's state.
class MapTutorialTest : public MapBuildTest {
 protected:
  void SetUp() override {
    MapBuildTest::SetUp();
    useGameFlights(mParams);
    std::vector<std::string> groups;
    for (const std::string& step : kSteps) {
      // The group comes from the name's prefix and must match the mark names set below, because
      // finishing a group is recorded under its name. The LEVEL steps belong to neither map
      // tutorial.
      groups.push_back(step.rfind("MAP_FIRST", 0) == 0    ? "MAP_FIRST_TUTORIAL"
                       : step.rfind("MAP_SECOND", 0) == 0 ? "MAP_SECOND_TUTORIAL"
                                                          : "LEVEL");
    }
    testsupport::SetTutorialSteps(kSteps, groups);
    testsupport::SetTutorialMark("MAP_FIRST_TUTORIAL", false);
    testsupport::SetTutorialMark("MAP_SECOND_TUTORIAL", false);
    tutorial().SetDrawer(&mDrawer.drawer);
    picture("data/map/gui/map/map_full", 2048, 2);
    writeMap(mapWithPoints({{78, 40}, {300, 40}, {500, 40}}));
  }
  void TearDown() override {
    // The tutorial is a singleton holding the address of this fixture's drawer, so it is reset
    // first, while the drawer and the application still exist.
    testsupport::ResetTutorial();
    MapBuildTest::TearDown();
  }

  gameSystem::tutorial& tutorial() { return gameSystem::tutorial::Instance(); }
  // True when the four buttons agree with the asked state. A mixture gives false for either
  // argument, so a false result for one does not mean true for the other.
  static bool allDisabled(ProbeMap& map, bool disabled) {
    for (Plumo::ButtonWidget* b :
         {map.mMainMenuButton, map.mAwardsButton, map.mBackButton, map.mPlayButton})
      if (b->mDisabled != disabled) return false;
    return true;
  }
  // Ticks until the scroll back has ended; their count.
  static int scrollBack(ProbeMap& map) {
    int ticks = 0;
    // The limit turns a scroll that never ends into a count of 1000 instead of a hang; an
    // undisturbed one takes about 320 ticks.
    while (!map.mTutorialScrolledBack && ticks < 1000) {
      map.Update();
      ++ticks;
    }
    return ticks;
  }
  // The scroll back ended and the stars' window answered.
  static void throughStars(ProbeMap& map) {
    // The order chooses the case: with the scroll ended before the answer, the click-here step
    // appears at once. Answering first is the other path, tested on its own below.
    scrollBack(map);
    map.OnTutorialMessage("MAP_FIRST_THIS_IS_YOUR_STARS_BUTTON_CLICK");
  }

  // The tutorial position in the saved profile, -1 when none.
  int savedStep() {
    const auto saved = profile().ReadSavedIntegers(L"Tester");
    const auto found = saved.find(L"currentTutorialStep");
    return found == saved.end() ? -1 : found->second;
  }

  testsupport::TutorialDrawerProbe mDrawer;
};

// The lesson starts with the map scrolled to -700 and its four buttons disabled. Answering the
// hello moves to the next step but does not lift the lock.
TEST_F(MapTutorialTest, HelloOpensScrolledWithTheMapLocked) {
  ProbeMap* map = showMap();
  EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_FIRST_HELLO");
  EXPECT_EQ(map->mMapOffsetX, -700.0f);
  EXPECT_EQ(tutorial().listener, map);
  EXPECT_TRUE(mDrawer.drawer.mVisible);
  EXPECT_TRUE(allDisabled(*map, true));
  // The selection is forced by hand, so the lock is what stops the click. The same selection and
  // click do start level 1 once the lesson has freed the map.
  map->mSelectedLevel = 1;
  map->mSelectedPointValid = true;
  map->MouseDown(100, 60, 1);
  EXPECT_FALSE(map->mStartRequested);
  // Hello's button: the stars step, still locked.
  map->OnTutorialMessage("MAP_FIRST_HELLO_BUTTON_CLICKED");
  EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_FIRST_THIS_IS_YOUR_STARS");
  EXPECT_TRUE(allDisabled(*map, true));
}

// The view returns from -700 to 0 in steps of 4.4. 159 steps cover 699.6 and the 160th covers the
// last 0.4, landing on 0 exactly, hence 160 moves. With about 320 ticks, the view moves on every
// second one.
TEST_F(MapTutorialTest, TheStarsStepScrollsBackThenPointsAtTheFirstLevel) {
  ProbeMap* map = showMap();
  map->OnTutorialMessage("MAP_FIRST_HELLO_BUTTON_CLICKED");
  float last = map->mMapOffsetX;
  int moves = 0;
  int ticks = 0;
  while (!map->mTutorialScrolledBack && ticks < 1000) {
    map->Update();
    ++ticks;
    // A tick may leave the view still, move it by 4.4 or land it on 0. The last case is needed
    // because the final step is shorter; the tolerance takes up float rounding.
    EXPECT_TRUE(map->mMapOffsetX == last || map->mMapOffsetX == 0.0f ||
                std::abs(map->mMapOffsetX - last - 4.4f) < 1e-3f)
        << ticks;
    if (map->mMapOffsetX != last) ++moves;
    last = map->mMapOffsetX;
  }
  EXPECT_EQ(moves, 160);
  EXPECT_NEAR(ticks, 320, 2);
  EXPECT_EQ(map->mMapOffsetX, 0.0f);
  EXPECT_FALSE(map->mTutorialStarsShown);
  // The stars' window stays until the player answers it, however long that takes.
  for (int tick = 0; tick < 1000; ++tick) map->Update();
  EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_FIRST_THIS_IS_YOUR_STARS");
  EXPECT_EQ(map->mMapOffsetX, 0.0f);
  EXPECT_TRUE(mDrawer.drawer.mVisible);
  EXPECT_FALSE(mDrawer.Closing());
  EXPECT_EQ(map->mPointEffectId, -1);
  map->OnTutorialMessage("MAP_FIRST_THIS_IS_YOUR_STARS_BUTTON_CLICK");
  EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_FIRST_CLICK_HERE_TO_START_PLAYING");
  // The step's image is present because the scroll was over when the answer came; an answer during
  // the scroll leaves it out until the end.
  EXPECT_TRUE(tutorial().GetCurrentStep()->haveImage);
  EXPECT_TRUE(mDrawer.drawer.mVisible);
  EXPECT_FALSE(mDrawer.Closing());
  EXPECT_FALSE(map->TutorialLocksClicks());
  // Clicks are accepted now; the view stays put.
  for (int tick = 0; tick < 50; ++tick) map->Update();
  EXPECT_EQ(map->mMapOffsetX, 0.0f);
}

// The edge zones leave the view to the scroll back, which ends with the pointer moving in the
// right zone, as it does when the stars' OK there is answered.
TEST_F(MapTutorialTest, TheScrollBackEndsWithThePointerInAnEdgeZone) {
  ProbeMap* map = showMap();
  map->OnTutorialMessage("MAP_FIRST_HELLO_BUTTON_CLICKED");
  for (int tick = 0; tick < 20; ++tick) map->Update();
  map->OnTutorialMessage("MAP_FIRST_THIS_IS_YOUR_STARS_BUTTON_CLICK");
  int ticks = 0;
  for (; !map->mTutorialScrolledBack && ticks < 2000; ++ticks) {
    // Alternating between 1000 and 930 makes each tick a real pointer move inside the right zone.
    // If that zone still moved the view, it would work against the scroll back, and the loop would
    // run towards its limit of 2000.
    const std::int32_t x = ticks % 2 == 0 ? 1000 : 930;
    map->MouseMove(x, 300);
    map->Update();
    map->UpdateF(1.0f);
  }
  // About 300 ticks of the scroll are left after the first 20, so 400 leaves some room but not
  // enough for a view that is being held back.
  EXPECT_LT(ticks, 400);
  EXPECT_EQ(map->mMapOffsetX, 0.0f);
  EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_FIRST_CLICK_HERE_TO_START_PLAYING");
  EXPECT_TRUE(mDrawer.Shown());
}

// After 100 ticks the view has made about 50 steps of 4.4, some 220 of the 700. An answer now
// moves the step on by name at once, but closes the window and leaves the image out, since the
// first level is not yet in its final place. When the scroll ends, the same step gets its image
// and the window is shown again.
TEST_F(MapTutorialTest, StarsAnsweredEarlyCloseTheWindowAndTheScrollStillEnds) {
  ProbeMap* map = showMap();
  map->OnTutorialMessage("MAP_FIRST_HELLO_BUTTON_CLICKED");
  for (int tick = 0; tick < 100; ++tick) map->Update();
  ASSERT_LT(map->mMapOffsetX, 0.0f);
  map->OnTutorialMessage("MAP_FIRST_THIS_IS_YOUR_STARS_BUTTON_CLICK");
  EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_FIRST_CLICK_HERE_TO_START_PLAYING");
  EXPECT_FALSE(tutorial().GetCurrentStep()->haveImage);
  EXPECT_TRUE(mDrawer.Closing());
  // More than zero ticks proves that the answer did not cut the scroll short.
  EXPECT_GT(scrollBack(*map), 0);
  EXPECT_EQ(map->mMapOffsetX, 0.0f);
  EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_FIRST_CLICK_HERE_TO_START_PLAYING");
  EXPECT_TRUE(tutorial().GetCurrentStep()->haveImage);
  EXPECT_TRUE(mDrawer.Shown());
}

// The rectangle stands for level 1 whatever else is selected. Here the player is on level 3 and
// point 2 is the selected one, yet level 1 is requested and the record of the first point, 321 by
// Ann, is carried along.
TEST_F(MapTutorialTest, TheRectangleStartsLevelOneWhateverPointIsHovered) {
  profile().SetInteger(L"Level", 3);
  levels().SetLevel(3);
  ProbeMap* map = showMap();
  map->OnTutorialMessage("MAP_FIRST_HELLO_BUTTON_CLICKED");
  throughStars(*map);
  map->GetStagePoint(0)->mRecord = 321;
  map->GetStagePoint(0)->mRecordHolder = L"Ann";
  map->mSelectedLevel = 2;
  map->mSelectedPointValid = true;
  map->OnTutorialMessage("MAP_FIRST_CLICK_HERE_TO_START_PLAYING_RECT_CLICK");
  EXPECT_TRUE(mDrawer.Closing());
  EXPECT_TRUE(profile().GetBool(L"MAP_FIRST_TUTORIAL", false));
  // The listener is cleared as soon as the lesson ends, while the map is still closing, so no
  // later message can reach it.
  EXPECT_EQ(tutorial().listener, nullptr);
  EXPECT_EQ(tutorial().GetCurrentStepName(), "LEVEL_ONE");
  // Stored: the saved position is the step after the map tutorial.
  EXPECT_EQ(savedStep(), 3);
  EXPECT_EQ(stage().RequestedLevel, 1);
  EXPECT_EQ(map->mLevelRecord, 321);
  EXPECT_EQ(map->mLevelRecordHolder, L"Ann");
  // The level is requested at once, but the map leaves the stage over several ticks; the limit
  // stops the loop if it never does.
  for (int tick = 0; tick < 200 && !stage().GetActors().empty(); ++tick) map->Update();
  EXPECT_TRUE(actorNames().empty());
  EXPECT_EQ(mLog.closed, std::vector<std::string>{"Map,3"});
  // The map is destroyed here, so its pointer must not be used afterwards.
  mApp->DeleteQueuedObjects();
}

// Answering with the button ends the lesson just as the rectangle does, with the mark set,
// position 3 saved and the listener cleared, but starts no level. The buttons are enabled so that
// the player can choose.
TEST_F(MapTutorialTest, TheStepsOwnButtonFreesTheMap) {
  ProbeMap* map = showMap();
  map->OnTutorialMessage("MAP_FIRST_HELLO_BUTTON_CLICKED");
  throughStars(*map);
  map->OnTutorialMessage("MAP_FIRST_CLICK_HERE_TO_START_CLICK_BUTTON_MESSAGE");
  EXPECT_TRUE(allDisabled(*map, false));
  EXPECT_TRUE(mDrawer.Closing());
  EXPECT_TRUE(profile().GetBool(L"MAP_FIRST_TUTORIAL", false));
  EXPECT_EQ(tutorial().listener, nullptr);
  EXPECT_EQ(tutorial().GetCurrentStepName(), "LEVEL_ONE");
  EXPECT_FALSE(map->mStartRequested);
  EXPECT_EQ(savedStep(), 3);
}

// After the pointer's hint was answered with its OK: a click on the selected first point and
// the Play button each start level 1.
TEST_F(MapTutorialTest, AfterTheHintsOwnButtonThePointAndPlayStartLevelOne) {
  for (const bool byPlay : {false, true}) {
    SCOPED_TRACE(byPlay ? "Play" : "point");
    // The first pass finishes the lesson, requests level 1 and logs a closed map. Without this
    // reset the second map would open without the tutorial, and the checks at the end could pass
    // on what the first pass left.
    testsupport::SetTutorialMark("MAP_FIRST_TUTORIAL", false);
    tutorial().currentStep = 0;
    tutorial().isSkipped = false;
    stage().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
    mLog.closed.clear();
    ProbeMap* map = showMap();
    map->OnTutorialMessage("MAP_FIRST_HELLO_BUTTON_CLICKED");
    throughStars(*map);
    map->OnTutorialMessage("MAP_FIRST_CLICK_HERE_TO_START_CLICK_BUTTON_MESSAGE");
    for (int tick = 0; tick < 50; ++tick) map->Update();
    if (byPlay) {
      map->ButtonDepress(Plumo::screenshared::kPlayButtonId);
    } else {
      // The first point lies at 78, 40 in the map file, and the click goes slightly right of it
      // and below.
      map->mSelectedLevel = 1;
      map->mSelectedPointValid = true;
      map->MouseDown(100, 60, 1);
    }
    for (int tick = 0; tick < 200 && !stage().GetActors().empty(); ++tick) map->Update();
    EXPECT_EQ(stage().RequestedLevel, 1);
    EXPECT_EQ(mLog.closed, std::vector<std::string>{"Map,3"});
    mApp->DeleteQueuedObjects();
  }
}

// With the mark set and the position at 3 the map opens at its usual offset instead of -700. 400
// ticks are more than the whole scroll back needs, so a scroll started by mistake would show. The
// scrolled-back flag stays false here, as it tells of a finished scroll and not of a map at rest.
TEST_F(MapTutorialTest, AFinishedFirstTutorialNeverScrolls) {
  testsupport::SetTutorialMark("MAP_FIRST_TUTORIAL", true);
  tutorial().currentStep = 3;
  ProbeMap* map = showMap();
  const float start = map->mMapOffsetX;
  EXPECT_NE(start, -700.0f);
  for (int tick = 0; tick < 400; ++tick) map->Update();
  EXPECT_EQ(map->mMapOffsetX, start);
  EXPECT_FALSE(map->mTutorialScrolledBack);
  EXPECT_EQ(tutorial().listener, nullptr);
  EXPECT_TRUE(allDisabled(*map, false));
  // Unknown messages are ignored.
  map->OnTutorialMessage("SOMETHING_ELSE");
  EXPECT_EQ(tutorial().currentStep, 3);
}

// Starts where the first tutorial ends: its mark is set, the position is 3 and a bonus 0 costing 5
// stars is on the list to be awarded.
class MapSecondTutorialTest : public MapTutorialTest {
 protected:
  void SetUp() override {
    MapTutorialTest::SetUp();
    testsupport::SetTutorialMark("MAP_FIRST_TUTORIAL", true);
    tutorial().currentStep = 3;
    gameSystem::bonusSystem::Instance().AddRecordForTests(bonus(0, 5));
    // The slot's size: the click lands inside it.
    picture("data/bonuses/bg_wishes_empty", 110, 100);
  }
  // A map that has just awarded the fan and reached the award's state 8.
  ProbeMap* awarded() {
    ProbeMap* map = showMap();
    // Announces the bonus, acquires it and jumps to state 8, so the earlier stages of the reveal
    // are not played. The single step then leaves state 8, and that is where either the tutorial
    // or the trophy's window opens.
    map->mNewBonusExpected = true;
    map->AcquireBonus(0);
    map->mAwardState = 8;
    map->StepBonusReveal(1.0f);
    return map;
  }
  // The map's main-menu button pressed and the stage run until the map has closed.
  void leaveByMainMenu(ProbeMap* map) {
    map->ButtonDepress(Plumo::Map::kMainMenuButtonId);
    // Whole frames run through the widget manager, both the fixed and the float update, until the
    // stage is empty. The map is deleted at the end, so the caller's pointer is dead on return.
    for (int i = 0; i < 200 && !stage().GetActors().empty(); ++i) {
      manager().UpdateFrame();
      manager().UpdateFrameF(1.0f);
    }
    mApp->DeleteQueuedObjects();
  }
};

// Follows the lesson message by message. Each one does what the player's click would do: the panel
// moves down, the selector opens on top, the bonus goes into a slot, and the last answer stores
// the mark and position 10.
TEST_F(MapSecondTutorialTest, WalksThroughThePanelToAnEquippedBonus) {
  ProbeMap* map = awarded();
  EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_SECOND_TUTORIAL_INTRO");
  EXPECT_EQ(tutorial().listener, map);
  EXPECT_TRUE(mDrawer.Shown());
  EXPECT_FALSE(map->mPopupVisible);
  map->OnTutorialMessage("MAP_SECOND_TUTORIAL_INTRO_BUTTON_MESSAGE");
  map->OnTutorialMessage("MAP_SECOND_TUTORIAL_YOU_CAN_SELECT_BONUS_INFO_BUTTON_MESSAGE");
  EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_SECOND_TUTORIAL_CLICK_ON_SHOW_BUTTON");
  gameSystem::bonusDrawer* panel = map->GetBonusDrawer();
  ASSERT_NE(panel, nullptr);
  panel->Update();
  map->OnTutorialMessage("MAP_SECOND_TUTORIAL_CLICK_ON_SHOW_BUTTON_RECT_MESSAGE");
  EXPECT_TRUE(panel->movingDown);
  map->OnTutorialMessage("MAP_SECOND_TUTORIAL_CLICK_ON_EMPTY_SLOT_RECT_MESSAGE");
  EXPECT_EQ(actorNames().back(), "bonusSelector");
  EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_SECOND_TUTORIAL_SELECT_BONUS");
  // The selector must have told the tutorial which item view the lesson points at before the
  // message that selects the bonus is sent.
  ASSERT_NE(tutorial().activeBonusItemView, nullptr);
  map->OnTutorialMessage("MAP_SECOND_TUTORIAL_SELECT_BONUS_RECT_MESSAGE");
  EXPECT_TRUE(panel->IsBonusInSlots(0));
  EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_SECOND_TUTORIAL_COMPLETE");
  map->OnTutorialMessage("MAP_SECOND_TUTORIAL_COMPLETE_BUTTON_MESSAGE");
  EXPECT_TRUE(profile().GetBool(L"MAP_SECOND_TUTORIAL", false));
  EXPECT_TRUE(mDrawer.Closing());
  EXPECT_EQ(tutorial().listener, nullptr);
  EXPECT_EQ(tutorial().GetCurrentStepName(), "LEVEL_TWO");
  EXPECT_EQ(savedStep(), 10);
}

// The same award with the tutorial skipped: the step out of state 8 opens the info window for
// bonus 0 instead of the lesson, and the award goes on to state 9.
TEST_F(MapSecondTutorialTest, WithoutTheTutorialTheAwardOpensTheTrophysWindow) {
  tutorial().isSkipped = true;
  ProbeMap* map = awarded();
  EXPECT_EQ(tutorial().listener, nullptr);
  EXPECT_FALSE(mDrawer.Shown());
  EXPECT_TRUE(map->mPopupVisible);
  EXPECT_EQ(map->mInfoKind, 'B');
  EXPECT_EQ(map->mInfoItem, 0);
  EXPECT_FALSE(map->mInfoBonusInactive);
  EXPECT_EQ(map->mAwardState, 9);
}

TEST_F(MapSecondTutorialTest, LeavingMidTutorialClosesItsWindowAndForgetsTheMap) {
  ProbeMap* map = awarded();
  // A second step takes the award from 9 to 10, where the main menu button is enabled; leaving
  // before that is not possible by this button.
  map->StepBonusReveal(1.0f);
  ASSERT_EQ(map->mAwardState, 10);
  ASSERT_FALSE(map->mMainMenuButton->mDisabled);
  map->OnTutorialMessage("MAP_SECOND_TUTORIAL_INTRO_BUTTON_MESSAGE");
  // Cleared so that the check after leaving sees a close made by the departure itself and not one
  // left from the answer above.
  mDrawer.drawer.closing = false;
  leaveByMainMenu(map);
  EXPECT_TRUE(actorNames().empty());
  EXPECT_TRUE(mDrawer.Closing());
  EXPECT_EQ(tutorial().listener, nullptr);
  EXPECT_EQ(tutorial().activeBonusDrawer, nullptr);
  EXPECT_FALSE(profile().GetBool(L"MAP_SECOND_TUTORIAL", false));
}

// The second tutorial left part way (the map left, or the game closed, during it) starts again
// from its first step in the award room each time the map opens, until it is finished: its award
// does not come twice. Before any award, and once it is finished, a map opens without it.
TEST_F(MapSecondTutorialTest, ALessonLeftPartWayStartsAgainWhenTheMapOpensUntilItIsFinished) {
  // In the order of the steps, so the first n entries answer the lesson's first n steps.
  const char* const answers[] = {"MAP_SECOND_TUTORIAL_INTRO_BUTTON_MESSAGE",
                                 "MAP_SECOND_TUTORIAL_YOU_CAN_SELECT_BONUS_INFO_BUTTON_MESSAGE",
                                 "MAP_SECOND_TUTORIAL_CLICK_ON_SHOW_BUTTON_RECT_MESSAGE",
                                 "MAP_SECOND_TUTORIAL_CLICK_ON_EMPTY_SLOT_RECT_MESSAGE",
                                 "MAP_SECOND_TUTORIAL_SELECT_BONUS_RECT_MESSAGE",
                                 "MAP_SECOND_TUTORIAL_COMPLETE_BUTTON_MESSAGE"};
  // A fatal assertion inside a lambda returns from the lambda alone, so each call is followed by a
  // HasFatalFailure check. The drawer's flags are cleared by hand, so that a window seen on the
  // next map was opened by that map.
  const auto leave = [&](ProbeMap* map) {
    leaveByMainMenu(map);
    ASSERT_TRUE(actorNames().empty());
    mDrawer.drawer.showing = mDrawer.drawer.closing = false;
    mDrawer.drawer.SetVisible(false);
  };
  ProbeMap* map = showMap();
  EXPECT_EQ(tutorial().listener, nullptr) << "no award yet";
  EXPECT_FALSE(map->mInAwardRoom || map->mRoomMoving);
  leave(map);
  if (HasFatalFailure()) return;
  map = awarded();
  map->StepBonusReveal(1.0f);
  // Left after answering none, one, then three of its steps.
  for (int answered : {0, 1, 3}) {
    SCOPED_TRACE(answered);
    for (int i = 0; i < answered; ++i) map->OnTutorialMessage(answers[i]);
    leave(map);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(profile().GetBool(L"MAP_SECOND_TUTORIAL", false));
    map = showMap();
    EXPECT_EQ(tutorial().GetCurrentStepName(), "MAP_SECOND_TUTORIAL_INTRO");
    EXPECT_EQ(tutorial().listener, map);
    EXPECT_TRUE(mDrawer.Shown());
    // The room may still be sliding in just after the map opens, so either flag counts.
    EXPECT_TRUE(map->mInAwardRoom || map->mRoomMoving) << "the award room opens";
    EXPECT_FALSE(map->mMainMenuButton->mDisabled);
  }
  // The lesson restarted after the third departure is now played to its end. The mark this stores
  // is what makes the next map open without a listener and outside the award room.
  for (const char* answer : answers) map->OnTutorialMessage(answer);
  EXPECT_TRUE(profile().GetBool(L"MAP_SECOND_TUTORIAL", false));
  EXPECT_EQ(tutorial().GetCurrentStepName(), "LEVEL_TWO");
  leave(map);
  if (HasFatalFailure()) return;
  map = showMap();
  EXPECT_EQ(tutorial().listener, nullptr);
  EXPECT_EQ(tutorial().GetCurrentStepName(), "LEVEL_TWO");
  EXPECT_FALSE(map->mInAwardRoom || map->mRoomMoving);
}

}  // namespace
}  // namespace maptest

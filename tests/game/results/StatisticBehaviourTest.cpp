// The result screen on the Stage: sparkles and count-ups, the items appearing in turn with their
// stars, skip mode, the buttons following the panel, the close with the code of its letter and
// choice, keys, and the hover window of the opening page.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/DialogButton.h"
#include "framework/images/SharedImageCache.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/FadeAnim.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/levelsSystem.h"
#include "game/results/Statistic.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "game/tutorial/tutorial.h"
#include "platform/seams/Seams.h"
#include "tests/game/results/StageFixture.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace {

using Plumo::Point;
using Plumo::Rect;
using Plumo::Statistic;

// Drives real screens through their own entry points and checks the fields they leave behind. A
// test gets a screen from Show, moves it with Run or with single calls, and reads the outcome from
// the screen or from the close log. Run stops as soon as the log holds a close, so loops that run
// several screens empty the log before the next one. Closes that go through a Stage fade are
// reported only after FinishFade, and closed screens live until the queued objects are deleted.
// Profile, Stage, Levels_Manager and the tutorial are shared by all tests, so cases set or restore
// what they depend on.
class StatisticBehaviourTest : public resulttest::OnStage<Plumo::PlumoAppBase> {
 protected:
  static Rect Place(const Plumo::Widget& w) { return Rect(w.mX, w.mY, w.mWidth, w.mHeight); }
};

// Follows one sparkle through a whole cycle: the dark wait, the climb to full alpha, the fall back
// to zero, and the return to the values it started with.
TEST_F(StatisticBehaviourTest, SparkleWaitsTurnsAndWaitsAgainOnlyOnceDark) {
  Statistic& s = Show('N');
  Statistic::sShine& shine = *s.mShines[0];
  for (int i = 0; i < 399; ++i) s.Update();
  EXPECT_EQ(shine.alpha, 0.0f);
  s.Update();  // the 400th step is the first to move
  EXPECT_FLOAT_EQ(shine.alpha, 0.9f);
  EXPECT_FLOAT_EQ(shine.angle, 1.0f);
  int steps = 1;
  // The sign of alphaStep tells the direction, so this loop ends at the turn. The cap on steps
  // makes a sparkle that never turns fail the checks instead of hanging the test.
  while (shine.alphaStep > 0 && steps < 1000) {
    s.Update();
    ++steps;
  }
  // At 0.9 a step, 283 steps give 254.7 and the 284th gives 255.6, the first value to reach 255.
  EXPECT_EQ(steps, 284);
  EXPECT_GE(shine.alpha, 255.0f);
  // A counter back at zero means the wait has begun again. Alpha and angle must be zero by then
  // and the step positive, or the next turn would start from a different state.
  while (shine.counter != 0 && steps < 2000) {
    s.Update();
    ++steps;
  }
  EXPECT_EQ(shine.alpha, 0.0f);
  EXPECT_EQ(shine.angle, 0.0f);
  EXPECT_FLOAT_EQ(shine.alphaStep, 0.9f);
}

// The expected values fit a step of a fiftieth of the remaining distance, rounded down but at
// least 1. From 0 to 1000 that is 1000 / 50 = 20, then 980 / 50 = 19, giving 39.
TEST_F(StatisticBehaviourTest, CountUpsStepAndStopAtTheTarget) {
  Statistic& s = Show('N');
  struct Case {
    std::int32_t shown, target;
    std::vector<std::int32_t> steps;
  };
  // From 995 the distance 5 / 50 rounds to 0, so the minimum of 1 applies. The last case has a
  // distance of 2147483652, more than 32 signed bits hold: a fiftieth is 42949673, and -5 plus
  // that is 42949668.
  for (const Case& c : {Case{0, 10, {1, 2, 3}}, Case{0, 1000, {20, 39}}, Case{995, 1000, {996}},
                        Case{7, 7, {7}}, Case{-5, 2147483647, {42949668}}}) {
    // Set anew for each case, because reaching the target switches the counting off.
    s.mTotalCounting = true;
    s.mTotalShown = c.shown;
    s.mTotalTarget = c.target;
    // With the bonus count off, only the total is under test.
    s.mBonusCounting = false;
    for (std::int32_t expected : c.steps) {
      s.UpdateCounters();
      EXPECT_EQ(s.mTotalShown, expected) << c.target;
    }
  }
  // The step that lands on the target also clears the counting flag, within the same call.
  s.mTotalShown = 9;
  s.mTotalTarget = 10;
  s.mTotalCounting = true;
  s.UpdateCounters();
  EXPECT_EQ(s.mTotalShown, 10);
  EXPECT_FALSE(s.mTotalCounting);
}

// Without skipping, each item clears its started flag when it is done, so a finished page has none
// set. The number of star fades is bounded by the level's stars, here 2.
TEST_F(StatisticBehaviourTest, GoldItemsAppearInTurnAndEarnStarsUpToTheLevels) {
  mGame->stars = 2;
  Statistic& s = Show('G');
  Run(2000);
  EXPECT_EQ(s.mStarFades.size(), 2u);
  for (bool started : s.mItemStarted) EXPECT_FALSE(started);
  EXPECT_TRUE(s.mParticlesOn);
  EXPECT_TRUE(s.mSpeechTriggered);
  EXPECT_EQ(s.mBonusShown, s.mBonusTarget);
  EXPECT_EQ(s.mTotalShown, s.mTotal);
  const Statistic::sStarFade& second = *s.mStarFades[1];
  // Star places are spaced evenly, so the second star's path ends one delta to the right of the
  // first place.
  EXPECT_EQ(second.points.back()[0], static_cast<float>(s.mStarsStartX + s.mStarsDeltaX));
  EXPECT_EQ(second.alpha, 255);
  EXPECT_TRUE(second.done);
  // A finished page stays open until the player chooses; running out of items must not close it.
  EXPECT_TRUE(mLog.closes.empty());
}

// The counterpart of the unskipped page: after a skip the started flags stay set, one for each
// element, and no star fade is created although the level has 3 stars.
TEST_F(StatisticBehaviourTest, SkipModeKeepsFinishedItemsAndAddsNoStars) {
  mGame->stars = 3;
  Statistic& s = Show('S');
  // The press is away from the buttons; a mouse press on the screen itself is enough to ask for
  // the skip.
  s.MouseDown(10, 10, 1);
  EXPECT_TRUE(s.mSkipRequested);
  Run(2000);
  EXPECT_TRUE(s.mStarFades.empty());
  std::size_t kept = 0;
  for (bool started : s.mItemStarted) kept += started ? 1 : 0;
  EXPECT_EQ(kept, s.mElements.size());
}

// The expected places are the layout place plus the panel's origin, with the offset added to y.
// For 'i', 702 is 140 + 562 and 614 is 120 + 34 + 460.
TEST_F(StatisticBehaviourTest, ButtonsFollowThePanelAndShowFromTheAlphaThreshold) {
  struct Case {
    char letter;
    Rect ok;
    bool replayShown;
    Rect replay;
  };
  // At rest: origin (140, 120), offset 34, no scale left.
  const Case cases[] = {
      {'i', Rect(702, 614, 157, 47), false, Rect()},
      {'G', Rect(624, 578, 200, 60), true, Rect(394, 578, 200, 60)},
      {'N', Rect(624, 578, 200, 60), true, Rect(394, 578, 200, 60)},
      {'U', Rect(412, 454, 200, 60), false, Rect()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    // Closing the previous case's screen may have left a report, and Run would then take no step
    // at all.
    mLog.closes.clear();
    Statistic& s = Show(c.letter);
    // One frame step into the opening the panel is still nearly transparent, so both buttons must
    // be hidden, whichever the page will show later.
    s.UpdateF(1.0f);
    EXPECT_FALSE(s.mOkButton->mVisible);
    EXPECT_FALSE(s.mReplayButton->mVisible);
    Run(300);
    EXPECT_TRUE(s.mPanelTween->IsFinished());
    EXPECT_TRUE(s.mOkButton->mVisible);
    EXPECT_EQ(s.mReplayButton->mVisible, c.replayShown);
    EXPECT_EQ(Place(*s.mOkButton), c.ok);
    if (c.replayShown) {
      EXPECT_EQ(Place(*s.mReplayButton), c.replay);
    }
    EXPECT_EQ(s.mOkButton->mComponentImage, nullptr);
    GameTheater::Stage::Instance().CloseTopActor(0, 0);
  }
}

// A player's click lasts a few updates: the button held under a still pointer stays pressed
// over it and acts on release.
TEST_F(StatisticBehaviourTest, AButtonHeldOverSeveralUpdatesActsOnRelease) {
  for (const bool replay : {false, true}) {
    SCOPED_TRACE(replay);
    mLog.closes.clear();
    Statistic& s = Show('G');
    Run(300);
    Plumo::WidgetManager& manager = *mApp.mWidgetManager;
    Plumo::Widget& button = replay ? *s.mReplayButton : *s.mOkButton;
    const Plumo::Point at = button.GetAbsPos();
    const int x = at.x + button.mWidth / 2;
    const int y = at.y + button.mHeight / 2;
    manager.MouseMove(x, y);
    manager.MouseDown(x, y, 1);
    // These updates place the buttons again while one is held down. Doing so must not drop the
    // pressed state, or the release would do nothing.
    Run(5);
    manager.MouseUp(x, y, 1);
    EXPECT_TRUE(s.mClosing);
    Run(600);
    // Replay leaves through a Stage fade and OK does not; this call serves both, since it stops
    // once the Stage is the manager's only child.
    FinishFade();
    ASSERT_EQ(mLog.closes.size(), 1u);
    EXPECT_EQ(mLog.closes[0].second, replay ? 6 : 7);
    mApp.DeleteQueuedObjects();
  }
}

// On 'l' the two buttons swap meaning: button 0 gives 6 and button 1 gives 7, the reverse of the
// 'G', 'S' and 'N' pages. In this table the fade goes with code 6 and with the 'U' page.
TEST_F(StatisticBehaviourTest, ClosesOnceWithTheCodeOfItsLetterAndChoice) {
  struct Case {
    char letter;
    std::int32_t button;
    std::int32_t code;
    bool fade;
  };
  const Case cases[] = {
      {'i', 0, 5, false}, {'G', 0, 7, false}, {'S', 1, 6, true},  {'N', 0, 7, false},
      {'N', 1, 6, true},  {'l', 0, 6, true},  {'l', 1, 7, false}, {'U', 0, 7, true},
  };
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + std::to_string(c.button));
    mLog.closes.clear();
    Statistic& s = Show(c.letter);
    Run(300);
    s.ButtonDepress(c.button);
    // The second press comes while the screen is already closing and must not produce a second
    // report.
    s.ButtonDepress(c.button);
    EXPECT_TRUE(s.mClosing);
    // Choosing only starts the closing; the report has to wait until the screen has been stepped
    // through it.
    EXPECT_TRUE(mLog.closes.empty());
    Run(600);
    if (c.fade) {
      // Run steps the screen alone, while the fade is stepped by the widget manager. Until that
      // has run, the close is only pending on the Stage.
      ASSERT_TRUE(mLog.closes.empty());
      EXPECT_EQ(stage.PendingOperation, GameTheater::Stage::kPopTop);
      FinishFade();
    }
    ASSERT_EQ(mLog.closes.size(), 1u);
    EXPECT_EQ(mLog.closes[0].second, c.code);
    mApp.DeleteQueuedObjects();
  }
}

// Key 7 needs two presses on a page that has not been skipped: the first is counted, the second
// closes.
TEST_F(StatisticBehaviourTest, ReturnSkipsFirstThenPressesOk) {
  Statistic& s = Show('G');
  s.KeyDown(7);
  EXPECT_EQ(s.mReturnCount, 1);
  EXPECT_FALSE(s.mClosing);
  s.UpdateF(1.0f);
  s.KeyDown(7);
  EXPECT_TRUE(s.mClosing);

  GameTheater::Stage::Instance().CloseTopActor(0, 0);
  Statistic& pressed = Show('G');
  // A mouse press has already asked for the skip, so a single key 7 closes this page.
  pressed.MouseDown(1, 1, 1);
  pressed.KeyDown(7);
  EXPECT_TRUE(pressed.mClosing);

  GameTheater::Stage::Instance().CloseTopActor(0, 0);
  Statistic& lost = Show('l');
  // Key 24 closes at the first press and does not count as choosing replay.
  lost.KeyDown(24);
  EXPECT_TRUE(lost.mClosing);
  EXPECT_FALSE(lost.mReplayChosen);
  // Key 18 still switches the zones on while the screen is closing.
  lost.KeyDown(18);
  EXPECT_TRUE(lost.mShowZones);
}

// The window opens to the right of a zone in the left half, at 100 + 50 = 150. For a zone starting
// at 512, the middle of a screen 1024 wide, it stands to the left, its right edge on the zone.
TEST_F(StatisticBehaviourTest, HoverPlacesTheWindowBesideTheZone) {
  Statistic& s = Show('i');
  s.mZones.clear();
  Statistic::sZone left;
  left.x = 100;
  left.y = 200;
  left.wid = 50;
  left.hei = 40;
  Statistic::sZone middle = left;
  middle.x = 512;
  s.mZones = {left, middle};
  // The size comes from the loaded picture, so the expected places follow the picture if it
  // changes.
  const std::int32_t w = s.mInfoTween->mImage.Get()->GetWidth();
  const std::int32_t h = s.mInfoTween->mImage.Get()->GetHeight();
  s.MouseMove(110, 210);
  EXPECT_EQ(s.mHoverZone, 1);
  EXPECT_TRUE(s.mInfoVisible);
  // Vertically the window is centred on the zone, 40 high, and then raised by the panel's resting
  // offset of 34.
  EXPECT_EQ(Point(s.mInfoTween->mX, s.mInfoTween->mY), Point(150, 200 - (h - 40) / 2 - 34));
  s.UpdateF(1.0f);
  EXPECT_TRUE(s.mInfoOpened);
  // Moving within the same zone must not start the opening again; entering another zone does, as
  // the next move shows.
  s.MouseMove(120, 220);
  EXPECT_TRUE(s.mInfoOpened);
  s.MouseMove(512, 200);
  EXPECT_EQ(s.mHoverZone, 2);
  EXPECT_FALSE(s.mInfoOpened);
  EXPECT_EQ(s.mInfoTween->mX, 512 - w);
  s.MouseMove(0, 0);
  EXPECT_FALSE(s.mInfoVisible);
  // Once the screen is closing, hovering is ignored: the window stays hidden and the zone number
  // keeps its last value, 2. Zone numbers count from 1.
  s.ButtonDepress(0);
  s.MouseMove(110, 210);
  EXPECT_FALSE(s.mInfoVisible);
  EXPECT_EQ(s.mHoverZone, 2);
}

// The floor and walls keys of the current level's stage.
std::pair<std::wstring, std::wstring> CurrentInteriorKeys() {
  Plumo::Levels_Manager& levels = Plumo::Levels_Manager::Instance();
  const std::wstring stage = std::to_wstring(levels.GetStageOfLevel(levels.GetCurrentLevel()));
  return {L"Stage_" + stage + L"_floor", L"Stage_" + stage + L"_walls"};
}

// A pending value replaces the stored one only on a classic result page: there 9 becomes 2 and the
// pending entry goes. On the opening page and in the other modes the stored 9 and the pending 2
// both stay.
TEST_F(StatisticBehaviourTest, OkOnAClassicResultKeepsThePendingInteriorOnce) {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.SetInteger(L"Level", 4);
  Plumo::Levels_Manager& levels = Plumo::Levels_Manager::Instance();
  const auto [floor, walls] = CurrentInteriorKeys();
  struct Case {
    char letter;
    Plumo::GameMode mode;
    bool pending;
    std::int32_t floorAfter;
  };
  const Case cases[] = {
      {'G', Plumo::GameMode::Classic, true, 2}, {'N', Plumo::GameMode::Classic, false, 9},
      {'i', Plumo::GameMode::Classic, true, 9}, {'U', Plumo::GameMode::Survival, true, 9},
      {'U', Plumo::GameMode::Relax, true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    levels.SetMode(c.mode);
    profile.SetInteger(floor, 9);
    profile.SetInteger(walls, 5);
    // The pending entry is kept under the key with the level number appended. One left by the case
    // before would make a case without a pending value look like one that has it.
    profile.RemoveLevelValue(floor + L"_4");
    if (c.pending) profile.SetLevelValue(floor, 2);
    Statistic& s = Show(c.letter);
    s.ButtonDepress(Statistic::kOkId);
    s.ButtonDepress(Statistic::kOkId);
    EXPECT_EQ(profile.GetInteger(floor, -1), c.floorAfter);
    // The walls never get a pending value here, so their stored value must come through unchanged.
    EXPECT_EQ(profile.GetInteger(walls, -1), 5);
    const bool kept = c.floorAfter == 2;
    // -1 is the default for a missing entry: it is expected when the value was moved to the stored
    // key or was never pending.
    EXPECT_EQ(profile.GetPendingValue(floor + L"_4", -1), kept || !c.pending ? -1 : 2);
    GameTheater::Stage::Instance().CloseTopActor(0, 0);
    mApp.DeleteQueuedObjects();
  }
  profile.RemoveLevelValue(floor + L"_4");
}

// Covers the replay button, key 24 and the double key 7, so storing the choice cannot depend on
// the OK button alone.
TEST_F(StatisticBehaviourTest, EveryWayOutOfAClassicResultKeepsThePendingInterior) {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::int32_t levelBefore = profile.GetInteger(L"Level", -1);
  profile.SetInteger(L"Level", 4);
  const auto [floor, walls] = CurrentInteriorKeys();
  struct Case {
    char letter;
    std::vector<std::int32_t> keys;  // empty: the replay button
    std::int32_t code;
  };
  const Case cases[] = {
      {'G', {}, Statistic::kReplay}, {'S', {}, Statistic::kReplay},   {'N', {}, Statistic::kReplay},
      {'G', {24}, Statistic::kGoOn}, {'S', {7, 7}, Statistic::kGoOn}, {'l', {}, Statistic::kGoOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + std::to_string(c.keys.size()));
    profile.SetInteger(floor, 0);
    profile.SetInteger(walls, 0);
    profile.SetLevelValue(floor, 2);
    profile.SetLevelValue(walls, 1);
    mLog.closes.clear();
    Statistic& s = Show(c.letter);
    // On 'l' this same button means going on, which is why that case expects the other code.
    if (c.keys.empty()) s.ButtonDepress(Statistic::kReplayId);
    for (std::int32_t key : c.keys) s.KeyDown(key);
    Run(600);
    FinishFade();
    ASSERT_EQ(mLog.closes.size(), 1u);
    EXPECT_EQ(mLog.closes[0].second, c.code);
    // A replay starts with no pending values: the choice must already be stored.
    profile.ResetLevelValues();
    EXPECT_EQ(profile.GetInteger(floor, -1), 2);
    EXPECT_EQ(profile.GetInteger(walls, -1), 1);
    mApp.DeleteQueuedObjects();
  }
  // The next level made in this program would copy the stored interior into its pending values.
  profile.RemoveInteger(floor);
  profile.RemoveInteger(walls);
  // -1 stands for no stored level, so the key is removed instead of being written back as -1.
  if (levelBefore == -1) {
    profile.RemoveInteger(L"Level");
  } else {
    profile.SetInteger(L"Level", levelBefore);
  }
}

// The close is reported from within Show, before any step. The screen object still exists then and
// goes with the queued objects.
TEST_F(StatisticBehaviourTest, OutsideClassicTheOpeningPageClosesAtOnce) {
  for (Plumo::GameMode mode : {Plumo::GameMode::Survival, Plumo::GameMode::Relax}) {
    Plumo::Levels_Manager::Instance().SetMode(mode);
    mLog.closes.clear();
    Show('i');
    ASSERT_EQ(mLog.closes.size(), 1u);
    EXPECT_EQ(mLog.closes[0].second, Statistic::kIntroClosed);
    mApp.DeleteQueuedObjects();
  }
}

// The fixed seed makes each run play the same 2000 scripts, so the script number in a failure
// message is enough to find the case again.
TEST_F(StatisticBehaviourTest, SeededRandomScriptsCloseAtMostOnceWithTheTablesCode) {
  std::mt19937 random(20261214);
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  const char letters[] = {'i', 'G', 'S', 'N', 'U', 'l'};
  const Plumo::GameMode modes[] = {Plumo::GameMode::Classic, Plumo::GameMode::Survival,
                                   Plumo::GameMode::Relax};
  const std::int32_t keys[] = {7, 13, 18, 24, 5};
  for (int script = 0; script < 2000; ++script) {
    const char letter = letters[random() % 6];
    const Plumo::GameMode mode = modes[random() % 3];
    Plumo::Levels_Manager::Instance().SetMode(mode);
    mLog.closes.clear();
    Statistic& s = Show(letter);
    const int actions = static_cast<int>(random() % 40);
    bool replay = false;
    bool gone = false;
    // Stops at the first close or once the fade has deleted the screen, since the reference to it
    // must not be used after that.
    for (int a = 0; a < actions && mLog.closes.empty() && !gone; ++a) {
      const int x = static_cast<int>(random() % 1024), y = static_cast<int>(random() % 768);
      // Values 4 and 5 both fall to the default, so about a third of the actions let time pass and
      // the scripts get beyond the opening movement.
      switch (random() % 6) {
        case 0:
          s.KeyDown(keys[random() % 5]);
          break;
        case 1:
          s.MouseDown(x, y, 1);
          s.MouseUp(x, y, 1);
          break;
        case 2:
          s.MouseMove(x, y);
          break;
        case 3:
          s.ButtonDepress(static_cast<std::int32_t>(random() % 3));
          break;
        default:
          Run(static_cast<int>(random() % 60));
          break;
      }
      // Copied after each action while the screen still exists; the fade below deletes it, and the
      // expected code depends on this choice.
      replay = s.mReplayChosen;
      if (stage.PendingOperation == GameTheater::Stage::kPopTop) {
        // The fade's end deletes the screen.
        FinishFade();
        gone = true;
      }
    }
    ASSERT_LE(mLog.closes.size(), 1u) << script;
    // A script may run out before anything closes the screen, so it is taken off the Stage here
    // and the next script starts with none.
    if (mLog.closes.empty()) {
      stage.CloseTopActor(0, 0);
    } else {
      // 7 holds for 'U', where replay plays no part. The opening page gives 5 in each mode,
      // whether it is closed by the player or closes itself on being shown.
      std::int32_t expected = 7;
      if (letter == 'i') expected = 5;
      if (letter == 'G' || letter == 'S' || letter == 'N') expected = replay ? 6 : 7;
      if (letter == 'l') expected = replay ? 7 : 6;
      EXPECT_EQ(mLog.closes[0].second, expected) << script << " " << letter;
    }
    mApp.DeleteQueuedObjects();
  }
}

// The first-time tutorial of the opening page, on steps of its group followed by another part's.
class StatisticTutorialTest : public StatisticBehaviourTest {
 protected:
  StatisticTutorialTest() {
    // Steps of other parts stand on both sides of the group, so a test can tell starting at the
    // group from staying at step 0, and see where the tutorial goes after the last step.
    testsupport::SetTutorialSteps({"GAME_FIRST_TUTORIAL_X", "STATISTIC_FIRST_TUTORIAL_INTRO",
                                   "STATISTIC_FIRST_TUTORIAL_MOUSE_OVER",
                                   "STATISTIC_FIRST_TUTORIAL_MOVE_OUT",
                                   "STATISTIC_FIRST_TUTORIAL_BEST_SCORE", "MAP_SECOND_TUTORIAL_X"});
    GamePlay::Profile::Instance().SetBool(L"isSkipped", false);
    testsupport::SetTutorialMark(Statistic::kTutorialGroup, false);
    // The drawer takes the focus, so it sits in the widget tree as in the game; it deletes
    // itself once removed.
    mDrawer = new gameSystem::tutorialDrawer;
    mDrawer->SetVisible(false);
    Lesson().SetDrawer(mDrawer);
    mApp.mWidgetManager->AddWidget(mDrawer);
  }
  // Runs before the base fixture closes the remaining screens, so the tutorial is reset by the
  // time they go. The drawer must not be deleted here as well.
  ~StatisticTutorialTest() override {
    testsupport::ResetTutorial();
    mApp.mWidgetManager->RemoveWidget(mDrawer);
  }

  static gameSystem::tutorial& Lesson() { return gameSystem::tutorial::Instance(); }
  static std::string Step() { return Lesson().GetCurrentStepName(); }
  Plumo::Widget* Focus() const { return mApp.mWidgetManager->mFocusWidget; }

  bool Shown() const { return mDrawer->showing && mDrawer->mVisible; }

  gameSystem::tutorialDrawer* mDrawer = nullptr;
};

TEST_F(StatisticTutorialTest, StartsOnTheClassicOpeningPageOnlyWhileItsGroupIsOpen) {
  struct Case {
    const char* name;
    char letter;
    bool done;
    bool skipped;
    bool starts;
  };
  const Case cases[] = {
      {"first opening page", 'i', false, false, true},
      {"group done", 'i', true, false, false},
      {"tutorial skipped", 'i', false, true, false},
      {"a result page", 'G', false, false, false},
  };
  for (const Case& c : cases) {
    // The tutorial is one shared object, so step, skip flag and listener are put back by hand
    // before each screen is made.
    testsupport::SetTutorialMark(Statistic::kTutorialGroup, c.done);
    Lesson().currentStep = 0;
    Lesson().isSkipped = c.skipped;
    Lesson().listener = nullptr;
    GamePlay::Profile::Instance().SetBool(L"isSkipped", c.skipped);
    Statistic& s = Show(c.letter);
    EXPECT_EQ(Step() == "STATISTIC_FIRST_TUTORIAL_INTRO", c.starts) << c.name;
    EXPECT_EQ(Lesson().listener == &s, c.starts) << c.name;
    EXPECT_EQ(Shown(), c.starts) << c.name;
    // The drawer takes the focus when the lesson starts; otherwise the focus belongs to the screen
    // just shown.
    EXPECT_EQ(Focus(), c.starts ? static_cast<Plumo::Widget*>(mDrawer) : &s) << c.name;
    GameTheater::Stage::Instance().CloseTopActor(0, 0);
    mApp.DeleteQueuedObjects();
    // The screen leaves the tutorial when it is deleted.
    EXPECT_EQ(Lesson().listener, nullptr) << c.name;
    // Hidden again so that the next case sees only what its own screen shows.
    mDrawer->showing = false;
    mDrawer->SetVisible(false);
  }
}

// Each message is accepted only as an exact match: a different case, a trailing space or an empty
// text leaves the step as it was.
TEST_F(StatisticTutorialTest, MessagesWalkTheStepsAndTheLastClosesTheGroup) {
  Statistic& s = Show('i');
  for (int i = 0; i < 400; ++i) s.UpdateF(1.0f);
  // Near misses change nothing.
  for (const char* wrong : {"statistic_first_tutorial_intro_button_click",
                            "STATISTIC_FIRST_TUTORIAL_INTRO_BUTTON_CLICK ", ""})
    s.OnTutorialMessage(wrong);
  EXPECT_EQ(Step(), "STATISTIC_FIRST_TUTORIAL_INTRO");
  s.OnTutorialMessage("STATISTIC_FIRST_TUTORIAL_INTRO_BUTTON_CLICK");
  EXPECT_EQ(Step(), "STATISTIC_FIRST_TUTORIAL_MOUSE_OVER");
  // Pointing opens the window of the first zone of the shipped layout.
  s.OnTutorialMessage("STATISTIC_FIRST_TUTORIAL_MOUSE_OVER_MESSAGE");
  EXPECT_EQ(Step(), "STATISTIC_FIRST_TUTORIAL_MOVE_OUT");
  EXPECT_EQ(s.mHoverZone, 1);
  EXPECT_TRUE(s.mInfoVisible);
  s.OnTutorialMessage("STATISTIC_FIRST_TUTORIAL_MOVE_OUT_MESSAGE");
  EXPECT_EQ(Step(), "STATISTIC_FIRST_TUTORIAL_BEST_SCORE");
  EXPECT_FALSE(s.mInfoVisible);
  s.OnTutorialMessage("STATISTIC_FIRST_TUTORIAL_BEST_SCORE_BUTTON_CLICK");
  // The last message ends the lesson in full: the drawer starts closing, the focus returns to the
  // screen, the step moves on to the next part and the profile records the group as done.
  EXPECT_TRUE(mDrawer->closing);
  EXPECT_EQ(Focus(), &s);
  EXPECT_EQ(Step(), "MAP_SECOND_TUTORIAL_X");
  EXPECT_TRUE(GamePlay::Profile::Instance().GetBool(L"STATISTIC_FIRST_TUTORIAL", false));
}

// This message differs from the pointing one only by its ending. It goes straight to the best
// score step and leaves the window shut, so there is nothing to move out of.
TEST_F(StatisticTutorialTest, TheOkOfThePointingStepSkipsTheMoveOutStep) {
  Show('i');
  Lesson().GoToStep("STATISTIC_FIRST_TUTORIAL_MOUSE_OVER");
  mScreen->OnTutorialMessage("STATISTIC_FIRST_TUTORIAL_MOUSE_OVER_MESSAGE_BUTTON");
  EXPECT_EQ(Step(), "STATISTIC_FIRST_TUTORIAL_BEST_SCORE");
  EXPECT_FALSE(mScreen->mInfoVisible);
}

}  // namespace

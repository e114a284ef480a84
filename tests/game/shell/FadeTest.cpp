// Pushes and pops behind the Stage's fade, counted in update passes of the widget manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "framework/widgets/ButtonListener.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace {

using GameTheater::Stage;
using shelltest::Log;
using shelltest::RecordingContext;
using Transitions::TransitionFade;
using Transitions::TransitionWidget;
using FadeTest = shelltest::StageFixture;

constexpr int kFade = Stage::kFade;

// Follows one fade from start to removal. It acts on each fifth update and moves alpha by 25:
// update 50 gives 250, and update 55 would give 275 but stops at 255, which is the turning point
// where the pending push runs. From there alpha falls, reaching 5 at update 105 and 0 at update
// 110, and at update 115 the fade has left the tree.
TEST_F(FadeTest, FadeStepsEveryFifthUpdateAndPushesAtFullCover) {
  Plumo::Widget* map = MakeWidget();
  // Opens at once, so clearing the log next leaves just what the fading push causes.
  mStage.ShowActor(L"Menu", nullptr, &mListener, true, Stage::kNoTransition);
  mLog.clear();
  mStage.ShowActor(L"Map", map, &mListener, true, kFade);
  TransitionFade* fade = Fade();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(mManager.mChildren.back(), fade);
  EXPECT_EQ(fade->GetRect(), Plumo::Rect(0, 0, 1024, 768));
  EXPECT_TRUE(fade->mTranslucent);
  // The fill starts at -100, outside the fade's own rectangle, so clipping has to be off.
  EXPECT_FALSE(fade->mClip);
  EXPECT_EQ(mStage.PendingOperation, Stage::kPushPending);

  // Alpha and phase after each acting update; the fill is drawn one step ahead.
  const struct {
    int alpha;
    int phase;
  } acts[] = {{25, 0},  {50, 0},  {75, 0},  {100, 0}, {125, 0}, {150, 0}, {175, 0}, {200, 0},
              {225, 0}, {250, 0}, {255, 1}, {230, 1}, {205, 1}, {180, 1}, {155, 1}, {130, 1},
              {105, 1}, {80, 1},  {55, 1},  {30, 1},  {5, 1},   {0, 2}};
  for (int update = 1; update <= 120; ++update) {
    // Gives 0 for updates 1 to 4 and 23 from update 115 on, both outside the 22 rows. The checks
    // below leave the pass before acts[act - 1] is read in either case.
    const int act = update / 5;
    UpdatePass();
    if (update < 55) {
      EXPECT_TRUE(mLog.empty()) << update;
    }
    if (update == 55) {
      EXPECT_EQ(mLog, (Log{"Covered(Menu)", "Opened(Map)"}));
      EXPECT_EQ(mStage.mChildren, (Plumo::WidgetContainer::WidgetList{map}));
    }
    if (update >= 115) {
      EXPECT_EQ(Fade(), nullptr) << update;
      continue;
    }
    if (update % 5 != 0) continue;
    ASSERT_EQ(Fade(), fade) << update;
    EXPECT_EQ(fade->mAlpha, acts[act - 1].alpha) << update;
    EXPECT_EQ(fade->mPhase, acts[act - 1].phase) << update;
    RecordingContext g;
    fade->Draw(&g);
    ASSERT_EQ(g.mColors.size(), 1u);
    // At update 5 alpha is 25 and the fill is drawn with 50; at update 55 the sum of 280 is capped
    // at 255.
    EXPECT_EQ(g.mColors[0], Plumo::Color(0, 0, 0, std::min(acts[act - 1].alpha + 25, 255)))
        << update;
    // 1224 is the width of 1024 plus 100 on either side.
    EXPECT_EQ(g.mFills, (std::vector<Plumo::Rect>{Plumo::Rect(-100, 0, 1224, 768)}));
  }
  // The turning point did its work once and left nothing pending.
  EXPECT_EQ(mLog.size(), 2u);
  EXPECT_EQ(mStage.PendingOperation, Stage::kNothing);
}

TEST_F(FadeTest, FinishedFadeLeavesTheTreeAndIsDeletedAtTheEndOfThatPass) {
  mStage.ShowActor(L"Map", nullptr, nullptr, true, kFade);
  // The fade finishes at pass 110 but stays in the tree until its next act, so after 114 passes it
  // can still be inspected.
  for (int update = 1; update < 115; ++update) UpdatePass();
  TransitionFade* fade = Fade();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->mPhase, TransitionWidget::kFinished);
  // UpdateFrame is called directly, leaving the deletion queue for the test to empty itself. That
  // keeps the fade alive long enough to read its parent.
  mManager.UpdateFrame();
  EXPECT_EQ(Fade(), nullptr);
  EXPECT_EQ(fade->mParent, nullptr);
  EXPECT_EQ(mApp.mDeletionQueue, (std::vector<Plumo::WidgetContainer*>{fade}));
  // The fade pointer dangles from here on.
  mApp.DeleteQueuedObjects();
  EXPECT_TRUE(mApp.mDeletionQueue.empty());
}

// The first fade turns at update 55 and performs whatever is pending by then, which is the push of
// Second. First is dropped without ever being opened. The second fade started after update 20, so
// it turns at update 75 and finds nothing to do.
TEST_F(FadeTest, SecondShowBeforeTheTurningPointReplacesThePendingActor) {
  mStage.ShowActor(L"First", nullptr, &mListener, true, kFade);
  for (int update = 1; update <= 20; ++update) UpdatePass();
  mStage.ShowActor(L"Second", nullptr, &mListener, true, kFade);
  for (int update = 21; update <= 55; ++update) UpdatePass();
  EXPECT_EQ(mLog, (Log{"Opened(Second)"}));
  // The second fade turns 20 updates later with nothing left to do.
  for (int update = 56; update <= 120; ++update) UpdatePass();
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Second"}));
  EXPECT_EQ(mLog, (Log{"Opened(Second)"}));
}

// A button whose every click shows "Map" behind a fade, as a screen's button would without a
// guard of its own.
class FadingButtonOwner : public Plumo::ButtonListener {
 public:
  FadingButtonOwner(Stage* stage, Plumo::Widget* map, GameTheater::StageListener* listener)
      : mStage(stage), mMap(map), mListener(listener) {}
  void ButtonDepress(std::int32_t) override {
    // Counted before ShowActor, so the number tells how many clicks got through, whatever the
    // Stage makes of them.
    ++mClicks;
    mStage->ShowActor(L"Map", mMap, mListener, true, kFade);
  }
  int mClicks = 0;

 private:
  // None of the three is owned; they have to outlive the owner.
  Stage* mStage;
  Plumo::Widget* mMap;
  GameTheater::StageListener* mListener;
};

TEST_F(FadeTest, ADoubleClickShowsTheScreenOnceAndALaterClosePopsIt) {
  // The second click meets the fade the first one started, or reaches the control anyway (both
  // clicks handled before the fade is in the tree, a held key repeating).
  const struct {
    const char* name;
    bool throughTheTree;
    int clicksHeard;
  } cases[] = {{"through the widget tree", true, 1}, {"both reaching the control", false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Plumo::Widget* menu = MakeWidget();
    Plumo::Widget* map = MakeWidget();
    mStage.ShowActor(L"Menu", menu, &mListener, true, Stage::kNoTransition);
    // Declared before the button, which keeps a pointer to it, so the button is destroyed first.
    FadingButtonOwner owner(&mStage, map, &mListener);
    Plumo::ButtonWidget button(1, &owner);
    button.Resize(100, 100, 80, 30);
    mManager.AddWidget(&button);
    mLog.clear();

    if (c.throughTheTree) {
      mManager.MouseMove(120, 110);
      // The first click puts the fade into the tree as the manager's last child, and the second
      // then lands on the fade instead of the button.
      for (int clickCode : {1, 2}) {
        mManager.MouseDown(120, 110, clickCode);
        mManager.MouseUp(120, 110, clickCode);
      }
    } else {
      // Both calls start a fade, yet the Stage has one pending operation, so the turning point of
      // the first pushes Map and that of the second finds nothing.
      owner.ButtonDepress(1);
      owner.ButtonDepress(1);
    }
    EXPECT_EQ(owner.mClicks, c.clicksHeard);
    for (int update = 1; update <= 130; ++update) UpdatePass();
    EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Menu", "Map"}));
    EXPECT_EQ(mLog, (Log{"Covered(Menu)", "Opened(Map)"}));
    EXPECT_EQ(mStage.mChildren, (Plumo::WidgetContainer::WidgetList{map}));

    mLog.clear();
    // The result 4 reaches both listeners' calls: Map is closed with it and Menu resumed with it.
    mStage.CloseTopActor(4, kFade);
    for (int update = 1; update <= 120; ++update) UpdatePass();
    EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(mLog, (Log{"Closed(Map,4)", "Resumed(Menu,4)"}));
    EXPECT_EQ(mStage.mChildren, (Plumo::WidgetContainer::WidgetList{menu}));
    // The button lives on the stack, so the manager must let go of it before the round ends.
    mManager.RemoveWidget(&button);
    // Leaves an empty stack for the next case; the entry this logs is cleared there.
    mStage.CloseAllActors();
  }
}

// The second close replaces the result of the pending pop instead of adding another. At update 55
// C is closed with 2, and the fade started after update 10 turns at update 65 with nothing
// pending, so B stays on the stack.
TEST_F(FadeTest, TwoFadingClosesPopOnceWithTheSecondResult) {
  for (const wchar_t* name : {L"A", L"B", L"C"})
    mStage.ShowActor(name, nullptr, &mListener, true, Stage::kNoTransition);
  mLog.clear();
  mStage.CloseTopActor(1, kFade);
  for (int update = 1; update <= 10; ++update) UpdatePass();
  mStage.CloseTopActor(2, kFade);
  for (int update = 11; update <= 120; ++update) UpdatePass();
  EXPECT_EQ(mLog, (Log{"Closed(C,2)", "Resumed(B,2)"}));
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"A", "B"}));
}

// Shows "Level" behind a fade when "Map" closes, as the game's screen owner does.
class ChainingListener : public GameTheater::StageListener {
 public:
  explicit ChainingListener(Stage* stage) : mStage(stage) {}
  // Called in the middle of a turning point, while the Stage is still carrying out the pop. The
  // new pending push must survive the rest of that step; if the Stage cleared its pending
  // operation after this call, Level would never open.
  void OnActorClosed(std::wstring name, std::int32_t) override {
    if (name == L"Map") mStage->ShowActor(L"Level", nullptr, nullptr, true, kFade);
  }

 private:
  Stage* mStage;
};

TEST_F(FadeTest, AFadeStartedAtATurningPointPushesAtItsOwn) {
  ChainingListener chain(&mStage);
  mStage.ShowActor(L"Menu", nullptr, &mListener, true, Stage::kNoTransition);
  mStage.ShowActor(L"Map", nullptr, &chain, true, Stage::kNoTransition);
  mStage.CloseTopActor(0, kFade);
  // Map is gone but Level is not there yet, so the chained push did not slip into the turning
  // point already running.
  for (int update = 1; update <= 55; ++update) UpdatePass();
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Menu"}));
  // Level's own fade needs another 55 updates to turn, and the rest lets both fades run out.
  for (int update = 56; update <= 240; ++update) UpdatePass();
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Menu", "Level"}));
}

TEST_F(FadeTest, CloseActorsAboveWithAFadePopsAtTheTurningPoint) {
  for (const wchar_t* name : {L"MainMenu", L"GameManager", L"Game"})
    mStage.ShowActor(name, nullptr, &mListener, true, Stage::kNoTransition);
  mLog.clear();
  mStage.CloseActorsAbove(L"MainMenu", 8, kFade);
  for (int update = 1; update < 55; ++update) UpdatePass();
  EXPECT_EQ(ActorNames().size(), 3u);
  // The 55th pass is the turning point; up to the 54th all three actors were still there.
  UpdatePass();
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"MainMenu"}));
  // Two actors are popped, and four entries fit one closed and one resumed call for each of them.
  EXPECT_EQ(mLog.size(), 4u);
}

TEST_F(FadeTest, CloseAllAfterAFadePushClosesOnlyTheRealActors) {
  mStage.ShowActor(L"Menu", nullptr, &mListener, true, Stage::kNoTransition);
  mStage.ShowActor(L"Map", nullptr, &mListener, true, kFade);
  for (int update = 1; update <= 120; ++update) UpdatePass();
  mLog.clear();
  mStage.CloseAllActors();
  // Closing everything goes from the top down with result -2 and resumes nobody on the way.
  EXPECT_EQ(mLog, (Log{"Closed(Map,-2)", "Closed(Menu,-2)"}));
  EXPECT_EQ(mStage.PendingOperation, Stage::kNothing);
}

TEST_F(FadeTest, TurningPointPopOnAnEmptiedStackDoesNothing) {
  mStage.ShowActor(L"Map", nullptr, &mListener, true, Stage::kNoTransition);
  mStage.CloseTopActor(5, kFade);
  // Empties the stack while the fade is still on its way; clearing the log afterwards leaves only
  // what its turning point might do.
  mStage.CloseAllActors();
  mLog.clear();
  for (int update = 1; update <= 120; ++update) UpdatePass();
  EXPECT_TRUE(mLog.empty());
  EXPECT_TRUE(mStage.GetActors().empty());
}

TEST_F(FadeTest, WithoutAWidgetManagerTheChangeHappensAtOnce) {
  // The log and listener are declared before the Stage, so they are still there when its
  // destructor runs.
  Log log;
  shelltest::RecordingListener listener(&log);
  // Never added to a widget manager, so there is no tree to hold a fade and waiting for one would
  // lose the change.
  Stage loose;
  loose.ShowActor(L"Map", nullptr, &listener, true, kFade);
  loose.ShowActor(L"Options", nullptr, &listener, false, kFade);
  loose.CloseTopActor(3, kFade);
  EXPECT_EQ(log, (Log{"Opened(Map)", "Covered(Map)", "Opened(Options)", "Closed(Options,3)",
                      "Resumed(Map,3)"}));
  EXPECT_EQ(Fade(), nullptr);
  // Other transition kinds start nothing.
  loose.StartTransition(7);
  EXPECT_EQ(log.size(), 5u);
  loose.CloseAllActors();
}

TEST_F(FadeTest, AFadeOutlivingItsStageCallsNobody) {
  {
    Stage other;
    mManager.AddWidget(&other);
    other.ShowActor(L"Map", nullptr, &mListener, true, kFade);
  }
  // Going, the Stage performed its pending push and closed it.
  EXPECT_EQ(mLog, (Log{"Opened(Map)", "Closed(Map,-2)"}));
  mLog.clear();
  ASSERT_NE(Fade(), nullptr);
  // Runs past update 55, where the fade would call its Stage, and on to its removal at update 115.
  for (int update = 1; update <= 120; ++update) UpdatePass();
  EXPECT_EQ(Fade(), nullptr);
  EXPECT_TRUE(mLog.empty());
}

}  // namespace

// Pushes and pops behind the Stage's fade, counted in update passes of the widget manager.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/shell/ShellTestSupport.h"

namespace {

using GameTheater::Stage;
using shelltest::Log;
using shelltest::RecordingContext;
using Transitions::TransitionFade;
using Transitions::TransitionWidget;
using FadeTest = shelltest::StageFixture;

constexpr int kFade = Stage::kFade;

TEST_F(FadeTest, FadeStepsEveryFifthUpdateAndPushesAtFullCover) {
  Plumo::Widget* map = MakeWidget();
  mStage.ShowActor(L"Menu", nullptr, &mListener, true, Stage::kNoTransition);
  mLog.clear();
  mStage.ShowActor(L"Map", map, &mListener, true, kFade);
  TransitionFade* fade = Fade();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(mManager.mChildren.back(), fade);
  EXPECT_EQ(fade->GetRect(), Plumo::Rect(0, 0, 1024, 768));
  EXPECT_TRUE(fade->mTranslucent);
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
    EXPECT_EQ(g.mColors[0], Plumo::Color(0, 0, 0, std::min(acts[act - 1].alpha + 25, 255)))
        << update;
    EXPECT_EQ(g.mFills, (std::vector<Plumo::Rect>{Plumo::Rect(-100, 0, 1224, 768)}));
  }
  // The turning point did its work once; the pending operation stays what it was.
  EXPECT_EQ(mLog.size(), 2u);
  EXPECT_EQ(mStage.PendingOperation, Stage::kPushPending);
}

TEST_F(FadeTest, FinishedFadeLeavesTheTreeAndIsDeletedAtTheEndOfThatPass) {
  mStage.ShowActor(L"Map", nullptr, nullptr, true, kFade);
  for (int update = 1; update < 115; ++update) UpdatePass();
  TransitionFade* fade = Fade();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->mPhase, TransitionWidget::kFinished);
  mManager.UpdateFrame();
  EXPECT_EQ(Fade(), nullptr);
  EXPECT_EQ(fade->mParent, nullptr);
  EXPECT_EQ(mApp.mDeletionQueue, (std::vector<Plumo::WidgetContainer*>{fade}));
  mApp.DeleteQueuedObjects();
  EXPECT_TRUE(mApp.mDeletionQueue.empty());
}

TEST_F(FadeTest, SecondShowBeforeTheTurningPointReplacesThePendingActor) {
  mStage.ShowActor(L"First", nullptr, &mListener, true, kFade);
  for (int update = 1; update <= 20; ++update) UpdatePass();
  mStage.ShowActor(L"Second", nullptr, &mListener, true, kFade);
  for (int update = 21; update <= 55; ++update) UpdatePass();
  EXPECT_EQ(mLog, (Log{"Opened(Second)"}));
  // The second fade turns 20 updates later and pushes the now empty pending actor.
  for (int update = 56; update <= 75; ++update) UpdatePass();
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Second", ""}));
  EXPECT_EQ(mLog, (Log{"Opened(Second)", "Covered(Second)"}));
}

TEST_F(FadeTest, TwoFadingClosesPopTwiceWithTheSecondResult) {
  for (const wchar_t* name : {L"A", L"B", L"C"})
    mStage.ShowActor(name, nullptr, &mListener, true, Stage::kNoTransition);
  mLog.clear();
  mStage.CloseTopActor(1, kFade);
  for (int update = 1; update <= 10; ++update) UpdatePass();
  mStage.CloseTopActor(2, kFade);
  for (int update = 11; update <= 65; ++update) UpdatePass();
  EXPECT_EQ(mLog, (Log{"Closed(C,2)", "Resumed(B,2)", "Closed(B,2)", "Resumed(A,2)"}));
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"A"}));
}

TEST_F(FadeTest, CloseActorsAboveWithAFadePopsAtTheTurningPoint) {
  for (const wchar_t* name : {L"MainMenu", L"GameManager", L"Game"})
    mStage.ShowActor(name, nullptr, &mListener, true, Stage::kNoTransition);
  mLog.clear();
  mStage.CloseActorsAbove(L"MainMenu", 8, kFade);
  for (int update = 1; update < 55; ++update) UpdatePass();
  EXPECT_EQ(ActorNames().size(), 3u);
  UpdatePass();
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"MainMenu"}));
  EXPECT_EQ(mLog.size(), 4u);
}

TEST_F(FadeTest, CloseAllAfterAFadePushPushesTheEmptyPendingActorFirst) {
  mStage.ShowActor(L"Menu", nullptr, &mListener, true, Stage::kNoTransition);
  mStage.ShowActor(L"Map", nullptr, &mListener, true, kFade);
  for (int update = 1; update <= 120; ++update) UpdatePass();
  mLog.clear();
  mStage.CloseAllActors();
  EXPECT_EQ(mLog, (Log{"Covered(Map)", "Closed(Map,-2)", "Closed(Menu,-2)"}));
  EXPECT_EQ(mStage.PendingOperation, Stage::kNothing);
}

TEST_F(FadeTest, TurningPointPopOnAnEmptiedStackDoesNothing) {
  mStage.ShowActor(L"Map", nullptr, &mListener, true, Stage::kNoTransition);
  mStage.CloseTopActor(5, kFade);
  mStage.CloseAllActors();
  mLog.clear();
  for (int update = 1; update <= 120; ++update) UpdatePass();
  EXPECT_TRUE(mLog.empty());
  EXPECT_TRUE(mStage.GetActors().empty());
}

TEST_F(FadeTest, WithoutAWidgetManagerTheChangeHappensAtOnce) {
  Log log;
  shelltest::RecordingListener listener(&log);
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
  for (int update = 1; update <= 120; ++update) UpdatePass();
  EXPECT_EQ(Fade(), nullptr);
  EXPECT_TRUE(mLog.empty());
}

}  // namespace

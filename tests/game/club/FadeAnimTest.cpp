/*
 * Drives a fade update by update and checks its alpha, its states and what it draws. The tests
 * make their own fades beside the fixture's app, which supplies the screen size and the widget
 * manager's update count. A fade opens by steps up to its maximum, and StartClosing takes it back
 * down to 0 and the closed state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/FadeAnim.h"
#include "tests/support/RecordingPlumoGraphics.h"

using Plumo::FadeAnim;

namespace {

class FadeAnimTest : public ::testing::Test {
 protected:
  FadeAnimTest() {
    mApp.mWidth = 1024;
    mApp.mHeight = 768;
    mApp.mWidgetManager = std::make_unique<Plumo::WidgetManager>(&mApp);
  }
  // One application update: the manager's count rises, then the fade is told.
  void Update(FadeAnim& fade) {
    ++mApp.mWidgetManager->mUpdateCount;
    fade.Update();
  }

  Plumo::PlumoAppBase mApp;
};

TEST_F(FadeAnimTest, FadesInOnEveryFifthUpdateUpToTheMaximum) {
  FadeAnim fade(0, 0, 0, 255, 10, 150);
  EXPECT_EQ(fade.state, FadeAnim::kOpening);
  for (int u = 1; u <= 4; ++u) Update(fade);
  EXPECT_EQ(fade.alpha, 0);
  Update(fade);
  EXPECT_EQ(fade.alpha, 10);
  for (int u = 6; u < 75; ++u) Update(fade);
  // Steps fall on updates 5, 10 and so on; by update 74 there have been fourteen, so alpha is 14 *
  // 10 = 140.
  EXPECT_EQ(fade.alpha, 140);
  Update(fade);  // update 75: the fifteenth step
  EXPECT_EQ(fade.alpha, 150);
  for (int u = 0; u < 50; ++u) Update(fade);
  EXPECT_EQ(fade.alpha, 150);
  EXPECT_TRUE(fade.IsIdle());
}

TEST_F(FadeAnimTest, DrawsOneStepAheadCappedAt255OverTheWidenedScreen) {
  const struct {
    int alpha, step, drawn;
  } cases[] = {{150, 10, 160}, {0, 10, 10}, {250, 10, 255}, {255, 40, 255}};
  for (const auto& c : cases) {
    FadeAnim fade(10, 20, 30, 99, c.step, 255);
    fade.alpha = c.alpha;
    testsupport::RecordingPlumoGraphics g;
    fade.Draw(g);
    ASSERT_EQ(g.Names(), (std::vector<std::string>{"Color", "Fill"}));
    EXPECT_EQ(g.mCalls[0].args, (std::vector<int>{10, 20, 30, c.drawn}));
    // The fill reaches 100 pixels past each side of the 1024 wide screen: x starts at -100 and the
    // width is 1024 + 200 = 1224.
    EXPECT_EQ(g.mCalls[1].args, (std::vector<int>{-100, 0, 1224, 768}));
  }
}

TEST_F(FadeAnimTest, ClosingStepsDownToClosedAndIsBusyMeanwhile) {
  FadeAnim fade(0, 0, 0, 255, 10, 150);
  fade.alpha = 150;
  fade.StartClosing();
  int steps = 0;
  while (fade.state != FadeAnim::kClosed && steps < 100) {
    EXPECT_FALSE(fade.IsIdle());
    for (int u = 0; u < 5; ++u) Update(fade);
    ++steps;
  }
  EXPECT_EQ(steps, 15);
  EXPECT_EQ(fade.alpha, 0);
  EXPECT_TRUE(fade.IsIdle());
  Update(fade);
  EXPECT_EQ(fade.alpha, 0);
  // A step that overshoots still ends at 0.
  FadeAnim odd(0, 0, 0, 255, 40, 150);
  odd.alpha = 150;
  odd.StartClosing();
  // Twenty updates hold four steps: from 150 to 110, 70, 30 and then 0 instead of -10.
  for (int u = 0; u < 20; ++u) Update(odd);
  EXPECT_EQ(odd.alpha, 0);
  EXPECT_EQ(odd.state, FadeAnim::kClosed);
}

}  // namespace

// The logo screen, the title screen and the level loading screen on the program's Stage, driven
// update by update as the run loop drives them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/images/PlumoImage.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/DevPubWidget.h"
#include "game/shell/LoadThread.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TitleScreen.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace {

using shelltest::Log;

// The Stage here is the one shared instance, which outlives each test. Whatever a test leaves on
// it or in TInstances would reach the next one, hence the clearing on both sides.
class StartupScreensTest : public ::testing::Test {
 protected:
  StartupScreensTest() : mManager(&mApp) {}
  void SetUp() override {
    Plumo::TInstances::ResetForTests();
    mManager.AddWidget(&mStage);
  }
  void TearDown() override {
    // The Stage goes first: leaving the manager closes its remaining actors, and they still call
    // mListener.
    mManager.RemoveWidget(&mStage);
    // Walks a copy, because RemoveWidget changes mChildren during the loop.
    for (Plumo::Widget* w : std::vector<Plumo::Widget*>(mManager.mChildren))
      mManager.RemoveWidget(w);
    mApp.DeleteQueuedObjects();
    Plumo::TInstances::ResetForTests();
  }

  // One update pass, then the deletions queued during it.
  void UpdatePass() {
    // The deletions come after the pass, so a screen can close itself from within its own update.
    mManager.UpdateFrame();
    mApp.DeleteQueuedObjects();
  }
  bool Closed(const std::string& entry) const {
    for (const std::string& e : mLog)
      if (e == entry) return true;
    return false;
  }

  // The order matters: the manager is built with the address of mApp and the listener with that of
  // mLog, so both must come after what they point to.
  Plumo::PlumoAppBase mApp;
  Plumo::WidgetManager mManager;
  Log mLog;
  shelltest::RecordingListener mListener{&mLog};
  GameTheater::Stage& mStage = GameTheater::Stage::Instance();
};

GameScreens::DevPubWidget* ShowLogos(shelltest::RecordingListener* listener, int logos) {
  auto* screen = new GameScreens::DevPubWidget();
  // Empty logos are enough, since the timing depends on their number and not on a picture.
  for (int i = 0; i < logos; ++i) screen->AddLogo({});
  GameTheater::Stage::Instance().ShowActor(L"DevPubLogo", screen, listener, true, 0);
  return screen;
}

// State 0 is the fade-in, 1 the hold and 2 the fade-out. Alpha moves by 15 every 5 updates, so 17
// steps reach 255 at update 85; the hold lasts until 160, and 17 steps down end at 245. There the
// first logo is dropped and the second begins. Two logos take 2 * 245 = 490 updates.
TEST_F(StartupScreensTest, TwoLogosFadeHoldAndFadeInTheirOwnUpdates) {
  GameScreens::DevPubWidget* logos = ShowLogos(&mListener, 2);
  struct Mark {
    int update;
    int state;
    int alpha;
    std::size_t logos;
  };
  const std::vector<Mark> marks = {{5, 0, 15, 2},    {84, 0, 240, 2},  {85, 1, 255, 2},
                                   {160, 2, 255, 2}, {165, 2, 240, 2}, {245, 0, 0, 1},
                                   {250, 0, 15, 1},  {489, 2, 15, 1}};
  std::size_t next = 0;
  for (int update = 1; update < 490; ++update) {
    UpdatePass();
    if (next < marks.size() && marks[next].update == update) {
      SCOPED_TRACE(update);
      EXPECT_EQ(logos->GetState(), marks[next].state);
      EXPECT_EQ(logos->GetAlpha(), marks[next].alpha);
      EXPECT_EQ(logos->GetLogoCount(), marks[next].logos);
      ++next;
    }
  }
  // Marks are met strictly in order, so one that is out of order or past the loop would go
  // unchecked without this.
  EXPECT_EQ(next, marks.size());
  EXPECT_FALSE(Closed("Closed(DevPubLogo,0)"));
  // This is update 490, the last step of the second fade-out, and the screen closes in it.
  UpdatePass();
  EXPECT_TRUE(Closed("Closed(DevPubLogo,0)"));
  EXPECT_TRUE(mStage.GetActors().empty());
}

TEST_F(StartupScreensTest, AKeySkipsALogoAndClosesAfterTheLast) {
  struct Case {
    const char* name;
    int logos;
    int skipAt;
    // Updates after the skip until the screen closes; -1: it goes on with the next logo.
    int closesAfter;
  };
  // Update 100 lies in the hold (85 to 159), where a key ends the logo at once; for the last logo
  // the screen closes inside KeyDown, hence 0. At 170 the fade-out is running, and the close comes
  // with the next 5-update step, at 175 instead of 245. With no logos the screen still runs the
  // 245 updates of one.
  const std::vector<Case> cases = {
      {"first logo's hold", 2, 100, -1},
      {"last logo's hold", 1, 100, 0},
      {"last logo's fade-out", 1, 170, 5},
      {"no logos", 0, -1, 245},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closed searches the whole log, so an entry from an earlier case would count as this one's
    // close.
    mLog.clear();
    GameScreens::DevPubWidget* logos = ShowLogos(&mListener, c.logos);
    int update = 0;
    while (update < c.skipAt) {
      UpdatePass();
      ++update;
    }
    if (c.skipAt >= 0) logos->KeyDown(32);
    if (c.closesAfter < 0) {
      EXPECT_EQ(logos->GetState(), 0);
      EXPECT_EQ(logos->GetAlpha(), 0);
      EXPECT_EQ(logos->GetLogoCount(), 1u);
      for (int i = 0; i < 5; ++i) UpdatePass();
      EXPECT_EQ(logos->GetAlpha(), 15);
      // The second logo is still showing, so the Stage is emptied before the next case puts up its
      // own screen.
      mStage.CloseAllActors();
      mApp.DeleteQueuedObjects();
      continue;
    }
    int after = 0;
    // The limit turns a screen that never closes into a failed check instead of an endless loop.
    while (!Closed("Closed(DevPubLogo,0)") && after < 1000) {
      UpdatePass();
      ++after;
    }
    EXPECT_EQ(after, c.closesAfter);
  }
}

TEST_F(StartupScreensTest, TheTitleClosesBehindAFadeOnlyAfterOneReadyFrame) {
  shelltest::RecordingContext context;
  // The test keeps the title itself, because it still reads the title after the actor has closed.
  auto title = std::make_unique<Plumo::TitleScreen>(nullptr);
  title->Resize(0, 0, 1024, 768);
  title->CreateContent();
  mStage.ShowActor(L"TitleScreen", title.get(), &mListener, true, 0);
  title->SetReady();
  // Being ready is not enough: without a draw no number of updates starts the close. The first
  // draw after SetReady sets the mark that the next update acts on.
  for (int i = 0; i < 3; ++i) UpdatePass();
  EXPECT_FALSE(title->IsClosing());
  title->Draw(&context);
  EXPECT_TRUE(title->IsReadyDrawn());
  UpdatePass();
  EXPECT_TRUE(title->IsClosing());
  // Behind the fade: the listener hears the close at its turning point, not at once.
  EXPECT_FALSE(Closed("Closed(TitleScreen,0)"));
  int passes = 0;
  while (!Closed("Closed(TitleScreen,0)") && passes < 100) {
    UpdatePass();
    ++passes;
  }
  EXPECT_GT(passes, 1);
  EXPECT_LT(passes, 100);
  // Without the loading picture the cell stays 0.
  EXPECT_EQ(title->GetFrame(), 0);
}

TEST_F(StartupScreensTest, TheLevelLoadingScreenWaitsForItsMinimumTimeAndADrawnFrame) {
  struct Case {
    int doneAt;
    int closesAt;
  };
  // Each pass is an update and then a draw; the close comes in the update after the frame
  // drawn with done set and 160 updates passed.
  for (const Case c : {Case{20, 161}, Case{300, 301}}) {
    SCOPED_TRACE(c.doneAt);
    mLog.clear();
    shelltest::RecordingContext context;
    auto* screen = new Plumo::LoadThread(nullptr);
    // The constructor alone registers the screen and marks the loading as a level's, before any
    // actor is shown.
    EXPECT_EQ(Plumo::TInstances::Instance().LoadingOwner, Plumo::TInstances::kLoadingForLevel);
    EXPECT_EQ(Plumo::TInstances::Instance().LoadScreen, screen);
    mStage.ShowActor(L"LoadThread", screen, &mListener, true, 0);
    int update = 0;
    while (!Closed("Closed(LoadThread,13)") && update < 1000) {
      UpdatePass();
      ++update;
      // Leaves before the draw, since the pass that closed the screen has also run the queued
      // deletions and the pointer may be dead.
      if (Closed("Closed(LoadThread,13)")) break;
      // Set between update and draw, so this pass already draws with done set. Done at 20, the
      // screen waits for the draw after update 160 and closes at 161; done at 300, the minimum is
      // long over and it closes at 301.
      if (update == c.doneAt) screen->LoadingCompleted();
      screen->Draw(&context);
    }
    EXPECT_EQ(update, c.closesAt);
  }
}

}  // namespace

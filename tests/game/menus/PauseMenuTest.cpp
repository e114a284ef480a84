// The pause menu on a Stage with a game manager and a level under it: resume, restart, exit and
// options, and the locks that keep one result.
#include "framework/controls/DialogButton.h"
#include "game/club/FadeAnim.h"
#include "game/data/Profile.h"
#include "game/menus/Options.h"
#include "game/menus/PauseMenu.h"
#include "game/shell/TransitionFade.h"
#include "game/tutorial/tutorial.h"
#include "tests/support/game/MenuDialogsSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace menudialogs {
namespace {

using Plumo::PauseMenu;

class PauseMenuTest : public MenuDialogsTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, because the lines below already need its stage.
    MenuDialogsTest::SetUp();
    static testsupport::TempDataHome home;  // the profile store keeps its first folder
    GamePlay::Profile::Instance().CreateUser(L"Tester");
    // The stage is filled from the bottom up: game manager, game, pause menu. The exit test relies
    // on this order, as it expects the two upper actors to close and the lowest to stay.
    Stage().ShowActor(L"GameManager", &mManagerWidget, &mListener, false, 0);
    Stage().ShowActor(L"Game", &mGameWidget, &mListener, false, 0);
    // The tests compare the whole log, so anything heard during the setup has to go.
    mListener.closed.clear();
    mMenu = new PauseMenu();
    Stage().ShowActor(L"PauseMenu", mMenu, &mListener, false, 0);
  }
  // Searches the manager's direct children by type and returns the first fade, or null when none
  // is running.
  Transitions::TransitionFade* FadeWidget() {
    for (Plumo::Widget* w : mManager->mChildren)
      if (auto* fade = dynamic_cast<Transitions::TransitionFade*>(w)) return fade;
    return nullptr;
  }
  // The last actor in the list is the top one. An empty stage gives an empty name, since back() on
  // an empty list is undefined.
  std::wstring Top() const {
    return Stage().GetActors().empty() ? L"" : Stage().GetActors().back().GetName();
  }
  // Steps until the opening tween has finished, at most 100 times. Reaching the limit is not
  // reported here; the checks after it would fail instead.
  void OpenMenu() {
    for (int n = 0; n < 100 && !mMenu->GetTween()->IsFinished(); ++n) Step();
  }
  // Steps until the listener hears something, at most four seconds.
  void StepUntilHeard() {
    // The log is tested before the first step, so an entry left from earlier ends the wait at
    // once. Clear it between rounds.
    for (int n = 0; n < 400 && mListener.closed.empty(); ++n) Step();
  }

  Plumo::Widget mManagerWidget;
  Plumo::Widget mGameWidget;
  PauseMenu* mMenu = nullptr;
};

TEST_F(PauseMenuTest, EscapeDuringTheOpeningResumesAndLaterPressesAreIgnored) {
  Step();
  // After a single step the tween is still running. The first Escape has to win over the second
  // one and over both buttons, all sent before the next step.
  mManager->KeyUp(PauseMenu::kEscapeKey);
  mManager->KeyUp(PauseMenu::kEscapeKey);
  mMenu->ButtonDepress(PauseMenu::kExitId);
  mMenu->ButtonDepress(PauseMenu::kRestartId);
  // Resuming is not immediate: the menu stays on top and reports its result in a later step.
  EXPECT_EQ(Top(), L"PauseMenu");
  StepUntilHeard();
  EXPECT_EQ(mListener.closed, Log{"PauseMenu,10"});
  // Gives a second, late close the time to show up in the log.
  for (int n = 0; n < 100; ++n) Step();
  EXPECT_EQ(mListener.closed, Log{"PauseMenu,10"});
}

// A player's click on the open menu: pressed, held for a few frames, released over the button.
TEST_F(PauseMenuTest, AClickHeldForSomeFramesPressesTheButton) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restart" : "resume");
    if (restart) {
      // The first round closed its menu by resuming, so the restart round needs a new one.
      mMenu = new PauseMenu();
      Stage().ShowActor(L"PauseMenu", mMenu, &mListener, false, 0);
    }
    OpenMenu();
    Plumo::Widget* button = restart ? static_cast<Plumo::Widget*>(mMenu->mRestartButton)
                                    : static_cast<Plumo::Widget*>(mMenu->mResumeButton);
    const Plumo::Point at = button->GetAbsPos();
    // Aims at the middle of the button, in the absolute coordinates that the mouse calls take.
    const std::int32_t x = at.x + button->mWidth / 2;
    const std::int32_t y = at.y + button->mHeight / 2;
    mManager->MouseMove(x, y);
    Step();
    mManager->MouseDown(x, y, 1);
    for (int n = 0; n < 5; ++n) Step();
    mManager->MouseUp(x, y, 1);
    StepUntilHeard();
    EXPECT_EQ(mListener.closed, Log{restart ? "PauseMenu,11" : "PauseMenu,10"});
    mListener.closed.clear();
  }
}

TEST_F(PauseMenuTest, RestartInClassicClosesWithElevenThroughAFade) {
  OpenMenu();
  // The restart reloads the tutorial's position from the profile.
  GamePlay::Profile::Instance().SetInteger(L"currentTutorialStep", 7);
  // The profile holds 7 and the running tutorial 0, so the 7 expected below can only come from the
  // reload.
  gameSystem::tutorial::Instance().currentStep = 0;
  mMenu->ButtonDepress(PauseMenu::kRestartId);
  mMenu->ButtonDepress(PauseMenu::kResumeId);  // the same update: ignored
  Step();
  // One step after the press the fade is up, the streams are fading and the tutorial is reloaded,
  // all before the close is reported.
  EXPECT_NE(FadeWidget(), nullptr);
  EXPECT_EQ(mCalls.count("FadeOutAllStreams"), 1);
  EXPECT_EQ(gameSystem::tutorial::Instance().currentStep, 7);
  // Both objects are shared instances, so the values are put back for the tests that follow.
  GamePlay::Profile::Instance().RemoveInteger(L"currentTutorialStep");
  gameSystem::tutorial::Instance().currentStep = 0;
  StepUntilHeard();
  EXPECT_EQ(mListener.closed, Log{"PauseMenu,11"});
}

TEST_F(PauseMenuTest, RelaxRestartAsksFirst) {
  Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Relax);
  OpenMenu();
  mMenu->ButtonDepress(PauseMenu::kRestartId);
  ASSERT_EQ(Top(), L"Relax_sure");
  // Closing the question with -1 declines it. The menu must stay and accept another restart, which
  // the second press proves.
  Stage().CloseTopActor(-1, 0);
  for (int n = 0; n < 10; ++n) Step();
  EXPECT_EQ(Top(), L"PauseMenu");
  mMenu->ButtonDepress(PauseMenu::kRestartId);
  // Result 15 is the confirmation, and only then does the menu close with 11.
  Stage().CloseTopActor(15, 0);
  StepUntilHeard();
  EXPECT_EQ(mListener.closed, Log{"PauseMenu,11"});
}

TEST_F(PauseMenuTest, ConfirmedExitClosesEverythingAboveTheGameManagerWithEight) {
  OpenMenu();
  mMenu->ButtonDepress(PauseMenu::kExitId);
  ASSERT_EQ(Top(), L"PauseMenu_Sure");
  Stage().CloseTopActor(-1, 0);
  EXPECT_EQ(Top(), L"PauseMenu");
  mMenu->ButtonDepress(PauseMenu::kExitId);
  Stage().CloseTopActor(15, 0);
  mMenu->ButtonDepress(PauseMenu::kResumeId);  // ignored
  // Two closes are expected, so this waits for the stage to shrink; StepUntilHeard could stop
  // after the first.
  for (int n = 0; n < 400 && Top() != L"GameManager"; ++n) Step();
  EXPECT_EQ(mListener.closed, (Log{"PauseMenu,8", "Game,8"}));
}

TEST_F(PauseMenuTest, OptionsOpensAfterTheOpeningAndARebuildShowsANewDialog) {
  Step();
  mMenu->ButtonDepress(PauseMenu::kOptionsId);  // still opening: ignored
  EXPECT_EQ(Top(), L"PauseMenu");
  OpenMenu();
  mMenu->ButtonDepress(PauseMenu::kOptionsId);
  ASSERT_EQ(Top(), L"Options");
  Plumo::Options* first = mMenu->mOptionsDialog;
  // A rebuild result makes the menu open a fresh options dialog within the same call, with no step
  // between.
  Stage().CloseTopActor(Plumo::Options::kRebuild, 0);
  ASSERT_EQ(Top(), L"Options");
  EXPECT_NE(mMenu->mOptionsDialog, first);
  // A plain close opens nothing more and gives the keyboard focus back to the menu.
  Stage().CloseTopActor(Plumo::Options::kClosed, 0);
  EXPECT_EQ(mManager->mFocusWidget, mMenu);
}

TEST_F(PauseMenuTest, FocusLossClosesOnlyAMenuThatIsAlreadyResuming) {
  OpenMenu();
  // Nothing has been chosen yet, so this call must leave the menu open.
  mMenu->Resume();
  Step();
  EXPECT_TRUE(mListener.closed.empty());
  mMenu->ButtonDepress(PauseMenu::kResumeId);
  // With a resume already under way the same call closes the menu at once: the log is filled
  // without a step.
  mMenu->Resume();
  EXPECT_EQ(mListener.closed, Log{"PauseMenu,10"});
  for (int n = 0; n < 100; ++n) Step();
  EXPECT_EQ(mListener.closed, Log{"PauseMenu,10"});
}

TEST_F(PauseMenuTest, ResumeThenExitOrRestartIsIgnored) {
  OpenMenu();
  mMenu->ButtonDepress(PauseMenu::kResumeId);
  mMenu->ButtonDepress(PauseMenu::kExitId);
  mMenu->ButtonDepress(PauseMenu::kRestartId);
  mMenu->ButtonDepress(PauseMenu::kOptionsId);
  // Had exit or options got through, their dialog would now be on top.
  EXPECT_EQ(Top(), L"PauseMenu");
  StepUntilHeard();
  EXPECT_EQ(mListener.closed, Log{"PauseMenu,10"});
}

}  // namespace
}  // namespace menudialogs

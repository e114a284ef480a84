// The relax dialogs: the stage dialog with one "Ok" left of the Cancel place in the explaining
// modes, the stage stored by the first yes only and the texts of each mode; the restart question
// with its fixed layout, centred body and answers.
#include <unistd.h>

#include "framework/controls/DialogButton.h"
#include "game/data/Profile.h"
#include "game/results/TRelax_restart_sure.h"
#include "game/results/relaxStageInfo.h"
#include "tests/support/game/MenuDialogsSupport.h"

namespace menudialogs {
namespace {

using Plumo::relaxStageInfo;
using Plumo::TMyDialog;

// Builds two dialogs in a test fixture, answers them through button ids or the Escape key and
// checks their placement, their drawn text and what the listener hears. A shown dialog is opened,
// pressed and then stepped until it closes; only then are the listener's log and the profile
// compared. The profile and the log outlive a single case, so the loops reset them before each
// dialog. Dialogs that are only constructed belong to a unique_ptr, while shown ones are left to
// the stage.
GamePlay::Profile& profile() { return GamePlay::Profile::Instance(); }

TEST_F(MenuDialogsTest, RelaxStageInfoShowsOneOkLeftOfCancelUnlessItOffersTheUnlock) {
  for (int mode : {0, 1, 2}) {
    std::unique_ptr<relaxStageInfo> dialog(new relaxStageInfo(mode, 3));
    // The quit dialog's section: frame (306, 234), Ok (48, 248), Cancel (221, 248).
    EXPECT_EQ(dialog->mFrameX, 306) << mode;
    EXPECT_EQ(dialog->mTitleX, 206) << mode;
    const bool offer = mode == relaxStageInfo::kUnlockOffer;
    // With a single button it moves 85 left: 221 - 85 = 136, so it stands at x = 306 + 136 = 442
    // instead of 527.
    EXPECT_EQ(dialog->mNoOffsetX, offer ? 221 : 221 - 85) << mode;
    EXPECT_EQ(dialog->mNoButton->mX, 306 + dialog->mNoOffsetX) << mode;
    if (!offer) {
      EXPECT_EQ(dialog->mNoButton->mLabel, L"OK") << mode;
    }
    EXPECT_EQ(dialog->mSingleButton, !offer) << mode;
    // The yes button exists in every mode and is only disabled outside the offer, so reading it
    // here needs no null check.
    EXPECT_EQ(dialog->mYesButton->mDisabled, !offer) << mode;
  }
}

TEST_F(MenuDialogsTest, RelaxStageInfoStoresTheStageOnTheFirstYesOnly) {
  const struct {
    const char* name;
    int mode;
    std::vector<int> presses;  // button ids; -24 for Escape
    const char* heard;
    // 2 is the stage given to the constructor; -7 is the value written before each case, so it
    // means nothing was stored.
    int stored;
  } cases[] = {
      {"offer yes", 1, {0}, "Dialog,15", 2},
      {"offer yes, no", 1, {0, 1}, "Dialog,15", 2},
      {"offer no", 1, {1}, "Dialog,-1", -7},
      {"offer no, yes", 1, {1, 0}, "Dialog,-1", -7},
      {"offer escape", 1, {-24}, "Dialog,-1", -7},
      {"no money ok", 0, {1}, "Dialog,-1", -7},
      {"no money yes id", 0, {0, 1}, "Dialog,-1", -7},
      {"previous escape", 2, {-24}, "Dialog,-1", -7},
  };
  for (const auto& c : cases) {
    // Without this reset the 2 stored by an earlier yes would still be there when a refusing case
    // is checked.
    profile().SetInteger(L"relaxStageToUnlock", -7);
    mListener.closed.clear();
    auto* dialog = Show(new relaxStageInfo(c.mode, 2));
    Open(dialog);
    for (int press : c.presses) {
      if (press < 0) {
        mManager->KeyUp(-press);
      } else if (press == TMyDialog::kYesId && !dialog->mYesButton->mVisible) {
        // A hidden button cannot be pressed; its id alone must not answer either.
        dialog->ButtonDepress(press);
        // The dialog must still be open to an answer here, because the No that follows in this
        // case has to close it with -1.
        EXPECT_FALSE(dialog->IsAnswered()) << c.name;
        continue;
      } else {
        // In the two-press cases the second press arrives before the dialog is stepped to its
        // close, so it tests that the first answer stands.
        dialog->ButtonDepress(press);
      }
    }
    ASSERT_TRUE(StepUntilClosed()) << c.name;
    // Compares the whole log, so a second close message from the later press would fail too.
    EXPECT_EQ(mListener.closed, Log{c.heard}) << c.name;
    // The default of 0 matches neither 2 nor -7, so a missing key cannot pass.
    EXPECT_EQ(profile().GetInteger(L"relaxStageToUnlock", 0), c.stored) << c.name;
  }
}

TEST_F(MenuDialogsTest, RelaxStageInfoDrawsTheTextsOfItsMode) {
  mApp->mDefaultProperties->SetString(L"IDS_RELAX_UNLOCK_TITLE", L"Unlock it");
  mApp->mDefaultProperties->SetString(L"IDS_RELAX_NOT_ENOUGH_TEXT", L"Earn more");
  const struct {
    int mode;
    const wchar_t* title;
    const wchar_t* text;
  } cases[] = {
      {0, L"Not Enough", L"Earn more"},
      {1, L"Unlock it", L"Are you sure?"},
      {2, L"Not Enough", L"need more money"},
      {5, L"", L""},
  };
  for (const auto& c : cases) {
    auto* dialog = Show(new relaxStageInfo(c.mode, 1));
    for (int n = 0; n < 12; ++n) Step();
    TextGraphics g;
    dialog->Draw(&g);
    // The drawing is shifted by the tween's current vertical offset, so the expected box position
    // adds the same truncated value.
    const int dy = Truncated(*dialog, TweenEffect::kOffsetY);
    ASSERT_EQ(g.Only("Text").size(), 1u) << c.mode;
    EXPECT_EQ(g.Only("Text")[0].text, c.title) << c.mode;
    ASSERT_EQ(g.Only("Box").size(), 1u) << c.mode;
    EXPECT_EQ(g.Only("Box")[0].text, c.text) << c.mode;
    // The text box starts at its top.
    EXPECT_EQ(g.Only("Box")[0].args, (std::vector<int>{306 + 44, 234 + dy + 115, 325, 126, 0}))
        << c.mode;
    Stage().CloseTopActor(0, 0);
    mApp->DeleteQueuedObjects();
  }
}

TEST_F(MenuDialogsTest, TheRelaxRestartQuestionCentresItsBodyInTheFixedLayout) {
  const struct {
    int h;
    // The body moves by half the spare height, (126 - h) / 2: 40 gives 43, 126 gives 0, and 201
    // gives -75 / 2 = -37, rounded toward zero, so a text too tall starts above the box.
    int boxY;  // against frameY + dy
  } cases[] = {{40, 65 + 43}, {126, 65}, {201, 65 - 37}};
  for (const auto& c : cases) {
    auto* dialog = Show(new Plumo::TRelax_restart_sure());
    EXPECT_EQ(dialog->mNoButton->mX, 308 + 221);
    EXPECT_EQ(dialog->mYesButton->mY, 205 + 248);
    for (int n = 0; n < 12; ++n) Step();
    TextGraphics g;
    // Sets the height the wrapped body is reported to have, so centring is tested without real
    // font metrics.
    g.mWrappedHeight = c.h;
    dialog->Draw(&g);
    const int dy = Truncated(*dialog, TweenEffect::kOffsetY);
    ASSERT_EQ(g.Only("Text").size(), 1u) << c.h;
    EXPECT_EQ(g.Only("Text")[0].text, L"Quit");
    EXPECT_EQ(g.Only("Text")[0].args, (std::vector<int>{308 + 206, 205 + 17 + dy, -1, 0}));
    ASSERT_EQ(g.Only("Box").size(), 1u) << c.h;
    EXPECT_EQ(g.Only("Box")[0].text, L"Are you sure?");
    EXPECT_EQ(g.Only("Box")[0].args, (std::vector<int>{308 + 44, 205 + dy + c.boxY, 325, 126, 0}))
        << c.h;
    Stage().CloseTopActor(0, 0);
    mApp->DeleteQueuedObjects();
  }
}

TEST_F(MenuDialogsTest, TheRelaxRestartQuestionClosesWith15OrMinusOne) {
  for (const auto& [id, heard] : {std::pair{0, "Dialog,15"}, std::pair{1, "Dialog,-1"}}) {
    mListener.closed.clear();
    auto* dialog = Show(new Plumo::TRelax_restart_sure());
    Open(dialog);
    dialog->ButtonDepress(id);
    ASSERT_TRUE(StepUntilClosed()) << id;
    EXPECT_EQ(mListener.closed, Log{heard}) << id;
  }
}

TEST_F(MenuDialogsTest, RelaxStageInfoWithoutTheLayoutFileStaysOffTheScreen) {
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  // The layout is looked up from the working directory, so only the constructor runs from the
  // root; the old directory is restored before the checks, as later tests share the process.
  ASSERT_EQ(chdir("/"), 0);
  std::unique_ptr<relaxStageInfo> dialog(new relaxStageInfo(1, 0));
  ASSERT_EQ(chdir(here), 0);
  EXPECT_EQ(dialog->mFrameX, -100);
  EXPECT_EQ(dialog->mFrameY, -100);
  EXPECT_EQ(dialog->mTitleX, 0);
  EXPECT_EQ(dialog->mTitleY, 0);
  Plumo::TakeDataProblems();
}

}  // namespace
}  // namespace menudialogs

// The main menu's information and quit dialogs and the pause menu's leave-level question: their
// layouts, the backdrop, the title and text places, and the answers they close with.
#include <functional>

#include "framework/controls/DialogButton.h"
#include "game/club/FadeAnim.h"
#include "game/menus/TMainMenu_info.h"
#include "game/menus/TMainMenu_sure.h"
#include "game/menus/TPauseMenu_sure.h"
#include "tests/support/game/MenuDialogsSupport.h"

namespace menudialogs {
namespace {

using Plumo::TMyDialog;

TEST_F(MenuDialogsTest, EachDialogTakesItsShippedLayoutAndTheSharedPictures) {
  const struct {
    const char* name;
    std::function<Plumo::DialogMakeUp*()> make;
    int frameX, frameY, titleX, titleY, yesX, yesY, noX, noY;
  } cases[] = {
      {"info", [] { return new Plumo::TMainMenu_info('r'); }, 305, 220, 207, 24, 40, 250, 130, 250},
      {"quit", [] { return new Plumo::TMainMenu_sure(); }, 306, 234, 206, 17, 48, 248, 221, 248},
      {"leave", [] { return new Plumo::TPauseMenu_sure(); }, 306, 234, 206, 17, 48, 248, 221, 248},
  };
  for (const auto& c : cases) {
    // These dialogs are never shown, so the test owns and frees them. Those passed to Show are
    // closed through the stage instead.
    std::unique_ptr<Plumo::DialogMakeUp> dialog(c.make());
    EXPECT_EQ(dialog->mFrameX, c.frameX) << c.name;
    EXPECT_EQ(dialog->mFrameY, c.frameY) << c.name;
    EXPECT_EQ(dialog->mTitleX, c.titleX) << c.name;
    EXPECT_EQ(dialog->mTitleY, c.titleY) << c.name;
    EXPECT_EQ(dialog->mYesOffsetX, c.yesX) << c.name;
    EXPECT_EQ(dialog->mYesOffsetY, c.yesY) << c.name;
    EXPECT_EQ(dialog->mNoOffsetX, c.noX) << c.name;
    EXPECT_EQ(dialog->mNoOffsetY, c.noY) << c.name;
    // The buttons follow the frame at once.
    EXPECT_EQ(dialog->mNoButton->mX, c.frameX + c.noX) << c.name;
    // For the info dialog the button stands at 305 + 130 = 435 and 220 + 250 = 470.
    EXPECT_EQ(dialog->mNoButton->mY, c.frameY + c.noY) << c.name;
    // All three states share one rectangle, so the label's picture does not jump when hovered or
    // pressed.
    for (Plumo::DialogButton* button : {dialog->mYesButton, dialog->mNoButton}) {
      for (const Plumo::Rect& r : {button->mNormalRect, button->mOverRect, button->mDownRect})
        EXPECT_EQ(r, Plumo::Rect(4, 4, 157, 47)) << c.name;
    }
    const Plumo::FadeAnim& fade = dialog->GetFade();
    EXPECT_EQ(fade.step, 15);
    EXPECT_EQ(fade.maxAlpha, 100);
    EXPECT_EQ(fade.state, Plumo::FadeAnim::kOpening);
  }
  // The layouts were read without a problem being noted; taken last, so it covers all three
  // dialogs.
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

TEST_F(MenuDialogsTest, TheInfoDialogHasOneOkButtonThatClosesWithMinusOne) {
  auto* info = Show(new Plumo::TMainMenu_info('s'));
  // The single button is the no button under another label, which is why OK closes with the same
  // -1 as a refusal.
  EXPECT_EQ(info->mNoButton->mLabel, L"OK");
  Open(info);
  EXPECT_TRUE(info->mNoButton->mVisible);
  EXPECT_FALSE(info->mYesButton->mVisible);
  // A click where the yes button would be, and the yes id itself, do nothing.
  const int x = info->mFrameX + info->mYesOffsetX + 10;
  // The slide offset moves the dialog only vertically, so it is added to y alone. Ten pixels in
  // from the corner lies well inside the 157 by 47 button.
  const int y = info->mFrameY + info->mYesOffsetY + info->GetSlideOffset() + 10;
  mManager->MouseDown(x, y, 1);
  mManager->MouseUp(x, y, 1);
  // Passing the id directly goes around the hidden button, so the dialog itself has to ignore it.
  info->ButtonDepress(TMyDialog::kYesId);
  EXPECT_FALSE(info->IsAnswered());
  EXPECT_TRUE(info->GetFade().IsIdle());
  mManager->KeyUp(TMyDialog::kEscapeKey);
  // Escape starts the closing run at once, but the listener hears the answer only when that run is
  // over.
  EXPECT_FALSE(info->GetFade().IsIdle());
  ASSERT_TRUE(StepUntilClosed());
  EXPECT_EQ(mListener.closed, Log{"Dialog,-1"});
}

TEST_F(MenuDialogsTest, AnswersCloseAfterTheClosingRunAndTheFirstAnswerStands) {
  const struct {
    const char* name;
    std::function<Plumo::DialogMakeUp*()> make;
    std::vector<int> presses;  // button ids; -24 for Escape
    const char* heard;
    int fadeOuts;
  } cases[] = {
      {"quit yes", [] { return new Plumo::TMainMenu_sure(); }, {0}, "Dialog,15", 0},
      {"quit no", [] { return new Plumo::TMainMenu_sure(); }, {1}, "Dialog,-1", 0},
      {"quit escape", [] { return new Plumo::TMainMenu_sure(); }, {-24}, "Dialog,-1", 0},
      {"leave yes", [] { return new Plumo::TPauseMenu_sure(); }, {0}, "Dialog,15", 1},
      {"leave no", [] { return new Plumo::TPauseMenu_sure(); }, {1}, "Dialog,-1", 0},
      {"leave yes, no, escape",
       [] { return new Plumo::TPauseMenu_sure(); },
       {0, 1, -24},
       "Dialog,15",
       1},
      {"leave no, yes", [] { return new Plumo::TPauseMenu_sure(); }, {1, 0}, "Dialog,-1", 0},
  };
  for (const auto& c : cases) {
    // The listener and the call list collect across cases, so both are emptied before the next
    // dialog.
    mListener.closed.clear();
    mCalls.clear();
    Plumo::DialogMakeUp* dialog = Show(c.make());
    Open(dialog);
    for (int press : c.presses) {
      if (press < 0) {
        // A negative entry is a key code with its sign turned, so -24 releases key 24; 0 and 1 go
        // to the dialog as the yes and no buttons.
        mManager->KeyUp(-press);
      } else {
        dialog->ButtonDepress(press);
      }
    }
    // The music fades at the press, before the dialog has closed.
    EXPECT_EQ(FadeOuts(), c.fadeOuts) << c.name;
    EXPECT_FALSE(dialog->GetFade().IsIdle()) << c.name;
    // The answer is fixed but not yet reported. In "leave yes, no, escape" the later presses
    // change neither the 15 nor the single fade.
    EXPECT_TRUE(mListener.closed.empty()) << c.name;
    ASSERT_TRUE(StepUntilClosed()) << c.name;
    EXPECT_EQ(mListener.closed, Log{c.heard}) << c.name;
    // Counted again, since the end of the closing run must not fade the music a second time.
    EXPECT_EQ(FadeOuts(), c.fadeOuts) << c.name;
    EXPECT_TRUE(Stage().GetActors().empty()) << c.name;
  }
}

TEST_F(MenuDialogsTest, ButtonsStayHiddenWhileTheAlphaIsBelow200) {
  auto* dialog = Show(new Plumo::TPauseMenu_sure());
  bool sawHidden = false;
  for (int n = 0; n < 60; ++n) {
    Step();
    // The same truncated alpha decides both buttons, and 200 itself already counts as shown.
    const bool shown = Truncated(*dialog, TweenEffect::kAlpha) >= 200;
    sawHidden = sawHidden || !shown;
    EXPECT_EQ(dialog->mYesButton->mVisible, shown) << n;
    EXPECT_EQ(dialog->mNoButton->mVisible, shown) << n;
  }
  // Together with the last check this proves that the run passed through both states; otherwise
  // the loop could agree with a dialog that never changed.
  EXPECT_TRUE(sawHidden);
  EXPECT_TRUE(dialog->mNoButton->mVisible);
}

// Where the text box starts for a wrapped height h, against frameY + dy.
TEST_F(MenuDialogsTest, TitleAndTextPlaces) {
  // Info and leave centre the text in the box: (120 - 30) / 2 = 45 and (126 - 40) / 2 = 43. Taller
  // text starts higher, with the half cut toward zero: (126 - 201) / 2 gives -37 and (120 - 121) /
  // 2 gives 0. Quit starts at 115 whatever the height.
  const struct {
    const char* name;
    std::function<Plumo::DialogMakeUp*()> make;
    int h;
    int boxX, boxY, boxWidth, boxHeight;  // boxX against frameX, boxY against frameY + dy
  } cases[] = {
      {"info 30", [] { return new Plumo::TMainMenu_info('r'); }, 30, 53, 73 + 45, 309, 120},
      {"info 121", [] { return new Plumo::TMainMenu_info('r'); }, 121, 53, 73 + 0, 309, 120},
      {"leave 40", [] { return new Plumo::TPauseMenu_sure(); }, 40, 44, 65 + 43, 325, 126},
      {"leave 201", [] { return new Plumo::TPauseMenu_sure(); }, 201, 44, 65 - 37, 325, 126},
      {"quit 20", [] { return new Plumo::TMainMenu_sure(); }, 20, 44, 115, 325, 126},
      {"quit 300", [] { return new Plumo::TMainMenu_sure(); }, 300, 44, 115, 325, 126},
  };
  for (const auto& c : cases) {
    Plumo::DialogMakeUp* dialog = Show(c.make());
    // The expected places and colour use the dialog's own current alpha and offset, so the test
    // does not depend on how far the opening has got after twelve steps.
    for (int n = 0; n < 12; ++n) Step();
    TextGraphics g;
    // Stands in for measuring the wrapped text, so each row can choose the height.
    g.mWrappedHeight = c.h;
    dialog->Draw(&g);
    const int alpha = Truncated(*dialog, TweenEffect::kAlpha);
    const int dy = Truncated(*dialog, TweenEffect::kOffsetY);
    // The backdrop first, then the frame.
    ASSERT_FALSE(g.mCalls.empty()) << c.name;
    EXPECT_EQ(g.Only("Fill").size(), 1u) << c.name;
    const auto title = g.Only("Text");
    ASSERT_EQ(title.size(), 1u) << c.name;
    EXPECT_EQ(title[0].args, (std::vector<int>{dialog->mFrameX + dialog->mTitleX,
                                               dialog->mFrameY + dialog->mTitleY + dy, -1, 0}))
        << c.name;
    EXPECT_EQ(title[0].color, Plumo::Color(255, 255, 255, alpha)) << c.name;
    const auto box = g.Only("Box");
    ASSERT_EQ(box.size(), 1u) << c.name;
    EXPECT_EQ(box[0].args,
              (std::vector<int>{dialog->mFrameX + c.boxX, dialog->mFrameY + dy + c.boxY, c.boxWidth,
                                c.boxHeight, 0}))
        << c.name;
    // Closes and frees the dialog before the next case is shown; the pointer must not be used
    // after this.
    Stage().CloseTopActor(0, 0);
    mApp->DeleteQueuedObjects();
  }
}

TEST_F(MenuDialogsTest, TextsFollowTheModeAndFallBackWhenAKeyIsMissing) {
  const struct {
    const char* name;
    std::function<Plumo::DialogMakeUp*()> make;
    Plumo::GameMode mode;
    const wchar_t* title;
    const wchar_t* text;
  } cases[] = {
      {"info r", [] { return new Plumo::TMainMenu_info('r'); }, Plumo::GameMode::Classic,
       L"Relax title", L"Relax text"},
      {"info s", [] { return new Plumo::TMainMenu_info('s'); }, Plumo::GameMode::Classic,
       L"Survival title", L"Survival text"},
      {"leave classic", [] { return new Plumo::TPauseMenu_sure(); }, Plumo::GameMode::Classic,
       L"Quit", L"Sure text"},
      {"leave survival", [] { return new Plumo::TPauseMenu_sure(); }, Plumo::GameMode::Survival,
       L"Quit", L"Sure text"},
      {"leave relax", [] { return new Plumo::TPauseMenu_sure(); }, Plumo::GameMode::Relax, L"Quit",
       L"Relax sure text"},
      {"quit", [] { return new Plumo::TMainMenu_sure(); }, Plumo::GameMode::Relax, L"Quit",
       L"Are you sure?"},
  };
  for (const auto& c : cases) {
    // Set before the dialog is made, so the case holds whether the text is picked at construction
    // or when drawing. Only the leave question in relax mode changes its text; for the info dialog
    // the letter decides, as both of its rows run in classic mode.
    Plumo::Levels_Manager::Instance().SetMode(c.mode);
    Plumo::DialogMakeUp* dialog = Show(c.make());
    Step();
    TextGraphics g;
    dialog->Draw(&g);
    // An ASSERT, because the next line takes the first entry.
    ASSERT_EQ(g.Only("Text").size(), 1u) << c.name;
    EXPECT_EQ(g.Only("Text")[0].text, c.title) << c.name;
    ASSERT_EQ(g.Only("Box").size(), 1u) << c.name;
    EXPECT_EQ(g.Only("Box")[0].text, c.text) << c.name;
    Stage().CloseTopActor(0, 0);
    mApp->DeleteQueuedObjects();
  }
}

}  // namespace
}  // namespace menudialogs

// The dialog: its buttons and their places, preferred height, drawing, dragging within the
// screen, and removal on a click, through the real widget manager.
#include "framework/controls/Dialog.h"
#include "framework/controls/DialogButton.h"
#include "tests/support/ControlTestSupport.h"

namespace {

using namespace controltest;
using Plumo::Dialog;
using Plumo::Rect;

// Builds dialogs with different button modes and pictures and checks the layout, the preferred
// height and the drawing calls, then lets the widget manager add, drag and remove them. Dialogs
// handed over with new pass to the application's queue on removal and are deleted only when the
// test empties it, so they can still be inspected in between. Dialogs on the stack serve the tests
// where the manager does not take them.
Rect RectOf(Plumo::Widget* w) { return Rect(w->mX, w->mY, w->mWidth, w->mHeight); }

TEST_F(ControlFixture, YesNoButtonsSitSideBySideAboveTheBottom) {
  Dialog d(nullptr, nullptr, 1, false, L"", L"", L"", Dialog::BUTTONS_YES_NO);
  d.Resize(100, 50, 512, 300);
  // The buttons keep 24 pixels from the sides and the bottom and 8 between them: (512 - 48 - 8) /
  // 2 = 228 wide, the second at 124 + 228 + 8 = 360.
  EXPECT_EQ(RectOf(d.mYesButton.get()), Rect(124, 50 + 300 - 48, 228, 24));
  EXPECT_EQ(RectOf(d.mNoButton.get()), Rect(360, 50 + 300 - 48, 228, 24));
  EXPECT_EQ(Narrow(d.mYesButton->mLabel), "YES");
  EXPECT_EQ(Narrow(d.mNoButton->mLabel), "NO");
  EXPECT_EQ(d.mYesButton->mId, Dialog::kYesButtonId);
  EXPECT_EQ(d.mNoButton->mId, Dialog::kNoButtonId);
}

TEST_F(ControlFixture, ButtonModesAndHeights) {
  SizedImage picture(60, 30);
  struct Case {
    int mode;
    Plumo::PlumoImage* buttonImage;
    const char* yes;
    const char* no;
    int height;
  };
  // 48 is the frame's share and 16 a line of the footer. Buttons under a footer line add a gap of
  // 8, their height and 8 more. In mode 3 the footer text becomes the button's label, so its line
  // is not counted, and the picture's 30 sets the button height.
  const Case cases[] = {
      {0, nullptr, nullptr, nullptr, 48 + 16},  // the footer line
      {2, nullptr, "OK", "CANCEL", 48 + 16 + 8 + 24 + 8},
      {3, &picture, "Go on", nullptr, 48 + 30 + 8},  // no footer line
  };
  TestFont font;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Dialog d(nullptr, c.buttonImage, 1, false, L"", L"", L"Go on", c.mode);
    d.SetHeaderFont(&font);
    d.SetLinesFont(&font);
    EXPECT_EQ(d.mYesButton ? Narrow(d.mYesButton->mLabel) : "-", c.yes ? c.yes : "-");
    EXPECT_EQ(d.mNoButton ? Narrow(d.mNoButton->mLabel) : "-", c.no ? c.no : "-");
    EXPECT_EQ(d.GetPreferredHeight(512), c.height);
  }
  Dialog one(nullptr, &picture, 1, false, L"", L"", L"Go on", Dialog::BUTTONS_FOOTER);
  one.Resize(10, 20, 300, 200);
  EXPECT_EQ(RectOf(one.mYesButton.get()), Rect(34, 20 + 200 - 24 - 30, 252, 30));
}

TEST_F(ControlFixture, AHeaderCountsItsHeightLessTheTopGap) {
  TestFont font;
  font.mTopGap = 3;
  Dialog d(nullptr, nullptr, 1, false, L"Title", L"", L"", Dialog::BUTTONS_NONE);
  d.SetHeaderFont(&font);
  d.SetLinesFont(&font);
  EXPECT_EQ(d.GetPreferredHeight(300), 48 + 16 - 3);
}

TEST_F(ControlFixture, ADialogWithoutAButtonPictureBlackensTheButtonColoursForLaterOnes) {
  SizedImage picture(60, 30);
  // Must be built first: lacking a button picture, it changes button colours that dialogs built
  // afterwards also use.
  Dialog first(nullptr, nullptr, 1, false, L"", L"", L"", Dialog::BUTTONS_YES_NO);
  Dialog later(nullptr, &picture, 2, false, L"", L"", L"", Dialog::BUTTONS_YES_NO);
  EXPECT_EQ(later.GetColor(3), Plumo::Color(0, 0, 0));
  EXPECT_EQ(later.mYesButton->GetColor(0), Plumo::Color(0, 0, 0));
  // Dialog colours from 3 on are passed to the buttons from 0 on, so 4 arrives as the button's
  // colour 1.
  later.SetColor(4, Plumo::Color(1, 2, 3));
  EXPECT_EQ(later.mNoButton->GetColor(1), Plumo::Color(1, 2, 3));
}

TEST_F(ControlFixture, AddedWithoutAWidthItTakesHalfTheScreenAndItsButtonsJoinTheTree) {
  auto* d = new Dialog(nullptr, nullptr, 5, true, L"", L"", L"", Dialog::BUTTONS_YES_NO);
  mManager.AddDialog(5, d);
  // Half of 1024 is 512, centred at x 256. The y of 153 equals 768 / 5 rounded down, and with no
  // texts the height is just frame and buttons.
  EXPECT_EQ(RectOf(d), Rect(256, 153, 512, 48 + 24 + 8));
  EXPECT_EQ(d->mYesButton->mParent, &mManager);
  EXPECT_EQ(d->mNoButton->mParent, &mManager);
  EXPECT_EQ(mManager.mModalWidget, d);
  mManager.RemoveDialog(5);
  // Reading d is still valid because removal only queues it; DeleteQueued ends its life.
  EXPECT_EQ(d->mYesButton->mParent, nullptr);
  mApp.DeleteQueued();
}

TEST_F(ControlFixture, ClickingAButtonRemovesTheDialogAfterTheButtonIsDone) {
  auto* d = new Dialog(nullptr, nullptr, 5, false, L"", L"", L"", Dialog::BUTTONS_YES_NO);
  mManager.AddDialog(5, d);
  const Rect yes = RectOf(d->mYesButton.get());
  Click(yes.x + 5, yes.y + 5);
  EXPECT_TRUE(mManager.mDialogMap.empty());
  // Deletion has to wait because the click is still running inside a button that the dialog owns.
  ASSERT_EQ(mApp.mQueued.size(), 1u);
  EXPECT_EQ(mApp.mQueued[0].get(), d);
  EXPECT_TRUE(mManager.mChildren.empty());
  mApp.DeleteQueued();
}

TEST_F(ControlFixture, ADialogTheManagerDidNotTakeRemovesNoOther) {
  auto* kept = new Dialog(nullptr, nullptr, 5, false, L"", L"", L"", Dialog::BUTTONS_NONE);
  mManager.AddDialog(5, kept);
  Dialog duplicate(nullptr, nullptr, 5, false, L"", L"", L"", Dialog::BUTTONS_NONE);
  mManager.AddDialog(5, &duplicate);
  // Both dialogs carry id 5, so removing by id alone would take out the kept one.
  duplicate.ButtonDepress(1000);
  EXPECT_EQ(mManager.mDialogMap.at(5), kept);
  mManager.RemoveDialog(5);
  mApp.DeleteQueued();
}

TEST_F(ControlFixture, DragStopsEightPixelsBeyondTheScreenAndADoubleClickStartsNone) {
  auto* d = new Dialog(nullptr, nullptr, 5, false, L"", L"", L"", Dialog::BUTTONS_NONE);
  d->Resize(100, 100, 200, 100);
  mManager.AddDialog(5, d);
  mManager.MouseMove(150, 150);
  mManager.MouseDown(150, 150, 1);
  EXPECT_EQ(mApp.mCursors.back(), 2);
  mManager.MouseMove(10, 150);
  EXPECT_EQ(d->mX, -8);
  // The dialog was grabbed at 150 - 100 = 50. The pointer at 10 would put it at -40, the limit
  // holds it at -8, and the grab point becomes 10 + 8 = 18, where the pointer now is.
  EXPECT_EQ(d->mDragGrabX, 18);
  mManager.MouseMove(2000, 2000);
  EXPECT_EQ(RectOf(d), Rect(1024 - 200 + 8, 768 - 100 + 8, 200, 100));
  mManager.MouseUp(2000, 2000, 1);
  EXPECT_FALSE(d->mDragging);
  EXPECT_EQ(mApp.mCursors.back(), 0);
  d->Move(100, 100);
  mManager.MouseMove(150, 150);
  mManager.MouseDown(150, 150, 2);
  mManager.MouseMove(300, 300);
  EXPECT_EQ(RectOf(d), Rect(100, 100, 200, 100));
  mManager.MouseUp(300, 300, 2);
  mManager.RemoveDialog(5);
  mApp.DeleteQueued();
}

TEST_F(ControlFixture, DrawsTheDefaultFrameAndItsTexts) {
  TestFont font;
  Dialog d(nullptr, nullptr, 1, false, L"Head", L"Body", L"Foot", Dialog::BUTTONS_NONE);
  d.SetHeaderFont(&font);
  d.SetLinesFont(&font);
  d.Resize(0, 0, 300, 200);
  LogGraphics g;
  d.Draw(&g);
  // The two half-transparent strips run 12 wide along the right and bottom edges. The first ends
  // at y 188, where the second begins, so they never overlap and darken twice.
  EXPECT_EQ(g.mLog,
            (Log{"Color(255,255,255,255)", "DrawRect(12,12,275,175)", "Color(80,80,80,255)",
                 "FillRect(13,13,274,174)", "Color(0,0,0,128)", "FillRect(288,24,12,164)",
                 "FillRect(24,188,276,12)", "Color(255,255,255,255)", "Write(Head,0,24,300,0)",
                 "Color(255,255,0,255)", "Wrap(Body,26,50,248,16,0)", "Color(255,255,255,255)",
                 "Write(Foot,0,74,300,0)"}));
  SizedImage frame(40, 40);
  d.mFrameImage = &frame;
  d.mBackgroundInsets = Plumo::Insets(1, 2, 3, 4);
  g.mLog.clear();
  g.Name(&frame, "frame");
  d.Draw(&g);
  // The insets are left, top, right, bottom: the box starts at 1,2 and measures 300 - 1 - 3 = 296
  // by 200 - 2 - 4 = 194.
  EXPECT_EQ(g.mLog[0], "Box(frame,[1,2,296,194])");
}

}  // namespace

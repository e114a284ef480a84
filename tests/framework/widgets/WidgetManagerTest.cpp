// The widget manager's input routing, modal levels, dialogs and deferred overlays, as scripts of
// input against the calls the widgets record.
#include "engine/window/KKeys.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

namespace {

using namespace widgettest;
using Plumo::Widget;

// Drives a widget manager with short scripts of mouse, key, focus, modal and dialog calls, and
// compares a shared log with the exact hooks expected, so their order counts as much as their
// content. The ManagerScript tests start from two widgets that don't overlap: mA covers 100 to 149
// on both axes, and mB starts at x 300. Hooks log widget coordinates, so screen x 110 reads as 10
// in mA. The overlay and update tests use the bare fixture. Setup calls log as well, so several
// scripts clear the log just before the step they check.
class ManagerScript : public ManagerFixture {
 protected:
  void SetUp() override {
    mA = Make("A", 100, 100, 50, 50);
    mB = Make("B", 300, 100, 50, 50);
  }
  RecordingWidget* mA = nullptr;
  RecordingWidget* mB = nullptr;
};

TEST_F(ManagerScript, PressDragOffAndBackReleaseElsewhere) {
  mManager.MouseMove(110, 110);
  mManager.MouseDown(110, 110, 1);
  EXPECT_TRUE(mA->mIsDown);
  mManager.MouseMove(200, 110);
  mManager.MouseMove(120, 120);
  // The press captures the mouse: at 310 the pointer is over mB, but mA gets the drag as 310 - 100
  // = 210 and mB hears nothing. B's Enter and Move come only once mA has had its Up.
  mManager.MouseMove(310, 110);
  mManager.MouseUp(310, 110, 1);
  EXPECT_EQ(mLog, (Log{"A.Enter()", "A.Move(10,10)", "A.Down(10,10,1)", "A.Drag(100,10)",
                       "A.Leave()", "A.Drag(20,20)", "A.Enter()", "A.Drag(210,10)", "A.Leave()",
                       "A.Up(210,10,1)", "B.Enter()", "B.Move(10,10)"}));
  EXPECT_FALSE(mA->mIsDown);
  EXPECT_EQ(mManager.mPressedWidget, nullptr);
  EXPECT_EQ(mManager.mOverWidget, mB);
}

TEST_F(ManagerScript, RightPressElsewhereClosesTheLeftPressFirst) {
  mManager.MouseMove(110, 110);
  mManager.MouseDown(110, 110, 1);
  mManager.MouseMove(310, 110);
  ClearLog();
  mManager.MouseDown(310, 110, -1);
  // The hover moves to mB first, since the press no longer holds it back, yet the new press still
  // goes to mA. mA gets an Up for the left button before the right Down, so it never sees two
  // presses open at once.
  EXPECT_EQ(mLog, (Log{"B.Enter()", "B.Move(10,10)", "A.Up(210,10,1)", "A.Down(210,10,-1)"}));
  EXPECT_EQ(mManager.mHeldButtons, Plumo::WidgetManager::kRightButton);
  EXPECT_EQ(mManager.mPressedWidget, mA);
  EXPECT_TRUE(mA->mIsDown);
}

TEST_F(ManagerScript, PressOnEmptySpaceThenDrag) {
  mManager.MouseMove(500, 500);
  // A button held over empty space has no pressed widget, but it still blocks hovering. Crossing
  // mA therefore logs nothing until the release, which sends the delayed Enter and Move.
  mManager.MouseDown(500, 500, 1);
  mManager.MouseMove(110, 110);
  EXPECT_TRUE(mLog.empty());
  EXPECT_EQ(mManager.mOverWidget, nullptr);
  mManager.MouseUp(110, 110, 1);
  EXPECT_EQ(mLog, (Log{"A.Enter()", "A.Move(10,10)"}));
}

TEST_F(ManagerScript, ReleasingAButtonNotHeldStillUpdatesTheHover) {
  mManager.MouseUp(110, 110, -1);
  EXPECT_EQ(mLog, (Log{"A.Enter()", "A.Move(10,10)"}));
}

TEST_F(ManagerScript, KeysGoToTheFocusWidget) {
  mManager.SetFocus(mA);
  ClearLog();
  mManager.KeyDown(K_KEY_LEFT_CONTROL);
  mManager.KeyDown(K_KEY_TAB);
  // The same character is sent twice. The log has a single KeyChar entry, and it follows the
  // KeyUp, so it comes from the second call, made after both keys are up.
  mManager.KeyChar(23);
  mManager.KeyUp(K_KEY_TAB);
  mManager.KeyUp(K_KEY_LEFT_CONTROL);
  mManager.KeyChar(23);
  mManager.KeyDown(300);
  mManager.MouseWheel(-2);
  EXPECT_EQ(mLog, (Log{"A.KeyDown(8)", "A.KeyDown(23)", "A.KeyUp(8)", "A.KeyChar(23)",
                       "A.KeyDown(300)", "A.Wheel(-2)"}));
  // 300 was delivered to mA above but isn't remembered as held. Out-of-range codes, negative ones
  // included, must read as not down.
  EXPECT_FALSE(mManager.IsKeyDown(300));
  EXPECT_FALSE(mManager.IsKeyDown(-1));
}

TEST_F(ManagerScript, WheelGoesToTheHoveredWidgetWithoutFocus) {
  mManager.MouseMove(310, 110);
  ClearLog();
  mManager.MouseWheel(1);
  EXPECT_EQ(mLog, (Log{"B.Wheel(1)"}));
}

TEST_F(ManagerScript, FocusGoesOnlyToWidgetsOfThisManager) {
  mA->mWantsFocus = true;
  mManager.MouseDown(110, 110, 1);
  EXPECT_EQ(mManager.mFocusWidget, mA);
  RecordingWidget stranger("S", &mLog);
  // Focusing a widget that was never added doesn't leave the old focus in place: mA loses it and
  // nobody holds it.
  mManager.SetFocus(&stranger);
  EXPECT_EQ(mManager.mFocusWidget, nullptr);
  EXPECT_FALSE(mA->mHasFocus);
  mApp.mForeground = false;
  mManager.SetFocus(mB);
  EXPECT_TRUE(mB->mHasFocus);
}

TEST_F(ManagerScript, RemovedWidgetsHearReleaseLeaveAndLostFocusFirst) {
  class Checking : public RecordingWidget {
   public:
    using RecordingWidget::RecordingWidget;
    void OnCall(const std::string& hook) override {
      // The hooks sent during removal must run while the widget still knows its manager. Clearing
      // mManager before sending them would fail here with the name of the hook.
      EXPECT_NE(mManager, nullptr) << hook << " after leaving";
    }
  };
  Checking c("C", &mLog, 500, 500, 20, 20);
  mManager.AddWidget(&c);
  mManager.SetFocus(&c);
  mManager.MouseMove(505, 505);
  mManager.MouseDown(505, 505, 1);
  ClearLog();
  mManager.RemoveWidget(&c);
  EXPECT_EQ(mLog, (Log{"C.Leave()", "C.Up(5,5,1)", "C.LostFocus()"}));
  EXPECT_EQ(mManager.mPressedWidget, nullptr);
  // Removal also forgets the held button, so the real release that arrives later finds no press to
  // end and logs nothing.
  EXPECT_EQ(mManager.mHeldButtons, 0);
  EXPECT_FALSE(c.mIsOver || c.mIsDown || c.mHasFocus);
  ClearLog();
  mManager.MouseUp(505, 505, 1);
  EXPECT_TRUE(mLog.empty());
}

TEST_F(ManagerScript, NestedPressedWidgetIsReleasedInItsOwnCoordinates) {
  RecordingWidget* panel = Make("P", 400, 400, 200, 200);
  panel->mMouseVisible = false;
  RecordingWidget* child = Make("C", 10, 10, 20, 20, panel);
  // The child starts at 400 + 10 = 410 on screen, so 415 becomes 5, and the later point (420, 425)
  // becomes (10, 15). The panel takes no mouse input itself, but its child must still be found
  // through it.
  mManager.MouseDown(415, 415, 1);
  mManager.MouseMove(420, 425);
  mManager.MouseUp(420, 425, 1);
  // Counting single entries leaves the Enter and Move lines out of the check.
  EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "C.Down(5,5,1)"), 1);
  EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "C.Drag(10,15)"), 1);
  EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "C.Up(10,15,1)"), 1);
  EXPECT_FALSE(child->mIsDown);
}

TEST_F(ManagerScript, ModalDialogShutsOutTheWidgetsBelow) {
  mManager.SetFocus(mA);
  mManager.MouseMove(110, 110);
  mManager.MouseDown(110, 110, 1);
  RecordingDialog* d = new RecordingDialog(237, true, 80);
  ClearLog();
  mManager.AddDialog(237, d);
  EXPECT_EQ(mLog, (Log{"A.Leave()", "A.Up(10,10,1)", "A.LostFocus()"}));
  // The dialog came without a size. Its width of 512 is half of 1024 and leaves 256 on either
  // side, 153 is a fifth of 768 rounded down, and 80 is the preferred height, asked for with the
  // final width.
  EXPECT_EQ(d->GetRect(), Plumo::Rect(256, 153, 512, 80));
  EXPECT_EQ(d->mAskedWidth, 512);
  EXPECT_EQ(mManager.mModalWidget, d);

  RecordingDialog second(237, false);
  // The id is still in use, so the second dialog is refused and left untouched: no parent and no
  // size. A null parent is how a caller can tell.
  mManager.AddDialog(237, &second);
  EXPECT_EQ(second.mParent, nullptr);
  EXPECT_EQ(second.mWidth, 0);

  mManager.MouseUp(110, 110, 1);
  ClearLog();
  mManager.MouseMove(115, 115);
  mManager.MouseDown(115, 115, 1);
  mManager.MouseUp(115, 115, 1);
  EXPECT_TRUE(mLog.empty());

  EXPECT_TRUE(mManager.RemoveDialog(237));
  EXPECT_FALSE(mManager.RemoveDialog(237));
  EXPECT_EQ(mManager.mModalWidget, nullptr);
  // Closing the modal level gives the focus back to the widget that held it when the dialog
  // opened.
  EXPECT_EQ(mManager.mFocusWidget, mA);
  EXPECT_EQ(mLog, (Log{"A.GotFocus()"}));
  ASSERT_EQ(mApp.mQueued.size(), 1u);
  // The removed dialog is queued, not deleted on the spot, so d may still be read here. The queue
  // owns it from now on.
  EXPECT_EQ(mApp.mQueued[0].get(), d);
  EXPECT_EQ(d->mParent, nullptr);
}

TEST_F(ManagerScript, PopModalUnwindsALevelWhoseWidgetLeftBeforeANewerPush) {
  RecordingWidget* first = Make("M1", 0, 0, 10, 10);
  RecordingWidget* second = Make("M2", 0, 20, 10, 10);
  const Plumo::FlagsMod mod = mManager.mDefaultBelowModalFlagsMod;
  mManager.PushModal(first, mod);
  mManager.RemoveWidget(first);
  EXPECT_EQ(mManager.mModalWidget, nullptr);
  mManager.PushModal(second, mod);
  mManager.PopModal(mA);  // not the top: nothing changes
  // Removing M1 cleared the modal widget but left its level on the stack, so M2's push makes two.
  // Popping M2 must then drop both levels, or the flags meant for widgets below a modal would stay
  // in force.
  EXPECT_EQ(mManager.mModalStack.size(), 2u);
  mManager.PopModal(second);
  EXPECT_TRUE(mManager.mModalStack.empty());
  EXPECT_EQ(mManager.mModalWidget, nullptr);
  EXPECT_EQ(mManager.mBelowModalFlagsMod.mRemoveFlags, 0);
}

TEST_F(ManagerScript, DeletedFocusWidgetNeverHearsGotFocusFromPopModal) {
  auto* doomed = new RecordingWidget("F", &mLog, 500, 0, 10, 10);
  mManager.AddWidget(doomed);
  mManager.SetFocus(doomed);
  RecordingWidget* modal = Make("M", 0, 600, 10, 10);
  mManager.PushModal(modal, mManager.mDefaultBelowModalFlagsMod);
  // The level pushed above was opened while this widget had the focus. Its deletion must clear
  // that record too, or PopModal would call GotFocus on freed memory.
  delete doomed;
  ClearLog();
  mManager.PopModal(modal);
  EXPECT_TRUE(mLog.empty());
  EXPECT_EQ(mManager.mFocusWidget, nullptr);
}

TEST_F(ManagerScript, DeletingAWidgetInTheTreeDetachesIt) {
  auto* panel = new RecordingWidget("P", &mLog, 400, 400, 100, 100);
  mManager.AddWidget(panel);
  RecordingWidget* child = Make("C", 0, 0, 10, 10, panel);
  mManager.SetFocus(child);
  mManager.MouseMove(450, 450);
  delete panel;
  EXPECT_FALSE(mManager.HasWidget(reinterpret_cast<Widget*>(panel)));
  // The child belongs to the fixture and outlives its panel, so it must be cut loose with neither
  // parent nor manager. The move and update at the end would reach any pointer left behind.
  EXPECT_EQ(child->mParent, nullptr);
  EXPECT_EQ(child->mManager, nullptr);
  EXPECT_EQ(mManager.mOverWidget, nullptr);
  EXPECT_EQ(mManager.mFocusWidget, nullptr);
  mManager.MouseMove(455, 455);
  mManager.UpdateFrame();
}

// Queues an overlay of its own priority each time it draws.
class Deferring : public RecordingWidget {
 public:
  Deferring(std::string name, Log* log, int overlayPriority)
      : RecordingWidget(std::move(name), log), mOverlayPriority(overlayPriority) {}
  // Doesn't record the draw itself, so the log holds overlays alone.
  void Draw(Plumo::Graphics*) override { DeferOverlay(mOverlayPriority); }
  int mOverlayPriority;
};

TEST_F(ManagerFixture, OverlaysDrawInPriorityThenQueueOrder) {
  std::vector<std::unique_ptr<Deferring>> owned;
  int index = 0;
  for (int p : {5, 1, 5, 3}) {
    owned.push_back(std::make_unique<Deferring>("W" + std::to_string(index++), &mLog, p));
    mManager.AddWidget(owned.back().get());
  }
  RecordingGraphics g;
  mManager.DrawScreen(&g);
  // The priorities 5, 1, 5, 3 belong to W0 to W3. Sorting gives W1, W3 and then the two fives,
  // where W0 comes first because it was queued first.
  EXPECT_EQ(mLog, (Log{"W1.Overlay(1)", "W3.Overlay(3)", "W0.Overlay(5)", "W2.Overlay(5)"}));
  EXPECT_TRUE(mManager.mDeferredOverlays.empty());
  EXPECT_EQ(mManager.mMinQueuedPriority, Plumo::WidgetManager::kNoPriority);
}

TEST_F(ManagerFixture, AHigherPriorityWidgetFlushesEarlierOverlaysFirst) {
  Deferring low("L", &mLog, 0);
  mManager.AddWidget(&low);
  RecordingDialog dialog(1, false);
  dialog.mPriority = 1;
  dialog.mLog = &mLog;
  dialog.mWidth = 100;
  mManager.AddDialog(1, &dialog);
  RecordingGraphics g;
  mManager.DrawScreen(&g);
  // The overlay of priority 0 can't wait for the end of the pass: the dialog has priority 1, so
  // the overlay must be drawn before it to end up underneath.
  EXPECT_EQ(mLog, (Log{"L.Overlay(0)", "Dialog.Draw()"}));
  // The dialog lives on the stack. It has to leave the manager before the scope ends, and must not
  // enter the deletion queue, which would delete it.
  mManager.RemoveDialog(1, true, false);
}

TEST_F(ManagerFixture, UpdatePassesUpdateEachWidgetOnceAndHonourTheModifiers) {
  RecordingWidget* a = Make("A", 0, 0, 1, 1);
  RecordingWidget* frozen = Make("F", 0, 0, 1, 1);
  frozen->mFlagsMod.mRemoveFlags = Plumo::UpdateFlag;
  ClearLog();
  mManager.UpdateFrame();
  mManager.UpdateFrameF(1.5f);
  EXPECT_EQ(mLog, (Log{"A.Update()", "A.UpdateF()"}));
  EXPECT_EQ(a->mUpdateCount, 1);
  // Two passes ran, but the count is one: the float pass doesn't add to it.
  EXPECT_EQ(mManager.mUpdateCount, 1);
}

}  // namespace

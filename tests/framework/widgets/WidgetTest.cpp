// The widget base class: resizing, colours, click codes, digits, Tab focus and the listeners'
// defaults.
#include "engine/window/KKeys.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/EditListener.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

namespace {

using namespace widgettest;
using Plumo::Color;
using Plumo::Widget;

// Checks what the widget base class and the listener interfaces do by themselves. The colour,
// click and digit tests call a widget directly with no manager, while the tests built on this
// fixture send input through one, because focus, hover and cursor changes need its records. The
// listener test calls through base references to see which overload ends up running.
class WidgetBase : public ManagerFixture {};

TEST_F(WidgetBase, ResizeWithNegativeSizeKeepsItAndStillMarksDirty) {
  RecordingWidget* w = Make("W", 10, 10, 40, 30);
  w->mDirty = false;
  w->Resize(20, 25, -1, -1);
  EXPECT_EQ(w->GetRect(), Plumo::Rect(20, 25, 40, 30));
  EXPECT_TRUE(w->mDirty);
  w->mDirty = false;
  // Even a call that changes nothing marks the widget dirty when the size is given as -1. The
  // early exit needs all four values to match the current rectangle, as in the last call.
  w->Resize(20, 25, -1, -1);
  EXPECT_TRUE(w->mDirty);
  w->mDirty = false;
  w->Resize(20, 25, 40, 30);
  EXPECT_FALSE(w->mDirty);
}

TEST(WidgetColors, TableGrowsWithBlackAndRefusesBadIndexes) {
  RecordingWidget w("W", nullptr);
  const Color red(255, 0, 0);
  const Color fallback(1, 2, 3, 4);
  // Setting index 5 in an empty table makes six entries, and the skipped 0 to 4 read as opaque
  // black. Reading past the end or at -1 gives the fallback, or black without one, and doesn't
  // grow the table.
  w.SetColor(5, red);
  ASSERT_EQ(w.mColors.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w.GetColor(i), Color(0, 0, 0, 255)) << i;
  EXPECT_EQ(w.GetColor(5), red);
  EXPECT_EQ(w.GetColor(6), Color(0, 0, 0, 255));
  EXPECT_EQ(w.GetColor(6, fallback), fallback);
  EXPECT_EQ(w.GetColor(-1), Color(0, 0, 0, 255));
  EXPECT_EQ(w.GetColor(-1, fallback), fallback);
  w.SetColor(-1, red);
  // Indexes below zero or above the limit are ignored, so a wrong index can't make the table huge.
  w.SetColor(Widget::kMaxColorIndex + 1, red);
  EXPECT_EQ(w.mColors.size(), 6u);

  const std::int32_t triples[][3] = {{1, 2, 3}, {4, 5, 6}};
  // SetColors replaces the table instead of merging into it: six entries shrink to two. Triples
  // get alpha 255, quads bring their own, and a count of zero empties the table.
  w.SetColors(triples, 2);
  ASSERT_EQ(w.mColors.size(), 2u);
  EXPECT_EQ(w.GetColor(1), Color(4, 5, 6, 255));
  const std::int32_t quads[][4] = {{1, 2, 3, 9}};
  w.SetColors(quads, 1);
  ASSERT_EQ(w.mColors.size(), 1u);
  EXPECT_EQ(w.GetColor(0), Color(1, 2, 3, 9));
  w.SetColors(quads, 0);
  EXPECT_TRUE(w.mColors.empty());
}

TEST(WidgetClicks, CodesBecomeButtonAndCount) {
  class Probe : public Widget {
   public:
    using Widget::MouseDown;
    using Widget::MouseUp;
    // Overriding one overload hides the others of that name, so the using lines are needed for the
    // three-argument calls below to compile.
    void MouseDown(std::int32_t, std::int32_t, std::int32_t button, std::int32_t count) override {
      mDown = {button, count};
    }
    void MouseUp(std::int32_t, std::int32_t, std::int32_t button, std::int32_t count) override {
      mUp = {button, count};
    }
    // Besides the detailed call, a release also runs this plain form, exactly once whatever the
    // code.
    void MouseUp(std::int32_t, std::int32_t) override { ++mPlainUps; }
    std::pair<int, int> mDown, mUp;
    int mPlainUps = 0;
  };
  // The sign picks the button and the size the click count: -2 is button 1 clicked twice. Code 3
  // is the exception, a single click of button 2.
  const struct {
    int code, button, count;
  } cases[] = {{1, 0, 1}, {2, 0, 2}, {-1, 1, 1}, {-2, 1, 2}, {3, 2, 1}};
  for (const auto& tc : cases) {
    Probe p;
    p.MouseDown(0, 0, tc.code);
    p.MouseUp(0, 0, tc.code);
    EXPECT_EQ(p.mDown, std::make_pair(tc.button, tc.count)) << tc.code;
    EXPECT_EQ(p.mUp, std::make_pair(tc.button, tc.count)) << tc.code;
    EXPECT_EQ(p.mPlainUps, 1);
  }
}

TEST(WidgetDigits, CountDigits) {
  Widget w;
  // Zero still takes one digit and a minus sign isn't counted. The other pairs sit on either side
  // of a power of ten, up to the largest 32-bit value.
  const std::pair<int, int> cases[] = {{0, 1},         {9, 1},           {-5, 1},
                                       {10, 2},        {99, 2},          {100, 3},
                                       {999999999, 9}, {1000000000, 10}, {2147483647, 10}};
  for (auto [n, digits] : cases) EXPECT_EQ(w.CountDigits(n), digits) << n;
}

TEST_F(WidgetBase, TabAndShiftTabMoveTheFocus) {
  RecordingWidget* a = Make("A", 0, 0, 10, 10);
  RecordingWidget* b = Make("B", 20, 0, 10, 10);
  RecordingWidget* c = Make("C", 40, 0, 10, 10);
  b->mTabPrev = a;
  b->mTabNext = c;
  mManager.SetFocus(b);
  mManager.KeyDown(K_KEY_TAB);
  EXPECT_EQ(mManager.mFocusWidget, c);
  mManager.KeyDown(K_KEY_TAB);  // c has no neighbour
  EXPECT_EQ(mManager.mFocusWidget, c);
  mManager.SetFocus(b);
  // Shift is never released, so the next Tab follows mTabPrev instead of mTabNext.
  mManager.KeyDown(K_KEY_RIGHT_SHIFT);
  mManager.KeyDown(K_KEY_TAB);
  EXPECT_EQ(mManager.mFocusWidget, a);
  EXPECT_TRUE(a->mHasFocus);
  EXPECT_FALSE(b->mHasFocus);
}

TEST_F(WidgetBase, HidingTheHoveredWidgetMovesTheHoverAtOnce) {
  RecordingWidget* below = Make("Below", 0, 0, 100, 100);
  RecordingWidget* above = Make("Above", 0, 0, 50, 50);
  mManager.MouseMove(10, 10);
  ASSERT_EQ(mManager.mOverWidget, above);
  ClearLog();
  // No mouse event follows. The manager has to redo the hover from the last known position, or the
  // hidden widget would stay hovered until the mouse moved.
  above->SetVisible(false);
  EXPECT_EQ(mManager.mOverWidget, below);
  EXPECT_FALSE(above->mIsOver);
  EXPECT_TRUE(below->mIsOver);
  EXPECT_EQ(mLog, (Log{"Above.Leave()", "Below.Enter()", "Below.Move(10,10)"}));
}

TEST_F(WidgetBase, EnablingUnderTheMouseHoversInItsParentsFrame) {
  RecordingWidget* panel = Make("P", 100, 100, 200, 200);
  panel->mMouseVisible = false;
  RecordingWidget* button = Make("B", 10, 10, 20, 20, panel);
  button->SetDisabled(true);
  mManager.MouseMove(115, 115);
  EXPECT_EQ(mManager.mOverWidget, nullptr);
  // The button's position is relative to its panel. Screen 115 is 15 inside the panel, which falls
  // in the button's range of 10 to 29; testing 115 itself would miss.
  button->SetDisabled(false);
  EXPECT_EQ(mManager.mOverWidget, button);
}

TEST_F(WidgetBase, HandCursorFollowsTheHover) {
  RecordingWidget* w = Make("W", 0, 0, 10, 10);
  w->mHandCursor = true;
  mManager.MouseMove(5, 5);
  mManager.MouseMove(50, 50);
  // One cursor change on entering and one on leaving, with no repeats.
  EXPECT_EQ(mApp.mCursors, (std::vector<int>{1, 0}));
}

TEST(Listeners, DefaultsForwardAndAccept) {
  class OneArgument : public Plumo::ButtonListener {
   public:
    using ButtonListener::ButtonPress;
    void ButtonPress(std::int32_t id) override { mPresses.push_back(id); }
    std::vector<int> mPresses;
  };
  class TwoArguments : public OneArgument {
   public:
    using OneArgument::ButtonPress;
    void ButtonPress(std::int32_t id, std::int32_t count) override {
      mCounts.push_back(id + count);
    }
    std::vector<int> mCounts;
  };
  OneArgument one;
  Plumo::ButtonListener& asListener = one;
  // The two-argument default drops the count and forwards the id. Once a listener overrides that
  // form, as TwoArguments does, the one-argument form isn't called unless the override does it: 7
  // + 2 = 9 is recorded and mPresses stays empty.
  asListener.ButtonPress(7, 2);  // a double click
  EXPECT_EQ(one.mPresses, std::vector<int>{7});
  TwoArguments two;
  static_cast<Plumo::ButtonListener&>(two).ButtonPress(7, 2);
  EXPECT_TRUE(two.mPresses.empty());
  EXPECT_EQ(two.mCounts, std::vector<int>{9});

  Plumo::EditListener edit;
  // An edit listener that overrides nothing lets input through.
  EXPECT_TRUE(edit.AllowKey(1, 5));
  EXPECT_TRUE(edit.AllowChar(1, u'x'));
  EXPECT_TRUE(edit.AllowText(1, L"text"));
}

}  // namespace

// The list: lines and columns of a chain, sorting, hilite through the widget manager, bad
// indexes, and its drawing.
#include "framework/controls/ListWidget.h"
#include "framework/controls/ScrollbarWidget.h"
#include "tests/support/ControlTestSupport.h"

namespace {

using namespace controltest;
using Plumo::Color;
using Plumo::ListWidget;

// Writes the three kinds of report into one log as text, so a comparison checks their order as
// well as their arguments. The id shows which column spoke.
class LogListListener : public Plumo::ListListener {
 public:
  void ListClicked(std::int32_t id, std::int32_t line, std::int32_t count) override {
    mLog.push_back("Clicked(" + std::to_string(id) + "," + std::to_string(line) + "," +
                   std::to_string(count) + ")");
  }
  void ListClosed(std::int32_t id) override {
    mLog.push_back("Closed(" + std::to_string(id) + ")");
  }
  void ListHiliteChanged(std::int32_t id, std::int32_t from, std::int32_t to) override {
    mLog.push_back("Hilite(" + std::to_string(id) + "," + std::to_string(from) + "," +
                   std::to_string(to) + ")");
  }
  Log mLog;
};

// Two chained columns at (0, 0) and (100, 0), 100 x 100, lines 16 high.
class ListTest : public ControlFixture {
 protected:
  // The columns are linked in both directions before any line is added, because adding to one
  // column has to give the other a line too. The font and listener are declared first, as the
  // lists take their addresses.
  ListTest() : mLeft(1, &mFont, &mListener), mRight(2, &mFont, &mListener) {
    mLeft.mChildList = &mRight;
    mRight.mParentList = &mLeft;
    mLeft.Resize(0, 0, 100, 100);
    mRight.Resize(100, 0, 100, 100);
    mManager.AddWidget(&mLeft);
    mManager.AddWidget(&mRight);
  }
  Log Lines(ListWidget& list) {
    Log out;
    for (int i = 0; i < list.GetLineCount(); ++i) out.push_back(Narrow(list.GetStringAt(i)));
    return out;
  }

  TestFont mFont;
  LogListListener mListener;
  ListWidget mLeft;
  ListWidget mRight;
};

TEST_F(ListTest, AlphabeticalInsertFillsTheOtherColumnWithADash) {
  mLeft.AddLine(L"b", false);
  mLeft.AddLine(L"d", false);
  // The result is the index the line was put at: "c" goes between "b" and "d", at 1. A line added
  // without sorting goes to the end.
  EXPECT_EQ(mLeft.AddLine(L"c", true), 1);
  EXPECT_EQ(Lines(mLeft), (Log{"b", "c", "d"}));
  EXPECT_EQ(Lines(mRight), (Log{"-", "-", "-"}));
  // SetLine changes the text of this column alone; the other lines keep their dash.
  mRight.SetLine(1, L"x");
  EXPECT_EQ(Lines(mRight), (Log{"-", "x", "-"}));
  EXPECT_EQ(mLeft.AddLine(L"a", true), 0);
  EXPECT_EQ(mLeft.AddLine(L"dd", true), 4);
}

TEST_F(ListTest, LineColoursByTextAndIndex) {
  mLeft.AddLine(L"a", false);
  mLeft.AddLine(L"b", false);
  EXPECT_EQ(mLeft.GetLineIdx(L"b"), 1);
  EXPECT_EQ(mLeft.GetLineIdx(L"z"), -1);
  // An unknown text has index -1, and colouring it leaves the colours as they were.
  mLeft.SetLineColor(L"z", Color(1, 2, 3));
  EXPECT_EQ(mLeft.mLineColors, (std::vector<Color>{Color(0, 0, 0), Color(0, 0, 0)}));
  // The text is looked up in the left column, but the colour belongs to the line across the chain,
  // so the right column shows it too.
  mLeft.SetLineColor(L"b", Color(1, 2, 3));
  EXPECT_EQ(mRight.mLineColors[1], Color(1, 2, 3));
}

TEST_F(ListTest, SortKeysArePaddedToTheirWidth) {
  ListWidget list(3, &mFont, nullptr);
  list.AddLine(L"10", false);
  list.AddLine(L"5", false);
  list.Sort(true);
  // Keys compare as text, so "10" comes before "5" even though the number is larger.
  EXPECT_EQ(Lines(list), (Log{"10", "5"}));
  // Padding with zeros to three characters gives "010" and "005", which makes the text order agree
  // with the numeric one.
  list.mSortKeyWidth = 3;
  EXPECT_EQ(Narrow(list.GetSortKey(0)), "010");
  list.Sort(true);
  EXPECT_EQ(Lines(list), (Log{"5", "10"}));
  list.Sort(false);
  EXPECT_EQ(Lines(list), (Log{"10", "5"}));
}

TEST_F(ListTest, SortMovesEveryColumnAndKeepsEqualKeysInOrder) {
  for (const wchar_t* line : {L"b", L"a", L"b", L"a"}) mLeft.AddLine(line, false);
  // The right column numbers the lines, giving b0, a1, b2, a3. Sorting must yield a1, a3, b0, b2:
  // whole lines move together, and equal keys keep their earlier order.
  for (int i = 0; i < 4; ++i) mRight.SetLine(i, std::to_wstring(i));
  mLeft.SetLineColor(0, Color(9, 9, 9));
  mLeft.Sort(true);
  EXPECT_EQ(Lines(mLeft), (Log{"a", "a", "b", "b"}));
  EXPECT_EQ(Lines(mRight), (Log{"1", "3", "0", "2"}));
  EXPECT_EQ(mRight.mLineColors[2], Color(9, 9, 9));
  mLeft.mSortChildFirst = true;
  EXPECT_EQ(Narrow(mLeft.GetSortKey(0)), "1a");
}

TEST_F(ListTest, HiliteFollowsTheMouseAcrossTheChainAndClearsBelowTheLastLine) {
  mLeft.AddLine(L"a", false);
  mLeft.AddLine(L"b", false);
  mManager.MouseMove(10, 4 + 16 + 2);
  EXPECT_EQ(mListener.mLog, (Log{"Hilite(1,-1,1)", "Hilite(2,-1,1)"}));
  EXPECT_EQ(mApp.mCursors.back(), 1);
  mListener.mLog.clear();
  mManager.MouseMove(10, 60);
  // At y = 60 the pointer is already below the second line, which ends at 36. The further move
  // changes no index and so adds no report.
  mManager.MouseMove(10, 70);
  EXPECT_EQ(mListener.mLog, (Log{"Hilite(1,1,-1)", "Hilite(2,1,-1)"}));
  EXPECT_EQ(mApp.mCursors.back(), 0);
  mManager.MouseMove(10, 10);
  mListener.mLog.clear();
  mManager.MouseDown(10, 10, 2);
  EXPECT_EQ(mListener.mLog, Log{"Clicked(1,0,2)"});
  // A click is reported but selects nothing by itself; selecting is done through SetSelect.
  EXPECT_EQ(mLeft.mSelectIdx, -1);
}

TEST_F(ListTest, RemoveAllClearsEveryColumn) {
  mLeft.AddLine(L"a", false);
  mManager.MouseMove(110, 10);
  mLeft.SetSelect(0);
  EXPECT_EQ(mLeft.mHiliteIdx, 0);
  EXPECT_EQ(mRight.mSelectIdx, 0);
  // Called on the child on purpose: lines, colours, hilite and selection must go from the parent
  // as well.
  mRight.RemoveAll();
  for (ListWidget* list : {&mLeft, &mRight}) {
    EXPECT_EQ(list->GetLineCount(), 0);
    EXPECT_EQ(list->mLineColors.size(), 0u);
    EXPECT_EQ(list->mHiliteIdx, -1);
    EXPECT_EQ(list->mSelectIdx, -1);
  }
}

TEST_F(ListTest, PageSizeAndOptimalSize) {
  ListWidget list(3, &mFont, nullptr);
  list.mItemHeight = 20;
  for (int i = 0; i < 10; ++i) list.AddLine(L"abc", false);
  list.Resize(0, 0, 50, 100);
  // The page is a fraction of lines: (100 - 8) / 20 = 4.6, with 4 pixels taken off at the top and
  // bottom. At a height of 28 exactly one line is left.
  EXPECT_DOUBLE_EQ(list.mPageSize, 4.6);
  list.Resize(0, 0, 50, 28);
  EXPECT_DOUBLE_EQ(list.mPageSize, 1.0);
  // Three glyphs of 8 pixels plus 16 for the margins.
  EXPECT_EQ(list.GetOptimalWidth(), 16 + 24);
  EXPECT_EQ(list.GetOptimalHeight(), 10 * 20 + 8);
}

TEST_F(ListTest, ALineHeightBelowOneCountsAsOne) {
  ListWidget list(3, &mFont, &mListener);
  // A height of 0 would otherwise divide by zero in the page size and the hit test. Taken as 1, it
  // gives 100 - 8 = 92 lines.
  list.mItemHeight = 0;
  list.AddLine(L"a", false);
  list.Resize(0, 300, 50, 100);
  EXPECT_DOUBLE_EQ(list.mPageSize, 92.0);
  mManager.AddWidget(&list);
  mManager.MouseMove(10, 305);
  EXPECT_EQ(list.mHiliteIdx, -1);
  // A position this large does not fit an integer index. The hit test must still answer "no line",
  // and Draw must return; its output is not compared.
  list.mPosition = 1e300;
  mManager.MouseMove(10, 304);
  EXPECT_EQ(list.mHiliteIdx, -1);
  LogGraphics g;
  list.Draw(&g);
  // The list is local to the test and dies before the manager does, so it has to be taken out
  // first.
  mManager.RemoveWidget(&list);
}

TEST_F(ListTest, BadIndexesChangeNothing) {
  mLeft.AddLine(L"a", false);
  // Index 1 is the one just past the single line, the nearest wrong value above; -1 is also the
  // value that stands for "no line".
  for (int bad : {-2, -1, 1, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Narrow(mLeft.GetStringAt(bad)), "");
    EXPECT_EQ(Narrow(mLeft.GetSortKey(bad)), "");
    mLeft.SetLine(bad, L"x");
    mLeft.SetLineColor(bad, Color(1, 1, 1));
    mLeft.RemoveLine(bad);
    EXPECT_EQ(Lines(mLeft), Log{"a"});
    EXPECT_EQ(mLeft.mLineColors[0], Color(0, 0, 0));
  }
  mLeft.RemoveLine(0);
  EXPECT_EQ(mRight.GetLineCount(), 0);
}

TEST_F(ListTest, ClosedWhenItLeavesTheTree) {
  mManager.RemoveWidget(&mRight);
  // Only the column that was removed reports; the one it was chained to stays silent.
  EXPECT_EQ(mListener.mLog, Log{"Closed(2)"});
}

TEST_F(ListTest, DrawsBarsThenTextInTheirColours) {
  for (const wchar_t* line : {L"a", L"b", L"c"}) mLeft.AddLine(line, false);
  mLeft.SetLineColor(2, Color(1, 2, 3));
  mLeft.SetSelect(0);
  mManager.MouseMove(10, 4 + 16 + 2);
  LogGraphics g;
  mLeft.Draw(&g);
  EXPECT_EQ(g.mLog,
            (Log{"Color(255,255,255,255)", "FillRect(0,0,100,100)", "Push", "Clip(0,4,100,92)",
                 "Color(0,0,128,255)", "FillRect(0,4,100,16)", "Pop", "Push", "Clip(4,4,92,92)",
                 "Color(255,255,255,255)", "Clipped(a,4,4)", "Color(0,192,0,255)",
                 "Clipped(b,4,20)", "Color(1,2,3,255)", "Clipped(c,4,36)", "Pop",
                 "Color(255,255,255,255)", "DrawRect(0,0,99,99)"}));
}

}  // namespace

namespace {

using namespace controltest;

// Keeps what the list tells it.
class FakeScrollbar : public Plumo::ScrollbarWidget {
 public:
  // The setters store what they are given without limiting it, so the checks see exactly what the
  // list sent. The -1 start values tell "never told" apart from a real 0.
  void SetMaxValue(double v) override { mMax = v; }
  void SetPageSize(double v) override { mPage = v; }
  void SetValue(double v) override { mValue = v; }
  double GetValue() override { return mValue; }
  double mMax = -1, mPage = -1, mValue = 0;
};

TEST_F(ListTest, AnAttachedScrollBarFollowsTheLinesAndTheWheelMovesIt) {
  FakeScrollbar bar;
  mLeft.mScrollbar = &bar;
  mLeft.Resize(0, 0, 100, 72);  // 4 lines of 16
  EXPECT_DOUBLE_EQ(bar.mPage, 4.0);
  mLeft.AddLine(L"a", false);
  mLeft.AddLine(L"b", false);
  EXPECT_EQ(bar.mMax, 2.0);
  mLeft.RemoveLine(0);
  EXPECT_EQ(bar.mMax, 1.0);
  // A step of -1 moves 5 lines down. The list reads the bar's value back before the next step, so
  // GetValue has to return what was last set for the way up to end at 0.
  mLeft.MouseWheel(-1);
  EXPECT_EQ(bar.mValue, 5.0);
  mLeft.MouseWheel(2);
  EXPECT_EQ(bar.mValue, 0.0);
  mLeft.RemoveAll();
  EXPECT_EQ(bar.mMax, 0.0);
}

TEST_F(ListTest, ScrollPositionMovesTheWholeChain) {
  for (int i = 0; i < 10; ++i) mLeft.AddLine(std::to_wstring(i), false);
  mLeft.ScrollPosition(1, 2.5);
  EXPECT_EQ(mRight.mPosition, 2.5);
  // Line 3 sits at y = (3 - 2.5) * 16 + 4 = 12.
  mManager.MouseMove(10, 13);
  EXPECT_EQ(mLeft.mHiliteIdx, 3);
}

}  // namespace

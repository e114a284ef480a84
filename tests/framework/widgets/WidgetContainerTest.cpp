// The container's z-order, walks, hit test, drawing and dirty marking.
#include <algorithm>
#include <functional>
#include <map>

#include "tests/framework/widgets/WidgetTestSupport.h"

namespace {

using namespace widgettest;
using Plumo::ModalFlags;
using Plumo::Rect;
using Plumo::Widget;

// Spells out the children from bottom to top. The cast is valid only because these tests add
// nothing but RecordingWidgets to the container.
std::string Order(const Plumo::WidgetContainer& c) {
  std::string s;
  for (Widget* w : c.mChildren) s += static_cast<RecordingWidget*>(w)->mName;
  return s;
}

struct ZOrderCase {
  const char* name;
  std::vector<std::pair<char, int>> adds;  // name, zOrder, added in this order
  // Receives the container and the widgets by name. It is null in cases that only test where
  // AddWidget inserts.
  std::function<void(Plumo::WidgetContainer&, std::map<char, Widget*>&)> act;
  const char* expected;
};

TEST(WidgetContainer, KeepsChildrenInZOrder) {
  // Reordering calls move a widget only among the children with the same zOrder. A reference that
  // is null or not in the container counts as no limit, so the widget goes to the top of its own
  // group.
  const ZOrderCase cases[] = {
      {"equal zOrder: second on top", {{'A', 0}, {'B', 0}}, nullptr, "AB"},
      {"SendToBack on the second",
       {{'A', 0}, {'B', 0}},
       [](auto& c, auto& w) { c.SendToBack(w['B']); },
       "BA"},
      {"BringToFront",
       {{'A', 0}, {'B', 0}, {'C', 0}},
       [](auto& c, auto& w) { c.BringToFront(w['A']); },
       "BCA"},
      {"higher zOrder stays above whatever the calls",
       {{'H', 5}, {'A', 0}, {'B', 0}},
       [](auto& c, auto& w) {
         // A rises above B but stays under H, giving B, A, H.
         c.BringToFront(w['A']);
         // H is alone at zOrder 5, so its back is where it already stands.
         c.SendToBack(w['H']);
         // B cannot pass into H's group. It ends at the top of the zOrder 0 group, which gives A,
         // B, H.
         c.PutInFront(w['B'], w['H']);
       },
       "ABH"},
      {"PutBehind",
       {{'A', 0}, {'B', 0}, {'C', 0}},
       [](auto& c, auto& w) { c.PutBehind(w['C'], w['A']); },
       "CAB"},
      {"PutBehind a missing reference goes to the top",
       {{'A', 0}, {'B', 0}, {'C', 0}},
       [](auto& c, auto&) { c.PutBehind(c.mChildren.front(), nullptr); },
       "BCA"},
      {"PutInFront",
       {{'A', 0}, {'B', 0}, {'C', 0}},
       [](auto& c, auto& w) { c.PutInFront(w['C'], w['A']); },
       "ACB"},
      {"PutInFront of the last",
       {{'A', 0}, {'B', 0}, {'C', 0}},
       [](auto& c, auto& w) { c.PutInFront(w['A'], w['C']); },
       "BCA"},
      {"PutInFront of a missing reference",
       {{'A', 0}, {'B', 0}, {'C', 0}},
       [](auto& c, auto& w) {
         // The stranger was never added, so there is no position to stand in front of and A goes
         // to the top.
         RecordingWidget stranger("X", nullptr);
         c.PutInFront(w['A'], &stranger);
       },
       "BCA"},
      {"lower zOrder inserted below", {{'A', 3}, {'B', 1}, {'C', 2}}, nullptr, "BCA"},
      {"reordering a stranger does nothing",
       {{'A', 0}, {'B', 0}},
       [](auto& c, auto&) {
         // Here the widget to be moved is itself not a child, so the call must neither add it nor
         // disturb the order.
         RecordingWidget stranger("X", nullptr);
         c.BringToFront(&stranger);
       },
       "AB"},
  };
  for (const ZOrderCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    Plumo::WidgetContainer parent;
    std::vector<std::unique_ptr<RecordingWidget>> owned;
    std::map<char, Widget*> byName;
    for (auto [name, z] : tc.adds) {
      owned.push_back(std::make_unique<RecordingWidget>(std::string(1, name), nullptr));
      // Must be set before AddWidget, which uses it to choose the position: adding A 3, B 1, C 2
      // gives B, C, A.
      owned.back()->mZOrder = z;
      byName[name] = owned.back().get();
      parent.AddWidget(owned.back().get());
    }
    if (tc.act) tc.act(parent, byName);
    EXPECT_EQ(Order(parent), tc.expected);
  }
}

// A child whose Update changes the tree in the middle of the walk.
class ActingWidget : public RecordingWidget {
 public:
  using RecordingWidget::RecordingWidget;
  // Logs before acting, so the call is counted even when the action takes this widget out of the
  // tree.
  void Update() override {
    RecordingWidget::Update();
    if (mAction) mAction();
  }
  std::function<void()> mAction;
};

// Whatever B does to the tree during its own Update, no widget may be updated twice in a frame,
// and each one that is in the tree afterwards must have been updated once. That includes a widget
// added during the walk.
TEST(WidgetContainer, UpdateWalkSurvivesTreeChanges) {
  struct Case {
    const char* name;
    std::function<void(Plumo::WidgetManager&, std::vector<ActingWidget*>&, ActingWidget* extra)>
        act;
  };
  // Children A B C D; B acts during its Update.
  const Case cases[] = {
      {"remove the next sibling", [](auto& m, auto& w, auto*) { m.RemoveWidget(w[2]); }},
      {"remove itself", [](auto& m, auto& w, auto*) { m.RemoveWidget(w[1]); }},
      {"bring itself to the front", [](auto& m, auto& w, auto*) { m.BringToFront(w[1]); }},
      {"add a child", [](auto& m, auto&, auto* extra) { m.AddWidget(extra); }},
      {"remove the previous child", [](auto& m, auto& w, auto*) { m.RemoveWidget(w[0]); }},
      {"send itself to the back", [](auto& m, auto& w, auto*) { m.SendToBack(w[1]); }},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Log log;
    Plumo::WidgetManager manager(nullptr);
    std::vector<std::unique_ptr<ActingWidget>> owned;
    std::vector<ActingWidget*> w;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      owned.push_back(std::make_unique<ActingWidget>(name, &log));
      w.push_back(owned.back().get());
    }
    // E is taken off the list and left out of the tree, ready for the case that adds a child.
    ActingWidget* extra = w.back();
    w.pop_back();
    for (ActingWidget* c : w) manager.AddWidget(c);
    bool acted = false;
    w[1]->mAction = [&] {
      // Makes the change happen once only. If the walk wrongly came back to B, the log would show
      // a second Update without the tree being changed again.
      if (acted) return;
      acted = true;
      tc.act(manager, w, extra);
    };
    manager.UpdateFrame();
    for (auto& c : owned) {
      // Judged after the walk. A removed widget may have had its turn, as A did before B removed
      // it, or have missed it, as C does, so for those only the upper limit is checked.
      const bool inTree = c->mParent == &manager;
      const auto n = std::count(log.begin(), log.end(), c->mName + ".Update()");
      EXPECT_LE(n, 1) << c->mName;
      if (inTree) {
        EXPECT_EQ(n, 1) << c->mName;
      }
    }
  }
}

TEST(WidgetContainer, UpdatesNothingWithoutAManager) {
  Log log;
  RecordingWidget parent("P", &log);
  RecordingWidget child("C", &log);
  parent.AddWidget(&child);
  ModalFlags f{Plumo::kDefaultWidgetFlags, Plumo::kDefaultWidgetFlags, true};
  parent.UpdateAll(f);
  // The second call shows that the first did not leave anything behind that lets a later walk
  // start.
  parent.UpdateAll(f);
  EXPECT_TRUE(log.empty());
}

TEST(WidgetContainer, RestoresFlagsOnEveryExitAndLeavesIsOver) {
  class Throwing : public RecordingWidget {
   public:
    using RecordingWidget::RecordingWidget;
    void Draw(Plumo::Graphics*) override { throw std::runtime_error("draw"); }
  };
  Throwing w("T", nullptr);
  // Changes the flags while w is being walked. The caller's f must come back with DrawFlag alone.
  w.mFlagsMod = {Plumo::MarkDirtyFlag, Plumo::DrawFlag | Plumo::UpdateFlag};
  ModalFlags f{Plumo::DrawFlag, Plumo::DrawFlag, false};
  w.UpdateAll(f);
  EXPECT_EQ(f.mOverFlags, Plumo::DrawFlag);
  // With the modifier cleared DrawFlag stays in force, so DrawAll really reaches the Draw that
  // throws.
  w.mFlagsMod = {};
  RecordingGraphics g;
  EXPECT_THROW(w.DrawAll(f, &g), std::runtime_error);
  // DrawAll was left by an exception, so the flags must be put back while the stack unwinds and
  // not only on normal return.
  EXPECT_EQ(f.mOverFlags, Plumo::DrawFlag);
  EXPECT_EQ(f.mUnderFlags, Plumo::DrawFlag);
  EXPECT_FALSE(f.mIsOver);
}

TEST(Rect, EdgesAndIntersection) {
  // Covers x from 10 to 39 and y from 20 to 59; the far edges are outside.
  const Rect r(10, 20, 30, 40);
  EXPECT_FALSE(r.Contains(40, 20));  // x + w
  EXPECT_FALSE(r.Contains(10, 60));  // y + h
  EXPECT_TRUE(r.Contains(39, 59));
  EXPECT_TRUE(r.Contains(10, 20));
  // Rectangles that only touch give zero width but keep their position: x runs from 40 to 40 and y
  // from 20 to 30. With a gap between them, as in the next check, the result is the default Rect.
  EXPECT_EQ(Rect::Intersection(r, Rect(40, 20, 10, 10)), Rect(40, 20, 0, 10));
  EXPECT_EQ(Rect::Intersection(r, Rect(50, 20, 10, 10)), Rect());
  RecordingWidget a("A", nullptr, 0, 0, 10, 10);
  RecordingWidget touching("B", nullptr, 10, 0, 10, 10);
  // Shares the corner pixel at (9, 9) with a, while touching starts at x = 10, one past a's last
  // column.
  RecordingWidget overlapping("C", nullptr, 9, 9, 10, 10);
  EXPECT_FALSE(a.Intersects(&touching));
  EXPECT_TRUE(a.Intersects(&overlapping));
}

class HitTest : public ManagerFixture {};

TEST_F(HitTest, FindsTheTopmostAcceptingWidget) {
  RecordingWidget* below = Make("Below", 0, 0, 100, 100);
  RecordingWidget* above = Make("Above", 50, 50, 100, 100);
  RecordingWidget* parent = Make("Parent", 200, 200, 100, 100);
  // Positions are relative to the parent, so the child covers 210 to 229 on both axes and the
  // point (215, 215) is (5, 5) inside it.
  RecordingWidget* child = Make("Child", 10, 10, 20, 20, parent);
  struct Case {
    const char* name;
    std::function<void()> setup;
    int x, y;
    Widget* expected;
    int localX, localY;
  };
  // The cases run in order on the same widgets, and each setup adds to what earlier ones left. For
  // example, above refuses hits from the fourth case until the last one lets it accept again, so
  // cases cannot be moved or dropped on their own.
  const Case cases[] = {
      {"top wins", nullptr, 60, 60, above, 10, 10},
      {"bottom-right pixel inside", nullptr, 99, 99, above, 49, 49},
      {"right edge outside", nullptr, 150, 60, nullptr, 0, 0},
      {"refusing falls through", [&] { above->mAccepts = false; }, 60, 60, below, 60, 60},
      {"nothing accepts", [&] { below->mAccepts = false; }, 60, 60, nullptr, 0, 0},
      {"descendant wins", nullptr, 215, 215, child, 5, 5},
      {"not mouseVisible parent: child still hit", [&] { parent->mMouseVisible = false; }, 215, 215,
       child, 5, 5},
      {"not mouseVisible parent itself not hit", nullptr, 250, 250, nullptr, 0, 0},
      {"insets shrink the area",
       [&] {
         // Below has to accept again first, or the miss would prove nothing about the insets. The
         // point (2, 2) lies within the 5-pixel border.
         below->mAccepts = true, below->mInsets = {5, 5, 5, 5};
       },
       2, 2, nullptr, 0, 0},
      {"invisible subtree", [&] { parent->SetVisible(false); }, 215, 215, nullptr, 0, 0},
      {"disabled counts as none",
       [&] {
         // Below accepts at this point again, yet the expected result is null: a disabled widget
         // ends the search instead of letting the hit fall through.
         above->mAccepts = true;
         above->SetDisabled(true);
       },
       60, 60, nullptr, 0, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    if (tc.setup) tc.setup();
    int lx = -1, ly = -1;
    Widget* w = mManager.HitTest(tc.x, tc.y, &lx, &ly);
    EXPECT_EQ(w, tc.expected);
    // Local coordinates are compared only for a hit; they are the point minus the widget's origin,
    // such as 60 - 50 = 10.
    if (w != nullptr) {
      EXPECT_EQ(lx, tc.localX);
      EXPECT_EQ(ly, tc.localY);
    }
  }
}

TEST_F(HitTest, NothingBelowAModalWidgetIsHit) {
  RecordingWidget* below = Make("Below", 0, 0, 100, 100);
  RecordingWidget* nested = Make("Nested", 0, 0, 10, 10, below);
  RecordingWidget* modal = Make("Modal", 200, 0, 100, 100);
  mManager.PushModal(modal, mManager.mDefaultBelowModalFlagsMod);
  // The point lies on below and outside the modal widget, so without the modal state it would be a
  // hit. The next check shows that the block reaches descendants too.
  EXPECT_EQ(mManager.HitTest(50, 50, nullptr, nullptr), nullptr);
  EXPECT_EQ(mManager.HitTest(5, 5, nullptr, nullptr), nullptr);
  EXPECT_EQ(mManager.HitTest(250, 50, nullptr, nullptr), modal);
  mManager.PopModal(modal);
  // Popping the modal widget must lift the block completely.
  EXPECT_EQ(mManager.HitTest(5, 5, nullptr, nullptr), nested);
}

TEST(WidgetContainerDraw, PushesOnlyAroundChildrenAndSkipsInvisibleSubtrees) {
  Log log;
  RecordingWidget root("R", &log, 0, 0, 50, 40);
  RecordingGraphics g;
  ModalFlags all{Plumo::kDefaultWidgetFlags, 0, true};
  root.DrawAll(all, &g);
  // Without children there is no Push or Pop, only the clip to root's own size.
  EXPECT_EQ(g.mLog, (Log{"Clip(0,0,50,40)"}));
  EXPECT_EQ(log, (Log{"R.Draw()"}));

  RecordingWidget shown("S", &log, 5, 6, 10, 10);
  RecordingWidget hidden("H", &log, 7, 8, 10, 10);
  // This widget is itself visible, so only its hidden parent can keep it out of the log.
  RecordingWidget hiddenChild("HC", &log, 0, 0, 1, 1);
  root.AddWidget(&shown);
  root.AddWidget(&hidden);
  hidden.AddWidget(&hiddenChild);
  hidden.SetVisible(false);
  shown.mDirty = true;
  g.mLog.clear();
  log.clear();
  root.DrawAll(all, &g);
  // Once root has children it gets a Push and Pop pair that was absent above. The shown child then
  // gets its own pair around its offset and clip, while the hidden one leaves no trace.
  EXPECT_EQ(g.mLog, (Log{"Clip(0,0,50,40)", "Push", "Pop", "Push", "Translate(5,6)",
                         "Clip(0,0,10,10)", "Pop"}));
  EXPECT_EQ(log, (Log{"R.Draw()", "S.Draw()"}));
  // Being drawn clears the mark that was set by hand above.
  EXPECT_FALSE(shown.mDirty);
}

TEST(WidgetContainerDraw, ClipsOnlyWithTheSwitchAndTheFlag) {
  struct Case {
    bool clip;
    int flags;
    bool clips;
  };
  // Clipping needs both the widget's own switch and ClipFlag; with either missing there is none.
  for (const Case tc : {Case{true, Plumo::ClipFlag | Plumo::DrawFlag, true},
                        Case{false, Plumo::ClipFlag | Plumo::DrawFlag, false},
                        Case{true, Plumo::DrawFlag, false}}) {
    RecordingWidget w("W", nullptr, 0, 0, 3, 4);
    w.mClip = tc.clip;
    RecordingGraphics g;
    ModalFlags f{tc.flags, 0, true};
    w.DrawAll(f, &g);
    EXPECT_EQ(std::count(g.mLog.begin(), g.mLog.end(), "Clip(0,0,3,4)"), tc.clips ? 1 : 0);
  }
}

class DrawScreen : public ManagerFixture {};

TEST_F(DrawScreen, DrawsOnlyDirtyVisibleTopLevelChildren) {
  RecordingWidget* dirty = Make("D", 10, 20, 5, 5);
  RecordingWidget* clean = Make("C", 100, 20, 5, 5);
  RecordingWidget* hidden = Make("H", 200, 20, 5, 5);
  hidden->SetVisible(false);
  // The marks are set by hand after SetVisible, so any marking done while the widgets were made or
  // hidden is overwritten.
  clean->mDirty = false;
  dirty->mDirty = true;
  hidden->mDirty = true;
  RecordingGraphics g;
  ClearLog();
  EXPECT_TRUE(mManager.DrawScreen(&g));
  EXPECT_EQ(mLog, (Log{"D.Draw()"}));
  // Only the dirty child brings a translation and a clip to its own position and size. Nothing in
  // the list refers to the offsets of the clean or the hidden child.
  EXPECT_EQ(g.mLog, (Log{"Push", "Push", "Translate(0,0)", "Push", "Linear(1)", "Translate(10,20)",
                         "Clip(0,0,5,5)", "Pop", "Pop", "Push", "Pop", "Pop"}));
  EXPECT_FALSE(dirty->mDirty);
  // Not having been drawn, the hidden widget keeps its mark.
  EXPECT_TRUE(hidden->mDirty);
  ClearLog();
  // With this cleared no child is dirty, so DrawScreen draws nothing and says so by returning
  // false.
  hidden->mDirty = false;
  EXPECT_FALSE(mManager.DrawScreen(&g));
  EXPECT_TRUE(mLog.empty());
}

class DirtyMarking : public ManagerFixture {
 protected:
  void SetUp() override {
    // Later widgets lie above earlier ones. C covers 50 to 99 on both axes, entirely within B,
    // which is entirely within A, so whether B hides A beneath C depends only on B's transparency.
    mA = Make("A", 0, 0, 300, 300);
    mB = Make("B", 0, 0, 200, 200);
    mC = Make("C", 50, 50, 50, 50);
    // Starts from a clean state whatever adding the widgets marked.
    for (Widget* w : {mA, mB, mC}) w->mDirty = false;
  }
  RecordingWidget* mA = nullptr;
  RecordingWidget* mB = nullptr;
  RecordingWidget* mC = nullptr;
};

TEST_F(DirtyMarking, CoversStopTheDownwardWalkOnlyWhenOpaque) {
  struct Case {
    const char* name;
    bool full;
    bool coverSeeThrough;
    bool coverTranslucent;
    bool topTranslucent;
    bool bDirty;
    bool aDirty;
  };
  // A full mark on C goes down through the widgets beneath. It marks B and stops there if B is
  // opaque, since A cannot show through, but continues to A if B is see-through or translucent. A
  // plain mark goes down only when C itself is translucent, and then stops at the opaque B in the
  // same way.
  const Case cases[] = {
      {"full, opaque cover", true, false, false, false, true, false},
      {"full, seeThrough cover", true, true, false, false, true, true},
      {"full, translucent cover", true, false, true, false, true, true},
      {"plain mark marks nothing beneath", false, false, false, false, false, false},
      {"plain mark of a translucent widget repaints beneath", false, false, false, true, true,
       false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Each case sets all the marks and transparency switches afresh, so these cases do not depend
    // on their order.
    for (Widget* w : {mA, mB, mC}) w->mDirty = false;
    mB->mSeeThrough = tc.coverSeeThrough;
    mB->mTranslucent = tc.coverTranslucent;
    mC->mTranslucent = tc.topTranslucent;
    if (tc.full) {
      mC->MarkDirtyFull();
    } else {
      mC->MarkDirty();
    }
    EXPECT_TRUE(mC->mDirty);
    EXPECT_EQ(mB->mDirty, tc.bDirty);
    EXPECT_EQ(mA->mDirty, tc.aDirty);
  }
}

TEST_F(DirtyMarking, MarkingABottomWidgetMarksTheOverlappingOnesAbove) {
  // Lies beyond A's 300 by 300 area, so repainting A cannot affect it.
  RecordingWidget* apart = Make("X", 500, 500, 10, 10);
  apart->mDirty = false;
  // Repainting A would paint over whatever overlaps it higher up, so B and C have to be drawn
  // again as well.
  mA->MarkDirty();
  EXPECT_TRUE(mA->mDirty);
  EXPECT_TRUE(mB->mDirty);
  EXPECT_TRUE(mC->mDirty);
  EXPECT_FALSE(apart->mDirty);
  EXPECT_TRUE(mManager.mDirty);
}

TEST_F(DirtyMarking, IsBelowFollowsDrawingOrder) {
  RecordingWidget* child = Make("AC", 0, 0, 1, 1, mA);
  // A parent is drawn before its children and a whole subtree before the next sibling, so the
  // order here is A, AC, B, C.
  EXPECT_TRUE(mManager.IsBelow(mA, child));
  EXPECT_TRUE(mManager.IsBelow(child, mB));
  EXPECT_FALSE(mManager.IsBelow(mC, mB));
  RecordingWidget stranger("S", nullptr);
  // A widget outside the tree has no place in the order, so the answer is false.
  EXPECT_FALSE(mManager.IsBelow(&stranger, mA));
}

}  // namespace

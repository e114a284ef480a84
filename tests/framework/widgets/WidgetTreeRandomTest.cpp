// A seeded random run that mixes tree changes with input and checks the manager's records after
// every step. Meant to run under ASan and UBSan too: a call on a deleted widget shows there.
#include <random>
#include <set>

#include "engine/window/KKeys.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

namespace {

using namespace widgettest;
using Plumo::Widget;
using Plumo::WidgetContainer;

// Counts its enters and leaves, and fails on any hook that reaches it outside a tree.
class Tracked : public RecordingWidget {
 public:
  Tracked(int index, int x, int y, int w, int h)
      : RecordingWidget("T" + std::to_string(index), nullptr, x, y, w, h) {}
  void OnCall(const std::string& hook) override {
    if (mManager == nullptr) ADD_FAILURE() << mName << "." << hook << " outside the tree";
    // Counts rather than flags, so a doubled Enter or a missing Leave shows up as a wrong
    // difference in Check.
    if (hook == "Enter") ++mEnters;
    if (hook == "Leave") ++mLeaves;
  }
  int mEnters = 0;
  int mLeaves = 0;
};

// Climbs the parent links and doesn't ask the widget, so it can serve as an independent check on
// mManager. The manager counts as being in its own tree, and null gives false. It ends only if the
// links form no loop, which AddSomewhere takes care of.
bool InTree(Plumo::WidgetManager& m, WidgetContainer* w) {
  for (WidgetContainer* p = w; p != nullptr; p = p->mParent) {
    if (p == &m) return true;
  }
  return false;
}

class RandomRun {
 public:
  explicit RandomRun(unsigned seed) : mRandom(seed), mManager(&mApp) {
    mManager.SetMouseRects(Plumo::Rect(0, 0, 1024, 768), Plumo::Rect(0, 0, 1024, 768));
    // The widgets start outside the tree; only AddSomewhere puts them in. Their number stays at
    // 24, because a deleted one is replaced at once.
    for (int i = 0; i < 24; ++i) mWidgets.push_back(MakeWidget());
  }
  ~RandomRun() {
    // Widgets first, while the manager is alive; dialogs still open are the test's own.
    mWidgets.clear();
    // Loops over a copy of the map, because RemoveDialog takes entries out of the original and
    // would break the iteration.
    for (auto& [id, d] : std::map(mManager.mDialogMap)) mManager.RemoveDialog(id);
    // Frees the queued dialogs now. Left to the member order, they would outlive the manager.
    mApp.mQueued.clear();
  }

  void Step() {
    // Sixteen equally likely actions: cases 0 to 14, with default taking 15. Any() may return a
    // widget outside the tree, so the setters and SetFocus get tried on those too.
    switch (Pick(16)) {
      case 0:
        AddSomewhere();
        break;
      case 1:
        RemoveOne();
        break;
      case 2:
        DeleteOne();
        break;
      case 3:
        Any()->SetVisible(Pick(3) != 0);
        break;
      case 4:
        Any()->SetDisabled(Pick(4) == 0);
        break;
      case 5:
        Reorder();
        break;
      case 6:
        Dialogs();
        break;
      case 7:
        mManager.MouseMove(Coord(1024), Coord(768));
        break;
      case 8: {
        static constexpr int kCodes[] = {1, 2, -1, -2, 3};
        mManager.MouseDown(Coord(1024), Coord(768), kCodes[Pick(5)]);
        break;
      }
      case 9: {
        static constexpr int kCodes[] = {1, -1, 3};
        mManager.MouseUp(Coord(1024), Coord(768), kCodes[Pick(3)]);
        break;
      }
      case 10:
        Keys();
        break;
      case 11:
        mManager.SetFocus(Pick(4) == 0 ? nullptr : Any());
        break;
      case 12:
        Any()->mWantsFocus = Pick(2) == 0;
        break;
      case 13:
        mManager.UpdateFrame();
        break;
      case 14: {
        RecordingGraphics g;
        // Marks everything dirty first, so the draw doesn't depend on what earlier steps happened
        // to change.
        mManager.MarkAllDirty();
        mManager.DrawScreen(&g);
        break;
      }
      default:
        // Queued dialogs stay alive across steps until this runs, so calls can still arrive
        // between a dialog's removal and its deletion.
        mApp.mQueued.clear();
        break;  // the end of a run-loop pass
    }
  }

  void Check(int step) {
    SCOPED_TRACE("step " + std::to_string(step));
    // These three checks go through the manager's pointers, so they also cover dialogs, which the
    // loop over mWidgets doesn't see.
    if (Widget* over = mManager.mOverWidget) {
      EXPECT_TRUE(over->mIsOver);
      EXPECT_TRUE(InTree(mManager, over));
    }
    if (Widget* pressed = mManager.mPressedWidget) {
      EXPECT_TRUE(pressed->mIsDown);
      EXPECT_TRUE(InTree(mManager, pressed));
      // Holds in this direction only: a press on empty space leaves a button held with no pressed
      // widget.
      EXPECT_NE(mManager.mHeldButtons, 0);
    }
    if (Widget* focus = mManager.mFocusWidget) {
      EXPECT_TRUE(InTree(mManager, focus));
    }
    mSeen.hover |= mManager.mOverWidget != nullptr;
    mSeen.press |= mManager.mPressedWidget != nullptr;
    mSeen.focus |= mManager.mFocusWidget != nullptr;
    mSeen.modal |= mManager.mModalWidget != nullptr;
    for (auto& w : mWidgets) {
      EXPECT_EQ(w->mIsOver, w.get() == mManager.mOverWidget) << w->mName;
      // The hovered widget has had one more Enter than Leave, and the others equal numbers. This
      // also holds for widgets now outside the tree, so removal must have sent the Leave.
      EXPECT_EQ(w->mEnters - w->mLeaves, w->mIsOver ? 1 : 0) << w->mName;
      if (w.get() != mManager.mPressedWidget) {
        EXPECT_FALSE(w->mIsDown) << w->mName;
      }
      // Catches both errors: a widget in the tree without a manager, and one that left but kept
      // the pointer.
      EXPECT_EQ(w->mManager != nullptr, InTree(mManager, w.get())) << w->mName;
    }
  }

  // Which records the run ever filled, so that it cannot pass by touching nothing.
  struct {
    bool hover = false, press = false, focus = false, modal = false;
  } mSeen;

 private:
  // Gives 0 to n - 1, so n must be at least 1. The standard doesn't fix how the distribution maps
  // numbers, so a seed repeats the same run only with the same library.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRandom); }
  // Reaches 20 past both ends: Coord(1024) runs from -20 to 1043, so some points and widgets fall
  // off the screen.
  int Coord(int n) { return Pick(n + 40) - 20; }

  std::unique_ptr<Tracked> MakeWidget() {
    auto w = std::make_unique<Tracked>(mNextIndex++, Coord(900), Coord(700), 10 + Pick(300),
                                       10 + Pick(300));
    w->mZOrder = Pick(3);
    w->mMouseVisible = Pick(5) != 0;
    w->mHandCursor = Pick(2) == 0;
    w->mInsets = {Pick(3), Pick(3), Pick(3), Pick(3)};
    return w;
  }

  Tracked* Any() { return mWidgets[Pick(static_cast<int>(mWidgets.size()))].get(); }

  std::vector<WidgetContainer*> Containers() {
    // The manager comes first and is always there, so the caller never picks from an empty list.
    std::vector<WidgetContainer*> result{&mManager};
    for (auto& w : mWidgets) {
      if (InTree(mManager, w.get())) result.push_back(w.get());
    }
    for (auto& [id, d] : mManager.mDialogMap) {
      if (InTree(mManager, d)) result.push_back(d);
    }
    return result;
  }

  void AddSomewhere() {
    Tracked* w = Any();
    const auto containers = Containers();
    WidgetContainer* parent = containers[Pick(static_cast<int>(containers.size()))];
    for (WidgetContainer* p = parent; p != nullptr; p = p->mParent) {
      // Climbs from the chosen parent and gives up on meeting w, either as the parent itself or
      // further up. If w holds X and X is chosen, the first step up from X finds w.
      if (p == w) return;  // would make a cycle
    }
    parent->AddWidget(w);
  }

  void RemoveOne() {
    Tracked* w = Any();
    if (w->mParent != nullptr) w->mParent->RemoveWidget(w);
  }

  void DeleteOne() {
    auto& slot = mWidgets[Pick(static_cast<int>(mWidgets.size()))];
    // Tab neighbours are the owners' plain pointers: owners clear them before deleting.
    for (auto& w : mWidgets) {
      if (w->mTabNext == slot.get()) w->mTabNext = nullptr;
      if (w->mTabPrev == slot.get()) w->mTabPrev = nullptr;
    }
    // The new widget is built before the old one is destroyed. The old one may still be hovered,
    // pressed, focused or holding children at that moment, which is the case this step is after.
    // Its children belong to other slots and live on.
    slot = MakeWidget();
  }

  void Reorder() {
    Tracked* w = Any();
    WidgetContainer* parent = w->mParent;
    if (parent == nullptr) return;
    // May be w itself, or a widget that isn't a child of this parent. The ordering calls have to
    // cope with both.
    Widget* other = Any();
    switch (Pick(4)) {
      case 0:
        parent->BringToFront(w);
        break;
      case 1:
        parent->SendToBack(w);
        break;
      case 2:
        parent->PutBehind(w, other);
        break;
      default:
        parent->PutInFront(w, other);
        break;
    }
  }

  void Dialogs() {
    // Just three ids, so adding one that is taken and removing one that isn't open both happen
    // often.
    const int id = Pick(3);
    if (Pick(2) == 0) {
      auto* d = new RecordingDialog(id, Pick(2) == 0, 50 + Pick(200));
      // Half of the dialogs arrive with a size already set; the others leave it to the manager.
      if (Pick(2) == 0) d->Resize(Coord(800), Coord(600), 50 + Pick(300), 50 + Pick(300));
      mManager.AddDialog(id, d);
      if (d->mParent == nullptr) delete d;  // refused: the id is taken
    } else {
      mManager.RemoveDialog(id);
    }
  }

  void Keys() {
    // Includes 300, a code the manager passes on without recording it as held. Releases aren't
    // paired with presses either, so a key may go up without having gone down.
    static constexpr int kKeys[] = {K_KEY_TAB, K_KEY_LEFT_SHIFT, K_KEY_LEFT_CONTROL, K_KEY_A, 300};
    const int key = kKeys[Pick(5)];
    switch (Pick(4)) {
      case 0:
        mManager.KeyDown(key);
        break;
      case 1:
        mManager.KeyUp(key);
        break;
      case 2:
        mManager.KeyChar(static_cast<char16_t>(Pick(2) == 0 ? 23 : 'a'));
        break;
      default:
        mManager.MouseWheel(Pick(5) - 2);
        break;
    }
    // Tab neighbours among the widgets, some of them gone from the tree.
    Any()->mTabNext = Any();
  }

  std::mt19937 mRandom;
  RecordingApp mApp;
  Plumo::WidgetManager mManager;
  // Declared after the manager, so even without the explicit clearing in the destructor the
  // widgets would be destroyed before it.
  std::vector<std::unique_ptr<Tracked>> mWidgets;
  int mNextIndex = 0;
};

TEST(WidgetTreeRandomRun, RecordsStayConsistent) {
  constexpr int kSteps = 4000;
  // Five seeds of 4000 steps give 20000 checked steps. Each seed gets a fresh run, so a failure
  // can be replayed from its seed and step alone.
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomRun run(seed);
    for (int step = 0; step < kSteps; ++step) {
      run.Step();
      run.Check(step);
      // Stops at the first bad step, since broken records would make later steps fail as well and
      // bury the cause.
      if (::testing::Test::HasFailure()) return;
    }
    // Requires hover, press, focus and modal to have occurred at least once per seed. If changed
    // odds in Step make one of them rare, this line fails.
    EXPECT_TRUE(run.mSeen.hover && run.mSeen.press && run.mSeen.focus && run.mSeen.modal);
  }
}

}  // namespace

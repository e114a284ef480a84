/*
 * Keeps one level of the widget tree, with children sorted by ascending zOrder: updates and
 * drawing walk from back to front, mouse hits from front to back. Inserts and erases go through
 * InsertByZOrder and EraseChild, which shift a running walk's index so that hooks may edit the
 * list meanwhile. Dirty marks climb to the container without a parent, and only there do they
 * spread to overlapping siblings. With a manager set, adding refreshes its pointer state, and
 * removing clears its records of the subtree.
 */
#include "framework/widgets/WidgetContainer.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

namespace Plumo {

namespace {

// Saves the over and under flags, applies a modifier to both and puts them back on every exit;
// isOver is left as the walk set it.
class ScopedFlagsMod {
 public:
  ScopedFlagsMod(ModalFlags& f, const FlagsMod& mod)
      : mFlags(f), mOver(f.mOverFlags), mUnder(f.mUnderFlags) {
    f.mOverFlags = mod.Apply(f.mOverFlags);
    f.mUnderFlags = mod.Apply(f.mUnderFlags);
  }
  // Siblings visited next must start from the parent's flags, while mIsOver has to stay set for
  // them once the modal widget was met.
  ~ScopedFlagsMod() {
    mFlags.mOverFlags = mOver;
    mFlags.mUnderFlags = mUnder;
  }
  ScopedFlagsMod(const ScopedFlagsMod&) = delete;
  ScopedFlagsMod& operator=(const ScopedFlagsMod&) = delete;

 private:
  ModalFlags& mFlags;
  std::int32_t mOver;
  std::int32_t mUnder;
};

bool IsModalWidget(const WidgetManager* m, const Widget* w) {
  return m != nullptr && w != nullptr && m->mModalWidget == w;
}

}  // namespace

WidgetContainer::~WidgetContainer() {
  for (Widget* child : mChildren) child->mParent = nullptr;
}

Rect WidgetContainer::GetRect() { return Rect(mX, mY, mWidth, mHeight); }

bool WidgetContainer::Intersects(Widget* other) {
  const Rect a = GetRect();
  const Rect b = other->GetRect();
  return !(a.x + a.width <= b.x || a.y + a.height <= b.y || b.x + b.width <= a.x ||
           b.y + b.height <= a.y);
}

std::size_t WidgetContainer::Find(Widget* w) const {
  return static_cast<std::size_t>(std::find(mChildren.begin(), mChildren.end(), w) -
                                  mChildren.begin());
}

bool WidgetContainer::HasWidget(Widget* w) { return w != nullptr && Find(w) < mChildren.size(); }

// start decides only among equal zOrders; otherwise the sort order wins. With zOrders 0, 0, 5 and
// a new 0, start 3 steps back over the 5 and inserts at 2, in front of its equals, while start 0
// inserts at 0, behind them.
void WidgetContainer::InsertByZOrder(std::size_t start, Widget* w) {
  const std::size_t n = mChildren.size();
  std::size_t i = std::min(start, n);
  while (i < n && mChildren[i]->mZOrder < w->mZOrder) ++i;
  if (!(i == 0 || (i < n && mChildren[i]->mZOrder == w->mZOrder))) {
    while (i > 0 && mChildren[i - 1]->mZOrder > w->mZOrder) --i;
  }
  mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(i), w);
  // A running walk stays at the child it was at.
  if (mUpdateIterator != kNoWalk && i <= mUpdateIterator) ++mUpdateIterator;
}

void WidgetContainer::AddWidget(Widget* w) {
  if (w == nullptr || HasWidget(w)) return;
  // A widget belongs to one container at a time.
  if (w->mParent != nullptr) w->mParent->RemoveWidget(w);
  InsertByZOrder(mChildren.size(), w);
  w->mManager = mManager;
  w->mParent = this;
  if (mManager != nullptr) {
    w->AddedToManager(mManager);
    w->MarkDirtyFull();
    mManager->RefreshPointer();
  }
  MarkDirty();
}

// WalkChildren adds one after a visit unless the flag is set. Erasing the current child slides its
// successor into the same index, so adding one would skip it; erasing index 1 with the walk at 3
// moves the current child to 2.
void WidgetContainer::EraseChild(std::size_t index) {
  mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(index));
  if (mUpdateIterator == kNoWalk) return;
  if (index == mUpdateIterator) {
    mUpdateIteratorModified = true;  // already at the next child
  } else if (index < mUpdateIterator) {
    --mUpdateIterator;
  }
}

void WidgetContainer::RemoveWidget(Widget* w) {
  if (w == nullptr || Find(w) == mChildren.size()) return;
  if (WidgetManager* m = w->mManager) {
    // Runs while w still has its parent, because the button-up calls it can trigger compute local
    // positions with GetAbsPos.
    m->ReleaseSubtree(w);
    w->RemovedFromManager(m);
    // Reaches the parent through mParent, so it must precede the reset below; it redraws what w
    // covered.
    w->MarkDirtyFull(w);
    m->ClearManager(w);
  }
  w->mParent = nullptr;
  // The hooks above may have moved w, or taken it out already.
  const std::size_t now = Find(w);
  if (now < mChildren.size()) EraseChild(now);
}

void WidgetContainer::ReleaseWidgetReferences(Widget*) {}

void WidgetContainer::RemoveAllWidgets(bool deleteWidgets, bool recursive) {
  while (!mChildren.empty()) {
    Widget* c = mChildren.front();
    RemoveWidget(c);
    // A hook that put the child back would loop for ever: take it out by force.
    if (!mChildren.empty() && mChildren.front() == c) {
      EraseChild(0);
      c->mParent = nullptr;
    }
    if (recursive) c->RemoveAllWidgets(deleteWidgets, recursive);
    if (deleteWidgets) delete c;
  }
}

void WidgetContainer::SetFocus(Widget*) {}

// A parent counts as below its own children. The result is false when a equals b or when b is met
// first, and true as soon as a is met, even if b is null or lies outside this subtree.
bool WidgetContainer::IsBelow(Widget* a, Widget* b) {
  // Depth-first, pre-order; the answer is known once either widget is met.
  bool found = false;
  bool result = false;
  auto walk = [&](auto&& self, WidgetContainer* node) -> void {
    for (Widget* c : node->mChildren) {
      if (found) return;
      if (c == a || c == b) {
        found = true;
        result = (c == a) && a != b;
        return;
      }
      self(self, c);
    }
  };
  walk(walk, this);
  return result;
}

void WidgetContainer::MarkAllDirty() {
  MarkDirty();
  for (std::size_t i = 0; i < mChildren.size(); ++i) {
    // With the flag already set, the child's own MarkDirty call stops at its parent, so no overlap
    // search runs for it.
    mChildren[i]->mDirty = true;
    mChildren[i]->MarkAllDirty();
  }
}

template <typename StartFn>
void WidgetContainer::Reorder(Widget* w, StartFn start) {
  const std::size_t index = Find(w);
  if (w == nullptr || index == mChildren.size()) return;
  EraseChild(index);
  InsertByZOrder(start(), w);
  w->OrderChanged();
}

void WidgetContainer::BringToFront(Widget* w) {
  Reorder(w, [this] { return mChildren.size(); });
}

void WidgetContainer::SendToBack(Widget* w) {
  Reorder(w, [] { return std::size_t{0}; });
}

void WidgetContainer::PutBehind(Widget* w, Widget* other) {
  Reorder(w, [this, other] { return Find(other); });
}

void WidgetContainer::PutInFront(Widget* w, Widget* other) {
  Reorder(w, [this, other] {
    const std::size_t index = Find(other);
    return index == mChildren.size() ? index : index + 1;
  });
}

Point WidgetContainer::GetAbsPos() {
  if (mParent == nullptr) return Point(mX, mY);
  const Point p = mParent->GetAbsPos();
  return Point(p.x + mX, p.y + mY);
}

// An already dirty child ends the recursion between overlapping siblings. The spread matters only
// at the root: DrawScreen redraws just the dirty children there, and a redrawn child would paint
// over clean siblings in front of it, whereas DrawAll redraws visible descendants whatever their
// mark.
void WidgetContainer::MarkDirty(Widget* child) {
  if (child->mDirty) return;
  MarkDirty();
  child->mDirty = true;
  if (mParent != nullptr) return;
  if (child->mTranslucent) {
    MarkDirtyFull(child);
    return;
  }
  // Index loops: marking never changes the list, but stays safe if a hook did.
  for (std::size_t i = Find(child) + 1; i < mChildren.size(); ++i) {
    Widget* s = mChildren[i];
    if (s->mVisible && s->Intersects(child)) MarkDirty(s);
  }
}

void WidgetContainer::MarkDirty() {
  if (mParent != nullptr) {
    mParent->MarkDirty(static_cast<Widget*>(this));
  } else {
    mDirty = true;
  }
}

void WidgetContainer::MarkDirtyFull(Widget* child) {
  MarkDirtyFull();
  child->mDirty = true;
  if (mParent != nullptr) return;
  const std::size_t index = Find(child);
  if (index == mChildren.size()) return;
  const Rect area = Rect::Intersection(Rect(0, 0, mWidth, mHeight), child->GetRect());
  // Marks overlapping siblings behind child until one opaque sibling covers the whole visible
  // area, since nothing behind that one can show. Two opposite corners are tested: with x 10 and
  // width 20, the right one is at 29.
  for (std::size_t i = std::min(index, mChildren.size()); i-- > 0;) {
    Widget* s = mChildren[i];
    if (!s->mVisible) continue;
    if (!s->mSeeThrough && !s->mTranslucent && s->Contains(area.x, area.y) &&
        s->Contains(area.x + area.width - 1, area.y + area.height - 1)) {
      s->MarkDirty();
      break;
    }
    if (s->Intersects(child)) MarkDirty(s);
  }
  for (std::size_t i = index; i < mChildren.size(); ++i) {
    Widget* s = mChildren[i];
    if (s->mVisible && s->Intersects(child)) MarkDirty(s);
  }
}

void WidgetContainer::MarkDirtyFull() {
  if (mParent != nullptr) {
    mParent->MarkDirtyFull(static_cast<Widget*>(this));
  } else {
    mDirty = true;
  }
}

void WidgetContainer::AddedToManager(WidgetManager* m) {
  for (std::size_t i = 0; i < mChildren.size(); ++i) {
    Widget* c = mChildren[i];
    c->mManager = m;
    c->AddedToManager(m);
    MarkDirty();
  }
}

void WidgetContainer::RemovedFromManager(WidgetManager* m) {
  for (std::size_t i = 0; i < mChildren.size(); ++i) {
    Widget* c = mChildren[i];
    m->ReleaseWidgetReferences(c);
    c->RemovedFromManager(m);
    c->mManager = nullptr;
  }
  if (m->mPopupWidget == this) m->mPopupWidget = nullptr;
}

void WidgetContainer::Update() { ++mUpdateCount; }

// Flags are read before the children are walked, so the modal widget's ancestors still run with
// the under flags. mLastUpdateCount limits Update to once per tick: a child brought to the front
// during the walk can be met twice and must not update again.
void WidgetContainer::UpdateAll(ModalFlags& f) {
  ScopedFlagsMod scoped(f, mFlagsMod);
  const std::int32_t e = f.Effective();
  if (e & MarkDirtyFlag) MarkDirty();
  if (mManager == nullptr) return;
  if ((e & UpdateFlag) && mLastUpdateCount != mManager->mUpdateCount) {
    mLastUpdateCount = mManager->mUpdateCount;
    Update();
  }
  WalkChildren([this, &f](Widget* c) {
    if (IsModalWidget(mManager, c)) f.mIsOver = true;
    c->UpdateAll(f);
  });
}

void WidgetContainer::UpdateF(float) {}

void WidgetContainer::UpdateFAll(ModalFlags& f, float frac) {
  ScopedFlagsMod scoped(f, mFlagsMod);
  if (f.Effective() & UpdateFlag) UpdateF(frac);
  WalkChildren([this, &f, frac](Widget* c) {
    if (IsModalWidget(mManager, c)) f.mIsOver = true;
    c->UpdateFAll(f, frac);
  });
}

void WidgetContainer::Draw(Graphics*) {}

void WidgetContainer::DrawAll(ModalFlags& f, Graphics* g) {
  // Overlays of lower priority must end up beneath this widget. With 1 and 5 queued and mPriority
  // 3, the 1 is drawn now and the 5 waits.
  if (mManager != nullptr && mPriority > mManager->mMinQueuedPriority) {
    mManager->FlushDeferredOverlays(mPriority);
  }
  ScopedFlagsMod scoped(f, mFlagsMod);
  const std::int32_t e = f.Effective();
  if (mClip && (e & ClipFlag)) g->ClipRect(0, 0, mWidth, mHeight);
  // What Draw changes in g must not reach the children; a leaf needs no such guard because the
  // caller pops the state.
  if (mChildren.empty()) {
    if (e & DrawFlag) Draw(g);
    return;
  }
  if (e & DrawFlag) {
    g->PushState();
    Draw(g);
    g->PopState();
  }
  WalkChildren([this, &f, g](Widget* c) {
    if (!c->mVisible) return;
    if (IsModalWidget(mManager, c)) f.mIsOver = true;
    g->PushState();
    g->Translate(c->mX, c->mY);
    c->DrawAll(f, g);
    c->mDirty = false;
    g->PopState();
  });
}

void WidgetContainer::TreeNoticeAll() {
  TreeNotice();
  for (std::size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->TreeNoticeAll();
}

void WidgetContainer::TreeNotice() {}

// A subtree without AllowMouseFlag is skipped whole. Descendants are tried before c's own
// rectangle is checked, so one that sticks out of its parent can still be hit. With mMouseVisible
// off, c lets the mouse through but its descendants do not.
Widget* WidgetContainer::GetWidgetAt(std::int32_t x, std::int32_t y, std::int32_t flags,
                                     bool& onWidget, std::int32_t* localX, std::int32_t* localY) {
  const std::int32_t f = mFlagsMod.Apply(flags);
  bool passedModal = false;
  for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
    Widget* c = *it;
    std::int32_t fc = c->mFlagsMod.Apply(f);
    if (passedModal && mManager != nullptr) fc = mManager->mBelowModalFlagsMod.Apply(fc);
    if ((fc & AllowMouseFlag) && c->mVisible) {
      const std::int32_t cx = x - c->mX;
      const std::int32_t cy = y - c->mY;
      if (Widget* r = c->GetWidgetAt(cx, cy, fc, onWidget, localX, localY)) {
        onWidget = true;
        return r;
      }
      if (c->mMouseVisible && c->GetInsetRect().Contains(x, y) && c->AcceptsPoint(cx, cy)) {
        onWidget = true;
        if (localX != nullptr) *localX = cx;
        if (localY != nullptr) *localY = cy;
        return c;
      }
    }
    // Set after the test, so the rule binds the siblings behind the modal widget and not the
    // widget itself.
    if (IsModalWidget(mManager, c)) passedModal = true;
  }
  onWidget = false;
  return nullptr;
}

}  // namespace Plumo

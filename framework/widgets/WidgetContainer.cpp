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

WidgetContainer::WidgetList::iterator WidgetContainer::Find(Widget* w) {
  return std::find(mChildren.begin(), mChildren.end(), w);
}

bool WidgetContainer::HasWidget(Widget* w) { return w != nullptr && Find(w) != mChildren.end(); }

void WidgetContainer::InsertByZOrder(WidgetList::iterator start, Widget* w) {
  auto it = start;
  while (it != mChildren.end() && (*it)->mZOrder < w->mZOrder) ++it;
  if (it == mChildren.begin() || (it != mChildren.end() && (*it)->mZOrder == w->mZOrder)) {
    mChildren.insert(it, w);
    return;
  }
  while (it != mChildren.begin() && (*std::prev(it))->mZOrder > w->mZOrder) --it;
  mChildren.insert(it, w);
}

void WidgetContainer::AddWidget(Widget* w) {
  if (w == nullptr || HasWidget(w)) return;
  // A widget belongs to one container at a time.
  if (w->mParent != nullptr) w->mParent->RemoveWidget(w);
  InsertByZOrder(mChildren.end(), w);
  w->mManager = mManager;
  w->mParent = this;
  if (mManager != nullptr) {
    w->AddedToManager(mManager);
    w->MarkDirtyFull();
    mManager->RefreshPointer();
  }
  MarkDirty();
}

void WidgetContainer::EraseChild(WidgetList::iterator it) {
  if (it == mUpdateIterator) {
    mUpdateIterator = mChildren.erase(it);
    mUpdateIteratorModified = true;
  } else {
    mChildren.erase(it);
  }
}

void WidgetContainer::RemoveWidget(Widget* w) {
  const auto it = Find(w);
  if (w == nullptr || it == mChildren.end()) return;
  if (WidgetManager* m = w->mManager) {
    m->ReleaseSubtree(w);
    w->RemovedFromManager(m);
    w->MarkDirtyFull(w);
    m->ClearManager(w);
  }
  w->mParent = nullptr;
  // The hooks above may have moved w, or taken it out already.
  const auto now = Find(w);
  if (now != mChildren.end()) EraseChild(now);
}

void WidgetContainer::ReleaseWidgetReferences(Widget*) {}

void WidgetContainer::RemoveAllWidgets(bool deleteWidgets, bool recursive) {
  while (!mChildren.empty()) {
    Widget* c = mChildren.front();
    RemoveWidget(c);
    // A hook that put the child back would loop for ever: take it out by force.
    if (!mChildren.empty() && mChildren.front() == c) {
      EraseChild(mChildren.begin());
      c->mParent = nullptr;
    }
    if (recursive) c->RemoveAllWidgets(deleteWidgets, recursive);
    if (deleteWidgets) delete c;
  }
}

void WidgetContainer::SetFocus(Widget*) {}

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
  for (Widget* c : mChildren) {
    c->mDirty = true;
    c->MarkAllDirty();
  }
}

template <typename StartFn>
void WidgetContainer::Reorder(Widget* w, StartFn start) {
  const auto it = Find(w);
  if (w == nullptr || it == mChildren.end()) return;
  EraseChild(it);
  InsertByZOrder(start(), w);
  w->OrderChanged();
}

void WidgetContainer::BringToFront(Widget* w) {
  Reorder(w, [this] { return mChildren.end(); });
}

void WidgetContainer::SendToBack(Widget* w) {
  Reorder(w, [this] { return mChildren.begin(); });
}

void WidgetContainer::PutBehind(Widget* w, Widget* other) {
  Reorder(w, [this, other] { return other == nullptr ? mChildren.end() : Find(other); });
}

void WidgetContainer::PutInFront(Widget* w, Widget* other) {
  Reorder(w, [this, other] {
    auto it = other == nullptr ? mChildren.end() : Find(other);
    return it == mChildren.end() ? it : std::next(it);
  });
}

Point WidgetContainer::GetAbsPos() {
  if (mParent == nullptr) return Point(mX, mY);
  const Point p = mParent->GetAbsPos();
  return Point(p.x + mX, p.y + mY);
}

void WidgetContainer::MarkDirty(Widget* child) {
  if (child->mDirty) return;
  MarkDirty();
  child->mDirty = true;
  if (mParent != nullptr) return;
  if (child->mTranslucent) {
    MarkDirtyFull(child);
    return;
  }
  const auto it = Find(child);
  if (it == mChildren.end()) return;
  for (auto above = std::next(it); above != mChildren.end(); ++above) {
    Widget* s = *above;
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
  const auto it = Find(child);
  if (it == mChildren.end()) return;
  const Rect area = Rect::Intersection(Rect(0, 0, mWidth, mHeight), child->GetRect());
  for (auto below = it; below != mChildren.begin();) {
    Widget* s = *--below;
    if (!s->mVisible) continue;
    if (!s->mSeeThrough && !s->mTranslucent && s->Contains(area.x, area.y) &&
        s->Contains(area.x + area.width - 1, area.y + area.height - 1)) {
      s->MarkDirty();
      break;
    }
    if (s->Intersects(child)) MarkDirty(s);
  }
  for (auto above = it; above != mChildren.end(); ++above) {
    Widget* s = *above;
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
  for (Widget* c : mChildren) {
    c->mManager = m;
    c->AddedToManager(m);
    MarkDirty();
  }
}

void WidgetContainer::RemovedFromManager(WidgetManager* m) {
  for (Widget* c : mChildren) {
    m->ReleaseWidgetReferences(c);
    c->RemovedFromManager(m);
    c->mManager = nullptr;
  }
  if (m->mPopupWidget == this) m->mPopupWidget = nullptr;
}

void WidgetContainer::Update() { ++mUpdateCount; }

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
  if (mManager != nullptr && mPriority > mManager->mMinQueuedPriority) {
    mManager->FlushDeferredOverlays(mPriority);
  }
  ScopedFlagsMod scoped(f, mFlagsMod);
  const std::int32_t e = f.Effective();
  if (mClip && (e & ClipFlag)) g->ClipRect(0, 0, mWidth, mHeight);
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
  for (Widget* c : mChildren) c->TreeNoticeAll();
}

void WidgetContainer::TreeNotice() {}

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
    if (IsModalWidget(mManager, c)) passedModal = true;
  }
  onWidget = false;
  return nullptr;
}

}  // namespace Plumo

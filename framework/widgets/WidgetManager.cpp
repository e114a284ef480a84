/*
 * Acts as the root of the widget tree: it turns raw mouse and key input into widget calls and
 * starts the update and draw passes. Mouse input is resolved by HitTest, and a press captures its
 * widget, which then receives the drags until the last held button is released. Hooks may change
 * the tree, so the over and focus records are emptied before the leaving hooks run, and records
 * are checked again afterwards where they are still needed. Widgets leaving the tree pass through
 * ReleaseSubtree while still attached. Modal dialogs stack up, each entry holding the state to
 * restore.
 */
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

#include "engine/window/KKeys.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/Dialog.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ClickCodes.h"
#include "framework/widgets/Widget.h"

namespace Plumo {

namespace {

constexpr char16_t kCtrlTabChar = 23;

// Double clicks share the bit of the single click, so -1 and -2 both give the right button and a
// press matches its release.
std::int32_t ButtonBit(std::int32_t clickCode) {
  if (clickCode < 0) return WidgetManager::kRightButton;
  if (clickCode == kMiddleClick) return WidgetManager::kMiddleButton;
  return WidgetManager::kLeftButton;
}

}  // namespace

WidgetManager::WidgetManager(PlumoAppBase* app) : mApp(app) { mManager = this; }

WidgetManager::~WidgetManager() {
  // Children may outlive the manager and must not call into it later.
  for (Widget* c : mChildren) ClearManager(c);
}

void WidgetManager::SetMouseRects(const Rect& destination, const Rect& source) {
  mMouseDestRect = destination;
  mMouseSourceRect = source;
  // Takes the margin to be equal on both sides: a destination 640 wide at x 80 gives 80 + 640 + 80
  // = 800.
  mWidth = destination.width + 2 * destination.x;
  mHeight = destination.height + 2 * destination.y;
}

bool WidgetManager::IsKeyDown(std::int32_t key) const {
  const auto k = static_cast<std::uint32_t>(key);
  return k < mKeyDown.size() && mKeyDown[k];
}

// A disabled widget still blocks the pointer: the result is null, not the widget behind it.
Widget* WidgetManager::HitTest(std::int32_t x, std::int32_t y, std::int32_t* localX,
                               std::int32_t* localY) {
  bool onWidget = false;
  Widget* w = GetWidgetAt(x, y, mWidgetFlags, onWidget, localX, localY);
  return w != nullptr && w->mDisabled ? nullptr : w;
}

void WidgetManager::EnterWidget(Widget* w) {
  w->mIsOver = true;
  w->MouseEnter();
  if (w->mHandCursor) w->SetHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* w) {
  w->mIsOver = false;
  w->MouseLeave();
  if (w->mHandCursor) w->SetHandCursor(false);
}

// The record is emptied first, so a MouseLeave that removes the widget does not cause a second
// leave.
void WidgetManager::ClearOver() {
  Widget* old = mOverWidget;
  mOverWidget = nullptr;
  if (old != nullptr) LeaveWidget(old);
}

// Callers clear mHeldButtons first and pass the old mask, so a hook that comes back here cannot
// release the same buttons twice. The position is computed per button because MouseUp may move w.
void WidgetManager::SendButtonsUp(Widget* w, std::int32_t mask) {
  static constexpr struct {
    std::int32_t bit;
    std::int32_t code;
  } kButtons[] = {{kLeftButton, 1}, {kRightButton, -1}, {kMiddleButton, kMiddleClick}};
  for (const auto& b : kButtons) {
    if ((mask & b.bit) == 0) continue;
    w->mIsDown = false;
    const Point abs = w->GetAbsPos();
    w->MouseUp(mLastMouseX - abs.x, mLastMouseY - abs.y, b.code);
  }
}

void WidgetManager::UpdatePointer(std::int32_t x, std::int32_t y) {
  const bool moved = x != mLastMouseX || y != mLastMouseY;
  mLastMouseX = x;
  mLastMouseY = y;
  std::int32_t lx = 0;
  std::int32_t ly = 0;
  Widget* w = HitTest(x, y, &lx, &ly);
  if (w == mOverWidget) {
    if (moved && w != nullptr) w->MouseMove(lx, ly);
    return;
  }
  ClearOver();
  if (w == nullptr) return;
  mOverWidget = w;
  EnterWidget(w);
  // MouseEnter may have taken the widget away.
  if (mOverWidget == w) w->MouseMove(lx, ly);
}

// Needed when the tree changes under a still mouse. During a press the hover can only be lost
// here; MouseDrag gives it back when the pointer is over the pressed widget again.
void WidgetManager::RefreshPointer() {
  if (mPressedWidget == nullptr) {
    if (mMouseSeen) UpdatePointer(mLastMouseX, mLastMouseY);
  } else if (mOverWidget != nullptr &&
             HitTest(mLastMouseX, mLastMouseY, nullptr, nullptr) != mPressedWidget) {
    ClearOver();
  }
}

bool WidgetManager::MouseMove(std::int32_t x, std::int32_t y) {
  if (mHeldButtons == 0) {
    mMouseSeen = true;
    UpdatePointer(x, y);
  } else {
    MouseDrag(x, y);
  }
  return true;
}

bool WidgetManager::MouseDrag(std::int32_t x, std::int32_t y) {
  mMouseSeen = true;
  mLastMouseX = x;
  mLastMouseY = y;
  if (mOverWidget != nullptr && mOverWidget != mPressedWidget) ClearOver();
  Widget* pressed = mPressedWidget;
  if (pressed == nullptr) return true;
  const Point abs = pressed->GetAbsPos();
  // The pressed widget gets drags outside its rectangle too: at absolute (100, 50), a pointer at
  // (90, 60) arrives as (-10, 10).
  pressed->MouseDrag(x - abs.x, y - abs.y);
  Widget* w = HitTest(x, y, nullptr, nullptr);
  if (w != nullptr && w == mPressedWidget) {
    if (mOverWidget == nullptr) {
      mOverWidget = w;
      EnterWidget(w);
    }
  } else {
    ClearOver();
  }
  return true;
}

bool WidgetManager::MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCode) {
  UpdatePointer(x, y);
  if (mPopupWidget != nullptr) {
    Widget* popup = mPopupWidget;
    const Point origin = popup->mParent != nullptr ? popup->mParent->GetAbsPos() : Point();
    if (!popup->Contains(x - origin.x, y - origin.y) && popup->mParent != nullptr) {
      popup->mParent->RemoveWidget(popup);
    }
  }
  std::int32_t lx = 0;
  std::int32_t ly = 0;
  // Tested again, since focus has not moved yet but closing the popup may have changed what lies
  // under the pointer.
  Widget* w = HitTest(x, y, &lx, &ly);
  // An earlier press keeps its capture even when the pointer is over another widget: its held
  // buttons are released first, then it receives the new press, with coordinates recomputed below.
  if (mPressedWidget != nullptr && mPressedWidget != w) {
    const std::int32_t mask = mHeldButtons;
    mHeldButtons = 0;
    SendButtonsUp(mPressedWidget, mask);
  }
  Widget* target = mPressedWidget != nullptr ? mPressedWidget : w;
  // Recorded even without a target, so that later moves count as a drag and no widget is entered
  // until the release.
  mHeldButtons |= ButtonBit(clickCode);
  mPressedWidget = target;
  if (target == nullptr) return true;
  if (target->WantsFocus()) SetFocus(target);
  // The focus change may have taken the widget out of the tree.
  if (mPressedWidget != target) return true;
  target->mIsDown = true;
  if (target != w) {
    const Point abs = target->GetAbsPos();
    lx = x - abs.x;
    ly = y - abs.y;
  }
  target->MouseDown(lx, ly, clickCode);
  return true;
}

bool WidgetManager::MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCode) {
  const std::int32_t bit = ButtonBit(clickCode);
  Widget* w = mPressedWidget;
  if (w != nullptr && (mHeldButtons & bit) != 0) {
    mHeldButtons &= ~bit;
    // With left and right held, releasing one leaves the widget pressed. The state is settled
    // before MouseUp, which may remove the widget.
    if (mHeldButtons == 0) {
      mPressedWidget = nullptr;
      w->mIsDown = false;
    }
    const Point abs = w->GetAbsPos();
    w->MouseUp(x - abs.x, y - abs.y, clickCode);
  } else {
    mHeldButtons &= ~bit;
  }
  UpdatePointer(x, y);
  return true;
}

void WidgetManager::MouseWheel(std::int32_t notches) {
  if (mFocusWidget != nullptr) {
    mFocusWidget->MouseWheel(notches);
  } else if (mOverWidget != nullptr) {
    mOverWidget->MouseWheel(notches);
  }
}

bool WidgetManager::KeyDown(std::int32_t key) {
  const auto k = static_cast<std::uint32_t>(key);
  if (k < mKeyDown.size()) mKeyDown[k] = true;
  if (mFocusWidget != nullptr) mFocusWidget->KeyDown(key);
  return true;
}

bool WidgetManager::KeyUp(std::int32_t key) {
  const auto k = static_cast<std::uint32_t>(key);
  if (k < mKeyDown.size()) mKeyDown[k] = false;
  const bool ctrl = IsKeyDown(K_KEY_LEFT_CONTROL) || IsKeyDown(K_KEY_RIGHT_CONTROL);
  if (key == K_KEY_TAB && ctrl) return true;
  if (mFocusWidget != nullptr) mFocusWidget->KeyUp(key);
  return true;
}

bool WidgetManager::KeyChar(char16_t c) {
  const bool ctrl = IsKeyDown(K_KEY_LEFT_CONTROL) || IsKeyDown(K_KEY_RIGHT_CONTROL);
  if (c == kCtrlTabChar && ctrl) return true;
  if (mFocusWidget != nullptr) mFocusWidget->KeyChar(c);
  return true;
}

void WidgetManager::SetFocus(Widget* w) {
  if (w == mFocusWidget) return;
  Widget* old = mFocusWidget;
  mFocusWidget = nullptr;
  if (old != nullptr) old->LostFocus();
  // Checked after LostFocus, because that hook may have taken w out of the tree; the focus then
  // stays empty.
  if (w != nullptr && w->mManager == this) {
    mFocusWidget = w;
    w->GotFocus();
  }
}

void WidgetManager::ReleaseWidgetReferences(Widget* w) {
  if (w == nullptr) return;
  if (w == mOverWidget) ClearOver();
  if (w == mPressedWidget) {
    mPressedWidget = nullptr;
    const std::int32_t mask = mHeldButtons;
    mHeldButtons = 0;
    SendButtonsUp(w, mask);
  }
  if (w == mFocusWidget) {
    mFocusWidget = nullptr;
    w->LostFocus();
  }
  if (w == mModalWidget) mModalWidget = nullptr;
  ForgetInRecords(w);
}

// An entry's mModalWidget is left alone because RemoveDialog calls PopModal after the dialog has
// left the tree, and PopModal matches on it. Overlay slots are emptied, not erased, since a flush
// may be going through them by index.
void WidgetManager::ForgetInRecords(Widget* w) {
  // Saved levels must not hand the focus or the modal state back to a widget that has gone.
  for (ModalStackEntry& e : mModalStack) {
    if (e.mPrevModalWidget == w) e.mPrevModalWidget = nullptr;
    if (e.mPrevFocusWidget == w) e.mPrevFocusWidget = nullptr;
  }
  for (DeferredOverlay& o : mDeferredOverlays) {
    if (o.mWidget == w) o.mWidget = nullptr;
  }
  if (w == mPopupWidget) mPopupWidget = nullptr;
}

void WidgetManager::ReleaseSubtree(Widget* w) {
  for (std::size_t i = 0; i < w->mChildren.size(); ++i) ReleaseSubtree(w->mChildren[i]);
  ReleaseWidgetReferences(w);
}

void WidgetManager::ClearManager(Widget* w) {
  w->mManager = nullptr;
  for (Widget* c : w->mChildren) ClearManager(c);
}

// Only compares pointers and calls no hook of w, unlike ReleaseWidgetReferences.
void WidgetManager::ForgetWidget(Widget* w) {
  if (mOverWidget == w) mOverWidget = nullptr;
  if (mPressedWidget == w) {
    mPressedWidget = nullptr;
    mHeldButtons = 0;
  }
  if (mFocusWidget == w) mFocusWidget = nullptr;
  if (mModalWidget == w) mModalWidget = nullptr;
  ForgetInRecords(w);
  std::erase_if(mDialogMap, [w](const auto& entry) { return entry.second == w; });
  std::erase_if(mDialogList, [w](Dialog* d) { return d == w; });
}

// Widgets below w lose hover, press or focus only where belowModal removes the matching flag. By
// IsBelow's order this includes the ancestors of w but not its children.
void WidgetManager::SetModalWidget(Widget* w, const FlagsMod& belowModal) {
  mModalWidget = w;
  mBelowModalFlagsMod = belowModal;
  const bool removesMouse = (belowModal.mRemoveFlags & AllowMouseFlag) != 0;
  const bool removesFocus = (belowModal.mRemoveFlags & AllowFocusFlag) != 0;
  if (mOverWidget != nullptr && removesMouse && IsBelow(mOverWidget, w)) ClearOver();
  if (mPressedWidget != nullptr && removesMouse && IsBelow(mPressedWidget, w)) {
    Widget* pressed = mPressedWidget;
    const std::int32_t mask = mHeldButtons;
    mHeldButtons = 0;
    mPressedWidget = nullptr;
    SendButtonsUp(pressed, mask);
  }
  if (mFocusWidget != nullptr && removesFocus && IsBelow(mFocusWidget, w)) {
    Widget* focus = mFocusWidget;
    mFocusWidget = nullptr;
    focus->LostFocus();
  }
}

void WidgetManager::PushModal(Widget* w, const FlagsMod& belowModal) {
  mModalStack.push_back({w, mModalWidget, mFocusWidget, mBelowModalFlagsMod});
  SetModalWidget(w, belowModal);
}

// Does nothing unless w is on top. Normally one level is popped, but a level whose previous modal
// widget has gone is followed by the next: if A left the tree under B, popping B also pops A's
// entry, so no stale level stays behind.
void WidgetManager::PopModal(Widget* w) {
  bool first = true;
  while (!mModalStack.empty()) {
    const ModalStackEntry entry = mModalStack.back();
    if (first && entry.mModalWidget != w) return;
    first = false;
    const bool done = entry.mPrevModalWidget != nullptr || mModalStack.size() == 1;
    // Taken off before the hooks below run, so they meet a consistent stack.
    mModalStack.pop_back();
    SetModalWidget(entry.mPrevModalWidget, entry.mPrevBelowModalFlagsMod);
    Widget* focus = entry.mPrevFocusWidget;
    // The saved focus returns only if no widget took the focus meanwhile and the old one is still
    // in this tree.
    if (mFocusWidget == nullptr && focus != nullptr && focus->mManager == this) {
      mFocusWidget = focus;
      focus->GotFocus();
    }
    if (done) return;
  }
}

// The under flags build on the over flags, so the background modifier affects both. From 61, a
// below-modal modifier removing 48 leaves 13. Without a modal widget mIsOver must start true, as
// the walk would never meet one.
ModalFlags WidgetManager::PassFlags() const {
  ModalFlags f;
  f.mOverFlags = mWidgetFlags;
  if (mApp != nullptr && !mApp->IsForeground())
    f.mOverFlags = mLostFocusFlagsMod.Apply(f.mOverFlags);
  f.mUnderFlags = mBelowModalFlagsMod.Apply(f.mOverFlags);
  f.mIsOver = mModalWidget == nullptr;
  return f;
}

bool WidgetManager::UpdateFrame() {
  ModalFlags f = PassFlags();
  ++mUpdateCount;
  // Keeps UpdateAll from running the manager's own Update, whose base version would count the tick
  // a second time.
  mLastUpdateCount = mUpdateCount;
  UpdateAll(f);
  return mDirty;
}

bool WidgetManager::UpdateFrameF(float steps) {
  ModalFlags f = PassFlags();
  UpdateFAll(f, steps);
  return mDirty;
}

// Only dirty, visible top-level children are painted, which relies on MarkDirty having spread to
// the siblings they overlap. The modal check comes before the skip, so a clean modal widget still
// switches the flags for those in front of it.
bool WidgetManager::DrawScreen(Graphics* g) {
  ModalFlags f = PassFlags();
  const bool anyDirty =
      std::any_of(mChildren.begin(), mChildren.end(), [](Widget* c) { return c->mDirty; });
  mDeferredOverlays.clear();
  mMinQueuedPriority = kNoPriority;
  g->PushState();
  mGraphics = g;
  bool drew = false;
  if (anyDirty) {
    g->PushState();
    g->Translate(-mMouseDestRect.x, -mMouseDestRect.y);
    WalkChildren([this, &f, &drew, g](Widget* c) {
      if (c == mModalWidget) f.mIsOver = true;
      if (!c->mDirty || !c->mVisible) return;
      g->PushState();
      g->SetLinearFilter(true);
      g->Translate(c->mX, c->mY);
      c->DrawAll(f, g);
      c->mDirty = false;
      g->PopState();
      drew = true;
    });
    g->PopState();
  }
  g->PushState();
  FlushDeferredOverlays(kNoPriority);
  mGraphics = nullptr;
  g->PopState();
  g->PopState();
  return drew;
}

void WidgetManager::AddDeferredOverlay(Widget* w, std::int32_t priority) {
  mDeferredOverlays.push_back({w, priority});
  mMinQueuedPriority = std::min(mMinQueuedPriority, priority);
}

// Each round draws the entries of the lowest priority in queue order and finds the next lowest.
// With 5, 1, 5 queued and maximum 5, the 1 is drawn and the loop stops; with kNoPriority both 5s
// follow and the queue is cleared. Outside DrawScreen mGraphics is null and nothing happens.
void WidgetManager::FlushDeferredOverlays(std::int32_t maximum) {
  Graphics* g = mGraphics;
  if (g == nullptr) return;
  for (;;) {
    std::int32_t next = kNoPriority;
    for (std::size_t i = 0; i < mDeferredOverlays.size(); ++i) {
      const DeferredOverlay entry = mDeferredOverlays[i];
      if (entry.mWidget == nullptr) continue;
      if (entry.mPriority != mMinQueuedPriority) {
        next = std::min(next, entry.mPriority);
        continue;
      }
      // Emptied before the call, so a nested flush cannot draw it again; the copy stays valid if
      // DrawOverlay queues more and the vector grows.
      mDeferredOverlays[i].mWidget = nullptr;
      g->PushState();
      g->Translate(-mMouseDestRect.x, -mMouseDestRect.y);
      g->Translate(entry.mWidget->mX, entry.mWidget->mY);
      g->SetLinearFilter(true);
      entry.mWidget->DrawOverlay(g, entry.mPriority);
      g->PopState();
    }
    mMinQueuedPriority = next;
    if (next == kNoPriority) {
      mDeferredOverlays.clear();
      return;
    }
    if (next >= maximum) return;
  }
}

void WidgetManager::AddDialog(std::int32_t id, Dialog* d) {
  if (d == nullptr || mDialogMap.contains(id)) return;
  // Zero width means no size was set. On an 800 by 600 area the dialog becomes 400 wide at x 200,
  // y 120.
  if (d->mWidth == 0) {
    const std::int32_t w = mWidth / 2;
    const std::int32_t h = d->GetPreferredHeight(w);
    d->Resize((mWidth - w) / 2, mHeight / 5, w, h);
  }
  mDialogMap[id] = d;
  mDialogList.push_back(d);
  // Must precede PushModal: IsBelow would otherwise never meet d and would count any widget in the
  // tree as below it.
  AddWidget(d);
  if (d->IsModal()) PushModal(d, mDefaultBelowModalFlagsMod);
}

bool WidgetManager::RemoveDialog(std::int32_t id, bool removeFromTree, bool deleteDialog) {
  const auto it = mDialogMap.find(id);
  if (it == mDialogMap.end()) return false;
  Dialog* d = it->second;
  // Unregistered before the removal hooks run, so a nested call with the same id returns false.
  mDialogMap.erase(it);
  std::erase(mDialogList, d);
  if (removeFromTree || deleteDialog) RemoveWidget(d);
  if (d->IsModal()) PopModal(d);
  // Queued rather than deleted here, because d may still be inside the call that led to its
  // removal.
  if (deleteDialog && mApp != nullptr) mApp->QueueForDeletion(d);
  return true;
}

bool WidgetManager::RemoveDialog(std::int32_t id) { return RemoveDialog(id, true, true); }

bool WidgetManager::RemoveDialog(Dialog* d) {
  return d != nullptr && RemoveDialog(d->mId, true, true);
}

}  // namespace Plumo

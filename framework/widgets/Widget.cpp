/*
 * Supplies the default behaviour of a widget: its place, visibility, colours, focus flag, tab
 * order and the breaking down of mouse clicks. Setters store the new state, mark the widget dirty
 * and, where the change can alter what lies under the mouse, have the manager look at the pointer
 * again. Mouse events arrive with a click code and are passed on as button and count to handlers
 * that do nothing here. A widget may have no manager, so each use of it is guarded.
 */
#include "framework/widgets/Widget.h"

#include "engine/window/KKeys.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/ClickCodes.h"
#include "framework/widgets/WidgetManager.h"

namespace Plumo {

namespace {

constexpr int kArrowCursor = 0;
constexpr int kHandCursor = 1;

// Button number and click count of a click code.
void TranslateClick(std::int32_t code, std::int32_t& button, std::int32_t& count) {
  // Tested first, because the middle code is positive and would otherwise read as three left
  // clicks. Code -2 gives button 1 with count 2.
  if (code == kMiddleClick) {
    button = 2;
    count = 1;
  } else if (code < 0) {
    button = 1;
    count = -code;
  } else {
    button = 0;
    count = code;
  }
}

const Color& SharedBlack() {
  // Built on first use and kept until the program ends, so GetColor can return a reference to it.
  static const Color black(0, 0, 0, Color::kOpaque);
  return black;
}

}  // namespace

Widget::~Widget() {
  // Derived parts are already destroyed, so a virtual call back into this widget from here on
  // reaches Widget's version.
  if (mParent != nullptr) mParent->RemoveWidget(this);
  // A widget without a parent can still be the manager's own record (a dialog left in its map).
  if (mManager != nullptr) mManager->ForgetWidget(this);
}

void Widget::OrderChanged() {}

void Widget::SetVisible(bool visible) {
  if (mVisible == visible) return;
  mVisible = visible;
  if (visible) {
    MarkDirty();
  } else {
    MarkDirtyFull();
  }
  if (mManager != nullptr) mManager->RefreshPointer();
}

void Widget::SetColors(const std::int32_t (*colors)[4], std::int32_t count) {
  // Drops the old colours first, so a shorter list leaves none of them behind.
  mColors.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
  }
  MarkDirty();
}

void Widget::SetColors(const std::int32_t (*colors)[3], std::int32_t count) {
  mColors.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2]));
  }
  MarkDirty();
}

void Widget::SetColor(std::int32_t index, const Color& color) {
  if (index < 0 || index > kMaxColorIndex) return;
  const auto i = static_cast<std::size_t>(index);
  // A gap is filled with black: setting index 3 on an empty list also creates 0 to 2.
  if (i >= mColors.size()) mColors.resize(i + 1, SharedBlack());
  mColors[i] = color;
  MarkDirty();
}

Color Widget::GetColor(std::int32_t index, const Color& fallback) {
  // As unsigned, a negative index becomes huge, and one comparison covers both ends.
  const auto i = static_cast<std::uint32_t>(index);
  return i < mColors.size() ? mColors[i] : fallback;
}

// The reference may point into mColors, so it must not be kept across a SetColor or SetColors
// call.
const Color& Widget::GetColor(std::int32_t index) {
  const auto i = static_cast<std::uint32_t>(index);
  return i < mColors.size() ? mColors[i] : SharedBlack();
}

void Widget::SetDisabled(bool disabled) {
  if (mDisabled == disabled) return;
  mDisabled = disabled;
  // Done only after mDisabled is set, so the manager finds the widget already disabled.
  if (disabled && mManager != nullptr) mManager->ReleaseWidgetReferences(this);
  MarkDirty();
  if (!disabled && mManager != nullptr) {
    // The last mouse position is in the manager's (screen) frame; Contains wants the parent's.
    Point origin;
    if (mParent != nullptr) origin = mParent->GetAbsPos();
    const std::int32_t mx = mManager->mLastMouseX;
    const std::int32_t my = mManager->mLastMouseY;
    // The test uses the parent's frame, but UpdatePointer gets screen coordinates. With the parent
    // at 100,50, a mouse at 130,80 is tested as 30,30.
    if (Contains(mx - origin.x, my - origin.y)) mManager->UpdatePointer(mx, my);
  }
}

void Widget::SetHandCursor(bool show) {
  if (mManager == nullptr || mManager->mApp == nullptr) return;
  mManager->mApp->SetCursor(show ? kHandCursor : kArrowCursor);
}

void Widget::Resize(const Rect& rect) { Resize(rect.x, rect.y, rect.width, rect.height); }

void Widget::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  if (x == mX && y == mY && width == mWidth && height == mHeight) return;
  // Must come before the assignments to cover the old place; the MarkDirty after them covers the
  // new one.
  MarkDirtyFull();
  mX = x;
  mY = y;
  // A negative width or height keeps the present one, so a size of -1, -1 only moves the widget.
  if (width >= 0) mWidth = width;
  if (height >= 0) mHeight = height;
  MarkDirty();
  if (mManager != nullptr) mManager->RefreshPointer();
}

void Widget::Move(std::int32_t x, std::int32_t y) { Resize(x, y, mWidth, mHeight); }

bool Widget::WantsFocus() { return mWantsFocus; }

void Widget::DrawOverlay(Graphics* g, std::int32_t) { DrawOverlay(g); }

void Widget::DrawOverlay(Graphics*) {}

void Widget::GotFocus() { mHasFocus = true; }

void Widget::LostFocus() { mHasFocus = false; }

void Widget::KeyChar(char16_t) {}

void Widget::KeyDown(std::int32_t key) {
  if (key != K_KEY_TAB || mManager == nullptr) return;
  const bool shift =
      mManager->IsKeyDown(K_KEY_LEFT_SHIFT) || mManager->IsKeyDown(K_KEY_RIGHT_SHIFT);
  // A missing neighbour leaves the focus where it is.
  Widget* next = shift ? mTabPrev : mTabNext;
  if (next != nullptr) mManager->SetFocus(next);
}

void Widget::KeyUp(std::int32_t) {}

void Widget::MouseEnter() {}

void Widget::MouseLeave() {}

void Widget::MouseMove(std::int32_t, std::int32_t) {}

void Widget::MouseDown(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void Widget::MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCode) {
  std::int32_t button = 0;
  std::int32_t count = 0;
  TranslateClick(clickCode, button, count);
  MouseDown(x, y, button, count);
}

void Widget::MouseUp(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void Widget::MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCode) {
  // A release reaches both forms, this one first; a widget that handles both sees it twice.
  MouseUp(x, y);
  std::int32_t button = 0;
  std::int32_t count = 0;
  TranslateClick(clickCode, button, count);
  MouseUp(x, y, button, count);
}

void Widget::MouseUp(std::int32_t, std::int32_t) {}

void Widget::MouseDrag(std::int32_t, std::int32_t) {}

void Widget::MouseWheel(std::int32_t) {}

bool Widget::AcceptsPoint(std::int32_t, std::int32_t) { return true; }

std::int32_t Widget::CountDigits(std::int32_t n) {
  std::int32_t digits = 1;
  // The limit needs 64 bits: for a ten-digit n it grows to 10000000000. 999 gives 3; zero and
  // negative numbers give 1.
  for (std::int64_t limit = 10; n >= limit; limit *= 10) ++digits;
  return digits;
}

bool Widget::Contains(std::int32_t x, std::int32_t y) {
  // The point is in the parent's frame, as mX and mY are.
  return Rect(mX, mY, mWidth, mHeight).Contains(x, y);
}

Rect Widget::GetInsetRect() {
  // Also in the parent's frame. A width of 100 with insets 8 left and 4 right gives 88, starting
  // at mX + 8; insets larger than the widget give a negative size.
  return Rect(mX + mInsets.left, mY + mInsets.top, mWidth - mInsets.left - mInsets.right,
              mHeight - mInsets.top - mInsets.bottom);
}

void Widget::DeferOverlay(std::int32_t priority) {
  // Without a manager the request is dropped, not kept for later.
  if (mManager != nullptr) mManager->AddDeferredOverlay(this, priority);
}

}  // namespace Plumo

/*
 * Takes each window message through a fixed path: the hook, the input record, the character
 * record, activation, the event callback, then the window's own handling and DefWindowProcW. A
 * hook that returns false skips the records and the activation work, but not the window's own
 * handling. A callback that returns false ends the message there. The state lives in the KWindow
 * and in the Differences its class passes in, so the procedure holds only references and settings.
 */
#include "engine/window/KWindowProcedure.h"

#include <cstdint>

#include "engine/core/KMiscTools.h"
#include "engine/window/KInput.h"
#include "engine/window/KInputMessages.h"
#include "engine/window/KKeyboardHook.h"
#include "engine/window/KWindow.h"
#include "platform/win32/Messages.h"
#include "platform/win32/User32.h"
#include "platform/win32/Window.h"

namespace {

// A display this small or smaller cannot show the game in a window.
constexpr std::int32_t kSmallDisplayWidth = 1024;
constexpr std::int32_t kSmallDisplayHeight = 768;
constexpr WPARAM kSystemCommandMask = 0xFFF0;

// ShowCursor moves a counter and returns its new value; the cursor is hidden only below zero. From
// 2 the loop makes three calls and stops at -1.
void hideCursorCompletely() {
  while (ShowCursor(FALSE) >= 0) {
  }
}

// The reverse walk: from -1 a single call returns 0 and the cursor shows.
void showCursorCompletely() {
  while (ShowCursor(TRUE) < 0) {
  }
}

}  // namespace

KWindowProcedure::KWindowProcedure(KWindow& window, const Differences& differences)
    : mWindow(window), mDifferences(differences) {}

LRESULT KWindowProcedure::run(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool makeRecord =
      !mWindow.mMessageHook || mWindow.mMessageHook(handle, message, wParam, lParam);
  if (makeRecord) {
    KInputEvent event = makeInputEvent(message, wParam, lParam);
    sendCharacterRecord(message, wParam);
    // Activation is handled before the callback gets the record, so the callback already sees the
    // window's new state. Only the low word is the state; the high word tells whether the window
    // is minimized.
    if (message == WM_ACTIVATE) {
      const WORD state = LOWORD(wParam);
      if (state == WA_ACTIVE || state == WA_CLICKACTIVE)
        activate(handle);
      else if (state == WA_INACTIVE)
        deactivate();
    }
    if (!deliver(event)) return 0;
  }
  return handleMessage(handle, message, wParam, lParam);
}

// The callback's answer is ignored here: a refused character does not consume the message.
void KWindowProcedure::sendCharacterRecord(UINT message, WPARAM wParam) {
  KInputEvent character{};
  if (mWindow.mEventCallback && makeCharacterEvent(message, wParam, character))
    mWindow.mEventCallback(character);
}

void KWindowProcedure::activate(HWND handle) {
  if (!isKeyboardHookInstalled()) installKeyboardHook();
  // All three marks of the inactive state are cleared together; deactivate sets the first two.
  mWindow.mInactive = mWindow.mShowCursorWhileInactive = mWindow.mFocusLossHandled = false;
  if (mWindow.mFullScreen) {
    ShowWindow(handle, SW_SHOWNORMAL);
    SetFocus(handle);
  } else if (mWindow.mHideCursorOnActivate && !KMiscTools::cursorHidden) {
    hideCursorCompletely();
    hideSystemCursor();
  }
}

void KWindowProcedure::deactivate() {
  if (isKeyboardHookInstalled()) removeKeyboardHook();
  // Frees the pointer from the clip that full screen puts on it, so other programs can be reached.
  ClipCursor(nullptr);
  mWindow.mInactive = true;
  mWindow.mShowCursorWhileInactive = true;
  mWindow.mInactiveFrameCount = 0;
}

bool KWindowProcedure::deliver(KInputEvent& event) {
  const KEventCallback callback = mWindow.mEventCallback;
  if (!callback) return true;
  // Read once, so a callback that switches the mode cannot split one record between the two ways
  // of handling it.
  const bool touchMode = mWindow.mTouchMode;
  if (touchMode) {
    sendMouseEvent(event, callback);
    if (mDifferences.storesTouchPoint && event.type == K_EVENT_TOUCH) storeTouchPoint(event);
  } else if (event.type == K_EVENT_DOUBLE_CLICK) {
    // A double click reaches the application as a press followed by the double click. The press is
    // a copy, so the original record keeps its type, and its answer is not looked at.
    KInputEvent press = event;
    press.type = K_EVENT_MOUSE_DOWN;
    callback(press);
  }
  // A message without a record of its own counts as accepted and goes on to handleMessage.
  if (event.type == K_EVENT_NONE) return true;
  if (!callback(event)) return false;
  if (touchMode) sendMouseUpEvent(event, callback);
  return true;
}

LRESULT KWindowProcedure::handleMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
      close();
      // Returning here keeps WM_CLOSE from DefWindowProcW, which would destroy the window on the
      // spot.
      return 1;
    case WM_NCMOUSEMOVE:
      pointerOverFrame();
      break;
    case WM_MOUSEMOVE:
      pointerBackInside();
      break;
    case WM_SYSCOMMAND:
      if (suppressesSystemCommand(wParam)) return 0;
      break;
    case WM_DISPLAYCHANGE:
      changeDisplay();
      break;
    default:
      break;
  }
  return DefWindowProcW(handle, message, wParam, lParam);
}

// Can run for both WM_CLOSE and WM_DESTROY, hence the check before the hook is removed.
void KWindowProcedure::close() {
  if (mDifferences.closing) *mDifferences.closing = true;
  mWindow.mQuitRequested = true;
  if (isKeyboardHookInstalled()) removeKeyboardHook();
  PostQuitMessage(0);
}

void KWindowProcedure::changeDisplay() {
  engineLog("DISPLAY_CHANGE");
  const std::int32_t width = GetSystemMetrics(SM_CXSCREEN);
  const std::int32_t height = GetSystemMetrics(SM_CYSCREEN);
  bool& block = mDifferences.displayChangeBlock;
  // Both sides must exceed the limit: 1920 x 1080 frees windowed mode, while 1024 x 768 or 1280 x
  // 768 counts as small. This branch leaves the block as it was.
  if (width > kSmallDisplayWidth && height > kSmallDisplayHeight) {
    mWindow.setWindowedUnavailable(false);
    engineLog("Unblock fullscreen");
  } else if (!mWindow.mFullScreen && !block) {
    mWindow.setWindowedUnavailable(true);
    engineLog("TOGGLEFULLSCREEN");
    // Set before the switch, because going full screen can bring another display change; that one
    // then takes the last branch and clears the block instead of switching again.
    block = true;
    mWindow.toggleFullScreen(true);
    engineLog("Change resolution and block fullscreen");
  } else {
    block = false;
  }
}

// The system cursor shows over the frame, where the game draws no cursor picture.
void KWindowProcedure::pointerOverFrame() {
  // mPointerOutside lets only the first frame move through, so the cursor is not shown again for
  // each one.
  if (mWindow.mFullScreen || mWindow.mPointerOutside) return;
  if (KMiscTools::cursorHidden) showCursorCompletely();
  mWindow.mPointerOutside = true;
}

void KWindowProcedure::pointerBackInside() {
  if (mWindow.mFullScreen || !mWindow.mPointerOutside || !mWindow.isForegroundWindow()) return;
  if (KMiscTools::cursorHidden) hideCursorCompletely();
  mWindow.mPointerOutside = false;
}

bool KWindowProcedure::suppressesSystemCommand(WPARAM command) const {
  // The system uses the low four bits of the command itself. With the mask 0xF102 matches
  // SC_KEYMENU (0xF100); with wholeSystemCommand set it does not.
  if (!mDifferences.wholeSystemCommand) command &= kSystemCommandMask;
  return command == SC_KEYMENU || command == SC_SCREENSAVE || command == SC_MONITORPOWER;
}

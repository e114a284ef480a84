#include "engine/core/KMiscTools.h"
#include "engine/gl/KWindowGL.h"
#include "engine/window/KInput.h"
#include "engine/window/KInputMessages.h"
#include "engine/window/KKeyboardHook.h"
#include "platform/win32/MessageQueue.h"

void KWindowGL::processEvents() {
  MSG msg;
  while (mWindow && IsWindow(mWindow) && PeekMessageW(&msg, mWindow, 0, 0, PM_REMOVE)) {
    if (TranslateAcceleratorW(mWindow, mAccelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

LRESULT KWindowGL::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<KWindowGL*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);

  const bool makeEvent = !self->mMessageHook || self->mMessageHook(window, message, wParam, lParam);
  if (makeEvent) {
    KInputEvent event = makeInputEvent(message, wParam, lParam);
    KInputEvent character{};
    if (self->mEventCallback && makeCharacterEvent(message, wParam, character))
      self->mEventCallback(character);
    if (message == WM_ACTIVATE) {
      const WORD state = LOWORD(wParam);
      if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
        if (!isKeyboardHookInstalled()) installKeyboardHook();
        self->mInactive = self->mShowCursorWhileInactive = self->mFocusLossHandled = false;
        if (!self->mFullScreen) {
          if (self->mHideCursorOnActivate && !KMiscTools::cursorHidden) {
            while (ShowCursor(FALSE) >= 0) {
            }
            hideSystemCursor();
          }
        } else {
          ShowWindow(window, SW_SHOWNORMAL);
          SetFocus(window);
        }
      } else if (state == WA_INACTIVE) {
        if (isKeyboardHookInstalled()) removeKeyboardHook();
        ClipCursor(nullptr);
        self->mInactive = true;
        self->mShowCursorWhileInactive = true;
        self->mInactiveFrameCount = 0;
      }
    }
    if (self->mEventCallback) {
      KEventCallback callback = self->mEventCallback;
      if (self->mTouchMode) {
        sendMouseEvent(event, callback);
      } else if (event.type == K_EVENT_DOUBLE_CLICK) {
        KInputEvent press = event;
        press.type = K_EVENT_MOUSE_DOWN;
        callback(press);
      }
      if (event.type != K_EVENT_NONE) {
        if (!callback(event)) return 0;
        if (self->mTouchMode) sendMouseUpEvent(event, callback);
      }
    }
  }

  switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
      self->mQuitRequested = true;
      if (isKeyboardHookInstalled()) removeKeyboardHook();
      PostQuitMessage(0);
      return 1;
    case WM_NCMOUSEMOVE:
      if (!self->mFullScreen && !self->mPointerOutside) {
        if (KMiscTools::cursorHidden)
          while (ShowCursor(TRUE) < 0) {
          }
        self->mPointerOutside = true;
      }
      break;
    case WM_MOUSEMOVE:
      if (!self->mFullScreen && self->mPointerOutside && self->isForegroundWindow()) {
        if (KMiscTools::cursorHidden)
          while (ShowCursor(FALSE) >= 0) {
          }
        self->mPointerOutside = false;
      }
      break;
    case WM_SYSCOMMAND: {
      const WPARAM command = wParam & 0xFFF0;
      if (command == SC_KEYMENU || command == SC_SCREENSAVE || command == SC_MONITORPOWER) return 0;
      break;
    }
    case WM_DISPLAYCHANGE: {
      engineLog("DISPLAY_CHANGE");
      const std::int32_t width = GetSystemMetrics(SM_CXSCREEN);
      const std::int32_t height = GetSystemMetrics(SM_CYSCREEN);
      if (width > 1024 && height > 768) {
        self->setWindowedUnavailable(false);
        engineLog("Unblock fullscreen");
      } else if (!self->mFullScreen && !self->mDisplayChangeByEngine) {
        self->setWindowedUnavailable(true);
        engineLog("TOGGLEFULLSCREEN");
        self->mDisplayChangeByEngine = true;
        self->toggleFullScreen(true);
        engineLog("Change resolution and block fullscreen");
      } else {
        self->mDisplayChangeByEngine = false;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

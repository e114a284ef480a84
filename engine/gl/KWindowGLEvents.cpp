/*
 * Pumps the window's messages and hands each to the object stored in its user data, where
 * KWindowProcedure does the work.
 */
#include "engine/gl/KWindowGL.h"
#include "engine/window/KWindowProcedure.h"
#include "platform/win32/MessageQueue.h"

void KWindowGL::processEvents() {
  MSG msg;
  // IsWindow is asked again each round, because a dispatched message may destroy the window.
  while (mWindow && IsWindow(mWindow) && PeekMessageW(&msg, mWindow, 0, 0, PM_REMOVE)) {
    if (TranslateAcceleratorW(mWindow, mAccelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

LRESULT KWindowGL::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<KWindowGL*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  const KWindowProcedure::Differences differences{.displayChangeBlock =
                                                      self->mDisplayChangeByEngine};
  return KWindowProcedure(*self, differences).run(window, message, wParam, lParam);
}

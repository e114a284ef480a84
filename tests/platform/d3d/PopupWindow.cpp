/*
 * Registers a window class, shows one popup of it, and on destruction takes down the window before
 * the class, since UnregisterClassW fails while a window of the class exists.
 */
#include "tests/platform/d3d/PopupWindow.h"

namespace d3dtest {
namespace {

LRESULT plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

PopupWindow::PopupWindow(const wchar_t* className, int width, int height) : mClassName(className) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &plainProc;
  wc.lpszClassName = className;
  // A failed registration leaves mHandle null, which destroy() accepts.
  if (RegisterClassExW(&wc) == 0) return;
  mHandle = CreateWindowExW(0, className, L"d3d", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                            nullptr, nullptr, nullptr, nullptr);
}

PopupWindow::~PopupWindow() {
  destroy();
  UnregisterClassW(mClassName, nullptr);
}

void PopupWindow::destroy() {
  if (mHandle && IsWindow(mHandle)) DestroyWindow(mHandle);
  mHandle = nullptr;
}

}  // namespace d3dtest

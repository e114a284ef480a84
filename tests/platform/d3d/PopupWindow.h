// A shown borderless window of its own class for a device or executor to draw on, gone with the
// object. Needs a display.
#pragma once

#include "platform/win32/Window.h"

namespace d3dtest {

class PopupWindow {
 public:
  PopupWindow(const wchar_t* className, int width, int height);
  ~PopupWindow();
  PopupWindow(const PopupWindow&) = delete;
  PopupWindow& operator=(const PopupWindow&) = delete;

  HWND handle() const { return mHandle; }
  // The window goes now (unless a test destroyed it already); the class stays until the object
  // goes.
  void destroy();

 private:
  const wchar_t* mClassName;
  HWND mHandle = nullptr;
};

}  // namespace d3dtest

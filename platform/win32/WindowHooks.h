// How user32's window calls reach the game window of this process. The window code fills these
// when it makes its window; until then only windows of other instances are known.
#pragma once

#include "platform/win32/Win32Types.h"

namespace platform {

struct LocalWindowHooks {
  BOOL (*isWindow)(HWND) = nullptr;
  BOOL (*setForeground)(HWND) = nullptr;
  BOOL (*isIconic)(HWND) = nullptr;
  BOOL (*showWindow)(HWND, int) = nullptr;
  // The SDL window for a message box's owner; null when it has none.
  void* (*sdlWindow)(HWND) = nullptr;
};

LocalWindowHooks& localWindowHooks();

// True when there is a display to show windows and message boxes on.
bool displayAvailable();

}  // namespace platform

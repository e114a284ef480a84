// The window's raw message hook: Alt+Enter (and its accelerator command) switches the screen mode.
#pragma once

#include "platform/win32/Win32Types.h"

namespace Plumo {

bool AppMessageHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace Plumo

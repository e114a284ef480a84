// The windows this process made, as the platform layer keeps them, for tests that may not reach
// into the layer's SDL records: how many of a class live, and what procedure one was made with.
#pragma once

#include "platform/win32/Window.h"

namespace testsupport {

// Live top-level windows made of the class (its name as registered, case ignored as by the layer).
int windowsOfClass(const wchar_t* className);
// The procedure the window was made with; null for no window of this process.
WNDPROC windowProcedure(HWND window);

}  // namespace testsupport

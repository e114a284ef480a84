// imm32 stand-in: there is no input-method window to disable.
#pragma once

#include "platform/win32/Win32Types.h"

BOOL ImmDisableIME(DWORD threadId);

// The low-level keyboard hook that keeps the Windows key from taking the player out of a
// full-screen game: Windows key + Tab is swallowed, and so is the release of that Windows key.
#pragma once

#include "platform/win32/Win32Types.h"

// Installs the hook unless it is installed; removes it when it is.
void installKeyboardHook();
void removeKeyboardHook();
bool isKeyboardHookInstalled();
// The hook procedure: code, keyboard message, KBDLLHOOKSTRUCT.
LRESULT keyboardHook(int code, WPARAM message, LPARAM record);

// advapi32 stand-in: the logged-on user's name from the password database.
#pragma once

#include "platform/win32/Win32Types.h"

// size: in, the buffer's size; out, the characters written with the terminator.
BOOL GetUserNameA(LPSTR buffer, DWORD* size);

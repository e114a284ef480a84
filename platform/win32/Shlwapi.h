// shlwapi stand-ins: path pieces. Both separators are accepted.
#pragma once

#include "platform/win32/Win32Types.h"

// Cuts the last component and its separator in place; TRUE when something was removed.
BOOL PathRemoveFileSpecA(LPSTR path);
BOOL PathRemoveFileSpecW(LPWSTR path);
// The file part of a path (the text after the last separator).
LPCSTR PathFindFileNameA(LPCSTR path);

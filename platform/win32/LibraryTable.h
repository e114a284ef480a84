// The libraries LoadLibraryW can find: the layer's own stand-ins, each with its exports.
#pragma once

#include "platform/win32/Win32Types.h"

namespace platform {

// Names libraries, comma-separated, that LoadLibraryW does not find, as on a machine without them.
constexpr char kMissingLibrariesVariable[] = "VANTOREL_MISSING_DLLS";

// Null for a library the layer does not provide (as on a machine without it).
HMODULE findLibrary(const char* dllName);
FARPROC findExport(HMODULE library, const char* functionName);
// The library's file name for a handle findLibrary gave, else null.
const char* libraryName(HMODULE library);

}  // namespace platform

// shell32 / shfolder stand-in: the special folders the program asks for. The application-data
// folder is $XDG_DATA_HOME (default ~/.local/share); the Windows folder is "C:\Windows", whose
// "Fonts" folder the file layer maps onto the system's fonts (windowsFontPath).
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Win32Types.h"

constexpr int CSIDL_APPDATA = 0x1A;
constexpr int CSIDL_WINDOWS = 0x24;

// path: room for MAX_PATH characters. E_FAIL for another folder id or a folder that does not fit.
HRESULT SHGetFolderPathW(HWND window, int folder, HANDLE token, DWORD flags, LPWSTR path);

namespace platform {

// The font file that stands for a file of the Windows fonts folder ("arial.ttf" is Liberation
// Sans), or empty when the system has none for that name. The name is matched without case.
std::string windowsFontPath(const std::string& fileName);
// The names of the Windows fonts folder that have a stand-in.
std::vector<std::string> windowsFontNames();

}  // namespace platform

// Path pieces, folder creation and the two folders the program uses: the per-user data folder
// (where everything the program writes for the user lies) and the Windows fonts folder.
#pragma once

#include <string>

#include "platform/win32/Win32Types.h"

namespace Plumo {

// The game's folder inside the maker's folder (kProgramMaker) of the per-user data folder.
inline constexpr wchar_t kSaveFolder[] = L"VantorelYolv";

using SHGetFolderPathWFn = HRESULT (*)(HWND, int, HANDLE, DWORD, LPWSTR);

// After the last separator ('\\' or '/'); without extension, up to the last '.' after it.
std::wstring GetPathFileName(const std::wstring& path, bool withoutExtension);
// Before the last separator, with it when keepSeparator; empty without a separator.
std::wstring GetPathFolder(const std::wstring& path, bool keepSeparator);
// After the last '.' of the file name, without the dot; empty without one.
std::wstring GetPathExtension(const std::wstring& path);
std::string RemoveTrailingSeparator(const std::string& path);
std::wstring RemoveTrailingSeparator(const std::wstring& path);

// Creates every folder along the path, owner-only; existing folders and drive prefixes are
// passed over.
void MakeDirectories(const std::wstring& path);
void MakeDirectories(const std::string& path);

// Folders count.
bool FileExists(const std::wstring& path);

// Folders are never opened to other accounts: the per-user folder keeps its owner-only access.
bool GrantEveryoneFullAccess(const std::wstring& path);

// The library's SHGetFolderPathW, or null (the module then is null too).
SHGetFolderPathWFn LoadSHGetFolderPath(const char* libraryName, HMODULE& module);

// Ends with a backslash; empty when no shell folder function is found. Cached once found.
std::wstring GetWindowsFontsFolder();
std::wstring GetAppDataFolder();

}  // namespace Plumo

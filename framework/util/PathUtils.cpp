/*
 * Takes paths apart, creates folders and locates the fonts and per-user data folders. The path
 * functions treat both slash kinds as separators and share one search for the last of them. The
 * two folder lookups load a shell library at run time, ask it for the folder and cache the
 * finished path under their own lock. GetAppDataFolder also creates its folder the first time it
 * is found.
 */
#include "framework/util/PathUtils.h"

#include <mutex>

#include "engine/core/KMiscTools.h"
#include "framework/app/ProgramConstants.h"
#include "framework/util/StringUtils.h"
#include "platform/crt/Crt.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/Shell32.h"

namespace Plumo {
namespace {

std::wstring::size_type lastSeparator(const std::wstring& path) {
  const auto back = path.rfind(L'\\');
  const auto forward = path.rfind(L'/');
  // npos is the largest value of its type, so it must be ruled out before the two positions are
  // compared.
  if (back == std::wstring::npos) return forward;
  if (forward == std::wstring::npos) return back;
  return back > forward ? back : forward;
}

template <class Char>
bool isSeparator(Char c) {
  return c == Char('\\') || c == Char('/');
}

template <class String>
String withoutTrailingSeparator(const String& path) {
  // Removes one separator at most, and does not spare a root: "C:\" becomes "C:".
  if (!path.empty() && isSeparator(path.back())) return path.substr(0, path.size() - 1);
  return path;
}

// SHGetFolderPathW of shell32, else of shfolder.
SHGetFolderPathWFn findFolderFunction(HMODULE& module) {
  SHGetFolderPathWFn function = LoadSHGetFolderPath("shell32.dll", module);
  if (!function) function = LoadSHGetFolderPath("shfolder.dll", module);
  return function;
}

std::wstring shellFolder(int id, bool& found) {
  HMODULE module = nullptr;
  found = false;
  SHGetFolderPathWFn function = findFolderFunction(module);
  if (!function) return {};
  wchar_t path[MAX_PATH] = {};
  std::wstring folder;
  if (function(nullptr, id, nullptr, 0, path) == S_OK) {
    folder = path;
    found = !folder.empty();
  }
  // A function was found, so module is loaded here. It may be released only after the call,
  // because the function lives in it.
  FreeLibrary(module);
  return folder;
}

}  // namespace

std::wstring GetPathFileName(const std::wstring& path, bool withoutExtension) {
  const auto separator = lastSeparator(path);
  const std::size_t start = separator == std::wstring::npos ? 0 : separator + 1;
  if (withoutExtension) {
    const auto dot = path.rfind(L'.');
    // A dot before the last separator belongs to a folder name: "a.b\c" gives "c". With several
    // dots only the last part goes, so "x.tar.gz" gives "x.tar".
    if (dot != std::wstring::npos && (separator == std::wstring::npos || dot > separator))
      return path.substr(start, dot - start);
  }
  return path.substr(start);
}

std::wstring GetPathFolder(const std::wstring& path, bool keepSeparator) {
  const auto separator = lastSeparator(path);
  if (separator == std::wstring::npos) return {};
  return path.substr(0, keepSeparator ? separator + 1 : separator);
}

std::wstring GetPathExtension(const std::wstring& path) {
  // Searching only the file name keeps a dot in a folder name from being taken for an extension.
  const std::wstring name = GetPathFileName(path, false);
  const auto dot = name.rfind(L'.');
  return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

std::string RemoveTrailingSeparator(const std::string& path) {
  return withoutTrailingSeparator(path);
}

std::wstring RemoveTrailingSeparator(const std::wstring& path) {
  return withoutTrailingSeparator(path);
}

void MakeDirectories(const std::wstring& path) {
  // For "a/b/c" this creates "a" and "a/b", and the call after the loop creates the full path. A
  // separator at index 0 is skipped because the part before it is empty. Results are ignored, so a
  // caller learns of a failure only when it uses the folder.
  for (std::size_t i = 0; i < path.size(); ++i)
    if (isSeparator(path[i]) && i > 0) _wmkdir(path.substr(0, i).c_str());
  _wmkdir(path.c_str());
}

void MakeDirectories(const std::string& path) {
  for (std::size_t i = 0; i < path.size(); ++i)
    if (isSeparator(path[i]) && i > 0) KMiscTools::createDirectory(path.substr(0, i).c_str());
  KMiscTools::createDirectory(path.c_str());
}

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool GrantEveryoneFullAccess(const std::wstring&) { return true; }

// On success the library stays loaded and the caller must free module, but only after its last use
// of the function.
SHGetFolderPathWFn LoadSHGetFolderPath(const char* libraryName, HMODULE& module) {
  module = LoadLibraryA(libraryName);
  if (!module) return nullptr;
  auto function = reinterpret_cast<SHGetFolderPathWFn>(GetProcAddress(module, "SHGetFolderPathW"));
  if (!function) {
    FreeLibrary(module);
    module = nullptr;
  }
  return function;
}

std::wstring GetWindowsFontsFolder() {
  static std::mutex lock;
  static std::wstring cache;
  std::lock_guard<std::mutex> guard(lock);
  // An empty cache means not found yet, so a failed lookup is tried again on the next call.
  if (!cache.empty()) return cache;
  bool found = false;
  const std::wstring windows = shellFolder(CSIDL_WINDOWS, found);
  if (!found) return cache;
  // Removing a trailing separator before adding one avoids a double: "C:\Windows" and
  // "C:\Windows\" both give "C:\Windows\Fonts\".
  cache = StringToWString(RemoveTrailingSeparator(WStringToString(windows))) + L"\\Fonts\\";
  return cache;
}

std::wstring GetAppDataFolder() {
  static std::mutex lock;
  static std::wstring cache;
  std::lock_guard<std::mutex> guard(lock);
  if (!cache.empty()) return cache;
  bool found = false;
  const std::wstring appData = shellFolder(CSIDL_APPDATA, found);
  if (!found) return cache;
  const std::wstring folder =
      RemoveTrailingSeparator(appData) + L"\\" + kProgramMaker + L"\\" + kSaveFolder + L"\\";
  // Later calls return early with this path, so the folder is created at most once per run, and
  // the path is returned whether or not that worked.
  cache = folder;
  MakeDirectories(folder);
  GrantEveryoneFullAccess(folder);
  return cache;
}

}  // namespace Plumo

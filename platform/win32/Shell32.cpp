/*
 * Answers Windows folder queries from the Unix user's environment and maps Windows font file names
 * to installed font files. For application data, the path runs from the environment or the
 * password database through a UTF-16 conversion into the caller's buffer. An empty string stands
 * for "not found" along the way and becomes a failure code only at the end.
 */
#include "platform/win32/Shell32.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/text/Utf.h"

namespace {

constexpr wchar_t kWindowsFolder[] = L"C:\\Windows";

// Stand-ins from Debian's font packages: Liberation Sans is metric-compatible with Arial; Comic
// Neue is drawn after the casual face the game names.
struct FontAlias {
  const char* windowsName;
  const char* file;
};
constexpr FontAlias kFontAliases[] = {
    {"arial.ttf", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"comic.ttf", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"},
};

// An absolute $HOME wins; otherwise the password entry of the effective user is used.
std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  std::vector<char> scratch(16384);
  passwd entry{};
  passwd* result = nullptr;
  // getpwuid_r returns 0 even when the user has no entry, so the result pointer must be tested
  // too.
  if (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &result) == 0 && result &&
      result->pw_dir && result->pw_dir[0] == '/') {
    return result->pw_dir;
  }
  return {};
}

// The XDG base-directory rule: a relative $XDG_DATA_HOME is ignored.
std::string dataHome() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return data;
  const std::string home = homeFolder();
  return home.empty() ? std::string() : home + "/.local/share";
}

bool copyOut(const std::wstring& folder, LPWSTR path) {
  // Needs room for the terminator: with MAX_PATH at 260, 259 characters fit and 260 are refused.
  // Nothing is cut short.
  if (folder.empty() || folder.size() >= MAX_PATH) return false;
  std::memcpy(path, folder.c_str(), (folder.size() + 1) * sizeof(wchar_t));
  return true;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  if (!path) return E_FAIL;
  // A failure after this point leaves an empty string; the buffer must hold MAX_PATH characters.
  path[0] = 0;
  switch (folder) {
    case CSIDL_APPDATA:
      return copyOut(platform::utf8ToUtf16(dataHome()), path) ? S_OK : E_FAIL;
    case CSIDL_WINDOWS:
      return copyOut(kWindowsFolder, path) ? S_OK : E_FAIL;
    default:
      return E_FAIL;
  }
}

namespace platform {

std::string windowsFontPath(const std::string& fileName) {
  for (const FontAlias& alias : kFontAliases) {
    const char* a = alias.windowsName;
    std::size_t i = 0;
    while (a[i] && i < fileName.size() && lowerAscii(fileName[i]) == a[i]) ++i;
    // Both names must end together, so "arial.tt" does not match. Only the caller's name is
    // lowered, so names in the table must be lower-case.
    if (a[i] == 0 && i == fileName.size()) return alias.file;
  }
  return {};
}

std::vector<std::string> windowsFontNames() {
  std::vector<std::string> names;
  for (const FontAlias& alias : kFontAliases) names.push_back(alias.windowsName);
  return names;
}

}  // namespace platform

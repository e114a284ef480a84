#include "platform/win32/LibraryTable.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/d3d/D3D8.h"
#include "platform/d3d/D3D9.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/win32/Advapi32.h"
#include "platform/win32/Imm32.h"
#include "platform/win32/Shell32.h"
#include "platform/win32/Window.h"

namespace platform {
namespace {

struct Export {
  const char* name;
  // Stored under a generic function type; a caller must cast it back to the function's real
  // signature before calling.
  FARPROC function;
};

struct Library {
  const char* name;
  const Export* exports;
  std::size_t count;
  // The Direct3D runtimes are found only while offered, and each entry point only while present.
  bool direct3D = false;
};

const Export kAdvapi32[] = {
    {"GetUserNameA", reinterpret_cast<FARPROC>(&GetUserNameA)},
};
const Export kImm32[] = {
    {"ImmDisableIME", reinterpret_cast<FARPROC>(&ImmDisableIME)},
};

const Export kUser32[] = {
    {"SetProcessDPIAware", reinterpret_cast<FARPROC>(&SetProcessDPIAware)},
    {"FlashWindowEx", reinterpret_cast<FARPROC>(&FlashWindowEx)},
};

const Export kShell32[] = {
    {"SHGetFolderPathW", reinterpret_cast<FARPROC>(&SHGetFolderPathW)},
};

const Export kD3D9[] = {
    {"Direct3DCreate9", reinterpret_cast<FARPROC>(&Direct3DCreate9)},
};

const Export kD3D8[] = {
    {"Direct3DCreate8", reinterpret_cast<FARPROC>(&Direct3DCreate8)},
};

const Library kLibraries[] = {
    {"advapi32.dll", kAdvapi32, std::size(kAdvapi32)},
    {"d3d8.dll", kD3D8, std::size(kD3D8), true},
    {"d3d9.dll", kD3D9, std::size(kD3D9), true},
    {"imm32.dll", kImm32, std::size(kImm32)},
    {"shell32.dll", kShell32, std::size(kShell32)},
    {"shfolder.dll", kShell32, std::size(kShell32)},
    {"user32.dll", kUser32, std::size(kUser32)},
};

bool sameNameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (ca != cb) return false;
  }
  // The loop stops at the end of the shorter name, so equality here means both ended: "d3d9.dll"
  // against "d3d9.dllx" compares a terminator with 'x' and fails.
  return *a == *b;
}

// Compares addresses without following the handle, so a null or foreign one gives null.
const Library* asLibrary(HMODULE module) {
  for (const Library& library : kLibraries)
    if (reinterpret_cast<HMODULE>(const_cast<Library*>(&library)) == module) return &library;
  return nullptr;
}

// VANTOREL_MISSING_DLLS names libraries, comma-separated, that behave as on a machine without them.
bool namedMissing(const char* dllName) {
  const char* list = std::getenv(kMissingLibrariesVariable);
  if (!list) return false;
  std::string_view rest = list;
  while (!rest.empty()) {
    // For "d3d9.dll, imm32.dll" the first comma is at 8; the next round starts with " imm32.dll",
    // whose space is trimmed below. Without a comma, substr takes all that remains.
    const std::size_t comma = rest.find(',');
    std::string name(rest.substr(0, comma));
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty() && sameNameNoCase(name.c_str(), dllName)) return true;
    // Must come before the step past the comma: npos + 1 wraps to 0, which would remove nothing
    // and loop forever.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

HMODULE findLibrary(const char* dllName) {
  if (!dllName || namedMissing(dllName)) return nullptr;
  for (const Library& library : kLibraries) {
    if (!sameNameNoCase(library.name, dllName)) continue;
    // Passes the table's own lower-case spelling, whatever case the caller used.
    if (library.direct3D && !d3d::libraryOffered(library.name)) return nullptr;
    return reinterpret_cast<HMODULE>(const_cast<Library*>(&library));
  }
  return nullptr;
}

FARPROC findExport(HMODULE module, const char* functionName) {
  const Library* library = asLibrary(module);
  if (!library || !functionName) return nullptr;
  // Checked here as well as in findLibrary, so a Direct3D handle may be valid while its entry
  // point is not found.
  if (library->direct3D && !d3d::entryPointOffered(functionName)) return nullptr;
  for (std::size_t i = 0; i < library->count; ++i)
    if (std::strcmp(library->exports[i].name, functionName) == 0)
      return library->exports[i].function;
  return nullptr;
}

const char* libraryName(HMODULE module) {
  const Library* library = asLibrary(module);
  return library ? library->name : nullptr;
}

}  // namespace platform

#include "platform/d3d/D3DSeams.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace platform::d3d {
namespace {

constexpr char kMissingLibrariesVariable[] = "VANTOREL_MISSING_DLLS";

struct OfferedLibraries {
  bool direct3D9 = false;
  bool direct3D8 = false;
};

OfferedLibraries& offeredLibraries() {
  static OfferedLibraries offered;
  return offered;
}

bool sameLibraryName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char ca = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
    const char cb = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] + 32) : b[i];
    if (ca != cb) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool namedMissingInEnvironment(std::string_view dllName) {
  const char* list = std::getenv(kMissingLibrariesVariable);
  if (!list) return false;
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    if (sameLibraryName(trimmed(rest.substr(0, comma)), dllName)) return true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

bool libraryOffered(const char* dllName) {
  if (!dllName || namedMissingInEnvironment(dllName)) return false;
  const OfferedLibraries& offered = offeredLibraries();
  if (sameLibraryName(dllName, "d3d9.dll")) return offered.direct3D9;
  if (sameLibraryName(dllName, "d3d8.dll")) return offered.direct3D8;
  return false;
}

void setLibrariesOffered(bool direct3D9, bool direct3D8) {
  offeredLibraries() = {direct3D9, direct3D8};
}

bool entryPointOffered(const char* functionName) {
  return functionName && d3dSeams().missingEntryPoint != functionName;
}

D3DSeams& d3dSeams() {
  static D3DSeams seams;
  return seams;
}

void resetSeams() {
  d3dSeams() = D3DSeams{};
  offeredLibraries() = OfferedLibraries{};
}

}  // namespace platform::d3d

#include "platform/d3d/D3DSeams.h"

#include <strings.h>

namespace platform::d3d {
namespace {

// Both, as on a Windows machine; a test or VANTOREL_MISSING_DLLS takes them away.
struct OfferedLibraries {
  bool direct3D9 = true;
  bool direct3D8 = true;
};

OfferedLibraries& offeredLibraries() {
  static OfferedLibraries offered;
  return offered;
}

}  // namespace

bool libraryOffered(const char* dllName) {
  if (!dllName) return false;
  const OfferedLibraries& offered = offeredLibraries();
  if (strcasecmp(dllName, "d3d9.dll") == 0) return offered.direct3D9;
  if (strcasecmp(dllName, "d3d8.dll") == 0) return offered.direct3D8;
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

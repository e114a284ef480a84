#include "platform/d3d/D3DSeams.h"

#include <strings.h>

#include <cstdlib>

namespace platform::d3d {
namespace {

// As on a Windows machine without the Direct3D runtimes, unless VANTOREL_RENDERER asks for one:
// "d3d9" offers both (Direct3D 9 first, Direct3D 8 behind it), "d3d8" Direct3D 8 alone.
struct OfferedLibraries {
  bool direct3D9 = false;
  bool direct3D8 = false;
};

OfferedLibraries offeredByEnvironment() {
  const char* choice = std::getenv(kRendererVariable);
  if (!choice) return {};
  if (strcasecmp(choice, "d3d9") == 0) return {true, true};
  if (strcasecmp(choice, "d3d8") == 0) return {false, true};
  return {};
}

OfferedLibraries& offeredLibraries() {
  static OfferedLibraries offered = offeredByEnvironment();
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
  offeredLibraries() = offeredByEnvironment();
}

}  // namespace platform::d3d

// Test seams of the Direct3D runtimes: missing libraries, refused creation, formats, device loss,
// out of video memory and the other faults a renderer must survive. Every field's default is the
// ordinary runtime; resetSeams() brings them all back. Used on the device's thread.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3d/D3DCommon.h"

namespace platform::d3d {

// Chooses the renderer by the Direct3D runtimes it offers: "d3d9", "d3d8" or "opengl" (the
// default: neither runtime).
constexpr char kRendererVariable[] = "VANTOREL_RENDERER";

// Whether the library table lets LoadLibraryW find "d3d9.dll" or "d3d8.dll": as VANTOREL_RENDERER
// chose, unless setLibrariesOffered says otherwise. (The table's VANTOREL_MISSING_DLLS makes one
// missing in any case.)
bool libraryOffered(const char* dllName);
void setLibrariesOffered(bool direct3D9, bool direct3D8);
// Entry points looked up by name in an offered library ("Direct3DCreate9"); one can be missing.
bool entryPointOffered(const char* functionName);

enum class CreateDeviceFault { None, HardwareOnly, Always };

// What draws: the OpenGL executor, or none (calls are checked and recorded, nothing is drawn).
enum class ExecutorChoice { OpenGl, None };

// CheckDeviceFormat refuses this format for this usage and resource type.
struct FormatRefusal {
  D3DFORMAT format = D3DFMT_UNKNOWN;
  DWORD usage = 0;
  D3DRESOURCETYPE resourceType = D3DRTYPE_TEXTURE;
};

struct D3DSeams {
  std::string missingEntryPoint;
  // Direct3DCreate9 and Direct3DCreate8 give null.
  bool createGivesNull = false;
  CreateDeviceFault createDeviceFault = CreateDeviceFault::None;
  // GetDeviceCaps of the Direct3D object and of the device fail.
  bool deviceCapsFail = false;
  bool setViewportFails = false;
  // Replaces the capabilities both GetDeviceCaps report.
  std::optional<D3DCAPS9> caps;
  // Replaces the adapter identifier's description.
  std::optional<std::string> adapterDescription;
  // GetAvailableTextureMem's figure before it is limited to 32 bits.
  std::optional<std::uint64_t> textureMemory;
  std::vector<FormatRefusal> refusedFormats;
  // R8G8B8 (three-byte texels) is offered as a texture, target and display format.
  bool r8g8b8Offered = false;
  // TestCooperativeLevel answers these in turn (D3D_OK, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET).
  std::deque<HRESULT> cooperativeScript;
  // The next Reset calls fail with these codes in turn.
  std::deque<HRESULT> resetFailures;
  // The next n default-pool CreateTexture calls fail with D3DERR_OUTOFVIDEOMEMORY.
  int texturesOutOfVideoMemory = 0;
  bool vertexBufferCreationFails = false;
  std::vector<D3DFORMAT> depthFormatsFailing;
  bool surfaceLevelFails = false;
  bool pixelShaderCreationFails = false;
  // GetData answers S_FALSE this many times before it looks at the executor.
  int queryBusyAnswers = 0;
  // A discarding lock fills what it hands out with kPoisonByte.
  bool poisonDiscarded = false;
  ExecutorChoice executor = ExecutorChoice::OpenGl;
};

constexpr std::uint8_t kPoisonByte = 0xCD;

D3DSeams& d3dSeams();
// Every seam, the libraries offered included, back to its default.
void resetSeams();

}  // namespace platform::d3d

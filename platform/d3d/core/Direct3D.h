// The Direct3D object both runtimes share: one adapter (the desktop drawn with OpenGL), its
// identifier, capabilities and format table, and the one device it makes at a time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3d/core/Counted.h"
#include "platform/d3d/core/Device.h"

namespace platform::d3d {

// The adapter identifier, for both runtimes' records.
struct AdapterIdentity {
  std::string driver;
  std::string description;
  std::string deviceName;
  std::int64_t driverVersion = 0;
  DWORD vendorId = 0;
  DWORD deviceId = 0;
  DWORD subSystemId = 0;
  DWORD revision = 0;
};

// Capabilities a device reports: the executor's largest texture, or kFixedMaxTextureSize.
D3DCAPS9 runtimeCaps(const Executor* executor);
constexpr DWORD kFixedMaxTextureSize = 4096;
constexpr DWORD kVertexProcessingCaps = 0x18;  // directional and positional lights
constexpr DWORD kPixelShaderVersion = 0xFFFF0200;

class Direct3D final : public Counted {
 public:
  Direct3D();

  HRESULT adapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const;
  HRESULT adapterIdentity(UINT adapter, DWORD flags, AdapterIdentity* identity) const;
  HRESULT deviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) const;
  HRESULT checkDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT format) const;
  HRESULT checkDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT targetFormat, D3DFORMAT depthFormat) const;
  // The parameters are completed as the device takes them.
  HRESULT createDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       SwapChainParameters& parameters, Device** device);

  // The desktop's format: X8R8G8B8 at 24 or 32 bits, else R5G6B5.
  static D3DFORMAT desktopFormat();

 protected:
  ~Direct3D() override = default;
};

}  // namespace platform::d3d

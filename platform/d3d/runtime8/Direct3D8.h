// IDirect3D8 over the shared Direct3D object.
#pragma once

#include <optional>

#include "platform/d3d/D3D8.h"
#include "platform/d3d/core/Direct3D.h"
#include "platform/d3d/core/FaceOf.h"

namespace platform::d3d {

class Direct3D8 final : public FaceOf<IDirect3D8, Direct3D> {
 public:
  explicit Direct3D8(Direct3D& core) : FaceOf(core, "IDirect3D8") {}

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                               D3DADAPTER_IDENTIFIER8* identifier) override;
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat,
                                 D3DFORMAT depthStencilFormat) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       d3d8::D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;
};

// Between the Direct3D 8 present parameters and the core's. Null when they ask what Direct3D 8
// does not define (a windowed swap chain with its own presentation interval).
std::optional<SwapChainParameters> swapChainFrom(const d3d8::D3DPRESENT_PARAMETERS& parameters);
void completePresentParameters(const SwapChainParameters& swapChain,
                               d3d8::D3DPRESENT_PARAMETERS* parameters);

}  // namespace platform::d3d

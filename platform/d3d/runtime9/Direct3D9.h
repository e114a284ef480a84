// IDirect3D9 over the shared Direct3D object.
#pragma once

#include "platform/d3d/D3D9.h"
#include "platform/d3d/core/Direct3D.h"
#include "platform/d3d/core/FaceOf.h"

namespace platform::d3d {

class Direct3D9 final : public FaceOf<IDirect3D9, Direct3D> {
 public:
  explicit Direct3D9(Direct3D& core) : FaceOf(core, "IDirect3D9") {}

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                               D3DADAPTER_IDENTIFIER9* identifier) override;
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat,
                                 D3DFORMAT depthStencilFormat) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;
};

// The Direct3D 9 present parameters as the core takes them.
SwapChainParameters swapChainFrom(const D3DPRESENT_PARAMETERS& parameters);

}  // namespace platform::d3d

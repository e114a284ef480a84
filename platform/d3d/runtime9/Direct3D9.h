// IDirect3D9 over the shared Direct3D object.
#pragma once

#include "platform/d3d/D3D9.h"
#include "platform/d3d/core/Direct3DFace.h"

namespace platform::d3d {

class Direct3D9 final : public Direct3DFace<IDirect3D9, D3DADAPTER_IDENTIFIER9> {
 public:
  explicit Direct3D9(Direct3D& core) : Direct3DFace(core, "IDirect3D9") {}

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;
};

// The Direct3D 9 present parameters as the core takes them.
SwapChainParameters swapChainFrom(const D3DPRESENT_PARAMETERS& parameters);

}  // namespace platform::d3d

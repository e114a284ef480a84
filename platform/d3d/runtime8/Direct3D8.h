// IDirect3D8 over the shared Direct3D object.
#pragma once

#include <optional>

#include "platform/d3d/D3D8.h"
#include "platform/d3d/core/Direct3DFace.h"

namespace platform::d3d {

class Direct3D8 final : public Direct3DFace<IDirect3D8, D3DADAPTER_IDENTIFIER8> {
 public:
  explicit Direct3D8(Direct3D& core) : Direct3DFace(core, "IDirect3D8") {}

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       d3d8::D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;
};

// Between the Direct3D 8 present parameters and the core's. Null when they ask what Direct3D 8
// does not define (a windowed swap chain with its own presentation interval).
std::optional<SwapChainParameters> swapChainFrom(const d3d8::D3DPRESENT_PARAMETERS& parameters);

}  // namespace platform::d3d

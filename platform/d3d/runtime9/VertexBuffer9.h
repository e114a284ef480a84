// IDirect3DVertexBuffer9 over the shared vertex buffer.
#pragma once

#include "platform/d3d/D3D9.h"
#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/VertexBuffer.h"

namespace platform::d3d {

// Lock already has the void** that the core uses, so no conversion is needed.
// Device9::SetStreamSource unwraps its buffer as this class.
class VertexBuffer9 final : public FaceOf<IDirect3DVertexBuffer9, VertexBuffer> {
 public:
  explicit VertexBuffer9(VertexBuffer& core) : FaceOf(core, "IDirect3DVertexBuffer9") {}

  HRESULT GetDevice(IDirect3DDevice9** device) override;
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
};

}  // namespace platform::d3d

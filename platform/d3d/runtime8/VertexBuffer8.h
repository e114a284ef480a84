// IDirect3DVertexBuffer8 over the shared vertex buffer.
#pragma once

#include "platform/d3d/D3D8.h"
#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/VertexBuffer.h"

namespace platform::d3d {

// Lock takes a BYTE** here, unlike the void** of the Direct3D 9 buffer. A range that has been
// locked is given back through Unlock on the same core buffer.
class VertexBuffer8 final : public FaceOf<IDirect3DVertexBuffer8, VertexBuffer> {
 public:
  explicit VertexBuffer8(VertexBuffer& core) : FaceOf(core, "IDirect3DVertexBuffer8") {}

  HRESULT GetDevice(IDirect3DDevice8** device) override;
  HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
  HRESULT Unlock() override;
};

}  // namespace platform::d3d

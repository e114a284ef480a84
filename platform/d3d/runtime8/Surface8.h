// IDirect3DSurface8 over the shared surface.
#pragma once

#include "platform/d3d/D3D8.h"
#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/Surface.h"

namespace platform::d3d {

class Surface8 final : public FaceOf<IDirect3DSurface8, Surface> {
 public:
  explicit Surface8(Surface& core) : FaceOf(core, "IDirect3DSurface8") {}

  HRESULT GetDevice(IDirect3DDevice8** device) override;
  HRESULT GetDesc(d3d8::D3DSURFACE_DESC* description) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;
};

}  // namespace platform::d3d

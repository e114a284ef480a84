// IDirect3DSurface9 over the shared surface.
#pragma once

#include "platform/d3d/D3D9.h"
#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/Surface.h"

namespace platform::d3d {

class Surface9 final : public FaceOf<IDirect3DSurface9, Surface> {
 public:
  explicit Surface9(Surface& core) : FaceOf(core, "IDirect3DSurface9") {}

  HRESULT GetDevice(IDirect3DDevice9** device) override;
  HRESULT GetDesc(D3DSURFACE_DESC* description) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;
};

}  // namespace platform::d3d

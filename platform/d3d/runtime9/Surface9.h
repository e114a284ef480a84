// IDirect3DSurface9 over the shared surface.
#pragma once

#include "platform/d3d/D3D9.h"
#include "platform/d3d/core/SurfaceFace.h"

namespace platform::d3d {

// Device9 unwraps this class when it sets render targets and depth surfaces; methods other than
// GetDevice come from SurfaceFace.
class Surface9 final : public SurfaceFace<IDirect3DSurface9, D3DSURFACE_DESC> {
 public:
  explicit Surface9(Surface& core) : SurfaceFace(core, "IDirect3DSurface9") {}

  HRESULT GetDevice(IDirect3DDevice9** device) override;
};

}  // namespace platform::d3d

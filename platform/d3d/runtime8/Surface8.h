// IDirect3DSurface8 over the shared surface.
#pragma once

#include "platform/d3d/D3D8.h"
#include "platform/d3d/core/SurfaceFace.h"

namespace platform::d3d {

// Declares just GetDevice, whose out-pointer is typed for Direct3D 8; the rest of the surface
// interface comes from SurfaceFace.
class Surface8 final : public SurfaceFace<IDirect3DSurface8, d3d8::D3DSURFACE_DESC> {
 public:
  explicit Surface8(Surface& core) : SurfaceFace(core, "IDirect3DSurface8") {}

  HRESULT GetDevice(IDirect3DDevice8** device) override;
};

}  // namespace platform::d3d

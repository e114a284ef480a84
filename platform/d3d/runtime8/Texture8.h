// IDirect3DTexture8 over the shared texture.
#pragma once

#include "platform/d3d/D3D8.h"
#include "platform/d3d/core/TextureFace.h"

namespace platform::d3d {

// GetDevice and GetSurfaceLevel are declared here because their out-pointers are Direct3D 8 types;
// the other texture methods come from TextureFace.
class Texture8 final : public TextureFace<IDirect3DTexture8, d3d8::D3DSURFACE_DESC> {
 public:
  explicit Texture8(Texture& core) : TextureFace(core, "IDirect3DTexture8") {}

  HRESULT GetDevice(IDirect3DDevice8** device) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
};

}  // namespace platform::d3d

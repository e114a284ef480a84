// IDirect3DTexture9 over the shared texture.
#pragma once

#include "platform/d3d/D3D9.h"
#include "platform/d3d/core/TextureFace.h"

namespace platform::d3d {

// Device9::SetTexture unwraps its argument as this class. Methods not typed for Direct3D 9 objects
// come from TextureFace.
class Texture9 final : public TextureFace<IDirect3DTexture9, D3DSURFACE_DESC> {
 public:
  explicit Texture9(Texture& core) : TextureFace(core, "IDirect3DTexture9") {}

  HRESULT GetDevice(IDirect3DDevice9** device) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
};

}  // namespace platform::d3d

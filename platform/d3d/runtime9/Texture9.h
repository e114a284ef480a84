// IDirect3DTexture9 over the shared texture.
#pragma once

#include "platform/d3d/D3D9.h"
#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/Texture.h"

namespace platform::d3d {

class Texture9 final : public FaceOf<IDirect3DTexture9, Texture> {
 public:
  explicit Texture9(Texture& core) : FaceOf(core, "IDirect3DTexture9") {}

  HRESULT GetDevice(IDirect3DDevice9** device) override;
  DWORD GetLevelCount() override;
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* description) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
};

}  // namespace platform::d3d

// IDirect3DTexture8 over the shared texture.
#pragma once

#include "platform/d3d/D3D8.h"
#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/Texture.h"

namespace platform::d3d {

class Texture8 final : public FaceOf<IDirect3DTexture8, Texture> {
 public:
  explicit Texture8(Texture& core) : FaceOf(core, "IDirect3DTexture8") {}

  HRESULT GetDevice(IDirect3DDevice8** device) override;
  DWORD GetLevelCount() override;
  HRESULT GetLevelDesc(UINT level, d3d8::D3DSURFACE_DESC* description) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
};

}  // namespace platform::d3d

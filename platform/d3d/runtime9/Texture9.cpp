#include "platform/d3d/runtime9/Texture9.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime9/Device9.h"
#include "platform/d3d/runtime9/Surface9.h"

namespace platform::d3d {

HRESULT Texture9::GetDevice(IDirect3DDevice9** device) {
  return record("GetDevice", deviceOut<Device9>(core().device(), device));
}

DWORD Texture9::GetLevelCount() {
  const DWORD levels = core().device().usable() ? core().levelCount() : 0;
  record("GetLevelCount", D3D_OK, levels);
  return levels;
}

HRESULT Texture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* description) {
  SurfaceInfo info;
  HRESULT hr = description ? core().levelInfo(level, &info) : D3DERR_INVALIDCALL;
  if (hr == D3D_OK) fillSurfaceDescription(info, description);
  return record("GetLevelDesc", hr, level);
}

HRESULT Texture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
  Surface* held = nullptr;
  const HRESULT hr =
      faceOut<Surface9>(surface, &held, [&] { return core().surfaceLevel(level, &held); });
  return record("GetSurfaceLevel", hr, level, Named{held});
}

HRESULT Texture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  return record("LockRect", core().lockRect(level, locked, rect, flags), level, rect, Flags{flags});
}

HRESULT Texture9::UnlockRect(UINT level) {
  return record("UnlockRect", core().unlockRect(level), level);
}

}  // namespace platform::d3d

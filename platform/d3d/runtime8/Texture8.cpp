#include "platform/d3d/runtime8/Texture8.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime8/Device8.h"
#include "platform/d3d/runtime8/Surface8.h"

namespace platform::d3d {

HRESULT Texture8::GetDevice(IDirect3DDevice8** device) {
  return record("GetDevice", deviceOut<Device8>(core().device(), device));
}

DWORD Texture8::GetLevelCount() {
  const DWORD levels = core().device().usable() ? core().levelCount() : 0;
  record("GetLevelCount", D3D_OK, levels);
  return levels;
}

HRESULT Texture8::GetLevelDesc(UINT level, d3d8::D3DSURFACE_DESC* description) {
  SurfaceInfo info;
  const HRESULT hr = description ? core().levelInfo(level, &info) : D3DERR_INVALIDCALL;
  if (hr == D3D_OK) fillSurfaceDescription(info, description);
  return record("GetLevelDesc", hr, level);
}

HRESULT Texture8::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  Surface* held = nullptr;
  const HRESULT hr =
      faceOut<Surface8>(surface, &held, [&] { return core().surfaceLevel(level, &held); });
  return record("GetSurfaceLevel", hr, level, Named{held});
}

HRESULT Texture8::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  return record("LockRect", core().lockRect(level, locked, rect, flags), level, rect, Flags{flags});
}

HRESULT Texture8::UnlockRect(UINT level) {
  return record("UnlockRect", core().unlockRect(level), level);
}

}  // namespace platform::d3d

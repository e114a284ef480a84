#include "platform/d3d/runtime9/Texture9.h"

#include "platform/d3d/runtime9/Device9.h"
#include "platform/d3d/runtime9/Surface9.h"

namespace platform::d3d {

HRESULT deviceOut(Device& device, IDirect3DDevice9** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (!device.usable()) return D3DERR_INVALIDCALL;
  device.addRef();
  *out = faceOf<Device9>(&device);
  return D3D_OK;
}

void fillSurfaceDesc(const SurfaceInfo& info, D3DSURFACE_DESC* description) {
  *description = D3DSURFACE_DESC{};
  description->Format = info.format;
  description->Type = info.type;
  description->Usage = info.usage;
  description->Pool = info.pool;
  description->MultiSampleType = D3DMULTISAMPLE_NONE;
  description->Width = info.width;
  description->Height = info.height;
}

HRESULT Texture9::GetDevice(IDirect3DDevice9** device) {
  return record("GetDevice", deviceOut(core().device(), device));
}

DWORD Texture9::GetLevelCount() {
  const DWORD levels = core().device().usable() ? core().levelCount() : 0;
  record("GetLevelCount", D3D_OK, levels);
  return levels;
}

HRESULT Texture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* description) {
  SurfaceInfo info;
  HRESULT hr = description ? core().levelInfo(level, &info) : D3DERR_INVALIDCALL;
  if (hr == D3D_OK) fillSurfaceDesc(info, description);
  return record("GetLevelDesc", hr, level);
}

HRESULT Texture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
  Surface* held = nullptr;
  const HRESULT hr = surface ? core().surfaceLevel(level, &held) : D3DERR_INVALIDCALL;
  if (surface) *surface = faceOf<Surface9>(held);
  return record("GetSurfaceLevel", hr, level, Named{held});
}

HRESULT Texture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  return record("LockRect", core().lockRect(level, locked, rect, flags), level, rect, Flags{flags});
}

HRESULT Texture9::UnlockRect(UINT level) {
  return record("UnlockRect", core().unlockRect(level), level);
}

}  // namespace platform::d3d

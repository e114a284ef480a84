#include "platform/d3d/runtime8/Surface8.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime8/Device8.h"

namespace platform::d3d {

HRESULT Surface8::GetDevice(IDirect3DDevice8** device) {
  return record("GetDevice", deviceOut<Device8>(core().device(), device));
}

HRESULT Surface8::GetDesc(d3d8::D3DSURFACE_DESC* description) {
  SurfaceInfo info;
  const HRESULT hr = description ? core().info(&info) : D3DERR_INVALIDCALL;
  if (hr == D3D_OK) fillSurfaceDescription(info, description);
  return record("GetDesc", hr);
}

HRESULT Surface8::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  return record("LockRect", core().lockRect(locked, rect, flags), rect, Flags{flags});
}

HRESULT Surface8::UnlockRect() { return record("UnlockRect", core().unlockRect()); }

}  // namespace platform::d3d

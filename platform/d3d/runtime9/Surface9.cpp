#include "platform/d3d/runtime9/Surface9.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime9/Device9.h"

namespace platform::d3d {

HRESULT Surface9::GetDevice(IDirect3DDevice9** device) {
  return record("GetDevice", deviceOut<Device9>(core().device(), device));
}

HRESULT Surface9::GetDesc(D3DSURFACE_DESC* description) {
  SurfaceInfo info;
  HRESULT hr = description ? core().info(&info) : D3DERR_INVALIDCALL;
  if (hr == D3D_OK) fillSurfaceDescription(info, description);
  return record("GetDesc", hr);
}

HRESULT Surface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  return record("LockRect", core().lockRect(locked, rect, flags), rect, Flags{flags});
}

HRESULT Surface9::UnlockRect() { return record("UnlockRect", core().unlockRect()); }

}  // namespace platform::d3d

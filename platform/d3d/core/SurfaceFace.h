// The surface methods the Direct3D 9 and 8 interfaces declare alike (with the runtime's surface
// description), forwarded to the shared surface and named to the recorder by the interface.
#pragma once

#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/core/Surface.h"

namespace platform::d3d {

template <class Interface, class Description>
class SurfaceFace : public FaceOf<Interface, Surface> {
 public:
  using FaceOf<Interface, Surface>::FaceOf;

  HRESULT GetDesc(Description* description) override {
    SurfaceInfo info;
    const HRESULT hr = description ? this->core().info(&info) : D3DERR_INVALIDCALL;
    if (hr == D3D_OK) fillSurfaceDescription(info, description);
    return this->record("GetDesc", hr);
  }

  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
    return this->record("LockRect", this->core().lockRect(locked, rect, flags), rect, Flags{flags});
  }

  HRESULT UnlockRect() override { return this->record("UnlockRect", this->core().unlockRect()); }
};

}  // namespace platform::d3d

// The texture methods the Direct3D 9 and 8 interfaces declare alike (with the runtime's surface
// description), forwarded to the shared texture and named to the recorder by the interface.
#pragma once

#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/core/Texture.h"

namespace platform::d3d {

template <class Interface, class Description>
class TextureFace : public FaceOf<Interface, Texture> {
 public:
  using FaceOf<Interface, Texture>::FaceOf;

  DWORD GetLevelCount() override {
    const DWORD levels = this->core().device().usable() ? this->core().levelCount() : 0;
    this->record("GetLevelCount", D3D_OK, levels);
    return levels;
  }

  HRESULT GetLevelDesc(UINT level, Description* description) override {
    SurfaceInfo info;
    const HRESULT hr = description ? this->core().levelInfo(level, &info) : D3DERR_INVALIDCALL;
    if (hr == D3D_OK) fillSurfaceDescription(info, description);
    return this->record("GetLevelDesc", hr, level);
  }

  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
    return this->record("LockRect", this->core().lockRect(level, locked, rect, flags), level, rect,
                        Flags{flags});
  }

  HRESULT UnlockRect(UINT level) override {
    return this->record("UnlockRect", this->core().unlockRect(level), level);
  }
};

}  // namespace platform::d3d

// The Direct3D object's methods the Direct3D 9 and 8 interfaces declare alike, forwarded to the
// shared object and named to the recorder by the runtime's interface.
#pragma once

#include "platform/d3d/core/Direct3D.h"
#include "platform/d3d/core/FaceOf.h"

namespace platform::d3d {

template <class Interface>
class Direct3DFace : public FaceOf<Interface, Direct3D> {
 public:
  using FaceOf<Interface, Direct3D>::FaceOf;

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    return this->record("GetAdapterDisplayMode", this->core().adapterDisplayMode(adapter, mode),
                        adapter, mode);
  }

  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    return this->record("GetDeviceCaps", this->core().deviceCaps(adapter, type, caps), adapter,
                        type, caps);
  }

  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
    return this->record("CheckDeviceFormat",
                        this->core().checkDeviceFormat(adapter, type, adapterFormat, usage,
                                                       resourceType, checkFormat),
                        adapter, type, adapterFormat, Flags{usage}, resourceType, checkFormat);
  }

  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat,
                                 D3DFORMAT depthStencilFormat) override {
    return this->record("CheckDepthStencilMatch",
                        this->core().checkDepthStencilMatch(adapter, type, adapterFormat,
                                                            renderTargetFormat, depthStencilFormat),
                        adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat);
  }
};

}  // namespace platform::d3d

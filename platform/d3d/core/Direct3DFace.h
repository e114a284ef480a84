// The Direct3D object's methods the Direct3D 9 and 8 interfaces declare alike (with the runtime's
// adapter identifier), forwarded to the shared object and named to the recorder by the runtime's
// interface.
#pragma once

#include "platform/d3d/core/Direct3D.h"
#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/FaceSupport.h"

namespace platform::d3d {

// Identifier is the runtime's own adapter record, the one type in these signatures that differs
// between runtimes. Each method hands the core's result and then the call's arguments to `record`,
// and returns what that gives. The base depends on the template parameters, so inherited members
// must be reached through `this->`.
template <class Interface, class Identifier>
class Direct3DFace : public FaceOf<Interface, Direct3D> {
 public:
  using FaceOf<Interface, Direct3D>::FaceOf;

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    // The core call is itself an argument, so it has finished, and filled `mode` on success,
    // before the recorder runs.
    return this->record("GetAdapterDisplayMode", this->core().adapterDisplayMode(adapter, mode),
                        adapter, mode);
  }

  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, Identifier* identifier) override {
    AdapterIdentity identity;
    // Null has to be caught here: the core is given the address of the local record, so its own
    // null check can't notice a missing identifier.
    const HRESULT hr =
        identifier ? this->core().adapterIdentity(adapter, flags, &identity) : D3DERR_INVALIDCALL;
    // Filled only on success, so a failed call leaves the caller's record as it was.
    if (hr == D3D_OK) fillAdapterIdentifier(identity, identifier);
    return this->record("GetAdapterIdentifier", hr, adapter, Flags{flags}, identifier);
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

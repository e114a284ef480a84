/*
 * Creates Direct3D 9 devices. Present parameters are translated for the core, and after success
 * the caller's structure is completed and the core device is returned as a Device9 face.
 */
#include "platform/d3d/runtime9/Direct3D9.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime9/Device9.h"

namespace platform::d3d {
SwapChainParameters swapChainFrom(const D3DPRESENT_PARAMETERS& parameters) {
  SwapChainParameters swapChain = swapChainFields(parameters);
  // Set separately from the fields swapChainFields fills; Device9::Reset relies on this too.
  swapChain.interval = parameters.PresentationInterval;
  return swapChain;
}

HRESULT Direct3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                                DWORD behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                                IDirect3DDevice9** device) {
  HRESULT hr = D3DERR_INVALIDCALL;
  Device* created = nullptr;
  // Cleared before any checks, so a failed creation leaves the caller with a null device.
  if (device) *device = nullptr;
  if (parameters && device) {
    SwapChainParameters swapChain = swapChainFrom(*parameters);
    hr = core().createDevice(adapter, type, focusWindow, behaviorFlags, swapChain, &created);
    if (hr == D3D_OK) {
      completePresentFields(swapChain, parameters);
      *device = faceOf<Device9>(created);
    }
  }
  return record("CreateDevice", hr, adapter, type, focusWindow, Flags{behaviorFlags}, parameters,
                Named{created});
}

}  // namespace platform::d3d

// Hands the caller's SDK version on together with D3D_SDK_VERSION, the value this build was
// compiled with.
IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  return platform::d3d::createDirect3D<platform::d3d::Direct3D9>("d3d9.dll", "Direct3DCreate9",
                                                                 sdkVersion, D3D_SDK_VERSION);
}

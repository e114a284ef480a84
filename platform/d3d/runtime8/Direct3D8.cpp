/*
 * Creates Direct3D 8 devices on the shared core and provides the entry point that makes the
 * IDirect3D8 object. Present parameters are first translated by swapChainFrom, which
 * Device8::Reset uses too, so creation and reset accept the same settings.
 */
#include "platform/d3d/runtime8/Direct3D8.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime8/Device8.h"

namespace platform::d3d {

std::optional<SwapChainParameters> swapChainFrom(const d3d8::D3DPRESENT_PARAMETERS& parameters) {
  // A windowed swap chain presents at the default interval only.
  if (parameters.Windowed &&
      parameters.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT)
    return std::nullopt;
  SwapChainParameters swapChain = swapChainFields(parameters);
  // Set apart from the shared fields; for a windowed chain it can only be the default by now.
  swapChain.interval = parameters.FullScreen_PresentationInterval;
  return swapChain;
}

HRESULT Direct3D8::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                                DWORD behaviorFlags, d3d8::D3DPRESENT_PARAMETERS* parameters,
                                IDirect3DDevice8** device) {
  HRESULT hr = D3DERR_INVALIDCALL;
  Device* created = nullptr;
  // Cleared before the other checks, so that a refused or failed call leaves the caller with null
  // rather than an old pointer.
  if (device) *device = nullptr;
  std::optional<SwapChainParameters> swapChain;
  if (parameters) swapChain = swapChainFrom(*parameters);
  // Without usable parameters or a place for the result, the core is never asked and the call
  // stays D3DERR_INVALIDCALL.
  if (swapChain && device) {
    hr = core().createDevice(adapter, type, focusWindow, behaviorFlags, *swapChain, &created);
    if (hr == D3D_OK) {
      completePresentFields(*swapChain, parameters);
      *device = faceOf<Device8>(created);
    }
  }
  return record("CreateDevice", hr, adapter, type, focusWindow, Flags{behaviorFlags}, parameters,
                Named{created});
}

}  // namespace platform::d3d

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  return platform::d3d::createDirect3D<platform::d3d::Direct3D8>("d3d8.dll", "Direct3DCreate8",
                                                                 sdkVersion, D3D8_SDK_VERSION);
}

#include "platform/d3d/runtime9/Direct3D9.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/d3d/D3DSeams.h"
#include "platform/d3d/runtime9/Device9.h"

namespace platform::d3d {
namespace {

template <std::size_t N>
void copyText(char (&into)[N], const std::string& text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(into, text.data(), length);
  into[length] = '\0';
}

}  // namespace

SwapChainParameters swapChainFrom(const D3DPRESENT_PARAMETERS& parameters) {
  SwapChainParameters swapChain;
  swapChain.width = parameters.BackBufferWidth;
  swapChain.height = parameters.BackBufferHeight;
  swapChain.format = parameters.BackBufferFormat;
  swapChain.count = parameters.BackBufferCount;
  swapChain.swapEffect = parameters.SwapEffect;
  swapChain.window = parameters.hDeviceWindow;
  swapChain.windowed = parameters.Windowed != FALSE;
  swapChain.autoDepth = parameters.EnableAutoDepthStencil != FALSE;
  swapChain.depthFormat = parameters.AutoDepthStencilFormat;
  swapChain.flags = parameters.Flags;
  swapChain.refreshRate = parameters.FullScreen_RefreshRateInHz;
  swapChain.interval = parameters.PresentationInterval;
  return swapChain;
}

void completePresentParameters(const SwapChainParameters& swapChain,
                               D3DPRESENT_PARAMETERS* parameters) {
  parameters->BackBufferWidth = swapChain.width;
  parameters->BackBufferHeight = swapChain.height;
  parameters->BackBufferFormat = swapChain.format;
  parameters->BackBufferCount = swapChain.count;
}

HRESULT Direct3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
  return record("GetAdapterDisplayMode", core().adapterDisplayMode(adapter, mode), adapter, mode);
}

HRESULT Direct3D9::GetAdapterIdentifier(UINT adapter, DWORD flags,
                                        D3DADAPTER_IDENTIFIER9* identifier) {
  AdapterIdentity identity;
  HRESULT hr = identifier ? core().adapterIdentity(adapter, flags, &identity) : D3DERR_INVALIDCALL;
  if (hr == D3D_OK) {
    *identifier = D3DADAPTER_IDENTIFIER9{};
    copyText(identifier->Driver, identity.driver);
    copyText(identifier->Description, identity.description);
    copyText(identifier->DeviceName, identity.deviceName);
    identifier->DriverVersion.QuadPart = identity.driverVersion;
    identifier->VendorId = identity.vendorId;
    identifier->DeviceId = identity.deviceId;
    identifier->SubSysId = identity.subSystemId;
    identifier->Revision = identity.revision;
  }
  return record("GetAdapterIdentifier", hr, adapter, Flags{flags}, identifier);
}

HRESULT Direct3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
  return record("GetDeviceCaps", core().deviceCaps(adapter, type, caps), adapter, type, caps);
}

HRESULT Direct3D9::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                     DWORD usage, D3DRESOURCETYPE resourceType,
                                     D3DFORMAT checkFormat) {
  return record(
      "CheckDeviceFormat",
      core().checkDeviceFormat(adapter, type, adapterFormat, usage, resourceType, checkFormat),
      adapter, type, adapterFormat, Flags{usage}, resourceType, checkFormat);
}

HRESULT Direct3D9::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                          D3DFORMAT renderTargetFormat,
                                          D3DFORMAT depthStencilFormat) {
  return record("CheckDepthStencilMatch",
                core().checkDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat,
                                              depthStencilFormat),
                adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat);
}

HRESULT Direct3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                                DWORD behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                                IDirect3DDevice9** device) {
  HRESULT hr = D3DERR_INVALIDCALL;
  Device* created = nullptr;
  if (device) *device = nullptr;
  if (parameters && device) {
    SwapChainParameters swapChain = swapChainFrom(*parameters);
    hr = core().createDevice(adapter, type, focusWindow, behaviorFlags, swapChain, &created);
    if (hr == D3D_OK) {
      completePresentParameters(swapChain, parameters);
      *device = faceOf<Device9>(created);
    }
  }
  return record("CreateDevice", hr, adapter, type, focusWindow, Flags{behaviorFlags}, parameters,
                Named{created});
}

}  // namespace platform::d3d

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  using namespace platform::d3d;
  if (sdkVersion != D3D_SDK_VERSION || d3dSeams().createGivesNull) {
    const HRESULT refusal =
        sdkVersion != D3D_SDK_VERSION ? D3DERR_INVALIDCALL : D3DERR_NOTAVAILABLE;
    recordCall("d3d9.dll", ObjectId{}, "Direct3DCreate9", refusal, sdkVersion);
    return nullptr;
  }
  auto* direct3D = new Direct3D;
  recordCall("d3d9.dll", direct3D->id(), "Direct3DCreate9", D3D_OK, sdkVersion);
  return faceOf<Direct3D9>(direct3D);
}

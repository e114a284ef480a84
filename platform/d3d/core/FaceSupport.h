// What the Direct3D 9 and 8 interface classes share: the library's entry point, faces handed out,
// and the records filled from the core's descriptions and back. The two runtimes' records share
// most fields under the same names; a field only one of them has is filled where present.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/d3d/D3DSeams.h"
#include "platform/d3d/core/Device.h"
#include "platform/d3d/core/Direct3D.h"
#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/Formats.h"
#include "platform/d3d/core/Texture.h"

namespace platform::d3d {

template <std::size_t N>
void copyTerminated(char (&into)[N], const std::string& text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(into, text.data(), length);
  into[length] = '\0';
}

template <class Identifier>
void fillAdapterIdentifier(const AdapterIdentity& identity, Identifier* identifier) {
  *identifier = Identifier{};
  copyTerminated(identifier->Driver, identity.driver);
  copyTerminated(identifier->Description, identity.description);
  if constexpr (requires { identifier->DeviceName; })
    copyTerminated(identifier->DeviceName, identity.deviceName);
  identifier->DriverVersion.QuadPart = identity.driverVersion;
  identifier->VendorId = identity.vendorId;
  identifier->DeviceId = identity.deviceId;
  identifier->SubSysId = identity.subSystemId;
  identifier->Revision = identity.revision;
}

// Bytes a surface of this description takes (Direct3D 8 tells it).
inline UINT surfaceBytes(const SurfaceInfo& info) {
  const UINT depthTexel = info.format == D3DFMT_D16 || info.format == D3DFMT_D15S1 ? 2 : 4;
  const UINT row = isDepthFormat(info.format)
                       ? info.width * depthTexel
                       : static_cast<UINT>(rowPitch(info.format, static_cast<int>(info.width)));
  return row * info.height;
}

template <class Description>
void fillSurfaceDescription(const SurfaceInfo& info, Description* description) {
  *description = Description{};
  description->Format = info.format;
  description->Type = info.type;
  description->Usage = info.usage;
  description->Pool = info.pool;
  if constexpr (requires { description->Size; }) description->Size = surfaceBytes(info);
  description->MultiSampleType = D3DMULTISAMPLE_NONE;
  description->Width = info.width;
  description->Height = info.height;
}

// The present parameters' fields both runtimes have; the presentation interval is the caller's.
template <class Parameters>
SwapChainParameters swapChainFields(const Parameters& parameters) {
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
  return swapChain;
}

// What the device filled in (windowed size, format, count) goes back to the caller's parameters.
template <class Parameters>
void completePresentFields(const SwapChainParameters& swapChain, Parameters* parameters) {
  parameters->BackBufferWidth = swapChain.width;
  parameters->BackBufferHeight = swapChain.height;
  parameters->BackBufferFormat = swapChain.format;
  parameters->BackBufferCount = swapChain.count;
}

// The entry point of a runtime's library: a new Direct3D object for the one SDK version it takes,
// recorded under the library's name.
template <class FaceType>
FaceType* createDirect3D(const char* library, const char* entryPoint, UINT sdkVersion,
                         UINT expectedVersion) {
  if (sdkVersion != expectedVersion || d3dSeams().createGivesNull) {
    // Another SDK version is an argument the runtime does not define.
    const HRESULT refusal =
        sdkVersion != expectedVersion ? D3DERR_INVALIDCALL : D3DERR_NOTAVAILABLE;
    recordCall(library, ObjectId{}, entryPoint, refusal, sdkVersion);
    return nullptr;
  }
  auto* direct3D = new Direct3D;
  recordCall(library, direct3D->id(), entryPoint, D3D_OK, sdkVersion);
  return faceOf<FaceType>(direct3D);
}

// Runs a core call that gives an object with a reference for the application (into `held`), and
// hands out the object's face, or null when the call fails.
template <class FaceType, class Core, class Interface, class Call>
HRESULT faceOut(Interface** out, Core** held, Call call) {
  if (!out) return D3DERR_INVALIDCALL;
  const HRESULT hr = call();
  *out = hr == D3D_OK ? faceOf<FaceType>(*held) : nullptr;
  return hr;
}

// The device's face with a reference for the application.
template <class DeviceFace, class DeviceInterface>
HRESULT deviceOut(Device& device, DeviceInterface** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (!device.usable()) return D3DERR_INVALIDCALL;
  device.addRef();
  *out = faceOf<DeviceFace>(&device);
  return D3D_OK;
}

}  // namespace platform::d3d

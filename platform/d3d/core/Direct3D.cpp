/*
 * Answers questions about the one adapter and creates its device. Calls that take a device type
 * share one check of adapter and type, so they refuse bad input with the same codes. Display facts
 * are read from the desktop's current settings on each call, while capabilities depend on whether
 * a usable device exists at that moment. The values in d3dSeams can replace the capabilities and
 * description, make calls fail, or choose an executor that draws nothing. Device creation
 * completes the parameters, then sets up an executor, and only then builds the device that takes
 * it over.
 */
#include "platform/d3d/core/Direct3D.h"

#include "platform/d3d/D3DSeams.h"
#include "platform/d3d/core/Formats.h"
#include "platform/win32/User32.h"

namespace platform::d3d {
namespace {

constexpr char kDriverName[] = "vantorel_d3d.dll";
constexpr char kAdapterDescription[] = "Vantorel Direct3D over OpenGL";
constexpr char kDisplayDeviceName[] = "\\\\.\\DISPLAY1";
// The version packs four 16-bit parts, highest first, so the shift puts 1 in the top part and
// leaves the other three zero.
constexpr std::int64_t kDriverVersion = std::int64_t{1} << 48;  // 1.0.0.0
constexpr DWORD kVendorId = 0x0D3D;
constexpr DWORD kDeviceId = 0x0001;
constexpr DWORD kRevision = 1;
// Serves createDevice twice: as the mask of accepted flags and as the refused case of both set at
// once.
constexpr DWORD kVertexProcessingFlags =
    D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING;

// The reference device is a known type that is not offered, hence D3DERR_NOTAVAILABLE; a wrong
// adapter or any other type counts as a bad argument.
HRESULT checkAdapterAndType(UINT adapter, D3DDEVTYPE type) {
  if (adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
  if (type == D3DDEVTYPE_REF) return D3DERR_NOTAVAILABLE;
  return type == D3DDEVTYPE_HAL ? D3D_OK : D3DERR_INVALIDCALL;
}

// Expects the masked flags, with one mode chosen. HardwareOnly refuses hardware processing, so a
// caller that retries with software processing succeeds.
bool creationRefusedBySeam(DWORD vertexProcessing) {
  switch (d3dSeams().createDeviceFault) {
    case CreateDeviceFault::None:
      return false;
    case CreateDeviceFault::HardwareOnly:
      return vertexProcessing == D3DCREATE_HARDWARE_VERTEXPROCESSING;
    case CreateDeviceFault::Always:
      return true;
  }
  return false;
}

}  // namespace

D3DCAPS9 runtimeCaps(const Executor* executor) {
  // A seam's capabilities replace the whole record, including the texture size the executor would
  // give.
  if (d3dSeams().caps) return *d3dSeams().caps;
  D3DCAPS9 caps{};
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.AdapterOrdinal = D3DADAPTER_DEFAULT;
  caps.TextureCaps = 0;
  const DWORD maxSize =
      executor ? static_cast<DWORD>(executor->maxTextureSize()) : kFixedMaxTextureSize;
  caps.MaxTextureWidth = maxSize;
  caps.MaxTextureHeight = maxSize;
  caps.MaxActiveLights = kLights;
  caps.MaxSimultaneousTextures = kStages;
  caps.VertexProcessingCaps = kVertexProcessingCaps;
  caps.PixelShaderVersion = kPixelShaderVersion;
  return caps;
}

Direct3D::Direct3D() : Counted(ObjectKind::Direct3D, kNoPool) {}

D3DFORMAT Direct3D::desktopFormat() {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  // Falls back to a 32-bit format when the desktop can't be read, whereas adapterDisplayMode
  // reports that failure.
  if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return D3DFMT_X8R8G8B8;
  return mode.dmBitsPerPel >= 24 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
}

HRESULT Direct3D::adapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const {
  if (adapter != D3DADAPTER_DEFAULT || !mode) return D3DERR_INVALIDCALL;
  DEVMODEW desktop{};
  // Windows requires the structure's size to be filled in before the call.
  desktop.dmSize = sizeof(desktop);
  if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &desktop)) return D3DERR_NOTAVAILABLE;
  mode->Width = desktop.dmPelsWidth;
  mode->Height = desktop.dmPelsHeight;
  mode->RefreshRate = desktop.dmDisplayFrequency;
  mode->Format = desktop.dmBitsPerPel >= 24 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
  return D3D_OK;
}

HRESULT Direct3D::adapterIdentity(UINT adapter, DWORD flags, AdapterIdentity* identity) const {
  if (adapter != D3DADAPTER_DEFAULT || flags != 0 || !identity) return D3DERR_INVALIDCALL;
  identity->driver = kDriverName;
  identity->description = d3dSeams().adapterDescription.value_or(kAdapterDescription);
  identity->deviceName = kDisplayDeviceName;
  identity->driverVersion = kDriverVersion;
  identity->vendorId = kVendorId;
  identity->deviceId = kDeviceId;
  identity->subSystemId = 0;
  identity->revision = kRevision;
  return D3D_OK;
}

HRESULT Direct3D::deviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) const {
  if (!caps) return D3DERR_INVALIDCALL;
  if (const HRESULT hr = checkAdapterAndType(adapter, type); hr != D3D_OK) return hr;
  if (d3dSeams().deviceCapsFail) return D3DERR_NOTAVAILABLE;
  // With no usable device there is no executor to ask, so the texture limit is then
  // kFixedMaxTextureSize, 4096, and may differ once a device exists.
  Device* device = Device::current();
  *caps = runtimeCaps(device && device->usable() ? &device->executor() : nullptr);
  return D3D_OK;
}

HRESULT Direct3D::checkDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    DWORD usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT format) const {
  if (const HRESULT hr = checkAdapterAndType(adapter, type); hr != D3D_OK) return hr;
  // The qualification is needed: inside the class the plain name finds this method and hides the
  // namespace's function.
  return platform::d3d::checkDeviceFormat(adapterFormat, usage, resourceType, format);
}

HRESULT Direct3D::checkDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT targetFormat, D3DFORMAT depthFormat) const {
  if (const HRESULT hr = checkAdapterAndType(adapter, type); hr != D3D_OK) return hr;
  return platform::d3d::checkDepthStencilMatch(adapterFormat, targetFormat, depthFormat);
}

HRESULT Direct3D::createDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                               SwapChainParameters& parameters, Device** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  if (const HRESULT hr = checkAdapterAndType(adapter, type); hr != D3D_OK) return hr;
  const DWORD vertexProcessing = behaviorFlags & kVertexProcessingFlags;
  // Exactly one vertex processing mode and no other flag may be given, so none, both, or an added
  // D3DCREATE_PUREDEVICE is refused.
  if (behaviorFlags != vertexProcessing || vertexProcessing == 0 ||
      vertexProcessing == kVertexProcessingFlags)
    return D3DERR_INVALIDCALL;
  if (creationRefusedBySeam(vertexProcessing)) return D3DERR_NOTAVAILABLE;
  if (Device::current()) return D3DERR_NOTAVAILABLE;
  // Has to precede the executor, which is made from the window and back buffer settings in these
  // parameters.
  if (const HRESULT hr = Device::completeSwapChain(parameters, focusWindow); hr != D3D_OK)
    return hr;
  std::unique_ptr<Executor> executor = d3dSeams().executor == ExecutorChoice::None
                                           ? makeNullExecutor()
                                           : makeGlExecutor(parameters.window);
  // A null executor is caught before it is used. If the back buffer fails, the unique_ptr frees
  // the executor on return and the caller's device pointer stays null.
  if (!executor || !executor->setUpBackBuffer(Device::backBufferSetup(parameters)))
    return D3DERR_NOTAVAILABLE;
  *device = new Device(*this, focusWindow, behaviorFlags, parameters, std::move(executor));
  return D3D_OK;
}

}  // namespace platform::d3d

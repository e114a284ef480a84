// What the Direct3D window, pictures and batches need to know of the Direct3D 9 runtime: its
// interface types, its library, its log prefix and the few calls whose form differs from
// Direct3D 8. The shared code in engine/d3d/ is written once over such a type.
#pragma once

#include <cstdint>

#include "engine/core/KMiscTools.h"
#include "engine/d3d9/KPixelShaderD3D9.h"
#include "platform/d3d/D3D9.h"
#include "platform/seams/Seams.h"

class KBatchD3D9;
class KGraphicD3D9;

struct Direct3D9Traits {
  using Direct3D = IDirect3D9;
  using Device = IDirect3DDevice9;
  using Surface = IDirect3DSurface9;
  using Texture = IDirect3DTexture9;
  using VertexBuffer = IDirect3DVertexBuffer9;
  using PresentParameters = D3DPRESENT_PARAMETERS;
  using AdapterIdentifier = D3DADAPTER_IDENTIFIER9;
  using Caps = D3DCAPS9;
  using Viewport = D3DVIEWPORT9;
  using Material = D3DMATERIAL9;
  using Light = D3DLIGHT9;
  using CreateFunction = PFN_Direct3DCreate9;
  using PixelShaderHandle = IDirect3DPixelShader9*;
  using PixelShaderRecord = KPixelShaderD3D9;

  // Log texts start with this.
  static constexpr const char* kPrefix = "D3D9: ";
  static constexpr const wchar_t* kLibrary = L"d3d9.dll";
  static constexpr const char* kLibraryName = "d3d9.dll";
  static constexpr const char* kCreateName = "Direct3DCreate9";
  static constexpr const char* kInterfaceName = "Direct3D9";
  static constexpr UINT kSdkVersion = D3D_SDK_VERSION;

  static Direct3D* create(CreateFunction function) { return function(kSdkVersion); }

  // Pictures: this runtime's picture class (its list is the one the walks go over), the texture
  // level description, texture creation, and whether a failed mip-mapped texture is logged.
  using Picture = KGraphicD3D9;
  using SurfaceDescription = D3DSURFACE_DESC;
  static constexpr bool kLogsMipTextureFailure = false;
  static HRESULT createTexture(Device* device, UINT width, UINT height, UINT levels, DWORD usage,
                               D3DFORMAT format, D3DPOOL pool, Texture** texture) {
    return device->CreateTexture(width, height, levels, usage, format, pool, texture, nullptr);
  }
  // A render target's texels reach a system-memory surface through this call.
  static constexpr const char* kReadBackName = "GetRenderTargetData";
  static HRESULT readBackTarget(Device* device, Surface* target, Surface* copy) {
    return device->GetRenderTargetData(target, copy);
  }

  // Render targets: a target's own depth buffer (no multisampling, discarded), the back buffer,
  // and drawing sent to a surface with a depth buffer (none keeps the bound one).
  static HRESULT createTargetDepthSurface(Device* device, UINT width, UINT height, D3DFORMAT format,
                                          Surface** surface) {
    return device->CreateDepthStencilSurface(width, height, format, D3DMULTISAMPLE_NONE, 0, TRUE,
                                             surface, nullptr);
  }
  static HRESULT getBackBuffer(Device* device, Surface** surface) {
    return device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, surface);
  }
  static void setDrawingSurface(Device* device, Surface* target, Surface* depth) {
    device->SetRenderTarget(0, target);
    if (depth) device->SetDepthStencilSurface(depth);
  }

  // Back-buffer capture (the back buffer is had through getBackBuffer above): its texels made
  // readable through a system-memory copy. lockBackBufferTexels takes over the back buffer
  // (released here whatever happens); on success `held` is the locked copy, for
  // unlockBackBufferTexels. Failures are logged.
  using CaptureHold = Texture*;
  static bool lockBackBufferTexels(Device* device, Surface* backBuffer,
                                   const SurfaceDescription& description, D3DLOCKED_RECT& locked,
                                   CaptureHold& held) {
    Texture* copy = nullptr;
    HRESULT result = createTexture(device, description.Width, description.Height, 1, 0,
                                   description.Format, D3DPOOL_SYSTEMMEM, &copy);
    if (result != D3D_OK || !copy) {
      logCaptureFailure("CreateTexture", result);
      backBuffer->Release();
      return false;
    }
    Surface* copySurface = nullptr;
    const char* call = "GetSurfaceLevel";
    result = copy->GetSurfaceLevel(0, &copySurface);
    if (result == D3D_OK) {
      call = "GetRenderTargetData";
      result = device->GetRenderTargetData(backBuffer, copySurface);
    }
    if (copySurface) copySurface->Release();
    backBuffer->Release();
    if (result == D3D_OK) {
      call = "LockRect";
      result = copy->LockRect(0, &locked, nullptr, 0);
    }
    if (result != D3D_OK) {
      logCaptureFailure(call, result);
      copy->Release();
      return false;
    }
    held = copy;
    return true;
  }
  static void unlockBackBufferTexels(CaptureHold held) {
    held->UnlockRect(0);
    held->Release();
  }
  static void logCaptureFailure(const char* call, HRESULT result) {
    engineLog("%s%s returned 0x%X for getBackBufferAsImage, ERROR", kPrefix, call,
              static_cast<unsigned>(result));
  }

  // Window creation and screen modes: the present parameters, the usage a full-screen back-buffer
  // format is checked for, and whether a depth format chosen once is kept.
  static constexpr DWORD kBackBufferCheckUsage = 0;
  static constexpr bool kDepthFormatKept = true;
  // Whether a failed CreateDevice names the back-buffer format; whether the default states also
  // read the desktop's refresh rate, a windowed window without a cap then keeping to it; whether
  // a full-screen window in the background gives up its device objects and minimises.
  static constexpr bool kCreateDeviceFailureNamesFormat = false;
  static constexpr bool kCapsWindowedAtDesktopRate = false;
  static constexpr bool kMinimisesInBackground = false;
  // One back buffer, discarded at each present, without an automatic depth buffer.
  static PresentParameters makePresentParameters(UINT width, UINT height, D3DFORMAT format,
                                                 bool windowed, std::int32_t maxFrameRate) {
    PresentParameters parameters{};
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.BackBufferFormat = format;
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    setPresentMode(parameters, windowed, maxFrameRate);
    return parameters;
  }
  // Presents wait for the display's retrace, unless the frame-rate cap is negative.
  static void setPresentMode(PresentParameters& parameters, bool windowed,
                             std::int32_t maxFrameRate) {
    parameters.Windowed = windowed;
    parameters.PresentationInterval =
        maxFrameRate < 0 ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_ONE;
  }

  static void setVertexFormat(Device* device, DWORD fvf) { device->SetFVF(fvf); }

  // Batches: this runtime's batch class (its list is the one the walks go over), vertex buffer
  // creation (no shared handle), its lock, and the stream the batch draws from.
  using Batch = KBatchD3D9;
  static HRESULT createVertexBuffer(Device* device, UINT length, DWORD usage, DWORD format,
                                    VertexBuffer** buffer) {
    return device->CreateVertexBuffer(length, usage, format, D3DPOOL_DEFAULT, buffer, nullptr);
  }
  static HRESULT lockVertexBuffer(VertexBuffer* buffer, void** data, DWORD flags) {
    return buffer->Lock(0, 0, data, flags);
  }
  static void setStreamSource(Device* device, VertexBuffer* buffer, UINT stride) {
    device->SetStreamSource(0, buffer, 0, stride);
  }

  // Drawing: a texture stage's filter (magnification, minification, then the mip filter when
  // asked) and its u and v addressing, as sampler states.
  static void setStageFilter(Device* device, DWORD stage, DWORD filter, bool mipFilter) {
    device->SetSamplerState(stage, D3DSAMP_MAGFILTER, filter);
    device->SetSamplerState(stage, D3DSAMP_MINFILTER, filter);
    if (mipFilter) device->SetSamplerState(stage, D3DSAMP_MIPFILTER, filter);
  }
  static void setStageAddress(Device* device, DWORD stage, DWORD address) {
    device->SetSamplerState(stage, D3DSAMP_ADDRESSU, address);
    device->SetSamplerState(stage, D3DSAMP_ADDRESSV, address);
  }

  // The frame flush after a full-screen present: waits until the device has run the frame's
  // commands on an event query, unless frames are presented immediately. A query that has not
  // finished after kFrameFlushLimit of the platform clock is given up with a log line.
  static constexpr std::int64_t kFrameFlushLimit = 100'000'000;
  static void flushPresentedFrame(Device* device, HRESULT, std::int32_t maxFrameRate) {
    IDirect3DQuery9* query = nullptr;
    if (maxFrameRate < 0 || device->CreateQuery(D3DQUERYTYPE_EVENT, &query) != D3D_OK || !query)
      return;
    query->Issue(D3DISSUE_END);
    const std::int64_t start = platform::monotonicNanoseconds();
    BOOL done = FALSE;
    while (query->GetData(&done, sizeof done, D3DGETDATA_FLUSH) == S_FALSE) {
      if (platform::monotonicNanoseconds() - start >= kFrameFlushLimit) {
        engineLog("%sthe frame's event query did not finish in 100 ms", kPrefix);
        break;
      }
    }
    query->Release();
  }

  // Pixel shaders: the device's shader is an object of its own, released without the device.
  static HRESULT createPixelShader(Device* device, const DWORD* programCode,
                                   PixelShaderHandle* shader) {
    return device->CreatePixelShader(programCode, shader);
  }
  static void releasePixelShader(Device*, PixelShaderHandle& shader) {
    shader->Release();
    shader = nullptr;
  }
  static void bindPixelShader(Device* device, PixelShaderHandle shader) {
    device->SetPixelShader(shader);
  }
  // One register of four values.
  static void setPixelShaderConstant(Device* device, UINT firstRegister, const float* values) {
    device->SetPixelShaderConstantF(firstRegister, values, 1);
  }
};

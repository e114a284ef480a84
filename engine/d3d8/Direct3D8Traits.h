// What the Direct3D window, pictures and batches need to know of the Direct3D 8 runtime: its
// interface types, its library, its log prefix and the calls whose form differs from Direct3D 9
// (see engine/d3d9/Direct3D9Traits.h, section for section).
#pragma once

#include <cstdint>

#include "engine/core/KMiscTools.h"
#include "engine/d3d8/KPixelShaderD3D.h"
#include "platform/d3d/D3D8.h"

class KBatchD3D;
class KGraphicD3D;

struct Direct3D8Traits {
  using Direct3D = IDirect3D8;
  using Device = IDirect3DDevice8;
  using Surface = IDirect3DSurface8;
  using Texture = IDirect3DTexture8;
  using VertexBuffer = IDirect3DVertexBuffer8;
  using PresentParameters = d3d8::D3DPRESENT_PARAMETERS;
  using AdapterIdentifier = D3DADAPTER_IDENTIFIER8;
  using Caps = D3DCAPS8;
  using Viewport = D3DVIEWPORT8;
  using Material = D3DMATERIAL8;
  using Light = D3DLIGHT8;
  using CreateFunction = PFN_Direct3DCreate8;
  using PixelShaderHandle = DWORD;
  using PixelShaderRecord = KPixelShaderD3D;

  // Log texts start with this.
  static constexpr const char* kPrefix = "D3D8: ";
  static constexpr const wchar_t* kLibrary = L"d3d8.dll";
  static constexpr const char* kLibraryName = "d3d8.dll";
  static constexpr const char* kCreateName = "Direct3DCreate8";
  static constexpr const char* kInterfaceName = "Direct3D8";
  static constexpr UINT kSdkVersion = D3D8_SDK_VERSION;

  static Direct3D* create(CreateFunction function) { return function(kSdkVersion); }

  // Pictures: this runtime's picture class (its list is the one the walks go over), the texture
  // level description, texture creation (no shared handle), and whether a failed mip-mapped
  // texture is logged.
  using Picture = KGraphicD3D;
  using SurfaceDescription = d3d8::D3DSURFACE_DESC;
  static constexpr bool kLogsMipTextureFailure = true;
  static HRESULT createTexture(Device* device, UINT width, UINT height, UINT levels, DWORD usage,
                               D3DFORMAT format, D3DPOOL pool, Texture** texture) {
    return device->CreateTexture(width, height, levels, usage, format, pool, texture);
  }
  // A render target's texels reach a system-memory surface through a whole-surface copy.
  static constexpr const char* kReadBackName = "CopyRects";
  static HRESULT readBackTarget(Device* device, Surface* target, Surface* copy) {
    return device->CopyRects(target, nullptr, 0, copy, nullptr);
  }

  // Render targets: a target's own depth buffer (no multisampling), the back buffer, and drawing
  // sent to a surface with its depth buffer in one call (none: drawn without one).
  static HRESULT createTargetDepthSurface(Device* device, UINT width, UINT height, D3DFORMAT format,
                                          Surface** surface) {
    return device->CreateDepthStencilSurface(width, height, format, D3DMULTISAMPLE_NONE, surface);
  }
  static HRESULT getBackBuffer(Device* device, Surface** surface) {
    return device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, surface);
  }
  static void setDrawingSurface(Device* device, Surface* target, Surface* depth) {
    device->SetRenderTarget(target, depth);
  }

  // Back-buffer capture: the back buffer is created lockable and is read in place.
  // lockBackBufferTexels takes over the back buffer (released here on failure); on success
  // `held` is the locked back buffer, for unlockBackBufferTexels. Failures are logged.
  static constexpr DWORD kReadLockFlags = D3DLOCK_READONLY | D3DLOCK_NO_DIRTY_UPDATE;
  using CaptureHold = Surface*;
  static bool lockBackBufferTexels(Device*, Surface* backBuffer, const SurfaceDescription&,
                                   D3DLOCKED_RECT& locked, CaptureHold& held) {
    const HRESULT result = backBuffer->LockRect(&locked, nullptr, kReadLockFlags);
    if (result != D3D_OK) {
      logCaptureFailure("LockRect", result);
      backBuffer->Release();
      return false;
    }
    held = backBuffer;
    return true;
  }
  static void unlockBackBufferTexels(CaptureHold held) {
    held->UnlockRect();
    held->Release();
  }
  static void logCaptureFailure(const char* call, HRESULT result) {
    engineLog("%s%s returned 0x%X for getBackBufferAsImage, ERROR", kPrefix, call,
              static_cast<unsigned>(result));
  }

  // Window creation and screen modes: the present parameters, the usage a full-screen back-buffer
  // format is checked for, and whether a depth format chosen once is kept.
  static constexpr DWORD kBackBufferCheckUsage = D3DUSAGE_RENDERTARGET;
  static constexpr bool kDepthFormatKept = false;
  // Whether a failed CreateDevice names the back-buffer format; whether the default states also
  // read the desktop's refresh rate, a windowed window without a cap then keeping to it; whether
  // a full-screen window in the background gives up its device objects and minimises.
  static constexpr bool kCreateDeviceFailureNamesFormat = true;
  static constexpr bool kCapsWindowedAtDesktopRate = true;
  static constexpr bool kMinimisesInBackground = true;
  // One lockable back buffer without an automatic depth buffer.
  static PresentParameters makePresentParameters(UINT width, UINT height, D3DFORMAT format,
                                                 bool windowed, std::int32_t maxFrameRate) {
    PresentParameters parameters{};
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.BackBufferFormat = format;
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    setPresentMode(parameters, windowed, maxFrameRate);
    return parameters;
  }
  // Full screen copies its frames and waits for the retrace, unless the frame-rate cap is
  // negative (then discarded and immediate); a window presents the runtime's default way.
  static void setPresentMode(PresentParameters& parameters, bool windowed,
                             std::int32_t maxFrameRate) {
    parameters.Windowed = windowed;
    const bool retrace = !windowed && maxFrameRate >= 0;
    parameters.SwapEffect = retrace ? D3DSWAPEFFECT_COPY : D3DSWAPEFFECT_DISCARD;
    parameters.FullScreen_PresentationInterval =
        windowed ? D3DPRESENT_INTERVAL_DEFAULT
                 : (maxFrameRate < 0 ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_ONE);
  }

  // A fixed-function vertex shader is the vertex format itself.
  static void setVertexFormat(Device* device, DWORD fvf) { device->SetVertexShader(fvf); }

  // Batches: this runtime's batch class (its list is the one the walks go over), vertex buffer
  // creation, its lock, and the stream the batch draws from.
  using Batch = KBatchD3D;
  static HRESULT createVertexBuffer(Device* device, UINT length, DWORD usage, DWORD format,
                                    VertexBuffer** buffer) {
    return device->CreateVertexBuffer(length, usage, format, D3DPOOL_DEFAULT, buffer);
  }
  static HRESULT lockVertexBuffer(VertexBuffer* buffer, void** data, DWORD flags) {
    BYTE* bytes = nullptr;
    const HRESULT result = buffer->Lock(0, 0, &bytes, flags);
    *data = bytes;
    return result;
  }
  static void setStreamSource(Device* device, VertexBuffer* buffer, UINT stride) {
    device->SetStreamSource(0, buffer, stride);
  }

  // Drawing: a texture stage's filter (magnification, minification, then the mip filter when
  // asked) and its u and v addressing, as texture-stage states.
  static void setStageFilter(Device* device, DWORD stage, DWORD filter, bool mipFilter) {
    device->SetTextureStageState(stage, D3DTSS_MAGFILTER, filter);
    device->SetTextureStageState(stage, D3DTSS_MINFILTER, filter);
    if (mipFilter) device->SetTextureStageState(stage, D3DTSS_MIPFILTER, filter);
  }
  static void setStageAddress(Device* device, DWORD stage, DWORD address) {
    device->SetTextureStageState(stage, D3DTSS_ADDRESSU, address);
    device->SetTextureStageState(stage, D3DTSS_ADDRESSV, address);
  }

  // The frame flush after a successful full-screen present: a read lock of the back buffer's
  // corner (the whole surface when that is refused) waits until the frame is drawn. A refused
  // lock skips the wait; a granted one is always undone.
  static constexpr RECT kFlushRect{0, 0, 32, 32};
  static void flushPresentedFrame(Device* device, HRESULT presented, std::int32_t) {
    Surface* backBuffer = nullptr;
    if (presented != D3D_OK || getBackBuffer(device, &backBuffer) != D3D_OK || !backBuffer) {
      if (backBuffer) backBuffer->Release();
      return;
    }
    D3DLOCKED_RECT locked{};
    if (backBuffer->LockRect(&locked, &kFlushRect, kReadLockFlags) == D3D_OK ||
        backBuffer->LockRect(&locked, nullptr, kReadLockFlags) == D3D_OK)
      backBuffer->UnlockRect();
    backBuffer->Release();
  }

  // Pixel shaders: the device's shader is a handle, deleted on the device (a handle outliving its
  // device is just forgotten).
  static HRESULT createPixelShader(Device* device, const DWORD* programCode,
                                   PixelShaderHandle* shader) {
    return device->CreatePixelShader(programCode, shader);
  }
  static void releasePixelShader(Device* device, PixelShaderHandle& shader) {
    if (device) device->DeletePixelShader(shader);
    shader = 0;
  }
  static void bindPixelShader(Device* device, PixelShaderHandle shader) {
    device->SetPixelShader(shader);
  }
  // Shader constants are not set through this window.
  static void setPixelShaderConstant(Device*, UINT, const float*) {}
};

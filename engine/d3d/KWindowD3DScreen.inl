// KWindowD3DBase: switching between windowed and full screen, and the small state operations.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/KMiscTools.h"
#include "engine/d3d/D3DDeviceObjects.h"
#include "engine/d3d/KWindowD3DBase.h"
#include "engine/d3d/KWindowD3DCreate.inl"
#include "engine/window/KInput.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/User32.h"

namespace d3dscreen {

// The windowed style of creation, shown at once.
constexpr DWORD kShownWindowedStyle = WS_VISIBLE | d3dcreate::kWindowedStyle;
constexpr UINT kPlacementFlags = SWP_SHOWWINDOW | SWP_FRAMECHANGED;
constexpr DWORD kDeviceWaitMilliseconds = 3;

// Kilobytes, rounded up.
inline std::int32_t kilobytes(std::uint64_t bytes) {
  return static_cast<std::int32_t>((bytes + 1023) / 1024);
}

// A colour channel as a byte: the value times 255 truncated, wrapping past 255 (1.5 gives 126).
inline D3DCOLOR channelByte(float value) {
  const float scaled = std::trunc(value * 255.0f);
  if (!std::isfinite(scaled)) return 0;
  return static_cast<D3DCOLOR>(static_cast<std::int32_t>(std::fmod(scaled, 256.0f))) & 0xFF;
}

inline std::int32_t refreshRateNow(std::int32_t fallback) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return fallback;
  return static_cast<std::int32_t>(mode.dmDisplayFrequency);
}

}  // namespace d3dscreen

template <class Traits>
bool KWindowD3DBase<Traits>::toggleFullScreen(bool fullScreen) {
  using namespace d3dscreen;
  if (isWindowedUnavailable() && mFullScreen) return false;
  if (fullScreen == mFullScreen) return true;
  if (!mDevice || !IsWindow(mWindowHandle)) return false;

  const DWORD style = fullScreen ? WS_POPUP : kShownWindowedStyle;
  RECT outer{0, 0, mGameWidth, mGameHeight};
  AdjustWindowRect(&outer, style, FALSE);
  const ScreenMode previous = screenMode();
  mFullScreen = fullScreen;
  // Rounded, as every record reads it: a pointer switched there and back keeps its game pixel.
  const auto pointerX = static_cast<std::int16_t>(getMouseWindowX());
  const auto pointerY = static_cast<std::int16_t>(getMouseWindowY());
  ClipCursor(nullptr);

  std::int32_t modeWidth = mGameWidth;
  std::int32_t modeHeight = mGameHeight;
  if (fullScreen) {
    applyAspectCorrection(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), modeWidth,
                          modeHeight);
    mDisplayFrequency = refreshRateNow(mDisplayFrequency);
  }
  PresentParameters& parameters = Module::presentParameters;
  parameters.BackBufferWidth = static_cast<UINT>(modeWidth);
  parameters.BackBufferHeight = static_cast<UINT>(modeHeight);
  Traits::setPresentMode(parameters, !fullScreen, mMaxFrameRate);
  if (fullScreen)
    chooseBackBufferFormat();
  else
    parameters.BackBufferFormat = Module::desktopFormat;
  if (mUseDepthBuffer) chooseDepthStencilFormat();

  mDeviceLost = true;
  if (mSceneOpen) {
    mDevice->EndScene();
    mSceneOpen = false;
  }
  releasePixelShaders();
  D3DDeviceObjects<Traits>::releaseBatchBuffers();
  D3DDeviceObjects<Traits>::releaseDeviceObjects(false);

  if (!waitForDeviceCall("TestCooperativeLevel", [this] {
        const HRESULT result = mDevice->TestCooperativeLevel();
        return result == D3DERR_DEVICENOTRESET ? D3D_OK : result;
      })) {
    restoreScreenMode(previous);
    return false;
  }
  mDepth = backBufferDepth();
  engineLog("%stoggling display mode to %s, depth %d", Traits::kPrefix,
            fullScreen ? "fullscreen" : "windowed", mDepth);
  if (!waitForDeviceCall("Reset", [this] {
        Module::displayChangeBlock = true;
        return mDevice->Reset(&Module::presentParameters);
      })) {
    restoreScreenMode(previous);
    return false;
  }

  SetWindowLongW(mWindowHandle, GWL_STYLE, static_cast<LONG>(style));
  if (fullScreen) {
    engineLog("%stoggled to fullscreen mode, %dx%d", Traits::kPrefix, modeWidth, modeHeight);
    SetWindowPos(mWindowHandle, HWND_TOP, 0, 0, modeWidth, modeHeight, kPlacementFlags);
  } else {
    mAspectScale = 1.0f;
    mWindowWidth = mGameWidth;
    mWindowHeight = mGameHeight;
    mOffsetX = mOffsetY = 0;
    mAspectCorrected = false;
    const std::int32_t outerWidth = outer.right - outer.left;
    const std::int32_t outerHeight = outer.bottom - outer.top;
    SetWindowPos(mWindowHandle, HWND_NOTOPMOST, (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2, outerWidth, outerHeight,
                 kPlacementFlags);
    SetForegroundWindow(mWindowHandle);
    ShowWindow(mWindowHandle, SW_SHOWNORMAL);
    UpdateWindow(mWindowHandle);
    SetFocus(mWindowHandle);
  }

  mTargetWidth = mTargetTextureWidth = mGameWidth;
  mTargetHeight = mTargetTextureHeight = mGameHeight;
  mRenderingToTarget = false;
  mDeviceLost = false;
  applyDefaultRenderStates();
  setBackBufferViewport();
  clearBothBuffers(0);
  setGameViewport();
  resetWorldView();

  D3DDeviceObjects<Traits>::restoreRenderTargets();
  D3DDeviceObjects<Traits>::restoreBatchBuffers();
  restorePixelShaders();
  D3DDeviceObjects<Traits>::bindDeviceState(this);
  D3DDeviceObjects<Traits>::bindBatchDeviceState(this);
  Module::currentWindow = this;

  if (fullScreen)
    mapPointerToPicture(picturePlacement());
  else
    setWindowScale(1.0f, 0, 0);
  setMouseGamePosition(pointerX, pointerY);
  if (mPointerOutside) {
    if (KMiscTools::cursorHidden)
      while (ShowCursor(FALSE) >= 0) {
      }
    mPointerOutside = false;
  }

  resetFrameTiming();
  processEvents();
  mSceneOpen = true;
  mDevice->BeginScene();
  return true;
}

template <class Traits>
template <class Call>
bool KWindowD3DBase<Traits>::waitForDeviceCall(const char* callName, Call call) {
  for (std::int32_t tries = 1;; ++tries) {
    if (!mDevice) return false;
    const HRESULT result = call();
    if (result >= 0) return true;
    // Nobody is left to give the device back: the window went or the program is ending.
    if (!IsWindow(mWindowHandle) || mQuitRequested) return false;
    if (tries == 1)
      engineLog("%swaiting for device in toggleFullScreen, %s returned 0x%X", Traits::kPrefix,
                callName, static_cast<unsigned>(result));
    if (tries == kSwitchWaitTries) {
      engineLog("%s%s still failing after %d tries in toggleFullScreen, giving up", Traits::kPrefix,
                callName, tries);
      return false;
    }
    processEvents();
    Sleep(d3dscreen::kDeviceWaitMilliseconds);
  }
}

template <class Traits>
typename KWindowD3DBase<Traits>::ScreenMode KWindowD3DBase<Traits>::screenMode() const {
  return {mFullScreen,        Module::presentParameters,
          mDisplayFrequency,  mDepth,
          mWindowWidth,       mWindowHeight,
          mOffsetX,           mOffsetY,
          mAspectScale,       mAspectCorrected,
          mWidescreenDisplay, Module::displayChangeBlock};
}

template <class Traits>
void KWindowD3DBase<Traits>::restoreScreenMode(const ScreenMode& mode) {
  mFullScreen = mode.fullScreen;
  Module::presentParameters = mode.parameters;
  mDisplayFrequency = mode.displayFrequency;
  mDepth = mode.depth;
  mWindowWidth = mode.viewWidth;
  mWindowHeight = mode.viewHeight;
  mOffsetX = mode.viewX;
  mOffsetY = mode.viewY;
  mAspectScale = mode.aspectScale;
  mAspectCorrected = mode.aspectCorrected;
  mWidescreenDisplay = mode.widescreenDisplay;
  Module::displayChangeBlock = mode.displayChangeBlock;
  mDeviceLost = true;
}

template <class Traits>
std::int32_t KWindowD3DBase<Traits>::backBufferDepth() {
  const D3DFORMAT format = Module::presentParameters.BackBufferFormat;
  return format == D3DFMT_R8G8B8 || format == D3DFMT_X8R8G8B8 ? 32 : 16;
}

template <class Traits>
void KWindowD3DBase<Traits>::setDeviceViewport(std::int32_t x, std::int32_t y, std::int32_t width,
                                               std::int32_t height) {
  typename Traits::Viewport viewport{static_cast<DWORD>(x),
                                     static_cast<DWORD>(y),
                                     static_cast<DWORD>(width),
                                     static_cast<DWORD>(height),
                                     0.0f,
                                     1.0f};
  mDevice->SetViewport(&viewport);
}

template <class Traits>
void KWindowD3DBase<Traits>::clearBothBuffers(D3DCOLOR color) {
  for (int buffer = 0; buffer < 2; ++buffer) {
    mDevice->BeginScene();
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0);
    mDevice->EndScene();
    mDevice->Present(nullptr, nullptr, nullptr, nullptr);
  }
}

template <class Traits>
void KWindowD3DBase<Traits>::setTitle(const char* title) {
  if (!mWindowHandle || !title) return;
  copyTitle(title);
  SetWindowTextW(mWindowHandle, mTitle);
}

template <class Traits>
HWND KWindowD3DBase<Traits>::getWindowHandle() {
  return mWindowHandle;
}

template <class Traits>
bool KWindowD3DBase<Traits>::isAccelerated() {
  return true;
}

template <class Traits>
bool KWindowD3DBase<Traits>::isWideScreen() {
  return mWidescreenDisplay;
}

template <class Traits>
std::int32_t KWindowD3DBase<Traits>::getVideoMemoryKB() {
  return d3dscreen::kilobytes(mTextureMemory);
}

template <class Traits>
std::int32_t KWindowD3DBase<Traits>::getAvailableTextureMemoryKB() {
  return mDevice ? d3dscreen::kilobytes(mDevice->GetAvailableTextureMem()) : 0;
}

template <class Traits>
bool KWindowD3DBase<Traits>::getMaxTextureSize(std::int32_t& width, std::int32_t& height) {
  width = mMaxTextureWidth;
  height = mMaxTextureHeight;
  return true;
}

template <class Traits>
bool KWindowD3DBase<Traits>::supportsNonPow2Textures() {
  return mNonSquareTextures;
}

template <class Traits>
void KWindowD3DBase<Traits>::setClearColor(float red, float green, float blue, float alpha) {
  using d3dscreen::channelByte;
  mClearColorValue = channelByte(alpha) << 24 | channelByte(red) << 16 | channelByte(green) << 8 |
                     channelByte(blue);
}

// KWindowD3DBase: the present with its frame extras, device loss and reset, the background wait
// and frame timing; the frame-rate cap and the message pump.
#pragma once

#include <cstdint>

#include "engine/core/KMiscTools.h"
#include "engine/d3d/D3DBackBufferCapture.h"
#include "engine/d3d/D3DDeviceObjects.h"
#include "engine/d3d/D3DFillWindowRect.h"
#include "engine/d3d/D3DMatrices.h"
#include "engine/d3d/KWindowD3DBase.h"
#include "engine/window/KInput.h"
#include "engine/window/KWindowHelpers.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/User32.h"
#include "platform/win32/Window.h"

namespace d3dpresent {

// Flips after a deactivation during which the system cursor stays shown.
inline constexpr std::int32_t kCursorGraceFrames = 100;
inline constexpr D3DCOLOR kOpaqueBlack = 0xFF000000;

}  // namespace d3dpresent

template <class Traits>
void KWindowD3DBase<Traits>::setMaxFrameRate(std::int32_t framesPerSecond) {
  const std::int32_t old = mMaxFrameRate;
  mMaxFrameRate = framesPerSecond;
  // Only a change between waiting for the retrace and presenting immediately resets the device.
  if ((old < 0) == (framesPerSecond < 0) || !mDevice) return;
  Traits::setPresentMode(Module::presentParameters, Module::presentParameters.Windowed != FALSE,
                         framesPerSecond);
  mDeviceLost = true;
  if (mSceneOpen) {
    mDevice->EndScene();
    mSceneOpen = false;
  }
  releasePixelShaders();
  D3DDeviceObjects<Traits>::releaseBatchBuffers();
  D3DDeviceObjects<Traits>::releaseDeviceObjects(false);
  // After a failed reset the device stays lost, and the next flip resets it again.
  if (!resetDevice("setMaxFrameRate", 0)) return;
  mSceneOpen = true;
  mDevice->BeginScene();
}

template <class Traits>
void KWindowD3DBase<Traits>::processEvents() {
  MSG message;
  while (IsWindow(mWindowHandle) && PeekMessageW(&message, mWindowHandle, 0, 0, PM_REMOVE)) {
    if (TranslateAcceleratorW(mWindowHandle, mAccelerators, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

template <class Traits>
void KWindowD3DBase<Traits>::flipBackBuffer(bool waitWhenInactive) {
  if (!mDevice) return;
  if (mFullScreen && !mInactive) confinePointerToPicture(picturePlacement());
  if (mClipEnabled) setClipRect(false, 0, 0, 0, 0);
  if (mDrawBuiltInCursor && !mPointerOutside && isForegroundWindow()) drawBuiltInCursor();
  resetWorldView();
  drawFrameExtras();
  if (mSceneOpen) {
    mDevice->EndScene();
    mSceneOpen = false;
  }
  D3DDeviceObjects<Traits>::closeOpenRenderTargets();
  D3DDeviceObjects<Traits>::restartBatchRings();

  const HRESULT cooperation = mDevice->TestCooperativeLevel();
  if (cooperation < 0) {
    mDeviceLost = true;
    if (cooperation == D3DERR_DEVICENOTRESET) {
      engineLog("%sdevice lost, resetting", Traits::kPrefix);
      D3DDeviceObjects<Traits>::releaseDeviceObjects(false);
      D3DDeviceObjects<Traits>::releaseBatchBuffers();
      releasePixelShaders();
      resetDevice("flipBackBuffer", d3dpresent::kOpaqueBlack);
    }
  }
  HRESULT presented = D3DERR_DEVICELOST;
  if (!mDeviceLost) presented = mDevice->Present(nullptr, nullptr, nullptr, nullptr);
  if (mFullScreen) Traits::flushPresentedFrame(mDevice, presented, mMaxFrameRate);
  processEvents();
  if (mFullScreen) yieldDeviceInBackground();
  if (waitWhenInactive) waitWhileInBackground();
  if (!mDevice || mDeviceLost || mDevice->TestCooperativeLevel() != D3D_OK) return;

  if (mTouchMode && mEventCallback) {
    const auto now = static_cast<std::int32_t>(KMiscTools::getMilliseconds());
    flushMouseEvents(mLastFrameTime == -1 ? 0 : now - mLastFrameTime, mEventCallback);
  }
  keepFrameTiming(frameRateCap());

  setGameViewport();
  if (mDevice->BeginScene() != D3D_OK) return;
  mSceneOpen = true;
  if (mReturnToFullScreen) {
    toggleFullScreen(true);
    mReturnToFullScreen = false;
  }
}

// The game view off the back buffer, written as a picture file.
template <class Traits>
bool KWindowD3DBase<Traits>::saveBackBuffer(const char* fileName, KImageKind imageKind,
                                            std::int32_t width, std::int32_t height) {
  return D3DBackBufferCapture<Traits>::saveBackBuffer(*this, fileName, imageKind, width, height);
}

template <class Traits>
bool KWindowD3DBase<Traits>::resetDevice(const char* caller, D3DCOLOR clearColour) {
  const HRESULT result = mDevice->Reset(&Module::presentParameters);
  if (result < 0)
    engineLog("%sReset returned 0x%X for %s, ERROR", Traits::kPrefix, static_cast<unsigned>(result),
              caller);
  // The objects come back whatever the result, but the device stays lost until a reset succeeds:
  // the next flip asks it again.
  mDeviceLost = result < 0;
  // The device draws on its back buffer again: a target being drawn into was released.
  mTargetWidth = mTargetTextureWidth = mGameWidth;
  mTargetHeight = mTargetTextureHeight = mGameHeight;
  mRenderingToTarget = false;
  applyDefaultRenderStates();
  setBackBufferViewport();
  clearBothBuffers(clearColour);
  setGameViewport();
  resetWorldView();
  D3DDeviceObjects<Traits>::restoreRenderTargets();
  D3DDeviceObjects<Traits>::restoreBatchBuffers();
  restorePixelShaders();
  D3DDeviceObjects<Traits>::bindDeviceState(this);
  D3DDeviceObjects<Traits>::bindBatchDeviceState(this);
  Module::currentWindow = this;
  return !mDeviceLost;
}

template <class Traits>
void KWindowD3DBase<Traits>::setGameViewport() {
  setDeviceViewport(mOffsetX, mOffsetY, mWindowWidth, mWindowHeight);
}

template <class Traits>
void KWindowD3DBase<Traits>::setBackBufferViewport() {
  setDeviceViewport(0, 0, static_cast<std::int32_t>(Module::presentParameters.BackBufferWidth),
                    static_cast<std::int32_t>(Module::presentParameters.BackBufferHeight));
}

template <class Traits>
KPicturePlacement KWindowD3DBase<Traits>::picturePlacement() const {
  return {mAspectCorrected, mOffsetX,   mOffsetY,   mWindowWidth,
          mWindowHeight,    mGameWidth, mGameHeight};
}

// Over the finished game picture: the bars of aspect correction, the brightness veil and the
// cursor picture. Nothing without an open scene: the device was lost at the last flip, and the
// bars close and open scenes of their own.
template <class Traits>
void KWindowD3DBase<Traits>::drawFrameExtras() {
  if (!mSceneOpen) return;
  const auto gameWidth = static_cast<float>(mGameWidth);
  const auto gameHeight = static_cast<float>(mGameHeight);
  if (mAspectCorrected) {
    // The seams just outside the right and bottom edges of the game picture: from the edge on,
    // so that its last column and row stay whole.
    fillWindowRect<Traits>(gameWidth, -1, gameWidth + 2, gameHeight + 1, 0, 0, 0, 1);
    fillWindowRect<Traits>(-1, gameHeight, gameWidth + 1, gameHeight + 2, 0, 0, 0, 1);
    if (mOffsetX > 0 || mOffsetY > 0) drawBars();
  }
  if (mBrightness < 1.0f)
    fillWindowRect<Traits>(-1, -1, gameWidth + 1, gameHeight + 1, 0, 0, 0, 1.0f - mBrightness);
  drawCursorPicture();
}

// The bars beside the game picture: side frames left and right, black above and below.
template <class Traits>
void KWindowD3DBase<Traits>::drawBars() {
  const PresentParameters& parameters = Module::presentParameters;
  const auto gameWidth = static_cast<float>(mGameWidth);
  const auto gameHeight = static_cast<float>(mGameHeight);
  const float ratio = (static_cast<float>(parameters.BackBufferWidth) / gameWidth) /
                      (static_cast<float>(parameters.BackBufferHeight) / gameHeight);
  mDevice->EndScene();
  setBackBufferViewport();
  mDevice->BeginScene();
  // The back buffer becomes gameWidth * ratio units wide and gameHeight high.
  D3DMATRIX projection;
  D3DMATRIX view;
  matOrtho(&projection, gameWidth * ratio, gameHeight, 0, 1);
  const float unitsPerPixel = gameHeight / static_cast<float>(parameters.BackBufferHeight);
  matFitHalfPixel(&projection, unitsPerPixel, unitsPerPixel);
  matTranslation(&view, -(gameWidth * ratio) / 2, gameHeight / 2, 0);
  mDevice->SetTransform(D3DTS_PROJECTION, &projection);
  mDevice->SetTransform(D3DTS_VIEW, &view);
  mDevice->SetTransform(D3DTS_WORLD, &kD3DIdentityMatrix);
  if (mOffsetX > 0) {
    if (mSideFramesReady) {
      // Placed from the picture's pixel edges: the left frame's 300 columns end at the picture's
      // left edge, the right one's clear 16 lie inside its right edge.
      const float left = static_cast<float>(mOffsetX) * unitsPerPixel;
      const float right = static_cast<float>(mOffsetX + mWindowWidth) * unitsPerPixel;
      drawSideFrames(mLeftFrame.get(), left - 300);
      drawSideFrames(mRightFrame.get(), right - 16);
    }
  } else {
    const auto width = static_cast<LONG>(parameters.BackBufferWidth);
    const D3DRECT bars[2] = {
        {0, 0, width, mOffsetY},
        {0, mOffsetY + mWindowHeight, width, static_cast<LONG>(parameters.BackBufferHeight)}};
    mDevice->Clear(2, bars, D3DCLEAR_TARGET, d3dpresent::kOpaqueBlack, 1.0f, 0);
  }
  mDevice->EndScene();
  setGameViewport();
  mDevice->BeginScene();
  resetWorldView();
}

// The custom cursor picture centred on the pointer, in the game's view (through the bars of aspect
// correction, where the pointer is read); an index without a picture leaves the pointer to the
// system.
template <class Traits>
void KWindowD3DBase<Traits>::drawCursorPicture() {
  if (mCursorIndex == K_CURSOR_NONE || !mHideCursorOnActivate || !isMouseInWindow()) return;
  KGraphic* picture = getCursorPicture(mCursorIndex);
  if (!picture) return;
  mDevice->SetTransform(D3DTS_WORLD, &kD3DIdentityMatrix);
  const float width = picture->getWidth();
  const float height = picture->getHeight();
  const auto x = static_cast<float>(getMouseGameX() - 1);
  const auto y = static_cast<float>(getMouseGameY() - 1);
  picture->blitAlphaRect(
      0, 0, width, height, static_cast<std::int16_t>(static_cast<std::int32_t>(x - width / 2)),
      static_cast<std::int16_t>(static_cast<std::int32_t>(y - height / 2)), false, false);
  resetWorldView();
}

// After a deactivation the system cursor stays shown for a grace of flips (one when the game
// handles focus loss itself); then the program waits here until the window is in front again.
// A quit, or a message queue that fails, ends the wait.
template <class Traits>
void KWindowD3DBase<Traits>::waitWhileInBackground() {
  if (mShowCursorWhileInactive) {
    ++mInactiveFrameCount;
    if (mFocusLossHandled || mInactiveFrameCount > d3dpresent::kCursorGraceFrames) {
      mInactiveFrameCount = 0;
      mShowCursorWhileInactive = false;
    }
    showSystemCursor();
    return;
  }
  while (holdInBackground()) {
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The quit is for the game's loop: put it back and stop waiting.
      mQuitRequested = true;
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (got < 0) return;
    if (!TranslateAcceleratorW(mWindowHandle, mAccelerators, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    resetFrameTiming();
  }
}

template <class Traits>
void KWindowD3DBase<Traits>::yieldDeviceInBackground() {
  if constexpr (Traits::kMinimisesInBackground) {
    if (!IsWindow(mWindowHandle) || !leftTheFront()) return;
    mDeviceLost = true;
    // A quit while in the background ends the program; nothing is given up for it.
    if (isQuitRequested()) return;
    // Objects already given up at an earlier flip are skipped.
    releasePixelShaders();
    D3DDeviceObjects<Traits>::releaseBatchBuffers();
    D3DDeviceObjects<Traits>::releaseDeviceObjects(false);
    // The device stays lost until it reports not reset; this result says nothing more.
    mDevice->Reset(&Module::presentParameters);
    if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
      if (auto flash = reinterpret_cast<BOOL (*)(const FLASHWINFO*)>(
              GetProcAddress(user32, "FlashWindowEx"))) {
        const FLASHWINFO stop{sizeof(FLASHWINFO), mWindowHandle, FLASHW_STOP, 0, 0};
        flash(&stop);
      }
      FreeLibrary(user32);
    }
    ShowWindow(mWindowHandle, SW_MINIMIZE);
  }
}

template <class Traits>
std::int32_t KWindowD3DBase<Traits>::frameRateCap() const {
  if constexpr (Traits::kCapsWindowedAtDesktopRate) {
    if (!mFullScreen && mMaxFrameRate == 0) return mDesktopFrequency;
  }
  return mMaxFrameRate;
}

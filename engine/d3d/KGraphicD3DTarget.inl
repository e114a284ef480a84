// KGraphicD3DBase: render targets, the stack of open targets and the window's device walks over
// the pictures (binding, releasing and restoring around a reset, closing what a frame left open).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/KList.h"
#include "engine/core/KMiscTools.h"
#include "engine/d3d/KGraphicD3DBase.h"
#include "engine/d3d/KWindowD3DBase.h"

namespace d3dtarget {

// A target's texture edges are at least this.
constexpr std::int64_t kMinTargetEdge = 64;

// The depth formats a target's own depth buffer is tried in.
inline constexpr D3DFORMAT kDepthFormats[] = {D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X8,
                                              D3DFMT_D32, D3DFMT_D24S8, D3DFMT_D24X4S4};

// The smallest power of two at least the value, and at least the minimum edge.
inline std::int64_t targetEdge(std::int64_t value) {
  std::int64_t edge = kMinTargetEdge;
  while (edge < value) edge <<= 1;
  return edge;
}

}  // namespace d3dtarget

// Making a target --------------------------------------------------------------------------------

template <class Traits>
bool KGraphicD3DBase<Traits>::makeRenderTarget(std::int32_t width, std::int32_t height,
                                               bool trueColor, bool alpha, bool depthBuffer) {
  if (width <= 0 || height <= 0 || !waitForDevice()) return false;
  return createRenderTarget(width, height, trueColor, alpha, depthBuffer);
}

template <class Traits>
bool KGraphicD3DBase<Traits>::createRenderTarget(std::int32_t width, std::int32_t height,
                                                 bool trueColor, bool alpha, bool depthBuffer) {
  freePicture();
  mTrueColor = trueColor;
  mUseAlpha = alpha;
  mWantsDepthBuffer = depthBuffer;
  Window* window = Module::pictureWindow;
  Device* device = Module::pictureDevice;
  if (!window || !device) return false;

  std::int64_t textureWidth = d3dtarget::targetEdge(width);
  std::int64_t textureHeight = d3dtarget::targetEdge(height);
  if (!window->mNonSquareTextures)
    textureWidth = textureHeight = std::max(textureWidth, textureHeight);
  if (!createPictureTexture(0, textureWidth, textureHeight, true, 1)) return false;
  mTextureCount = 1;
  // Without its level-0 surface the texture cannot be drawn into.
  if (mTextures[0]->GetSurfaceLevel(0, &mTargetSurface) != D3D_OK || !mTargetSurface) {
    mTargetSurface = nullptr;
    freePicture();
    return false;
  }

  if (depthBuffer && window->mUseDepthBuffer) {
    HRESULT result = D3DERR_INVALIDCALL;
    for (const D3DFORMAT format : d3dtarget::kDepthFormats) {
      result = Traits::createTargetDepthSurface(device, static_cast<UINT>(textureWidth),
                                                static_cast<UINT>(textureHeight), format,
                                                &mTargetDepthSurface);
      if (result == D3D_OK && mTargetDepthSurface) break;
      mTargetDepthSurface = nullptr;
    }
    if (!mTargetDepthSurface) {
      engineLog(
          "%sCreateDepthStencilSurface returned 0x%X while creating render target depth "
          "buffer, ERROR",
          Traits::kPrefix, static_cast<unsigned>(result));
      freePicture();
      return false;
    }
  }

  mPieceCount = 0;
  mIsRenderTarget = true;
  mClearOnBegin = true;
  mWidth = static_cast<float>(width);
  mHeight = static_cast<float>(height);
  mTextureWidths[0] = static_cast<float>(textureWidth);
  mTextureHeights[0] = static_cast<float>(textureHeight);
  return true;
}

// Out of video memory, the file-backed pictures' textures are evicted oldest first until the
// target fits, and every evicted picture is loaded again afterwards.
template <class Traits>
bool KGraphicD3DBase<Traits>::createRenderTargetTexture(std::int32_t index, std::int64_t width,
                                                        std::int64_t height, UINT levels) {
  Device* device = Module::pictureDevice;
  if (!device) return false;
  releaseTexture(index);
  const D3DFORMAT format = chooseTextureFormat(true);
  const auto w = static_cast<UINT>(width);
  const auto h = static_cast<UINT>(height);
  Texture* texture = nullptr;
  const auto create = [&](UINT levelCount) {
    return Traits::createTexture(device, w, h, levelCount, D3DUSAGE_RENDERTARGET, format,
                                 D3DPOOL_DEFAULT, &texture);
  };
  HRESULT result = create(levels);
  if (result == D3DERR_OUTOFVIDEOMEMORY) {
    engineLog("%sout of VRAM for render target, size %dx%d, pixel format %d, flushing",
              Traits::kPrefix, static_cast<int>(w), static_cast<int>(h), static_cast<int>(format));
    // The picture being made a target is no longer a file-backed picture: it is not evicted.
    std::vector<Picture*> flushed;
    KList<Picture>::instance().forEach([&](Picture* picture) {
      if (result != D3DERR_OUTOFVIDEOMEMORY || picture == this || picture->mIsRenderTarget ||
          picture->mFileName[0] == '\0')
        return;
      picture->freePicture();
      flushed.push_back(picture);
      result = create(1);
    });
    for (Picture* picture : flushed) restorePicture(picture);
    if (result != D3D_OK) {
      engineLog(
          "%sCreateSurface (render target) returned 0x%X after flushing managed textures, "
          "size %dx%d, pixel format %d, ERROR",
          Traits::kPrefix, static_cast<unsigned>(result), static_cast<int>(w), static_cast<int>(h),
          static_cast<int>(format));
      return false;
    }
    const auto count = static_cast<int>(flushed.size());
    engineLog("%srender target created after flushing %d texture%s", Traits::kPrefix, count,
              count > 1 ? "s" : "");
  } else if (result != D3D_OK) {
    engineLog(
        "%sCreateSurface returned 0x%08X for a render target, size %dx%d, pixel format %d, "
        "ERROR",
        Traits::kPrefix, static_cast<unsigned>(result), static_cast<int>(w), static_cast<int>(h),
        static_cast<int>(format));
    return false;
  }
  if (!texture) return false;
  mTextures[index] = texture;
  mTextureFormats[index] = format;
  return true;
}

template <class Traits>
void KGraphicD3DBase<Traits>::setRenderTargetFlag() {
  mClearOnBegin = true;
}

template <class Traits>
bool KGraphicD3DBase<Traits>::isRenderTargetLost() {
  if (!mIsRenderTarget) return false;
  const bool lost = mTargetContentsLost;
  mTargetContentsLost = false;
  return lost;
}

// Drawing into targets --------------------------------------------------------------------------

template <class Traits>
void KGraphicD3DBase<Traits>::beginRenderToTarget() {
  Window* window = Module::pictureWindow;
  Device* device = Module::pictureDevice;
  // A target whose surface was freed has nothing to draw into.
  if (!mIsRenderTarget || !mTargetSurface || !window || !device) return;
  pushRenderTarget(this);

  outsideScene(window, device, [&] {
    Traits::setDrawingSurface(device, mTargetSurface, mTargetDepthSurface);
    window->mTargetWidth = static_cast<std::int32_t>(mWidth);
    window->mTargetHeight = static_cast<std::int32_t>(mHeight);
    window->mTargetTextureWidth = static_cast<std::int32_t>(mTextureWidths[0]);
    window->mTargetTextureHeight = static_cast<std::int32_t>(mTextureHeights[0]);
    window->mRenderingToTarget = true;
    window->restoreViewport();
  });
  Module::screenScale = 1.0f;
  Module::screenTransformOn = false;
  Module::screenOffsetX = Module::screenOffsetY = 0.0f;

  // The view for the target's size, and a clear to transparent black when asked.
  const D3DCOLOR clearColor = window->mClearColorValue;
  window->mClearColorValue = 0;
  window->setWorldView(0, 0, 0, 1, mClearOnBegin);
  window->mClearColorValue = clearColor;
  mClearOnBegin = false;
  resetDrawState();
}

template <class Traits>
void KGraphicD3DBase<Traits>::endRenderToTarget() {
  if (!mIsRenderTarget) return;
  drawToBackBuffer();
  // The top entry goes whichever target this is.
  popRenderTarget();
  resumeInterruptedTarget();
}

template <class Traits>
void KGraphicD3DBase<Traits>::drawToBackBuffer() {
  Window* window = Module::pictureWindow;
  Device* device = Module::pictureDevice;
  if (!window || !device) return;
  outsideScene(window, device, [&] {
    if (Module::backBufferSurface)
      Traits::setDrawingSurface(device, Module::backBufferSurface, Module::backBufferDepthSurface);
    window->mTargetWidth = window->mTargetTextureWidth = window->mGameWidth;
    window->mTargetHeight = window->mTargetTextureHeight = window->mGameHeight;
    window->mRenderingToTarget = false;
    window->restoreViewport();
  });
  resetDrawState();
  Module::screenScale = window->mAspectScale;
  Module::screenTransformOn = window->mAspectCorrected;
  Module::screenOffsetX = static_cast<float>(window->mOffsetX);
  Module::screenOffsetY = static_cast<float>(window->mOffsetY);
  window->setWorldView(0, 0, 0, 1, false);
}

template <class Traits>
template <class Change>
void KGraphicD3DBase<Traits>::outsideScene(Window* window, Device* device, Change change) {
  const bool sceneOpen = window->mSceneOpen;
  if (sceneOpen) device->EndScene();
  window->mSceneOpen = false;
  change();
  if (sceneOpen) device->BeginScene();
  window->mSceneOpen = sceneOpen;
}

template <class Traits>
void KGraphicD3DBase<Traits>::resumeInterruptedTarget() {
  // Beginning pushes it again.
  if (KGraphicD3DBase* interrupted = popRenderTarget(); interrupted && interrupted->mTargetSurface)
    interrupted->beginRenderToTarget();
}

template <class Traits>
void KGraphicD3DBase<Traits>::leaveRenderTargetStack() {
  KGraphicD3DBase** stack = Module::renderTargetStack;
  const bool drawnInto = stack[0] == this;
  KGraphicD3DBase** kept = std::remove(stack, stack + Module::kTargetStackSize, this);
  std::fill(kept, stack + Module::kTargetStackSize, nullptr);
  if (!drawnInto) return;
  drawToBackBuffer();
  resumeInterruptedTarget();
}

template <class Traits>
void KGraphicD3DBase<Traits>::pushRenderTarget(KGraphicD3DBase* picture) {
  KGraphicD3DBase** stack = Module::renderTargetStack;
  std::copy_backward(stack, stack + Module::kTargetStackSize - 1, stack + Module::kTargetStackSize);
  stack[0] = picture;
}

template <class Traits>
KGraphicD3DBase<Traits>* KGraphicD3DBase<Traits>::popRenderTarget() {
  KGraphicD3DBase** stack = Module::renderTargetStack;
  KGraphicD3DBase* top = stack[0];
  std::copy(stack + 1, stack + Module::kTargetStackSize, stack);
  stack[Module::kTargetStackSize - 1] = nullptr;
  return top;
}

template <class Traits>
void KGraphicD3DBase<Traits>::releaseBackBufferSurfaces() {
  if (Module::backBufferDepthSurface) Module::backBufferDepthSurface->Release();
  if (Module::backBufferSurface) Module::backBufferSurface->Release();
  Module::backBufferDepthSurface = Module::backBufferSurface = nullptr;
}

template <class Traits>
void KGraphicD3DBase<Traits>::resetDrawState() {
  Module::forgetDrawState();
  if (Device* device = Module::pictureDevice) {
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTransform(D3DTS_WORLD, &Module::identityWorldMatrix);
  }
}

// The window's walks ----------------------------------------------------------------------------

template <class Traits>
void KGraphicD3DBase<Traits>::bindDeviceState(Window* window) {
  Module::pictureWindow = window;
  Module::pictureDevice = window ? window->device() : nullptr;
  if (window) {
    Module::screenScale = window->mAspectScale;
    Module::screenTransformOn = window->mAspectCorrected;
    Module::screenOffsetX = static_cast<float>(window->mOffsetX);
    Module::screenOffsetY = static_cast<float>(window->mOffsetY);
  }
  std::fill(std::begin(Module::renderTargetStack), std::end(Module::renderTargetStack), nullptr);
  Module::identityWorldMatrix = kD3DIdentityMatrix;
  resetDrawState();
  releaseBackBufferSurfaces();

  Device* device = Module::pictureDevice;
  if (!device) return;
  HRESULT result = Traits::getBackBuffer(device, &Module::backBufferSurface);
  if (result != D3D_OK) {
    Module::backBufferSurface = nullptr;
    engineLog("%sGetBackBuffer returned 0x%X, ERROR", Traits::kPrefix,
              static_cast<unsigned>(result));
  }
  if (!window->mUseDepthBuffer) return;
  result = device->GetDepthStencilSurface(&Module::backBufferDepthSurface);
  if (result != D3D_OK) {
    Module::backBufferDepthSurface = nullptr;
    engineLog("%sGetStencilDepthBuffer returned 0x%X, ERROR", Traits::kPrefix,
              static_cast<unsigned>(result));
  }
}

// Managed textures survive a reset; render targets do not. Once the device goes, nothing does.
template <class Traits>
void KGraphicD3DBase<Traits>::releaseDeviceObjects(bool everything) {
  releaseBackBufferSurfaces();
  KList<Picture>::instance().forEach([everything](Picture* picture) {
    if (!everything && !picture->mIsRenderTarget) return;
    picture->freePicture();
    if (picture->mIsRenderTarget) picture->mTargetContentsLost = true;
  });
}

template <class Traits>
void KGraphicD3DBase<Traits>::restoreRenderTargets() {
  KList<Picture>::instance().forEach([](Picture* picture) {
    if (picture->mIsRenderTarget) restorePicture(picture);
  });
}

template <class Traits>
void KGraphicD3DBase<Traits>::closeOpenRenderTargets() {
  // Each end takes one entry off the stack.
  for (std::int32_t i = 0; i < Module::kTargetStackSize && Module::renderTargetStack[0]; ++i) {
    engineLog("%smissing endRenderToTarget", Traits::kPrefix);
    Module::renderTargetStack[0]->endRenderToTarget();
  }
  std::fill(std::begin(Module::renderTargetStack), std::end(Module::renderTargetStack), nullptr);
  resetDrawState();
}

template <class Traits>
void KGraphicD3DBase<Traits>::restorePicture(Picture* picture) {
  KGraphicD3DBase& p = *picture;
  const std::int32_t pieceCount = std::clamp(p.mPieceCount, 0, kMaxPieces);
  spliceRecord layout[kMaxPieces + 1] = {};
  std::copy(p.mPieces, p.mPieces + pieceCount, layout);
  const std::int32_t spliced = pieceCount != 0 ? 1 : 0;
  if (p.mIsRenderTarget) {
    p.createRenderTarget(static_cast<std::int32_t>(p.mWidth), static_cast<std::int32_t>(p.mHeight),
                         p.mTrueColor, p.mUseAlpha, p.mWantsDepthBuffer);
  } else if (!p.mPixelCopy.empty()) {
    p.freePicture();
    p.uploadPicture(p.mPixelCopy.data(), nullptr, p.mPixelCopyWidth, p.mPixelCopyHeight, spliced,
                    layout);
  } else if (p.mFileName[0] != '\0') {
    char fileName[kMaxFileName + 1];
    char maskFileName[kMaxFileName + 1];
    std::copy(std::begin(p.mFileName), std::end(p.mFileName), fileName);
    std::copy(std::begin(p.mMaskFileName), std::end(p.mMaskFileName), maskFileName);
    p.freePicture();
    // Decoded, then uploaded without a wait for the device: a restore runs inside a reset (or
    // right after a wait), and a flip from here would reset the device under it.
    const bool decoded =
        maskFileName[0] != '\0'
            ? p.loadPictureWithMask(fileName, maskFileName, p.mTrueColor, spliced, 1, layout)
            : p.loadPicture(fileName, p.mTrueColor, p.mUseAlpha, spliced, 1, layout);
    if (decoded) p.uploadDecoded(spliced, layout);
  }
  // The picture's old textures may still be bound.
  if (Device* device = Module::pictureDevice) device->SetTexture(0, nullptr);
  Module::boundTexture = nullptr;
}

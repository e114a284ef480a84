// KGraphicD3DBase: render targets and the window's device walks over the pictures.
#pragma once

#include "engine/core/KList.h"
#include "engine/d3d/KGraphicD3DBase.h"
#include "engine/d3d/KWindowD3DBase.h"

template <class Traits>
bool KGraphicD3DBase<Traits>::makeRenderTarget(std::int32_t, std::int32_t, bool, bool, bool) {
  return false;
}

template <class Traits>
void KGraphicD3DBase<Traits>::setRenderTargetFlag() {
  mClearOnBegin = true;
}

template <class Traits>
void KGraphicD3DBase<Traits>::beginRenderToTarget() {}

template <class Traits>
void KGraphicD3DBase<Traits>::endRenderToTarget() {}

template <class Traits>
bool KGraphicD3DBase<Traits>::isRenderTargetLost() {
  return false;
}

template <class Traits>
bool KGraphicD3DBase<Traits>::createRenderTarget(std::int32_t, std::int32_t, bool, bool, bool) {
  return false;
}

template <class Traits>
bool KGraphicD3DBase<Traits>::createRenderTargetTexture(std::int32_t, std::int64_t, std::int64_t,
                                                        UINT) {
  return false;
}

template <class Traits>
void KGraphicD3DBase<Traits>::leaveRenderTargetStack() {}

template <class Traits>
void KGraphicD3DBase<Traits>::bindDeviceState(Window* window) {
  Module::pictureWindow = window;
  Module::pictureDevice = window ? window->device() : nullptr;
  Module::forgetDrawState();
}

// Managed textures survive a reset; render targets do not. Once the device goes, nothing does.
template <class Traits>
void KGraphicD3DBase<Traits>::releaseDeviceObjects(bool everything) {
  KList<Picture>::instance().forEach([everything](Picture* picture) {
    if (everything || picture->mIsRenderTarget) picture->freePicture();
  });
}

template <class Traits>
void KGraphicD3DBase<Traits>::restoreRenderTargets() {}

template <class Traits>
void KGraphicD3DBase<Traits>::closeOpenRenderTargets() {}

template <class Traits>
void KGraphicD3DBase<Traits>::restorePicture(Picture*) {}

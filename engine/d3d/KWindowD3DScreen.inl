// KWindowD3DBase: switching between windowed and full screen, and the small state operations.
#pragma once

#include "engine/d3d/KWindowD3DBase.h"

template <class Traits>
bool KWindowD3DBase<Traits>::toggleFullScreen(bool) {
  return false;
}

template <class Traits>
void KWindowD3DBase<Traits>::setTitle(const char*) {}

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
  return 0;
}

template <class Traits>
std::int32_t KWindowD3DBase<Traits>::getAvailableTextureMemoryKB() {
  return 0;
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
void KWindowD3DBase<Traits>::setClearColor(float, float, float, float) {}

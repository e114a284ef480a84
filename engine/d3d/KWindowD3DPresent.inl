// KWindowD3DBase: the present with its frame extras, device loss and reset, the background wait
// and frame timing; the frame-rate cap and the message pump.
#pragma once

#include "engine/d3d/KWindowD3DBase.h"

template <class Traits>
void KWindowD3DBase<Traits>::setMaxFrameRate(std::int32_t framesPerSecond) {
  mMaxFrameRate = framesPerSecond;
}

template <class Traits>
void KWindowD3DBase<Traits>::processEvents() {}

template <class Traits>
void KWindowD3DBase<Traits>::flipBackBuffer(bool) {
  keepFrameTiming();
}

// The pictures read the back buffer; until then there is nothing to save.
template <class Traits>
bool KWindowD3DBase<Traits>::saveBackBuffer(const char*, KImageKind, std::int32_t, std::int32_t) {
  return false;
}

template <class Traits>
void KWindowD3DBase<Traits>::resetDevice(const char*) {}

template <class Traits>
void KWindowD3DBase<Traits>::setGameViewport() {}

template <class Traits>
void KWindowD3DBase<Traits>::setBackBufferViewport() {}

template <class Traits>
void KWindowD3DBase<Traits>::drawFrameExtras() {}

template <class Traits>
void KWindowD3DBase<Traits>::waitWhileInBackground() {}

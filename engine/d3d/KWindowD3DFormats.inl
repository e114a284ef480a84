// KWindowD3DBase: the default render states and the full-screen back-buffer and depth formats.
#pragma once

#include "engine/d3d/KWindowD3DBase.h"

template <class Traits>
void KWindowD3DBase<Traits>::applyDefaultRenderStates() {}

template <class Traits>
void KWindowD3DBase<Traits>::chooseBackBufferFormat() {}

template <class Traits>
std::int32_t KWindowD3DBase<Traits>::chooseDepthStencilFormat() {
  return 0;
}

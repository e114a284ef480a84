// KWindowD3DBase: binding pixel shaders and rebuilding them around device resets.
#pragma once

#include "engine/d3d/KWindowD3DBase.h"

template <class Traits>
void KWindowD3DBase<Traits>::setPixelShader(KPixelShader* shader) {
  mCurrentPixelShader = shader;
}

template <class Traits>
void KWindowD3DBase<Traits>::setPixelShaderConstant(std::int32_t, const float*) {}

template <class Traits>
void KWindowD3DBase<Traits>::releasePixelShaders() {}

template <class Traits>
void KWindowD3DBase<Traits>::restorePixelShaders() {}

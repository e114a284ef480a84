// KWindowD3DBase: the world view, the clip rectangle and 3-D mode.
#pragma once

#include "engine/d3d/KWindowD3DBase.h"

template <class Traits>
void KWindowD3DBase<Traits>::setWorldView(float, float, float, float, bool) {}

template <class Traits>
void KWindowD3DBase<Traits>::setWorldMatrix(const KMatrix*) {}

template <class Traits>
void KWindowD3DBase<Traits>::setClipRect(bool, float, float, float, float) {}

template <class Traits>
void KWindowD3DBase<Traits>::begin3D(bool, std::int32_t, bool) {}

template <class Traits>
void KWindowD3DBase<Traits>::setMatrix(const KMatrix*, std::int32_t) {}

template <class Traits>
void KWindowD3DBase<Traits>::setAmbientLight(float, float, float, float) {}

template <class Traits>
void KWindowD3DBase<Traits>::setLight(std::int32_t, const KLight*) {}

template <class Traits>
void KWindowD3DBase<Traits>::setMaterial(float, float, float, float) {}

template <class Traits>
void KWindowD3DBase<Traits>::end3D() {}

template <class Traits>
void KWindowD3DBase<Traits>::restoreViewport() {}

template <class Traits>
void KWindowD3DBase<Traits>::setNormalViewAndProjection() {}

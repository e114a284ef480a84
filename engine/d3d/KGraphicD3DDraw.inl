// KGraphicD3DBase: sizes, drawing settings and drawing.
#pragma once

#include "engine/d3d/KGraphicD3DBase.h"

template <class Traits>
float KGraphicD3DBase<Traits>::getWidth() {
  return mWidth;
}

template <class Traits>
float KGraphicD3DBase<Traits>::getHeight() {
  return mHeight;
}

template <class Traits>
float KGraphicD3DBase<Traits>::getTextureWidth() {
  return mTextureWidths[0];
}

template <class Traits>
float KGraphicD3DBase<Traits>::getTextureHeight() {
  return mTextureHeights[0];
}

template <class Traits>
float KGraphicD3DBase<Traits>::getTexCoordScaleU() {
  return mTextureWidths[0];
}

template <class Traits>
float KGraphicD3DBase<Traits>::getTexCoordScaleV() {
  return mTextureHeights[0];
}

template <class Traits>
bool KGraphicD3DBase<Traits>::isSpliced() {
  return mPieceCount != 0;
}

// The drawing is still to come: every draw and setter does nothing yet.
template <class Traits>
void KGraphicD3DBase<Traits>::setTextureFiltering(bool) {}

template <class Traits>
void KGraphicD3DBase<Traits>::setAlphaMode(KAlphaMode) {}

template <class Traits>
void KGraphicD3DBase<Traits>::setBlendFactors(KBlendFactor, KBlendFactor) {}

template <class Traits>
void KGraphicD3DBase<Traits>::setTextureWrap(KTextureWrap) {}

template <class Traits>
void KGraphicD3DBase<Traits>::setBlitColor(float, float, float, float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::drawPixel(float, float, float, float, float, float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::drawLine(float, float, float, float, float, float, float, float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::fillRect(float, float, float, float, float, float, float, float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::fillQuad(float, float, float, float, float, float, float, float,
                                       float, float, float, float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitRect(float, float, float, float, std::int32_t, std::int32_t, bool,
                                       bool) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitRectFx(float, float, float, float, std::int32_t, std::int32_t,
                                         float, float, bool, bool, float, float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitAlphaRect(float, float, float, float, std::int32_t, std::int32_t,
                                            bool, bool) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitAlphaRectFx(float, float, float, float, std::int32_t,
                                              std::int32_t, float, float, float, bool, bool, float,
                                              float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitQuad(float, float, float, float, float, float, float, float,
                                       float, float, float, float, float, float, float, float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitStretched(float, float, float, float, float, float, float, float,
                                            float, float, bool, bool, float, float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitRectF(float, float, float, float, float, float, bool, bool) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitRectFxF(float, float, float, float, float, float, float, float,
                                          bool, bool, float, float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitAlphaRectF(float, float, float, float, float, float, bool, bool) {
}

template <class Traits>
void KGraphicD3DBase<Traits>::blitAlphaRectFxF(float, float, float, float, float, float, float,
                                               float, float, bool, bool, float, float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitWithSecondPicture(float, float, float, float, KGraphic*, float,
                                                    float, float, float, float, float, float, float,
                                                    bool, bool) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitSplitPicture(float, float, float, float, float, float, float,
                                               float, bool, bool, float, float) {}

template <class Traits>
void KGraphicD3DBase<Traits>::blitAlphaSplitPicture(float, float, float, float, float, float, float,
                                                    float, float, bool, bool, float, float) {}

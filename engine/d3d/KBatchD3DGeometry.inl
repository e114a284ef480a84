// KBatchD3DBase: the operations that add geometry to the open batch. Destinations move by half a
// pixel before anything else, which puts texel centres on pixel centres.
#pragma once

#include <cmath>

#include "engine/d3d/D3DFillWindowRect.h"
#include "engine/d3d/KBatchD3DBase.h"
#include "engine/d3d/KGraphicD3DBase.h"

namespace d3dbatch {

inline constexpr float kHalfPixel = 0.5f;
inline constexpr float kPi = 3.1415927f;

// The box of a source rectangle zoomed about a pivot inside it (the rectangle's centre moved by
// the pivot offset), its top-left corner at (destX, destY).
struct ZoomedBox {
  float left, top, right, bottom;
};

inline ZoomedBox zoomedBox(float width, float height, float destX, float destY, float zoom,
                           float pivotX, float pivotY) {
  const float px = width / 2.0f + pivotX;
  const float py = height / 2.0f + pivotY;
  const float left = destX + px - px * zoom;
  const float top = destY + py - py * zoom;
  return {left, top, left + width * zoom, top + height * zoom};
}

}  // namespace d3dbatch

template <class Traits>
bool KBatchD3DBase<Traits>::makeRoom(std::int32_t count) {
  if (!mInBatch) return false;
  if (std::int64_t{mRingStart} + mBatchVertexCount + count > mVertexCapacity) {
    Picture* picture = mCurrentPicture;
    endBatch();
    mRingStart = 0;
    beginBatch(picture);
  }
  return mInBatch && std::int64_t{mRingStart} + mBatchVertexCount + count <= mVertexCapacity;
}

template <class Traits>
void KBatchD3DBase<Traits>::putVertex(float x, float y, float z, float rhw, D3DCOLOR colour,
                                      float sourceX, float sourceY) {
  const std::size_t index = static_cast<std::size_t>(mRingStart + mBatchVertexCount);
  const float u = sourceX / mTextureWidth;
  const float v = sourceY / mTextureHeight;
  if (mBufferKind == kScreenKind) {
    if (Module::screenTransformOn) {
      x = x * Module::screenScale + Module::screenOffsetX;
      y = y * Module::screenScale + Module::screenOffsetY;
    }
    mScreenVertices[index] = {x, y, z, rhw, colour, u, v};
  } else {
    mWorldVertices[index] = {x, -y, 0.0f, colour, u, v};
  }
  ++mBatchVertexCount;
}

template <class Traits>
void KBatchD3DBase<Traits>::putQuad(const float (&x)[4], const float (&y)[4], D3DCOLOR colour,
                                    const float (&sourceX)[4], const float (&sourceY)[4]) {
  for (int corner : {0, 1, 3, 1, 2, 3})
    putVertex(x[corner], y[corner], 0.0f, 1.0f, colour, sourceX[corner], sourceY[corner]);
}

template <class Traits>
void KBatchD3DBase<Traits>::putTriangle3D(const float (&source)[6], const float (&positions)[12],
                                          const D3DCOLOR (&colours)[3]) {
  for (int i = 0; i < 3; ++i) {
    const float* p = positions + i * 4;
    putVertex(p[0] - d3dbatch::kHalfPixel, p[1] - d3dbatch::kHalfPixel, p[2],
              std::fabs(1.0f / p[3]), colours[i], source[i * 2], source[i * 2 + 1]);
  }
}

// Read at every add: a caller may change the blit colour between the rectangles of one batch.
template <class Traits>
D3DCOLOR KBatchD3DBase<Traits>::blitColour(float alphaFactor, float red, float green,
                                           float blue) const {
  const float* colour = mCurrentPicture->mBlitColor;
  return d3dColour(colour[0] * red, colour[1] * green, colour[2] * blue, colour[3] * alphaFactor);
}

template <class Traits>
void KBatchD3DBase<Traits>::addTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                                        float red, float green, float blue, float alpha) {
  if (!(alpha > 0.0f) || !makeRoom(3)) return;
  const D3DCOLOR colour = d3dColour(red, green, blue, alpha);
  constexpr float half = d3dbatch::kHalfPixel;
  putVertex(x1 - half, y1 - half, 0.0f, 1.0f, colour, 0.0f, 0.0f);
  putVertex(x2 - half, y2 - half, 0.0f, 1.0f, colour, 0.0f, 0.0f);
  putVertex(x3 - half, y3 - half, 0.0f, 1.0f, colour, 0.0f, 0.0f);
}

template <class Traits>
void KBatchD3DBase<Traits>::addFilledRect(float x1, float y1, float x2, float y2, float red,
                                          float green, float blue, float alpha) {
  if (!(alpha > 0.0f) || !makeRoom(6)) return;
  constexpr float half = d3dbatch::kHalfPixel;
  const float left = x1 - half, right = x2 - half, top = y1 - half, bottom = y2 - half;
  putQuad({left, right, right, left}, {top, top, bottom, bottom},
          d3dColour(red, green, blue, alpha), {0, 0, 0, 0}, {0, 0, 0, 0});
}

template <class Traits>
void KBatchD3DBase<Traits>::addRectFlags(float x1, float y1, float x2, float y2, float destX,
                                         float destY, bool flipX, bool flipY) {
  if (!makeRoom(6)) return;
  const float left = destX - d3dbatch::kHalfPixel;
  const float top = destY - d3dbatch::kHalfPixel;
  const float right = left + (x2 - x1);
  const float bottom = top + (y2 - y1);
  const float uLeft = flipX ? x2 : x1, uRight = flipX ? x1 : x2;
  const float vTop = flipY ? y2 : y1, vBottom = flipY ? y1 : y2;
  putQuad({left, right, right, left}, {top, top, bottom, bottom}, blitColour(),
          {uLeft, uRight, uRight, uLeft}, {vTop, vTop, vBottom, vBottom});
}

// The rotation turns about the zoomed rectangle's centre, not the pivot; a positive angle turns
// the picture counter-clockwise on the screen.
template <class Traits>
void KBatchD3DBase<Traits>::addRectFx(float x1, float y1, float x2, float y2, float destX,
                                      float destY, float angle, float zoom, float alpha, bool flipX,
                                      bool flipY, float pivotX, float pivotY) {
  if (!(alpha > 0.0f) || !(zoom > 0.0f) || !makeRoom(6)) return;
  const auto [left, top, right, bottom] =
      d3dbatch::zoomedBox(x2 - x1, y2 - y1, destX - d3dbatch::kHalfPixel,
                          destY - d3dbatch::kHalfPixel, zoom, pivotX, pivotY);
  float x[4] = {left, right, right, left};
  float y[4] = {top, top, bottom, bottom};
  if (angle != 0.0f) {
    const float radians = angle * d3dbatch::kPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float cx = (left + right) / 2.0f;
    const float cy = (top + bottom) / 2.0f;
    for (int i = 0; i < 4; ++i) {
      const float ox = x[i] - cx;
      const float oy = y[i] - cy;
      x[i] = cx + ox * c + oy * s;
      y[i] = cy - ox * s + oy * c;
    }
  }
  const float uLeft = flipX ? x2 : x1, uRight = flipX ? x1 : x2;
  const float vTop = flipY ? y2 : y1, vBottom = flipY ? y1 : y2;
  putQuad(x, y, blitColour(alpha), {uLeft, uRight, uRight, uLeft}, {vTop, vTop, vBottom, vBottom});
}

template <class Traits>
void KBatchD3DBase<Traits>::addRectFx2(float x1, float y1, float x2, float y2, float destX,
                                       float destY, float zoom, float alpha, float pivotX,
                                       float pivotY) {
  if (!(alpha > 0.0f) || !(zoom > 0.0f) || !makeRoom(6)) return;
  const auto [left, top, right, bottom] =
      d3dbatch::zoomedBox(x2 - x1, y2 - y1, destX - d3dbatch::kHalfPixel,
                          destY - d3dbatch::kHalfPixel, zoom, pivotX, pivotY);
  putQuad({left, right, right, left}, {top, top, bottom, bottom}, blitColour(alpha),
          {x1, x2, x2, x1}, {y1, y1, y2, y2});
}

template <class Traits>
void KBatchD3DBase<Traits>::addQuad(float su1, float sv1, float su2, float sv2, float su3,
                                    float sv3, float su4, float sv4, float dx1, float dy1,
                                    float dx2, float dy2, float dx3, float dy3, float dx4,
                                    float dy4) {
  if (!makeRoom(6)) return;
  constexpr float half = d3dbatch::kHalfPixel;
  putQuad({dx1 - half, dx2 - half, dx3 - half, dx4 - half},
          {dy1 - half, dy2 - half, dy3 - half, dy4 - half}, blitColour(), {su1, su2, su3, su4},
          {sv1, sv2, sv3, sv4});
}

template <class Traits>
void KBatchD3DBase<Traits>::addTriangle3D(float su1, float sv1, float su2, float sv2, float su3,
                                          float sv3, float x1, float y1, float z1, float w1,
                                          float x2, float y2, float z2, float w2, float x3,
                                          float y3, float z3, float w3) {
  if (mBufferKind != kScreenKind || !makeRoom(3)) return;
  const D3DCOLOR colour = blitColour();
  putTriangle3D({su1, sv1, su2, sv2, su3, sv3}, {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3},
                {colour, colour, colour});
}

template <class Traits>
void KBatchD3DBase<Traits>::addTriangle3DLit(float su1, float sv1, float su2, float sv2, float su3,
                                             float sv3, float x1, float y1, float z1, float w1,
                                             float light1, float x2, float y2, float z2, float w2,
                                             float light2, float x3, float y3, float z3, float w3,
                                             float light3) {
  if (mBufferKind != kScreenKind || !makeRoom(3)) return;
  putTriangle3D({su1, sv1, su2, sv2, su3, sv3}, {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3},
                {blitColour(1.0f, light1, light1, light1), blitColour(1.0f, light2, light2, light2),
                 blitColour(1.0f, light3, light3, light3)});
}

template <class Traits>
void KBatchD3DBase<Traits>::addTriangle3DColored(float su1, float sv1, float su2, float sv2,
                                                 float su3, float sv3, float x1, float y1, float z1,
                                                 float w1, float red1, float green1, float blue1,
                                                 float x2, float y2, float z2, float w2, float red2,
                                                 float green2, float blue2, float x3, float y3,
                                                 float z3, float w3, float red3, float green3,
                                                 float blue3) {
  if (mBufferKind != kScreenKind || !makeRoom(3)) return;
  putTriangle3D({su1, sv1, su2, sv2, su3, sv3}, {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3},
                {blitColour(1.0f, red1, green1, blue1), blitColour(1.0f, red2, green2, blue2),
                 blitColour(1.0f, red3, green3, blue3)});
}

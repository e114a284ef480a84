// KGraphicD3DBase: sizes, drawing settings and drawing.
#pragma once

#include <utility>

#include "engine/d3d/D3DDrawState.h"
#include "engine/d3d/D3DFillWindowRect.h"
#include "engine/d3d/D3DMatrices.h"
#include "engine/d3d/D3DTextureRect.h"
#include "engine/d3d/KGraphicD3DBase.h"
#include "engine/graphics/KClip.h"
#include "engine/graphics/KSplice.h"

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

namespace d3dpicturedraw {

// Degrees to radians with pi in single precision, the product taken in double.
inline float radians(float degrees) {
  return static_cast<float>(static_cast<double>(degrees) * static_cast<double>(3.1415927f) / 180.0);
}

// A corner with two texture coordinate sets: the picture's and the second picture's.
struct DualTexVertex {
  float x;
  float y;
  float z;
  D3DCOLOR colour;
  float u1;
  float v1;
  float u2;
  float v2;
};
inline constexpr DWORD kDualTexVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

// KAlphaMode 0..5 as source and destination blend factors.
inline constexpr DWORD kAlphaModeBlends[6][2] = {
    {D3DBLEND_SRCALPHA, D3DBLEND_ONE},    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA}, {D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA},
    {D3DBLEND_SRCALPHA, D3DBLEND_ONE},    {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR}};

// KBlendFactor 0..10 as a blend factor; otherwise the side's default.
inline DWORD blendFactor(KBlendFactor factor, DWORD otherwise) {
  static constexpr DWORD kFactors[11] = {
      D3DBLEND_ZERO,        D3DBLEND_ONE,         D3DBLEND_DESTCOLOR,  D3DBLEND_INVDESTCOLOR,
      D3DBLEND_SRCALPHA,    D3DBLEND_INVSRCALPHA, D3DBLEND_DESTALPHA,  D3DBLEND_INVDESTALPHA,
      D3DBLEND_SRCALPHASAT, D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR};
  return factor >= 0 && factor < 11 ? kFactors[factor] : otherwise;
}

inline float clampUnit(float value) { return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }

}  // namespace d3dpicturedraw

template <class Traits>
d3ddraw::PictureState<Traits> KGraphicD3DBase<Traits>::drawState(std::int32_t textureIndex) const {
  d3ddraw::PictureState<Traits> state;
  if (textureIndex >= 0 && textureIndex < kMaxTextures && mTextures[textureIndex]) {
    state.texture = mTextures[textureIndex];
    state.textureWidth = mTextureWidths[textureIndex];
    state.textureHeight = mTextureHeights[textureIndex];
  }
  state.filter = mFilterMode;
  state.address = mAddressMode;
  state.srcBlend = mSrcBlend;
  state.dstBlend = mDstBlend;
  return state;
}

template <class Traits>
D3DCOLOR KGraphicD3DBase<Traits>::blitColour(float alpha) const {
  return d3dColour(mBlitColor[0], mBlitColor[1], mBlitColor[2], mBlitColor[3] * alpha);
}

// Settings -------------------------------------------------------------------------------------

template <class Traits>
void KGraphicD3DBase<Traits>::setTextureFiltering(bool smooth) {
  mFilterMode = smooth ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  Module::cachedFilter = -1;
}

template <class Traits>
void KGraphicD3DBase<Traits>::setAlphaMode(KAlphaMode mode) {
  if (static_cast<std::uint32_t>(mode) < 6) {
    mSrcBlend = d3dpicturedraw::kAlphaModeBlends[mode][0];
    mDstBlend = d3dpicturedraw::kAlphaModeBlends[mode][1];
  }
  Module::cachedSrcBlend = Module::cachedDstBlend = -1;
}

template <class Traits>
void KGraphicD3DBase<Traits>::setBlendFactors(KBlendFactor source, KBlendFactor destination) {
  mSrcBlend = d3dpicturedraw::blendFactor(source, D3DBLEND_SRCALPHA);
  mDstBlend = d3dpicturedraw::blendFactor(destination, D3DBLEND_ONE);
  Module::cachedSrcBlend = Module::cachedDstBlend = -1;
}

template <class Traits>
void KGraphicD3DBase<Traits>::setTextureWrap(KTextureWrap wrap) {
  static constexpr DWORD kAddress[3] = {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR};
  if (wrap >= 0 && wrap < 3) mAddressMode = kAddress[wrap];
}

template <class Traits>
void KGraphicD3DBase<Traits>::setBlitColor(float red, float green, float blue, float alpha) {
  mBlitColor[0] = d3dpicturedraw::clampUnit(red);
  mBlitColor[1] = d3dpicturedraw::clampUnit(green);
  mBlitColor[2] = d3dpicturedraw::clampUnit(blue);
  mBlitColor[3] = d3dpicturedraw::clampUnit(alpha);
}

// Untextured primitives --------------------------------------------------------------------------

template <class Traits>
void KGraphicD3DBase<Traits>::drawUntextured(D3DPRIMITIVETYPE type, UINT count, const float* points,
                                             std::int32_t corners, float red, float green,
                                             float blue, float alpha) {
  d3ddraw::applyUntexturedState(drawState(0));
  d3ddraw::resetWorld<Traits>();
  const D3DCOLOR colour = d3dColour(red, green, blue, alpha);
  D3DRectVertex vertices[4];
  for (std::int32_t i = 0; i < corners; ++i)
    vertices[i] = {points[i * 2], -points[i * 2 + 1], 0, colour, 0, 0};
  submitD3DPrimitives<Traits>(kD3DRectVertexFormat, type, count, vertices, sizeof(D3DRectVertex));
}

template <class Traits>
void KGraphicD3DBase<Traits>::drawPixel(float x, float y, float red, float green, float blue,
                                        float alpha) {
  const float points[2] = {x, y};
  drawUntextured(D3DPT_POINTLIST, 1, points, 1, red, green, blue, alpha);
}

template <class Traits>
void KGraphicD3DBase<Traits>::drawLine(float x1, float y1, float x2, float y2, float red,
                                       float green, float blue, float alpha) {
  const float points[4] = {x1, y1, x2, y2};
  drawUntextured(D3DPT_LINELIST, 1, points, 2, red, green, blue, alpha);
}

template <class Traits>
void KGraphicD3DBase<Traits>::fillRect(float x1, float y1, float x2, float y2, float red,
                                       float green, float blue, float alpha) {
  const float points[8] = {x1, y1, x2, y1, x1, y2, x2, y2};
  drawUntextured(D3DPT_TRIANGLESTRIP, 2, points, 4, red, green, blue, alpha);
}

// The corners go round the quadrilateral; the strip takes them as 1, 2, 4, 3.
template <class Traits>
void KGraphicD3DBase<Traits>::fillQuad(float x1, float y1, float x2, float y2, float x3, float y3,
                                       float x4, float y4, float red, float green, float blue,
                                       float alpha) {
  const float points[8] = {x1, y1, x2, y2, x4, y4, x3, y3};
  drawUntextured(D3DPT_TRIANGLESTRIP, 2, points, 4, red, green, blue, alpha);
}

// Plain blits ------------------------------------------------------------------------------------

// Texel centres land on pixel centres: the destination moves half a pixel up and left.
template <class Traits>
void KGraphicD3DBase<Traits>::drawPlainBlit(float x1, float y1, float x2, float y2, float destX,
                                            float destY, bool flipX, bool flipY, bool blended) {
  if (mPieceCount != 0) {
    drawSplitPicture(x1, y1, x2, y2, destX, destY, 0.0f, 1.0f, blended, 1.0f, flipX, flipY, 0.0f,
                     0.0f);
    return;
  }
  d3ddraw::applyTextureState(drawState(0), blended);
  d3ddraw::resetWorld<Traits>();
  d3ddraw::drawTextureRect<Traits>(x1, y1, x2, y2, destX - 0.5f, 0.5f - destY, flipX, flipY,
                                   blitColour(1.0f));
}

template <class Traits>
void KGraphicD3DBase<Traits>::blitRect(float x1, float y1, float x2, float y2, std::int32_t destX,
                                       std::int32_t destY, bool flipX, bool flipY) {
  drawPlainBlit(x1, y1, x2, y2, integerDestination(destX), integerDestination(destY), flipX, flipY,
                false);
}

template <class Traits>
void KGraphicD3DBase<Traits>::blitAlphaRect(float x1, float y1, float x2, float y2,
                                            std::int32_t destX, std::int32_t destY, bool flipX,
                                            bool flipY) {
  drawPlainBlit(x1, y1, x2, y2, integerDestination(destX), integerDestination(destY), flipX, flipY,
                true);
}

template <class Traits>
void KGraphicD3DBase<Traits>::blitRectF(float x1, float y1, float x2, float y2, float destX,
                                        float destY, bool flipX, bool flipY) {
  drawPlainBlit(x1, y1, x2, y2, destX, destY, flipX, flipY, false);
}

template <class Traits>
void KGraphicD3DBase<Traits>::blitAlphaRectF(float x1, float y1, float x2, float y2, float destX,
                                             float destY, bool flipX, bool flipY) {
  drawPlainBlit(x1, y1, x2, y2, destX, destY, flipX, flipY, true);
}

// Texture stage 1 holds the second picture's texture 0 for this one draw: the colour stays this
// picture's, the alpha is multiplied by the second's. A second picture of another renderer, or
// either picture without texture 0, draws nothing and sets nothing.
template <class Traits>
void KGraphicD3DBase<Traits>::blitWithSecondPicture(float x1, float y1, float x2, float y2,
                                                    KGraphic* second, float secondX1,
                                                    float secondY1, float secondX2, float secondY2,
                                                    float destX1, float destY1, float destX2,
                                                    float destY2, bool flipX, bool flipY) {
  auto* other = dynamic_cast<KGraphicD3DBase*>(second);
  Device* device = Module::pictureDevice;
  if (!device || !other || !mTextures[0] || !other->mTextures[0]) return;
  const float otherWidth = other->mTextureWidths[0];
  const float otherHeight = other->mTextureHeights[0];
  if (!(otherWidth > 0.0f) || !(otherHeight > 0.0f)) return;
  d3ddraw::applyBlendedTextureState(drawState(0));
  d3ddraw::resetWorld<Traits>();
  const D3DCOLOR colour = blitColour(1.0f);
  const float u1 = x1 / mTextureWidths[0], u2 = x2 / mTextureWidths[0];
  const float v1 = y1 / mTextureHeights[0], v2 = y2 / mTextureHeights[0];
  const float s1 = secondX1 / otherWidth, s2 = secondX2 / otherWidth;
  const float t1 = secondY1 / otherHeight, t2 = secondY2 / otherHeight;
  float left = destX1 - 0.5f, right = destX2 - 0.5f;
  float top = 0.5f - destY1, bottom = 0.5f - destY2;
  if (flipX) std::swap(left, right);
  if (flipY) std::swap(top, bottom);

  device->SetTexture(1, other->mTextures[0]);
  Traits::setStageFilter(device, 1, other->mFilterMode, false);
  Traits::setStageAddress(device, 1, other->mAddressMode);
  device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  const d3dpicturedraw::DualTexVertex corners[4] = {{left, top, 0, colour, u1, v1, s1, t1},
                                                    {right, top, 0, colour, u2, v1, s2, t1},
                                                    {left, bottom, 0, colour, u1, v2, s1, t2},
                                                    {right, bottom, 0, colour, u2, v2, s2, t2}};
  submitD3DPrimitives<Traits>(d3dpicturedraw::kDualTexVertexFormat, D3DPT_TRIANGLESTRIP, 2, corners,
                              sizeof corners[0]);
  device->SetTexture(1, nullptr);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

// Turned, scaled and stretched blits
// ---------------------------------------------------------------

// The quad is drawn about the centre of rotation; the world transform scales and turns it there
// and moves that centre to its place on the screen.
template <class Traits>
void KGraphicD3DBase<Traits>::drawTurnedBlit(float x1, float y1, float x2, float y2, float destX,
                                             float destY, float angle, float zoom, bool blended,
                                             float alpha, bool flipX, bool flipY, float pivotX,
                                             float pivotY) {
  if (mPieceCount != 0) {
    drawSplitPicture(x1, y1, x2, y2, destX, destY, angle, zoom, blended, alpha, flipX, flipY,
                     pivotX, pivotY);
    return;
  }
  const float hw = (x2 - x1) * 0.5f + pivotX;
  const float hh = (y2 - y1) * 0.5f + pivotY;
  d3ddraw::applyTextureState(drawState(0), blended);
  D3DMATRIX world, turn, move;
  matScaling(&world, zoom, zoom, 1.0f);
  matRotationZ(&turn, d3dpicturedraw::radians(angle));
  matTranslation(&move, destX + hw - 0.5f, 0.5f - (destY + hh), 0.0f);
  matMultiply(&world, &world, &turn);
  matMultiply(&world, &world, &move);
  d3ddraw::setWorld<Traits>(world);
  d3ddraw::drawTextureRect<Traits>(x1, y1, x2, y2, -hw, hh, flipX, flipY, blitColour(alpha));
}

template <class Traits>
void KGraphicD3DBase<Traits>::blitRectFx(float x1, float y1, float x2, float y2, std::int32_t destX,
                                         std::int32_t destY, float angle, float zoom, bool flipX,
                                         bool flipY, float pivotX, float pivotY) {
  if (!(zoom > 0.0f)) return;
  drawTurnedBlit(x1, y1, x2, y2, integerDestination(destX), integerDestination(destY), angle, zoom,
                 false, 1.0f, flipX, flipY, pivotX, pivotY);
}

template <class Traits>
void KGraphicD3DBase<Traits>::blitAlphaRectFx(float x1, float y1, float x2, float y2,
                                              std::int32_t destX, std::int32_t destY, float angle,
                                              float zoom, float alpha, bool flipX, bool flipY,
                                              float pivotX, float pivotY) {
  if (!(zoom > 0.0f) || !(alpha > 0.0f)) return;
  drawTurnedBlit(x1, y1, x2, y2, integerDestination(destX), integerDestination(destY), angle, zoom,
                 true, alpha, flipX, flipY, pivotX, pivotY);
}

template <class Traits>
void KGraphicD3DBase<Traits>::blitRectFxF(float x1, float y1, float x2, float y2, float destX,
                                          float destY, float angle, float zoom, bool flipX,
                                          bool flipY, float pivotX, float pivotY) {
  if (!(zoom > 0.0f)) return;
  drawTurnedBlit(x1, y1, x2, y2, destX, destY, angle, zoom, false, 1.0f, flipX, flipY, pivotX,
                 pivotY);
}

template <class Traits>
void KGraphicD3DBase<Traits>::blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX,
                                               float destY, float angle, float zoom, float alpha,
                                               bool flipX, bool flipY, float pivotX, float pivotY) {
  if (!(zoom > 0.0f) || !(alpha > 0.0f)) return;
  drawTurnedBlit(x1, y1, x2, y2, destX, destY, angle, zoom, true, alpha, flipX, flipY, pivotX,
                 pivotY);
}

// Texture 0 only, whatever the pieces; the stretch is in the vertices, the turn in the world.
template <class Traits>
void KGraphicD3DBase<Traits>::blitStretched(float x1, float y1, float x2, float y2, float destX1,
                                            float destY1, float destX2, float destY2, float alpha,
                                            float angle, bool flipX, bool flipY, float pivotX,
                                            float pivotY) {
  const float width = destX2 - destX1;
  const float height = destY2 - destY1;
  const float hw = width * 0.5f + pivotX;
  const float hh = height * 0.5f + pivotY;
  d3ddraw::applyBlendedTextureState(drawState(0));
  D3DMATRIX world, move;
  matRotationZ(&world, d3dpicturedraw::radians(angle));
  matTranslation(&move, hw + destX1 - 0.5f, 0.5f - (hh + destY1), 0.0f);
  matMultiply(&world, &world, &move);
  d3ddraw::setWorld<Traits>(world);
  d3ddraw::drawTextureRectStretched<Traits>(x1, y1, x2, y2, -hw, hh, width - hw, hh - height, flipX,
                                            flipY, blitColour(alpha));
}

// Quadrilaterals ---------------------------------------------------------------------------------

// Source corner i lands on destination corner i; the strip 1, 2, 4, 3 splits along 2-4.
template <class Traits>
void KGraphicD3DBase<Traits>::blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3,
                                       float sy3, float sx4, float sy4, float dx1, float dy1,
                                       float dx2, float dy2, float dx3, float dy3, float dx4,
                                       float dy4) {
  const float source[8] = {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4};
  const float dest[8] = {dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4};
  if (mPieceCount != 0) {
    drawSplitQuad(source, dest);
    return;
  }
  d3ddraw::applyBlendedTextureState(drawState(0));
  d3ddraw::resetWorld<Traits>();
  // Without a texture nothing is drawn, as for the other blits.
  if (!Module::boundTexture) return;
  const D3DCOLOR colour = blitColour(1.0f);
  constexpr int kStripOrder[4] = {0, 1, 3, 2};
  D3DRectVertex corners[4];
  for (int i = 0; i < 4; ++i) {
    const int c = kStripOrder[i] * 2;
    corners[i] = {dest[c] - 0.5f,
                  0.5f - dest[c + 1],
                  0,
                  colour,
                  source[c] / Module::boundTextureWidth,
                  source[c + 1] / Module::boundTextureHeight};
  }
  submitD3DRect<Traits>(corners);
}

// The source quadrilateral's triangles 1-2-3 and 1-3-4 are cut at every tile; each cut corner
// lands where its barycentric position in its source triangle puts it in the destination twin.
// A triangle of no area maps nowhere and is left out.
template <class Traits>
void KGraphicD3DBase<Traits>::drawSplitQuad(const float* s, const float* d) {
  Window* window = Module::pictureWindow;
  spliceRecord tiles[kMaxSpliceRecords];
  const std::int32_t tileCount =
      makeSpliceTiles(mPieces, mPieceCount, static_cast<std::int32_t>(mWidth),
                      static_cast<std::int32_t>(mHeight), tiles);
  if (!window || window->isDeviceLost()) return;
  const D3DCOLOR colour = blitColour(1.0f);
  constexpr int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
  float areas[2];
  for (int k = 0; k < 2; ++k) {
    const int* c = kTriangles[k];
    areas[k] = doubleSignedArea(s[c[0] * 2], s[c[0] * 2 + 1], s[c[1] * 2], s[c[1] * 2 + 1],
                                s[c[2] * 2], s[c[2] * 2 + 1]);
  }
  float clipped[2][kMaxClippedTriangles * 6];
  for (std::int32_t t = 0; t < tileCount && !window->isDeviceLost(); ++t) {
    const spliceRecord& tile = tiles[t];
    if (!(tile.x2 > tile.x1 + 1.0f && tile.y2 > tile.y1 + 1.0f)) continue;
    std::int32_t counts[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      if (areas[k] == 0.0f) continue;
      const int* c = kTriangles[k];
      counts[k] =
          clipPolygon(s[c[0] * 2], s[c[0] * 2 + 1], s[c[1] * 2], s[c[1] * 2 + 1], s[c[2] * 2],
                      s[c[2] * 2 + 1], tile.x1, tile.y1, tile.x2, tile.y2, clipped[k]);
    }
    if (counts[0] + counts[1] == 0) continue;
    d3ddraw::applyBlendedTextureState(drawState(tile.texture));
    d3ddraw::resetWorld<Traits>();
    for (int k = 0; k < 2; ++k) {
      const int* c = kTriangles[k];
      for (std::int32_t n = 0; n < counts[k]; ++n) {
        D3DRectVertex corners[3];
        for (int v = 0; v < 3; ++v) {
          const float px = clipped[k][n * 6 + v * 2];
          const float py = clipped[k][n * 6 + v * 2 + 1];
          float x, y;
          interpolateBarycentric(areas[k], px, py, s[c[0] * 2], s[c[0] * 2 + 1], s[c[1] * 2],
                                 s[c[1] * 2 + 1], s[c[2] * 2], s[c[2] * 2 + 1], d[c[0] * 2],
                                 d[c[0] * 2 + 1], d[c[1] * 2], d[c[1] * 2 + 1], d[c[2] * 2],
                                 d[c[2] * 2 + 1], &x, &y);
          corners[v] = {x - 0.5f,
                        0.5f - y,
                        0,
                        colour,
                        (px - tile.x1 + tile.tx) / Module::boundTextureWidth,
                        (py - tile.y1 + tile.ty) / Module::boundTextureHeight};
        }
        submitD3DPrimitives<Traits>(kD3DRectVertexFormat, D3DPT_TRIANGLELIST, 1, corners,
                                    sizeof corners[0]);
      }
    }
  }
}

// Split pictures ---------------------------------------------------------------------------------

template <class Traits>
void KGraphicD3DBase<Traits>::blitSplitPicture(float x1, float y1, float x2, float y2, float destX,
                                               float destY, float angle, float zoom, bool flipX,
                                               bool flipY, float pivotX, float pivotY) {
  drawSplitPicture(x1, y1, x2, y2, destX, destY, angle, zoom, false, 1.0f, flipX, flipY, pivotX,
                   pivotY);
}

// Alpha is not tested here: the blits that hand over test it.
template <class Traits>
void KGraphicD3DBase<Traits>::blitAlphaSplitPicture(float x1, float y1, float x2, float y2,
                                                    float destX, float destY, float angle,
                                                    float zoom, float alpha, bool flipX, bool flipY,
                                                    float pivotX, float pivotY) {
  drawSplitPicture(x1, y1, x2, y2, destX, destY, angle, zoom, true, alpha, flipX, flipY, pivotX,
                   pivotY);
}

// Each piece the source covers is drawn as one rectangle about the centre of rotation, under one
// world transform for the call (set even when nothing is drawn). A source beginning left of or
// above the picture is cut there; the cut part stays empty.
template <class Traits>
void KGraphicD3DBase<Traits>::drawSplitPicture(float x1, float y1, float x2, float y2, float destX,
                                               float destY, float angle, float zoom, bool blended,
                                               float alpha, bool flipX, bool flipY, float pivotX,
                                               float pivotY) {
  if (mPieceCount == 0 || !(zoom > 0.0f)) return;
  const float hw = (x2 - x1) * 0.5f + pivotX;
  const float hh = (y2 - y1) * 0.5f + pivotY;
  D3DMATRIX world, scale, move;
  matRotationZ(&world, d3dpicturedraw::radians(angle));
  matScaling(&scale, zoom, zoom, 1.0f);
  matTranslation(&move, hw + destX - 0.5f, 0.5f - destY - hh, 0.0f);
  matMultiply(&world, &world, &scale);
  matMultiply(&world, &world, &move);
  d3ddraw::setWorld<Traits>(world);
  float offsetX = -2.0f * hw;
  float offsetY = -2.0f * hh;
  if (x1 < 0) {
    offsetX -= x1;
    x1 = 0;
  }
  if (y1 < 0) {
    offsetY -= y1;
    y1 = 0;
  }
  const D3DCOLOR colour = blitColour(blended ? alpha : 1.0f);
  walkSplicePieces(
      mPieces, mPieceCount, x1, y1, x2, y2,
      [&](std::int32_t i, float x, float y, float u, float v, float w, float h, float skip) {
        float px = x - x1;
        float py = y - y1;
        if (flipX) px = (x2 - x1) - px - w;
        if (flipY) py = (y2 - y1) - py - h;
        px += offsetX;
        py += offsetY;
        d3ddraw::applyTextureState(drawState(mPieces[i].texture), blended);
        d3ddraw::drawTextureRect<Traits>(u, v + skip, u + w, v + h, px + hw, -(py + hh + skip),
                                         flipX, flipY, colour);
      });
}

// One textured rectangle of the bound texture (D3DModule::boundTexture) as a four-vertex strip:
// the texel rectangle (sx1, sy1)-(sx2, sy2) drawn at its own size or stretched. Destinations are
// in the device's drawing space, y upward: callers pass negated screen y.
#pragma once

#include <utility>

#include "engine/d3d/D3DFillWindowRect.h"
#include "engine/d3d/D3DModule.h"

namespace d3ddraw {

// Into (dx1, dy1)-(dx2, dy2); the flips exchange the destination's edges. Nothing without a
// bound texture.
template <class Traits>
void drawTextureRectStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                              float dx2, float dy2, bool flipX, bool flipY, D3DCOLOR colour) {
  using Module = D3DModule<Traits>;
  if (!Module::boundTexture) return;
  const float uLeft = sx1 / Module::boundTextureWidth;
  const float uRight = sx2 / Module::boundTextureWidth;
  const float vTop = sy1 / Module::boundTextureHeight;
  const float vBottom = sy2 / Module::boundTextureHeight;
  if (flipX) std::swap(dx1, dx2);
  if (flipY) std::swap(dy1, dy2);
  const D3DRectVertex corners[4] = {{dx1, dy1, 0, colour, uLeft, vTop},
                                    {dx2, dy1, 0, colour, uRight, vTop},
                                    {dx1, dy2, 0, colour, uLeft, vBottom},
                                    {dx2, dy2, 0, colour, uRight, vBottom}};
  submitD3DRect<Traits>(corners);
}

// At the source's own size with its top-left corner at (dx, dy).
template <class Traits>
void drawTextureRect(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                     bool flipY, D3DCOLOR colour) {
  drawTextureRectStretched<Traits>(sx1, sy1, sx2, sy2, dx, dy, dx + (sx2 - sx1), dy - (sy2 - sy1),
                                   flipX, flipY, colour);
}

}  // namespace d3ddraw

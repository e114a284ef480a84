/*
 * Builds the matrices and rectangles that carry Direct3D pixel positions to OpenGL. Both matrices
 * take their shift from centreShiftX and centreShiftY, so transformed and pre-transformed vertices
 * land on the same pixel grid.
 */
#include "platform/d3d/gl/PixelMapping.h"

namespace platform::d3d {

GlMatrix clipCorrection(float viewportWidth, float viewportHeight, bool flipped) {
  const float shiftX = centreShiftX();
  const float shiftY = centreShiftY(flipped);
  GlMatrix m{};
  m[0] = 1.0f;
  m[5] = flipped ? 1.0f : -1.0f;
  m[10] = 2.0f;
  // Clip space is two units wide, so half a pixel in a 640-pixel viewport is 2 * 0.5 / 640 =
  // 1/640. As a translation it is multiplied by w, so it survives the perspective divide.
  m[12] = 2.0f * shiftX / viewportWidth;
  m[13] = (flipped ? -2.0f : 2.0f) * shiftY / viewportHeight;
  m[14] = -1.0f;
  m[15] = 1.0f;
  return m;
}

GlMatrix screenProjection(float targetWidth, float targetHeight, bool flipped) {
  const float shiftX = centreShiftX();
  const float shiftY = centreShiftY(flipped);
  GlMatrix m{};
  m[0] = 2.0f / targetWidth;
  m[12] = 2.0f * shiftX / targetWidth - 1.0f;
  if (flipped) {
    m[5] = -2.0f / targetHeight;
    m[13] = 1.0f - 2.0f * shiftY / targetHeight;
  } else {
    m[5] = 2.0f / targetHeight;
    m[13] = 2.0f * shiftY / targetHeight - 1.0f;
  }
  m[10] = 2.0f;
  m[14] = -1.0f;
  m[15] = 1.0f;
  return m;
}

GlRect glRectOf(int left, int top, int width, int height, int targetHeight, bool flipped) {
  // Flipped, a rectangle 20 high at top 10 of a 480-high target starts at y 480 - 10 - 20 = 450.
  return {left, flipped ? targetHeight - top - height : top, width, height};
}

}  // namespace platform::d3d

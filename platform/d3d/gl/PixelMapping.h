// How Direct3D's screen space lands on OpenGL's. Direct3D puts pixel centres on integer
// coordinates, y grows downward and depth runs 0..1; OpenGL puts centres on halves, y grows upward
// and clip depth runs -1..1. Every position moves half a pixel right and down, so that a picture
// drawn one texel a pixel samples its texel centres, filtered or not, as OpenGL's own drawing does;
// OpenGL's tie rule then covers the pixels of Direct3D's top-left rule in a render target. On the
// back buffer, drawn flipped (row 0 at the bottom, as the window shows it), the rule's vertical
// ties fall the other way: there the vertical move is a sliver short of half a pixel, so that an
// edge on an integer (or a half) never falls exactly on a pixel centre: a fill from y 10 to 30
// covers rows 10..29, a quad from 299.5 covers from 300 on. A render target is drawn upright (row
// 0 at the bottom of the texture is the picture's top row), so it samples as an upload does.
#pragma once

#include <array>

#include "platform/d3d/D3DCommon.h"

namespace platform::d3d {

// The vertical move on the flipped back buffer.
constexpr float kCentreShift = 0.5f - 1.0f / 128.0f;
inline float centreShiftX() { return 0.5f; }
inline float centreShiftY(bool flipped) { return flipped ? kCentreShift : 0.5f; }

// A column-major matrix as glLoadMatrixf takes it.
using GlMatrix = std::array<float, 16>;

// Multiplied onto the projection of transformed vertices: the centre shift for a viewport of that
// size, the flip and the depth range.
GlMatrix clipCorrection(float viewportWidth, float viewportHeight, bool flipped);

// The projection of pre-transformed vertices, whose x and y are target pixels and z depth 0..1.
GlMatrix screenProjection(float targetWidth, float targetHeight, bool flipped);

// A rectangle of target pixels (top-left origin) in OpenGL window coordinates.
struct GlRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const GlRect&) const = default;
};
GlRect glRectOf(int left, int top, int width, int height, int targetHeight, bool flipped);

}  // namespace platform::d3d

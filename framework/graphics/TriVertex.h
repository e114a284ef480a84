// One vertex of a textured triangle: destination pixels, texture coordinates 0..1 across the
// image, and a packed 0xAARRGGBB colour.
#pragma once

#include <cstdint>

namespace Plumo {

class TriVertex {
 public:
  TriVertex() = default;
  TriVertex(float x, float y, float u, float v, std::uint32_t color = 0)
      : x(x), y(y), u(u), v(v), color(color) {}

  float x = 0.0f;
  float y = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  std::uint32_t color = 0;
};

}  // namespace Plumo

// A rectangle of integer pixels: x, y, width, height; the right and bottom edges lie outside.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Plumo {

class Rect {
 public:
  Rect() = default;
  Rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
      : x(x), y(y), width(width), height(height) {}

  bool Contains(std::int32_t px, std::int32_t py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }

  // The overlap of a and b; all zero when they do not overlap (an edge of exactly 0 stays).
  static Rect Intersection(const Rect& a, const Rect& b) {
    const std::int32_t left = std::max(a.x, b.x);
    const std::int32_t top = std::max(a.y, b.y);
    const std::int32_t w = std::min(a.x + a.width, b.x + b.width) - left;
    const std::int32_t h = std::min(a.y + a.height, b.y + b.height) - top;
    if (w < 0 || h < 0) return Rect();
    return Rect(left, top, w, h);
  }

  bool operator==(const Rect& other) const = default;

  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

}  // namespace Plumo

// Rectangle checks that the layout tests share: containment, overlap, a printable form, and the
// bounds of the pixels that pass a test.
#pragma once

#include <algorithm>
#include <string>

#include "framework/widgets/Rect.h"

namespace testsupport {

// Whether inner lies wholly inside outer; the edges may meet.
inline bool Inside(const Plumo::Rect& inner, const Plumo::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Whether the two share a pixel.
inline bool Overlap(const Plumo::Rect& a, const Plumo::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

inline std::string Text(const Plumo::Rect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         ", " + std::to_string(r.height) + "]";
}

// The smallest rectangle that holds the points of a width x height grid that pass the test,
// moved to (left, top).
template <typename PointTest>
Plumo::Rect BoundsWhere(int width, int height, PointTest passes, int left, int top) {
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (passes(x, y))
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  return Plumo::Rect(left + x0, top + y0, x1 - x0 + 1, y1 - y0 + 1);
}

}  // namespace testsupport

// Rectangle checks that the layout tests share: containment, overlap and a printable form.
#pragma once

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

}  // namespace testsupport

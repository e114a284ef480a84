// Margins inside a rectangle: left, top, right, bottom.
#pragma once

#include <cstdint>

namespace Plumo {

class Insets {
 public:
  Insets() = default;
  Insets(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
      : left(left), top(top), right(right), bottom(bottom) {}

  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

}  // namespace Plumo

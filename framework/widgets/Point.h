// A point of integer pixels.
#pragma once

#include <cstdint>

namespace Plumo {

class Point {
 public:
  Point() = default;
  Point(std::int32_t x, std::int32_t y) : x(x), y(y) {}

  bool operator==(const Point& other) const = default;

  std::int32_t x = 0;
  std::int32_t y = 0;
};

}  // namespace Plumo

/*
 * Scales a vector to length one: (3, 4) becomes (0.6, 0.8).
 */
#include "game/shell/NormalizeVector2.h"

#include <cmath>

Vector2f NormalizeVector2(Vector2f v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length == 0.0f) return v;
  return {v.x / length, v.y / length};
}

// A 2-D float vector divided by its length.
#pragma once

struct Vector2f {
  float x;
  float y;
};

// The vector unchanged when its length is 0.
Vector2f NormalizeVector2(Vector2f v);

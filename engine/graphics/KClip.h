// Triangle clipping and barycentric interpolation: the quadrilateral blit of a spliced picture
// cuts its source triangles at each piece's rectangle and maps the cut corners to the screen.
#pragma once

#include <cstdint>

// Most triangles one clip can give (each of the four edges at most doubles them).
constexpr std::int32_t kMaxClippedTriangles = 16;

// Clips the triangle (x1, y1), (x2, y2), (x3, y3) against the rectangle; writes the remaining
// triangles to out (6 floats each: x, y of three corners; room for kMaxClippedTriangles) and
// returns their count.
std::int32_t clipPolygon(float x1, float y1, float x2, float y2, float x3, float y3, float left,
                         float top, float right, float bottom, float* out);

// The two values at P interpolated from their values at the corners of triangle ABC, whose
// doubled signed area is given. A degenerate triangle (area 0) gives the values at A.
void interpolateBarycentric(float doubleArea, float px, float py, float ax, float ay, float bx,
                            float by, float cx, float cy, float a0, float a1, float b0, float b1,
                            float c0, float c1, float* out0, float* out1);

// Twice the signed area of triangle ABC.
inline float doubleSignedArea(float ax, float ay, float bx, float by, float cx, float cy) {
  return (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
}

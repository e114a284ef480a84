/*
 * Cuts a triangle to a rectangle and blends corner values for points inside a triangle.
 * clipPolygon sends the triangle through one clipPass per edge, each reading the triangles left by
 * the pass before and writing the smaller ones to the other scratch array.
 */
#include "engine/graphics/KClip.h"

namespace {

struct Point {
  float x;
  float y;
};

struct Triangle {
  Point p[3];
};

// Scratch room for one pass: every pass at most doubles the triangles.
constexpr int kScratchTriangles = 32;

enum class Edge { Top, Bottom, Left, Right };

// The comparisons are strict, so a point exactly on the clip line counts as inside.
bool outside(const Point& p, Edge edge, float e) {
  switch (edge) {
    case Edge::Top:
      return p.y < e;
    case Edge::Bottom:
      return p.y > e;
    case Edge::Left:
      return p.x < e;
    case Edge::Right:
      return p.x > e;
  }
  return false;
}

// Where the segment from the inside corner to the outside corner crosses the clip line.
Point crossing(const Point& in, const Point& out, Edge edge, float e) {
  // The divisor cannot be zero, because the two points lie on different sides of the line. For a
  // top edge at 0, (0, 10) and (10, -10) cross at (5, 0).
  if (edge == Edge::Top || edge == Edge::Bottom)
    return {in.x + (e - in.y) * (out.x - in.x) / (out.y - in.y), e};
  return {e, in.y + (e - in.x) * (out.y - in.y) / (out.x - in.x)};
}

// in and out must be different arrays, since one triangle can produce two before the next is read.
// A triangle with all corners outside is dropped.
int clipPass(const Triangle* in, int count, Edge edge, float e, Triangle* out) {
  int made = 0;
  for (int t = 0; t < count; ++t) {
    const Point* p = in[t].p;
    const bool o[3] = {outside(p[0], edge, e), outside(p[1], edge, e), outside(p[2], edge, e)};
    const int outCount = o[0] + o[1] + o[2];
    if (outCount == 0) {
      out[made++] = in[t];
    } else if (outCount == 1) {
      // Corners in perimeter order starting after the outside one: b and c inside, a outside.
      const int a = o[0] ? 0 : (o[1] ? 1 : 2);
      const Point& pa = p[a];
      const Point& pb = p[(a + 1) % 3];
      const Point& pc = p[(a + 2) % 3];
      const Point cb = crossing(pb, pa, edge, e);
      const Point cc = crossing(pc, pa, edge, e);
      // The remaining four-sided piece is split along the line from pb to cc, and both halves keep
      // the winding.
      out[made++] = {{pb, pc, cc}};
      out[made++] = {{pb, cc, cb}};
    } else if (outCount == 2) {
      const int i = !o[0] ? 0 : (!o[1] ? 1 : 2);
      const Point& pi = p[i];
      out[made++] = {
          {pi, crossing(pi, p[(i + 1) % 3], edge, e), crossing(pi, p[(i + 2) % 3], edge, e)}};
    }
  }
  return made;
}

}  // namespace

// out must have room for six floats per triangle returned. Four passes that at most double give 16
// triangles, so 96 floats suffice; 0 means nothing was left.
std::int32_t clipPolygon(float x1, float y1, float x2, float y2, float x3, float y3, float left,
                         float top, float right, float bottom, float* out) {
  Triangle a[kScratchTriangles];
  Triangle b[kScratchTriangles];
  a[0] = {{{x1, y1}, {x2, y2}, {x3, y3}}};
  int count = 1;
  count = clipPass(a, count, Edge::Top, top, b);
  count = clipPass(b, count, Edge::Bottom, bottom, a);
  count = clipPass(a, count, Edge::Left, left, b);
  // The arrays swap roles on each pass, and after the fourth the result is back in a.
  count = clipPass(b, count, Edge::Right, right, a);
  for (int t = 0; t < count; ++t)
    for (int c = 0; c < 3; ++c) {
      out[t * 6 + c * 2] = a[t].p[c].x;
      out[t * 6 + c * 2 + 1] = a[t].p[c].y;
    }
  return count;
}

// doubleArea must be taken with the corners in the order a, b, c, or the weights change sign. For
// corners (0, 0), (4, 0), (0, 4) and point (1, 1) the weights are 0.5, 0.25 and 0.25.
void interpolateBarycentric(float doubleArea, float px, float py, float ax, float ay, float bx,
                            float by, float cx, float cy, float a0, float a1, float b0, float b1,
                            float c0, float c1, float* out0, float* out1) {
  // A triangle without area has no weights, so the first corner's values are used.
  if (doubleArea == 0.0f) {
    *out0 = a0;
    *out1 = a1;
    return;
  }
  const float wa = doubleSignedArea(px, py, bx, by, cx, cy) / doubleArea;
  const float wb = doubleSignedArea(ax, ay, px, py, cx, cy) / doubleArea;
  const float wc = doubleSignedArea(ax, ay, bx, by, px, py) / doubleArea;
  *out0 = wa * a0 + wb * b0 + wc * c0;
  *out1 = wa * a1 + wb * b1 + wc * c1;
}

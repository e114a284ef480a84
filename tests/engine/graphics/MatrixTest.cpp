// The engine matrix and its builders, the 2-D transform of the side frames, and the clipper.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/graphics/DrenkoTransform.h"
#include "engine/graphics/KClip.h"
#include "engine/graphics/KMatrix.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Treats v as a row and m.m as stored row by row, so a translation sits in m[12] to m[14]. out
// must not be the same array as v, because out[c] is cleared while later columns still have to
// read v.
void rowTimes(const float v[4], const KMatrix& m, float out[4]) {
  for (int c = 0; c < 4; ++c) {
    out[c] = 0;
    for (int k = 0; k < 4; ++k) out[c] += v[k] * m.m[k * 4 + c];
  }
}

// Here the point is a column, unlike in rowTimes: the offsets are mMatrix[2] and mMatrix[5], and
// the third row is not read. Each test calls update() before it reads the matrix through this
// helper.
void apply(const Drenko::Transform& t, float x, float y, float& ox, float& oy) {
  ox = t.mMatrix[0] * x + t.mMatrix[1] * y + t.mMatrix[2];
  oy = t.mMatrix[3] * x + t.mMatrix[4] * y + t.mMatrix[5];
}

TEST(KMatrix, RotationZTurnsTheXAxisOntoY) {
  KMatrix m;
  m.setRotationZ(kPi / 2);
  const float v[4] = {1, 0, 0, 1};
  float r[4];
  // With v = (1, 0, 0, 1) the result is row 0 plus row 3, here (cos, sin, 0, 1). The cosine of a
  // float close to pi / 2 is not exactly 0, hence the tolerance.
  rowTimes(v, m, r);
  EXPECT_NEAR(r[0], 0, 1e-6);
  EXPECT_NEAR(r[1], 1, 1e-6);
  EXPECT_FLOAT_EQ(r[2], 0);
  EXPECT_FLOAT_EQ(r[3], 1);
  KMatrix built;
  makeRotationZ(&built, kPi / 2);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(built.m[i], m.m[i]);
}

TEST(KMatrix, OrthoProjectionValues) {
  KMatrix m;
  makeOrthoProjection(&m, 800, 600, 0, 1);
  // The scales are 2 / 800 = 0.0025 and 2 / 600 = 1 / 300.
  const float expected[16] = {0.0025f, 0, 0, 0, 0, 1.0f / 300, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m.m[i], expected[i]) << i;
  // A float comparison takes -0 for equal to 0, so the loop cannot see the sign of this zero and
  // it needs a check of its own.
  EXPECT_TRUE(std::signbit(m.m[14]));
}

TEST(KMatrix, ProductAppliesTheLeftFactorFirst) {
  KMatrix scale;
  scale.setScaling(2, 3, 1);
  KMatrix move;
  move.setTranslation(10, 20, 5);
  KMatrix product;
  scale.multiply(&product, &move);
  const float v[4] = {1, 1, 1, 1};
  float r[4];
  // Scaling first gives (2, 3, 1), then the move gives (12, 23, 6). With the factors swapped the
  // point would end at (22, 63, 6).
  rowTimes(v, product, r);
  EXPECT_FLOAT_EQ(r[0], 12);
  EXPECT_FLOAT_EQ(r[1], 23);
  EXPECT_FLOAT_EQ(r[2], 6);
  KMatrix other;
  multiplyMatrix(&other, &scale, &move);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(other.m[i], product.m[i]);
  KMatrix id;
  id.setIdentity();
  EXPECT_EQ(id.m[0] + id.m[5] + id.m[10] + id.m[15], 4);
}

TEST(DrenkoTransform, TranslateThenRotate) {
  Drenko::Transform t;
  t.translate(10, 5);
  t.update();
  float x, y;
  apply(t, 1, 1, x, y);
  EXPECT_FLOAT_EQ(x, 11);
  EXPECT_FLOAT_EQ(y, 6);
  // The rotation acts on the already moved point: (1, 0) goes to (11, 5), and a turn by 90 degrees
  // takes (x, y) to (y, -x), so (5, -11).
  t.rotateDeg(90);
  t.update();
  apply(t, 1, 0, x, y);
  EXPECT_NEAR(x, 5, 1e-4);
  EXPECT_NEAR(y, -11, 1e-4);
  EXPECT_FALSE(t.mMatrixMode);
}

TEST(DrenkoTransform, ScaleAfterTranslateBakesTheMatrix) {
  Drenko::Transform t;
  t.translate(10, 0);
  // The point (1, 0) moves to (11, 0) and is then doubled to (22, 0). The mode changes in scale()
  // itself, before update() runs.
  t.scale(2, 2);
  EXPECT_TRUE(t.mMatrixMode);
  t.update();
  float x, y;
  apply(t, 1, 0, x, y);
  EXPECT_FLOAT_EQ(x, 22);
  EXPECT_FLOAT_EQ(y, 0);
  // Later operations act on the matrix directly.
  t.translate(1, 1);
  t.update();
  apply(t, 1, 0, x, y);
  // 22 + 1: the new offset is added after the scaling. Scaled along with the first one it would
  // give 24.
  EXPECT_FLOAT_EQ(x, 23);
  EXPECT_FLOAT_EQ(y, 1);
}

TEST(DrenkoTransform, OneMirrorStaysAParameter) {
  Drenko::Transform t;
  t.scale(-1, 1);
  EXPECT_FALSE(t.mMatrixMode);
  EXPECT_TRUE(t.mScaled);
  t.translate(3, 0);  // after the scale: a post translation
  t.update();
  float x, y;
  // The mirror comes first: (2, 4) becomes (-2, 4), and the offset of 3 then gives (1, 4).
  apply(t, 2, 4, x, y);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 4);
  // A second scale forces matrix mode even though the two mirrors cancel out.
  t.scale(-1, 1);
  EXPECT_TRUE(t.mMatrixMode);
  t.reset();
  EXPECT_FALSE(t.mMatrixMode);
  EXPECT_TRUE(t.mDirty);
  t.update();
  apply(t, 2, 4, x, y);
  EXPECT_FLOAT_EQ(x, 2);
  EXPECT_FLOAT_EQ(y, 4);
}

TEST(DrenkoTransform, RotateWhileScaledGoesToMatrixMode) {
  Drenko::Transform t;
  t.scale(2, 1);
  t.rotateDeg(90);
  EXPECT_TRUE(t.mMatrixMode);
  t.update();
  float x, y;
  apply(t, 1, 0, x, y);  // scaled to (2, 0), then turned
  // The -2 in y proves the order: turning first would give (0, -1), which the scale by (2, 1)
  // leaves unchanged.
  EXPECT_NEAR(x, 0, 1e-5);
  EXPECT_NEAR(y, -2, 1e-5);
}

// t holds three x, y pairs. The absolute value makes the winding of the triangle irrelevant.
float triangleArea(const float* t) {
  return std::fabs(doubleSignedArea(t[0], t[1], t[2], t[3], t[4], t[5])) / 2;
}

TEST(ClipPolygon, Cases) {
  const struct Case {
    const char* name;
    float tri[6];
    int minCount, maxCount;
    float area;
  } cases[] = {
      {"inside", {10, 10, 50, 10, 10, 50}, 1, 1, 800},
      {"above", {10, -50, 50, -50, 10, -10}, 0, 0, 0},
      {"right", {150, 10, 190, 10, 150, 50}, 0, 0, 0},
      // Right triangle 0..200 on both legs over the corner (100, 100) of the 0..100 square:
      // the part inside is the whole square.
      {"over a corner", {0, 0, 200, 0, 0, 200}, 1, 4, 10000},
      {"one corner out", {10, 10, 90, 10, 50, 150}, 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Six floats for each triangle, with room for the largest number the clipper can return.
    float out[kMaxClippedTriangles * 6];
    const int n = clipPolygon(c.tri[0], c.tri[1], c.tri[2], c.tri[3], c.tri[4], c.tri[5], 0, 0, 100,
                              100, out);
    EXPECT_GE(n, c.minCount);
    EXPECT_LE(n, c.maxCount);
    float area = 0;
    for (int t = 0; t < n; ++t) {
      area += triangleArea(out + t * 6);
      for (int k = 0; k < 6; ++k) {
        EXPECT_GE(out[t * 6 + k], -1e-4f);
        EXPECT_LE(out[t * 6 + k], 100 + 1e-4f);
      }
    }
    // An area of 0 in the table means that it is not compared; the clipped apex has its exact area
    // checked in the next test.
    if (c.area > 0) {
      EXPECT_NEAR(area, c.area, 1e-2);
    }
    // A triangle that needs no clipping must come back with the same values in the same corner
    // order, not merely with the same area.
    if (std::string(c.name) == "inside") {
      for (int k = 0; k < 6; ++k) EXPECT_EQ(out[k], c.tri[k]);
    }
  }
}

TEST(ClipPolygon, OneCornerOutKeepsTheInsideArea) {
  // Apex (50, 150) below the bottom edge: the part above y = 100 is a trapezoid.
  float out[kMaxClippedTriangles * 6];
  const int n = clipPolygon(10, 10, 90, 10, 50, 150, 0, 0, 100, 100, out);
  // The four corners of the trapezoid make two triangles; stopping here on another count keeps the
  // read at out + 6 within what was written.
  ASSERT_EQ(n, 2);
  const float full = 80 * 140 / 2.0f;
  const float cut = (80 * 50.0f / 140) * 50 / 2;  // the similar triangle below y = 100
  // 5600 - 714.29 = 4885.71.
  EXPECT_NEAR(triangleArea(out) + triangleArea(out + 6), full - cut, 1e-2);
}

TEST(InterpolateBarycentric, CornersAndCentre) {
  const float area = doubleSignedArea(0, 0, 10, 0, 0, 10);
  float u, v;
  // The point is the second corner, so its weight is 1 and the result is that corner's pair (3,
  // 4).
  interpolateBarycentric(area, 10, 0, 0, 0, 10, 0, 0, 10, 1, 2, 3, 4, 5, 6, &u, &v);
  EXPECT_FLOAT_EQ(u, 3);
  EXPECT_FLOAT_EQ(v, 4);
  // (5, 5) is the middle of the long side: the weights are 0, 0.5 and 0.5, giving 0.5 * 100 and
  // 0.5 * 200.
  interpolateBarycentric(area, 5, 5, 0, 0, 10, 0, 0, 10, 0, 0, 100, 0, 0, 200, &u, &v);
  EXPECT_FLOAT_EQ(u, 50);
  EXPECT_FLOAT_EQ(v, 100);
  // A triangle of zero area has no weights to divide out, so the first corner's pair is expected.
  interpolateBarycentric(0, 5, 5, 0, 0, 0, 0, 0, 0, 7, 8, 1, 1, 1, 1, &u, &v);
  EXPECT_FLOAT_EQ(u, 7);
  EXPECT_FLOAT_EQ(v, 8);
}

}  // namespace

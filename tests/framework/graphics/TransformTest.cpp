/*
 * Checks transforms by their results: points are sent through the general transform's matrix,
 * while the engine form is compared entry by entry. It also pins down when the general transform
 * gives up its simple parameters for a full matrix, which IsComplex reports.
 */
#include <gtest/gtest.h>

#include "framework/graphics/PlumoTeskuTransform.h"
#include "framework/graphics/Transform.h"

using Plumo::Matrix3;
using Plumo::PlumoTeskuTransform;
using Plumo::Transform;

namespace {

// TransformPoint overwrites the local x and y. The tolerance absorbs rounding in the sine and
// cosine.
void expectMaps(Transform& t, float x, float y, float toX, float toY) {
  Plumo::TransformPoint(t.GetMatrix(), x, y);
  EXPECT_NEAR(x, toX, 1e-4f);
  EXPECT_NEAR(y, toY, 1e-4f);
}

TEST(TransformTest, CallsApplyInOrderAndSwitchToTheMatrixWhenTheParametersCannotHoldThem) {
  Transform t;
  expectMaps(t, 3, 4, 3, 4);

  t.Translate(10, 0);
  t.RotateDeg(90);
  EXPECT_FALSE(t.IsComplex());
  // The origin moves to 10, 0 and the quarter turn takes x, y to y, -x, giving 0, -10.
  expectMaps(t, 0, 0, 0, -10);

  t.Reset();
  t.Translate(5, 5);
  t.Scale(2, 2);
  EXPECT_TRUE(t.IsComplex());
  expectMaps(t, 0, 0, 10, 10);

  t.Reset();
  expectMaps(t, 1, 2, 1, 2);
  t.Scale(-1, 1);
  EXPECT_FALSE(t.IsComplex());
  expectMaps(t, 2, 3, -2, 3);
  // Two mirrorings cancel out, yet the second scale already forces the matrix form.
  t.Scale(-1, 1);
  EXPECT_TRUE(t.IsComplex());
  expectMaps(t, 2, 3, 2, 3);

  t.Reset();
  t.RotateDeg(90);
  t.Scale(2, 1);
  EXPECT_TRUE(t.IsComplex());
  t.Reset();
  t.Scale(2, 1);
  t.RotateDeg(90);
  EXPECT_TRUE(t.IsComplex());
  expectMaps(t, 1, 0, 0, -2);
}

TEST(TransformTest, TheEngineFormNegatesTranslationsInX) {
  PlumoTeskuTransform t;
  t.Translate(3, 4);
  const KMatrix& m = t.GetMatrix();
  EXPECT_FLOAT_EQ(m.m[12], -3);
  EXPECT_FLOAT_EQ(m.m[13], 4);
  EXPECT_FLOAT_EQ(m.m[14], 0);

  // In the matrix form each call enters on the left of what came before.
  t.Scale(2, 2);
  t.Translate(1, 0);
  KMatrix expected;
  KMatrix scale, first, second, step;
  expected.setTranslation(-3, 4, 0);
  scale.setScaling(2, 2, 1);
  // The result goes to the first argument, with the calling matrix as the left factor.
  scale.multiply(&first, &expected);
  step.setTranslation(-1, 0, 0);
  step.multiply(&second, &first);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(t.GetMatrix().m[i], second.m[i]) << i;

  t.Reset();
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(t.GetMatrix().m[i], i % 5 == 0 ? 1 : 0) << i;
}

}  // namespace

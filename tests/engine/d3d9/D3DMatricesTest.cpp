// The Direct3D window's matrix builders.
#include <gtest/gtest.h>

#include <array>

#include "engine/d3d/D3DMatrices.h"

namespace d3d9test {
namespace matrixbuilders {

D3DMATRIX fromRows(const std::array<float, 16>& values) {
  D3DMATRIX m;
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = values[i];
  return m;
}

// The row vector (x, y, z, 1) times m.
std::array<float, 4> transform(const D3DMATRIX& m, float x, float y, float z) {
  std::array<float, 4> out{};
  const float v[4] = {x, y, z, 1.0f};
  for (int column = 0; column < 4; ++column)
    for (int k = 0; k < 4; ++k) out[column] += v[k] * m.m[k][column];
  return out;
}

void expectMatrixEq(const D3DMATRIX& actual, const D3DMATRIX& expected) {
  for (int i = 0; i < 16; ++i)
    EXPECT_FLOAT_EQ(actual.m[i / 4][i % 4], expected.m[i / 4][i % 4]) << "element " << i;
}

const D3DMATRIX kA = fromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
const D3DMATRIX kB = fromRows({2, 0, 1, 0, -1, 3, 0, 2, 0, 4, -2, 1, 5, 1, 0, -3});
// kA x kB and kA x kA, worked out by hand.
const D3DMATRIX kAB = fromRows({20, 22, -5, -5, 44, 54, -9, -5, 68, 86, -13, -5, 92, 118, -17, -5});
const D3DMATRIX kAA =
    fromRows({90, 100, 110, 120, 202, 228, 254, 280, 314, 356, 398, 440, 426, 484, 542, 600});

TEST(D3DMatrices, MultiplyGivesTheProductWhateverOutIs) {
  D3DMATRIX out;
  matMultiply(&out, &kA, &kB);
  expectMatrixEq(out, kAB);

  D3DMATRIX a = kA;
  matMultiply(&a, &a, &kB);
  expectMatrixEq(a, kAB);

  D3DMATRIX b = kB;
  matMultiply(&b, &kA, &b);
  expectMatrixEq(b, kAB);

  D3DMATRIX both = kA;
  matMultiply(&both, &both, &both);
  expectMatrixEq(both, kAA);
}

TEST(D3DMatrices, TheLeftTransformOfAProductAppliesFirst) {
  D3DMATRIX move, scale, product;
  matTranslation(&move, 10, 20, 30);
  matScaling(&scale, 2, 3, 4);
  matMultiply(&product, &move, &scale);
  EXPECT_EQ(transform(product, 1, 1, 1), (std::array<float, 4>{22, 63, 124, 1}));
}

TEST(D3DMatrices, RotationTurnsCounterClockwise) {
  D3DMATRIX turn;
  matRotationZ(&turn, 3.1415927f / 2);
  const std::array<float, 4> p = transform(turn, 1, 0, 5);
  EXPECT_NEAR(p[0], 0, 1e-6);
  EXPECT_NEAR(p[1], 1, 1e-6);
  EXPECT_FLOAT_EQ(p[2], 5);
  EXPECT_FLOAT_EQ(p[3], 1);
}

TEST(D3DMatrices, OrthoMapsTheAreaOntoTheUnitCubeAndDepthRange) {
  D3DMATRIX ortho;
  matOrtho(&ortho, 1024, 768, 2, 6);
  EXPECT_EQ(transform(ortho, 512, -384, 2), (std::array<float, 4>{1, -1, 0, 1}));
  EXPECT_EQ(transform(ortho, -512, 384, 6), (std::array<float, 4>{-1, 1, 1, 1}));
}

// A drawing point moved half a unit onto the pixel centres lands half a pixel before its game
// point however many pixels a unit spans; at one pixel a unit the projection stays as it is.
TEST(D3DMatrices, FitHalfPixelKeepsTheCentreMoveHalfAPixelInAScaledView) {
  struct Case {
    float unitsPerPixelX, unitsPerPixelY;
  };
  for (const Case c :
       {Case{1, 1}, Case{768.0f / 1080, 768.0f / 1080}, Case{0.8f, 0.5f}, Case{2, 2}}) {
    SCOPED_TRACE(testing::Message() << c.unitsPerPixelX << " x " << c.unitsPerPixelY);
    const float width = 1024;
    const float height = 768;
    D3DMATRIX projection;
    matOrtho(&projection, width, height, 0, 1);
    matFitHalfPixel(&projection, c.unitsPerPixelX, c.unitsPerPixelY);
    // Game point (100, 50) drawn at (99.5, 49.5), y negated, in a view centred on the game.
    const std::array<float, 4> clip =
        transform(projection, 99.5f - width / 2, height / 2 - 49.5f, 0);
    const float pixelX = (clip[0] + 1) * 0.5f * width / c.unitsPerPixelX;
    const float pixelY = (1 - clip[1]) * 0.5f * height / c.unitsPerPixelY;
    EXPECT_NEAR(pixelX, 100 / c.unitsPerPixelX - 0.5f, 1e-3f);
    EXPECT_NEAR(pixelY, 50 / c.unitsPerPixelY - 0.5f, 1e-3f);
  }
}

}  // namespace matrixbuilders
}  // namespace d3d9test

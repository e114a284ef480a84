/*
 * Multiplies 3 x 3 matrices and applies one to a point; with column vectors, the right-hand factor
 * of a product acts on the point first.
 */
#include "framework/graphics/Matrix3.h"

namespace Plumo {

Matrix3 MultiplyMatrix(const Matrix3& a, const Matrix3& b) {
  Matrix3 out;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) sum += a.m[row][k] * b.m[k][col];
      out.m[row][col] = sum;
    }
  return out;
}

void TransformPoint(const Matrix3& matrix, float& x, float& y) {
  const auto& m = matrix.m;
  // Both sums need the old x and y.
  const float outX = m[0][0] * x + m[0][1] * y + m[0][2];
  const float outY = m[1][0] * x + m[1][1] * y + m[1][2];
  x = outX;
  y = outY;
}

}  // namespace Plumo

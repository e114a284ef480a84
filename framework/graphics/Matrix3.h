// A 3 x 3 float matrix, row by row, for column vectors (x, y, 1): the translation sits in the
// third column.
#pragma once

namespace Plumo {

class Matrix3 {
 public:
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// a x b, rows by columns.
Matrix3 MultiplyMatrix(const Matrix3& a, const Matrix3& b);
// The point (x, y, 1) times the matrix, in place.
void TransformPoint(const Matrix3& matrix, float& x, float& y);

}  // namespace Plumo

#include "framework/graphics/Transform.h"

#include <cmath>

namespace Plumo {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

void Transform::Reset() { mMatrix = Matrix3(); }

void Transform::Premultiply(const Matrix3& left) {
  Matrix3 out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      out.m[r][c] = left.m[r][0] * mMatrix.m[0][c] + left.m[r][1] * mMatrix.m[1][c] +
                    left.m[r][2] * mMatrix.m[2][c];
    }
  }
  mMatrix = out;
}

void Transform::Translate(float tx, float ty) {
  Matrix3 t;
  t.m[0][2] = tx;
  t.m[1][2] = ty;
  Premultiply(t);
}

void Transform::RotateRad(float angle) {
  Matrix3 r;
  r.m[0][0] = std::cos(angle);
  r.m[0][1] = std::sin(angle);
  r.m[1][0] = -std::sin(angle);
  r.m[1][1] = std::cos(angle);
  Premultiply(r);
}

void Transform::RotateDeg(float degrees) {
  RotateRad(static_cast<float>(static_cast<double>(degrees) * static_cast<double>(kPi) / 180.0));
}

void Transform::Scale(float sx, float sy) {
  Matrix3 s;
  s.m[0][0] = sx;
  s.m[1][1] = sy;
  Premultiply(s);
}

}  // namespace Plumo

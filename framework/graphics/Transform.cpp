/*
 * Forwards operations to the engine's transform and copies its matrix out on request. Degrees go
 * through the virtual RotateRad, so an override there serves both.
 */
#include "framework/graphics/Transform.h"

namespace Plumo {

void Transform::MakeComplex() { mForm.makeMatrixMode(); }

void Transform::CalcMatrix() { mForm.update(); }

void Transform::Reset() { mForm.reset(); }

void Transform::Translate(float tx, float ty) { mForm.translate(tx, ty); }

void Transform::RotateRad(float angle) { mForm.rotateRad(angle); }

void Transform::RotateDeg(float degrees) { RotateRad(Drenko::Transform::toRadians(degrees)); }

void Transform::Scale(float sx, float sy) { mForm.scale(sx, sy); }

const Matrix3& Transform::GetMatrix() {
  CalcMatrix();
  // Row by row: value 5 lands in m[1][2].
  for (int i = 0; i < 9; ++i) mMatrix.m[i / 3][i % 3] = mForm.mMatrix[i];
  return mMatrix;
}

}  // namespace Plumo

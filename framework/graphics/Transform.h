// A 2-D affine transform built from translations, rotations and scalings applied in call order,
// yielded as a 3 x 3 matrix for column vectors.
#pragma once

#include "framework/graphics/Matrix3.h"

namespace Plumo {

class Transform {
 public:
  Transform() = default;
  virtual ~Transform() = default;

  virtual void Reset();
  virtual void Translate(float tx, float ty);
  virtual void RotateRad(float angle);
  virtual void RotateDeg(float degrees);
  virtual void Scale(float sx, float sy);

  const Matrix3& GetMatrix() const { return mMatrix; }

 private:
  // matrix = left x matrix: the new operation applies after the earlier ones.
  void Premultiply(const Matrix3& left);

  Matrix3 mMatrix;
};

}  // namespace Plumo

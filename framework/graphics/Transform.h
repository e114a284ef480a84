// A 2-D affine transform built from translations, rotations and scalings. It stays in a cheap
// parameter form while the calls allow and yields a 3 x 3 matrix for column vectors.
#pragma once

#include "engine/graphics/DrenkoTransform.h"
#include "framework/graphics/Matrix3.h"

namespace Plumo {

class Transform {
 public:
  Transform() = default;
  virtual ~Transform() = default;

  virtual void MakeComplex();
  virtual void CalcMatrix();
  virtual void Reset();
  virtual void Translate(float tx, float ty);
  virtual void RotateRad(float angle);
  virtual void RotateDeg(float degrees);
  virtual void Scale(float sx, float sy);

  // Builds the matrix first when the form changed.
  const Matrix3& GetMatrix();
  bool IsComplex() const { return mForm.mMatrixMode; }

 protected:
  // The parameter form, and the matrix once built; the engine's transform keeps the rules.
  Drenko::Transform mForm;

 private:
  Matrix3 mMatrix;
};

}  // namespace Plumo

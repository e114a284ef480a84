// The 2-D transform whose result is an engine matrix (row vectors, translation in the fourth
// row), pushed on the drawing context's world-matrix stack. Translations enter with x negated.
#pragma once

#include "engine/graphics/KMatrix.h"
#include "framework/graphics/Transform.h"

namespace Plumo {

class PlumoTeskuTransform : public Transform {
 public:
  void MakeComplex() override;
  void CalcMatrix() override;
  void Reset() override;
  void Translate(float tx, float ty) override;
  void RotateRad(float angle) override;
  void Scale(float sx, float sy) override;

  const KMatrix& GetMatrix();

 private:
  // engine matrix = step x engine matrix
  void Premultiply(const KMatrix& step);

  KMatrix mEngineMatrix;
};

}  // namespace Plumo

// The 2-D transform whose result is an engine matrix (row vectors, x of translations negated),
// for the drawing context's world-matrix stack.
#pragma once

#include "engine/graphics/KMatrix.h"

namespace Plumo {

class PlumoTeskuTransform {
 public:
  PlumoTeskuTransform() = default;
  virtual ~PlumoTeskuTransform() = default;

  virtual void Reset() { mEngineMatrix.setIdentity(); }
  virtual void Translate(float tx, float ty);
  virtual void RotateRad(float angle);
  virtual void Scale(float sx, float sy);

  const KMatrix& GetMatrix() const { return mEngineMatrix; }

 private:
  // engine matrix = left x engine matrix
  void Premultiply(const KMatrix& left);

  KMatrix mEngineMatrix;
};

}  // namespace Plumo

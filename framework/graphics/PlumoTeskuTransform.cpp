#include "framework/graphics/PlumoTeskuTransform.h"

namespace Plumo {

void PlumoTeskuTransform::Premultiply(const KMatrix& left) {
  KMatrix out;
  left.multiply(&out, &mEngineMatrix);
  mEngineMatrix = out;
}

void PlumoTeskuTransform::Translate(float tx, float ty) {
  KMatrix t;
  t.setTranslation(-tx, ty, 0.0f);
  Premultiply(t);
}

void PlumoTeskuTransform::RotateRad(float angle) {
  KMatrix r;
  r.setRotationZ(angle);
  Premultiply(r);
}

void PlumoTeskuTransform::Scale(float sx, float sy) {
  KMatrix s;
  s.setScaling(sx, sy, 1.0f);
  Premultiply(s);
}

}  // namespace Plumo

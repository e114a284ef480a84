/*
 * Builds translation, rotation, scaling and orthographic projection matrices and multiplies them.
 * Each builder starts by overwriting all sixteen entries, so nothing of the old content survives
 * and calls on one matrix replace each other instead of adding up; transforms are combined only
 * through multiplyMatrix.
 */
#include "engine/graphics/KMatrix.h"

#include <cmath>

namespace {

void clear(KMatrix* out) {
  for (float& v : out->m) v = 0.0f;
}

}  // namespace

void KMatrix::setIdentity() {
  clear(this);
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void KMatrix::multiply(KMatrix* out, const KMatrix* other) const {
  multiplyMatrix(out, this, other);
}

void KMatrix::setTranslation(float x, float y, float z) {
  setIdentity();
  m[12] = x;
  m[13] = y;
  m[14] = z;
}

void KMatrix::setRotationZ(float radians) { makeRotationZ(this, radians); }

void KMatrix::setScaling(float sx, float sy, float sz) {
  clear(this);
  m[0] = sx;
  m[5] = sy;
  m[10] = sz;
  m[15] = 1.0f;
}

// Maps x from -width/2..width/2 to -1..1, y likewise, and z from nearZ..farZ to 0..1. Width and
// height must not be 0, and farZ must differ from nearZ.
void makeOrthoProjection(KMatrix* out, float width, float height, float nearZ, float farZ) {
  clear(out);
  out->m[0] = 2.0f / width;
  out->m[5] = 2.0f / height;
  out->m[10] = 1.0f / (farZ - nearZ);
  out->m[14] = nearZ / (nearZ - farZ);
  out->m[15] = 1.0f;
}

void makeRotationZ(KMatrix* out, float radians) {
  clear(out);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // With row vectors, (1, 0) becomes (c, s), so a quarter turn takes the x axis to the y axis.
  out->m[0] = c;
  out->m[1] = s;
  out->m[4] = -s;
  out->m[5] = c;
  out->m[10] = out->m[15] = 1.0f;
}

void multiplyMatrix(KMatrix* out, const KMatrix* a, const KMatrix* b) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a->m[row * 4 + k] * b->m[k * 4 + col];
      // Written while later entries still read a and b, hence the ban on sharing out with either.
      out->m[row * 4 + col] = sum;
    }
}

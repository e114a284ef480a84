// The engine's 4 x 4 float matrix: row by row, for row vectors multiplied on the left, so the
// translation sits in m[12], m[13], m[14] and in a product A x B the transform A applies first.
// The free-standing builders below use the same layout.
#pragma once

class KMatrix {
 public:
  void setIdentity();
  // out = this x other; out must be a third matrix.
  void multiply(KMatrix* out, const KMatrix* other) const;
  void setTranslation(float x, float y, float z);
  void setRotationZ(float radians);
  void setScaling(float sx, float sy, float sz);

  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Each writes the whole output.
void makeOrthoProjection(KMatrix* out, float width, float height, float nearZ, float farZ);
void makeRotationZ(KMatrix* out, float radians);
// out = a x b; out must differ from a and b.
void multiplyMatrix(KMatrix* out, const KMatrix* a, const KMatrix* b);

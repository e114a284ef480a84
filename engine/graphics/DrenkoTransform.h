// A 2-D affine transform that keeps a cheap parameter form (translation, scale, rotation, post
// translation) as long as the calls allow and builds its 3 x 3 matrix lazily; a call that the
// parameters cannot express bakes them into the matrix for good. Column vectors: each operation
// multiplies on the left. The windows place their side frames with it.
#pragma once

namespace Drenko {

class Transform {
 public:
  Transform() = default;

  virtual void makeMatrixMode();
  virtual void update();
  virtual void reset();
  virtual void translate(float dx, float dy);
  virtual void rotateRad(float angle);
  virtual void rotateDeg(float degrees);
  virtual void scale(float sx, float sy);

  // degrees x pi / 180 in double, with pi rounded to float.
  static float toRadians(float degrees);
  // True when scale(sx, sy) stays in the parameter form.
  bool keepsScaleParameter(float sx, float sy) const;

  // x' = m[0] x + m[1] y + m[2], y' = m[3] x + m[4] y + m[5]; read after update().
  float mMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  bool mDirty = true;
  bool mMatrixMode = false;
  bool mRotated = false;
  bool mScaled = false;
  float mTx = 0.0f;
  float mTy = 0.0f;
  float mPostTx = 0.0f;
  float mPostTy = 0.0f;
  float mSx = 1.0f;
  float mSy = 1.0f;
  float mAngle = 0.0f;

 private:
  // matrix = left x matrix
  void premultiply(const float left[9]);
};

}  // namespace Drenko

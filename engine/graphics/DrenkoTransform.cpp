/*
 * Composes 2-D moves, turns and scales, holding them as plain parameters at first and as a matrix
 * once a call does not fit. In parameter form the calls only adjust fields and set mDirty, and
 * update() builds the matrix from them. In matrix form each call multiplies its step into mMatrix
 * at once, so mDirty stays clear.
 */
#include "engine/graphics/DrenkoTransform.h"

#include <cmath>

namespace Drenko {

namespace {

constexpr double kPi = 3.1415927410125732;

void translation(float out[9], float x, float y) {
  const float m[9] = {1, 0, x, 0, 1, y, 0, 0, 1};
  for (int i = 0; i < 9; ++i) out[i] = m[i];
}

// A positive angle takes the x axis towards negative y: a quarter turn sends (1, 0) to (0, -1).
void rotation(float out[9], float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  const float m[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) out[i] = m[i];
}

void scaling(float out[9], float x, float y) {
  const float m[9] = {x, 0, 0, 0, y, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) out[i] = m[i];
}

}  // namespace

void Transform::premultiply(const float left[9]) {
  // A separate result is needed because every column of the old matrix is read again for each row.
  float product[9];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) sum += left[row * 3 + k] * mMatrix[k * 3 + col];
      product[row * 3 + col] = sum;
    }
  for (int i = 0; i < 9; ++i) mMatrix[i] = product[i];
}

// update() runs once more to bring pending parameters into the matrix; from then on the parameter
// fields are no longer read. Only reset() returns to parameter form.
void Transform::makeMatrixMode() {
  if (mMatrixMode) return;
  mMatrixMode = true;
  update();
}

void Transform::update() {
  if (!mDirty) return;
  translation(mMatrix, mTx, mTy);
  if (mScaled) {
    // Writing over the diagonal is enough, because scale() accepts a parameter only while mTx and
    // mTy are zero.
    mMatrix[0] = mSx;
    mMatrix[4] = mSy;
  }
  float step[9];
  if (mRotated) {
    rotation(step, mAngle);
    premultiply(step);
  }
  if (mPostTx != 0.0f || mPostTy != 0.0f) {
    translation(step, mPostTx, mPostTy);
    premultiply(step);
  }
  mDirty = false;
}

void Transform::reset() { *this = Transform(); }

void Transform::translate(float dx, float dy) {
  if (mMatrixMode) {
    float step[9];
    translation(step, dx, dy);
    premultiply(step);
    return;
  }
  mDirty = true;
  // Shifts made after a turn or scale are kept apart, since update() must apply them last.
  if (!mRotated && !mScaled) {
    mTx += dx;
    mTy += dy;
  } else {
    mPostTx += dx;
    mPostTy += dy;
  }
}

void Transform::rotateRad(float angle) {
  if (!mMatrixMode && !mScaled) {
    mAngle += angle;
    mDirty = true;
    mRotated = true;
    return;
  }
  makeMatrixMode();
  float step[9];
  rotation(step, angle);
  premultiply(step);
}

float Transform::toRadians(float degrees) { return static_cast<float>(degrees * kPi / 180.0); }

void Transform::rotateDeg(float degrees) { rotateRad(toRadians(degrees)); }

bool Transform::keepsScaleParameter(float sx, float sy) const {
  // A unit scale may be mirrored once and stay a parameter.
  return !mMatrixMode && !mRotated && mTx == 0.0f && mTy == 0.0f && sy >= 0.0f &&
         (sx >= 0.0f || mSx * sx == -1.0f);
}

void Transform::scale(float sx, float sy) {
  if (keepsScaleParameter(sx, sy)) {
    mSx *= sx;
    mSy *= sy;
    mDirty = true;
    mScaled = true;
    return;
  }
  makeMatrixMode();
  float step[9];
  scaling(step, sx, sy);
  premultiply(step);
}

}  // namespace Drenko

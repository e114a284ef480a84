/*
 * Keeps a transform as parameters while it can and switches to accumulating engine matrices when
 * it cannot. In parameter form, CalcMatrix rebuilds the matrix on demand; in matrix mode, new
 * steps are multiplied straight into it.
 */
#include "framework/graphics/PlumoTeskuTransform.h"

namespace Plumo {

namespace {

KMatrix translation(float x, float y) {
  KMatrix m;
  m.setTranslation(-x, y, 0.0f);
  return m;
}

KMatrix rotation(float angle) {
  KMatrix m;
  m.setRotationZ(angle);
  return m;
}

KMatrix scaling(float sx, float sy) {
  KMatrix m;
  m.setScaling(sx, sy, 1.0f);
  return m;
}

}  // namespace

void PlumoTeskuTransform::Premultiply(const KMatrix& step) {
  KMatrix product;
  step.multiply(&product, &mEngineMatrix);
  mEngineMatrix = product;
}

void PlumoTeskuTransform::MakeComplex() {
  // The mode changes once, and the parameters gathered so far are built into the matrix before
  // further steps multiply it.
  if (mForm.mMatrixMode) return;
  mForm.mMatrixMode = true;
  CalcMatrix();
}

void PlumoTeskuTransform::CalcMatrix() {
  // A clean form skips the rebuild, which would otherwise discard steps multiplied in since.
  if (!mForm.mDirty) return;
  mForm.mDirty = false;
  mEngineMatrix = translation(mForm.mTx, mForm.mTy);
  if (mForm.mScaled)
    Premultiply(scaling(mForm.mSx, mForm.mSy));
  else if (mForm.mRotated)
    Premultiply(rotation(mForm.mAngle));
  if (mForm.mPostTx != 0.0f || mForm.mPostTy != 0.0f)
    Premultiply(translation(mForm.mPostTx, mForm.mPostTy));
}

void PlumoTeskuTransform::Reset() {
  Transform::Reset();
  mEngineMatrix.setIdentity();
}

void PlumoTeskuTransform::Translate(float tx, float ty) {
  if (mForm.mMatrixMode)
    Premultiply(translation(tx, ty));
  else
    mForm.translate(tx, ty);
}

void PlumoTeskuTransform::RotateRad(float angle) {
  // A rotation after a scale needs the matrix, because CalcMatrix applies one or the other.
  if (!mForm.mMatrixMode && !mForm.mScaled) {
    mForm.rotateRad(angle);
    return;
  }
  MakeComplex();
  Premultiply(rotation(angle));
}

void PlumoTeskuTransform::Scale(float sx, float sy) {
  if (mForm.keepsScaleParameter(sx, sy)) {
    mForm.scale(sx, sy);
    return;
  }
  MakeComplex();
  Premultiply(scaling(sx, sy));
}

const KMatrix& PlumoTeskuTransform::GetMatrix() {
  CalcMatrix();
  return mEngineMatrix;
}

}  // namespace Plumo

/*
 * Builds and combines 4x4 matrices for row vectors, so translation sits in the fourth row and a
 * product applies its left factor first.
 */
#include "engine/d3d/D3DMatrices.h"

#include <cmath>

void matMultiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b) {
  // Computed aside, so that out may be one of the inputs.
  D3DMATRIX product;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a->m[row][k] * b->m[k][column];
      product.m[row][column] = sum;
    }
  *out = product;
}

void matScaling(D3DMATRIX* out, float sx, float sy, float sz) {
  *out = D3DMATRIX{};
  out->_11 = sx;
  out->_22 = sy;
  out->_33 = sz;
  out->_44 = 1.0f;
}

void matTranslation(D3DMATRIX* out, float tx, float ty, float tz) {
  matScaling(out, 1.0f, 1.0f, 1.0f);
  out->_41 = tx;
  out->_42 = ty;
  out->_43 = tz;
}

void matRotationZ(D3DMATRIX* out, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  matScaling(out, 1.0f, 1.0f, 1.0f);
  out->_11 = c;
  out->_12 = s;
  // A positive angle, in radians, turns x toward y: a quarter turn takes (1, 0) to (0, 1).
  out->_21 = -s;
  out->_22 = c;
}

void matOrtho(D3DMATRIX* out, float width, float height, float zn, float zf) {
  // Depth zn maps to 0 and zf to 1, so the two must differ.
  const float depthScale = 1.0f / (zf - zn);
  *out = D3DMATRIX{};
  out->_11 = 2.0f / width;
  out->_22 = 2.0f / height;
  out->_33 = depthScale;
  out->_43 = -zn * depthScale;
  out->_44 = 1.0f;
}

void matFitHalfPixel(D3DMATRIX* projection, float unitsPerPixelX, float unitsPerPixelY) {
  if (unitsPerPixelX == 1.0f && unitsPerPixelY == 1.0f) return;
  D3DMATRIX step;
  // y grows upward in the drawing space.
  matTranslation(&step, 0.5f - 0.5f * unitsPerPixelX, 0.5f * unitsPerPixelY - 0.5f, 0.0f);
  // Window fills already shift by half a unit; at 2 units per pixel the step adds -0.5 in x and
  // +0.5 in y, making half a pixel. It stands on the left to act before the projection.
  matMultiply(projection, &step, projection);
}

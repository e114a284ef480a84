// The matrix builders of the Direct3D window and pictures: 4 x 4 row-major matrices for row
// vectors (the translation is in the fourth row; in a product a x b the transform a applies
// first), as the runtimes' transform calls take them. Each writes all 16 values of its output.
#pragma once

#include "platform/d3d/D3DCommon.h"

// out = a x b; out may be a, b or both.
void matMultiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b);
void matScaling(D3DMATRIX* out, float sx, float sy, float sz);
void matTranslation(D3DMATRIX* out, float tx, float ty, float tz);
// Counter-clockwise about the z axis, in radians.
void matRotationZ(D3DMATRIX* out, float angle);
// Maps a width x height area centred on the origin onto -1..1, and zn..zf onto 0..1.
void matOrtho(D3DMATRIX* out, float width, float height, float zn, float zf);
// Drawing positions are moved half a unit left and up, onto the pixel centres. Where a unit is
// not a pixel (the game picture scaled on the back buffer), moves a projection's input back by
// what that half unit exceeds half a pixel, so that the picture samples as OpenGL's does.
void matFitHalfPixel(D3DMATRIX* projection, float unitsPerPixelX, float unitsPerPixelY);

// The four flexible vertex formats the runtimes draw, and how many vertices a draw reads.
#pragma once

#include "platform/d3d/D3DCommon.h"

namespace platform::d3d {

// Pre-transformed, coloured, one texture: x y z rhw, colour, u v.
constexpr DWORD kTransformedVertex = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Untransformed, coloured, one texture: x y z, colour, u v.
constexpr DWORD kColoredVertex = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Untransformed with a normal and one texture: x y z, nx ny nz, u v.
constexpr DWORD kMeshVertex = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// Untransformed, coloured, two textures: x y z, colour, u1 v1, u2 v2.
constexpr DWORD kDualTextureVertex = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

// Bytes of one vertex; 0 for a format the runtimes do not draw.
UINT vertexStride(DWORD fvf);
// Vertices a draw of primitiveCount primitives reads; 0 for an unknown primitive type.
UINT verticesForPrimitives(D3DPRIMITIVETYPE type, UINT primitiveCount);

}  // namespace platform::d3d

// Where a flexible vertex format puts each field, and how many vertices and indices a primitive
// run takes.
#pragma once

#include <GL/gl.h>

#include "platform/d3d/D3DCommon.h"

namespace platform::d3d {

struct VertexLayout {
  // XYZRHW: screen pixels and a reciprocal w, no transform and no lighting.
  bool pretransformed = false;
  int positionFloats = 3;
  int normalOffset = -1;
  int diffuseOffset = -1;
  int texCoordOffset = -1;
  int texCoordSets = 0;
  int size = 0;
};

VertexLayout vertexLayout(DWORD fvf);

struct PrimitiveRun {
  GLenum mode = GL_TRIANGLES;  // the OpenGL primitive a queue of such runs is drawn as
  int vertices = 0;
  int indices = 0;  // as a list of mode's primitives
};

// Zero vertices for a type the executor does not draw.
inline PrimitiveRun primitiveRun(D3DPRIMITIVETYPE type, UINT primitives) {
  const int n = static_cast<int>(primitives);
  switch (type) {
    case D3DPT_POINTLIST:
      return {GL_POINTS, n, n};
    case D3DPT_LINELIST:
      return {GL_LINES, 2 * n, 2 * n};
    case D3DPT_LINESTRIP:
      return {GL_LINES, n + 1, 2 * n};
    case D3DPT_TRIANGLELIST:
      return {GL_TRIANGLES, 3 * n, 3 * n};
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return {GL_TRIANGLES, n + 2, 3 * n};
    default:
      return {GL_TRIANGLES, 0, 0};
  }
}

// The native OpenGL primitive for drawing the run straight from the caller's vertices.
GLenum nativeMode(D3DPRIMITIVETYPE type);

}  // namespace platform::d3d

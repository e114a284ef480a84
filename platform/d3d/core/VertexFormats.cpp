/*
 * Answers from fixed cases how many bytes a vertex takes and how many vertices a draw reads.
 */
#include "platform/d3d/core/VertexFormats.h"

namespace platform::d3d {

UINT vertexStride(DWORD fvf) {
  switch (fvf) {
    case kTransformedVertex:
      // Four floats, a 4-byte colour and two floats: 16 + 4 + 8.
      return 28;
    case kColoredVertex:
      return 24;
    case kMeshVertex:
    case kDualTextureVertex:
      return 32;
    default:
      return 0;
  }
}

UINT verticesForPrimitives(D3DPRIMITIVETYPE type, UINT primitiveCount) {
  switch (type) {
    case D3DPT_POINTLIST:
      return primitiveCount;
    case D3DPT_LINELIST:
      return primitiveCount * 2;
    case D3DPT_LINESTRIP:
      return primitiveCount + 1;
    case D3DPT_TRIANGLELIST:
      return primitiveCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      // After the first triangle each one adds a vertex: 2 triangles read 4.
      return primitiveCount + 2;
  }
  return 0;
}

}  // namespace platform::d3d

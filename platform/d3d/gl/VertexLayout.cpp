/*
 * Works out the byte offsets of a vertex from its format bits, and the OpenGL primitive for a
 * Direct3D one. The offsets build up in the fixed order in which Direct3D stores the fields, so
 * the order of the checks matters.
 */
#include "platform/d3d/gl/VertexLayout.h"

namespace platform::d3d {
namespace {

constexpr DWORD kPositionMask = 0x00E;
constexpr DWORD kPointSize = 0x020;
constexpr DWORD kSpecular = 0x080;
constexpr int kTexCountShift = 8;
constexpr DWORD kTexCountMask = 0xF;

}  // namespace

VertexLayout vertexLayout(DWORD fvf) {
  VertexLayout layout;
  int offset = 0;
  if ((fvf & kPositionMask) == D3DFVF_XYZRHW) {
    layout.pretransformed = true;
    layout.positionFloats = 4;
    offset = 16;
  } else {
    // For position, normal and one texture set (0x112), the normal lands at 12, the texture
    // coordinates at 24, and the size is 32.
    offset = 12;
  }
  if (fvf & D3DFVF_NORMAL) {
    layout.normalOffset = offset;
    offset += 12;
  }
  // Point size and specular get no offset in the layout, but their four bytes still count, or the
  // later fields would be read too early.
  if (fvf & kPointSize) offset += 4;
  if (fvf & D3DFVF_DIFFUSE) {
    layout.diffuseOffset = offset;
    offset += 4;
  }
  if (fvf & kSpecular) offset += 4;
  layout.texCoordSets = static_cast<int>((fvf >> kTexCountShift) & kTexCountMask);
  if (layout.texCoordSets > 0) layout.texCoordOffset = offset;
  offset += layout.texCoordSets * 8;
  layout.size = offset;
  return layout;
}

GLenum nativeMode(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST:
      return GL_POINTS;
    case D3DPT_LINELIST:
      return GL_LINES;
    case D3DPT_LINESTRIP:
      return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
      return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
      return GL_TRIANGLE_FAN;
    default:
      return GL_TRIANGLES;
  }
}

}  // namespace platform::d3d

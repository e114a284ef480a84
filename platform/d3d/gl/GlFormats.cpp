/*
 * Translates Direct3D formats to OpenGL ones, colour formats through a table searched in order and
 * depth formats through a switch. Unknown formats give null or 0, which callers have to check.
 */
#include "platform/d3d/gl/GlFormats.h"

namespace platform::d3d {
namespace {

// The reversed packed types put the first component in the lowest bits, so GL_BGRA matches a
// Direct3D texel: 0x80FF0000 is red with alpha 128.
constexpr ColorFormatGl kColorFormats[] = {
    {D3DFMT_X1R5G5B5, GL_RGB5, GL_RGB, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2},
    {D3DFMT_R5G6B5, GL_RGB565, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
    {D3DFMT_A1R5G5B5, GL_RGB5_A1, GL_RGBA, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2},
    {D3DFMT_A4R4G4B4, GL_RGBA4, GL_RGBA, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2},
    {D3DFMT_R8G8B8, GL_RGB8, GL_RGB, GL_BGR, GL_UNSIGNED_BYTE, 3},
    {D3DFMT_X8R8G8B8, GL_RGB8, GL_RGB, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4},
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4},
};

}  // namespace

const ColorFormatGl* colorFormatGl(D3DFORMAT format) {
  for (const ColorFormatGl& entry : kColorFormats)
    if (entry.format == format) return &entry;
  // A found entry lies in the static table, so its pointer stays valid and needs no owner.
  return nullptr;
}

GLenum depthFormatGl(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D16:
      return GL_DEPTH_COMPONENT16;
    case D3DFMT_D24X8:
      return GL_DEPTH_COMPONENT24;
    case D3DFMT_D32:
      return GL_DEPTH_COMPONENT32;
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D24X4S4:
      return GL_DEPTH24_STENCIL8;
    default:
      return 0;
  }
}

// One comparison is enough because depthFormatGl() gives this format for each stencil format it
// knows.
bool hasStencil(GLenum depthFormat) { return depthFormat == GL_DEPTH24_STENCIL8; }

}  // namespace platform::d3d

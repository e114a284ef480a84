// How the runtimes' texel formats are held and moved in OpenGL. Texels go up and come back in the
// Direct3D layout through packed pixel types, so nothing is converted by hand.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/d3d/D3DCommon.h"

namespace platform::d3d {

struct ColorFormatGl {
  D3DFORMAT format;
  // What the texture is made with; a format without alpha samples alpha 1.
  GLenum internalFormat;
  // A plainer internal format for drivers that refuse the first one.
  GLenum fallbackFormat;
  // The Direct3D texel layout as OpenGL pixel format and type.
  GLenum pixelFormat;
  GLenum pixelType;
  int bytesPerTexel;
};

// Null for a format that is not one of the seven colour formats.
const ColorFormatGl* colorFormatGl(D3DFORMAT format);

// The renderbuffer format of a depth-stencil format, 0 for none; formats with stencil bits share
// one packed format.
GLenum depthFormatGl(D3DFORMAT format);
bool hasStencil(GLenum depthFormat);

}  // namespace platform::d3d

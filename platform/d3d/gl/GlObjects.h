// The executor's own objects behind the opaque pointers the runtime core holds.
#pragma once

#include <GL/gl.h>

#include "platform/d3d/D3DCommon.h"
#include "platform/d3d/gl/GlFormats.h"

namespace platform::d3d {

// Texture parameters as last sent for one texture: filters and addressing are sampler states in
// Direct3D and texture parameters in OpenGL.
struct SamplerParameters {
  GLint magFilter = GL_NEAREST;
  GLint minFilter = GL_NEAREST;
  GLint wrapS = GL_REPEAT;
  GLint wrapT = GL_REPEAT;
  bool operator==(const SamplerParameters&) const = default;
};

struct GlTexture {
  GLuint name = 0;
  const ColorFormatGl* format = nullptr;
  int width = 0;
  int height = 0;
  int levels = 1;
  // Render targets: the framebuffer drawing into level 0 and the depth buffer attached to it.
  GLuint framebuffer = 0;
  GLuint attachedDepth = 0;
  GLenum attachedDepthFormat = 0;
  SamplerParameters sent;
};

struct GlDepthSurface {
  GLuint renderbuffer = 0;
  GLenum format = 0;
  int width = 0;
  int height = 0;
};

}  // namespace platform::d3d

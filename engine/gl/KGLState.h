// The OpenGL extension entry points the window found when it made its context, shared with the
// picture and batch code.
#pragma once

#include <cstddef>

#include "platform/wgl/Wgl.h"

// Extension entry points, none until the window finds them.
struct KGLExtensions {
  PFNWGLSWAPINTERVALEXTPROC wglSwapIntervalEXT = nullptr;
  void (*glMultiTexCoord2fARB)(unsigned, float, float) = nullptr;
  void (*glActiveTextureARB)(unsigned) = nullptr;
  void (*glClientActiveTextureARB)(unsigned) = nullptr;
  void (*glGenBuffersARB)(int, unsigned*) = nullptr;
  void (*glBindBufferARB)(unsigned, unsigned) = nullptr;
  void (*glBufferDataARB)(unsigned, std::ptrdiff_t, const void*, unsigned) = nullptr;
  void (*glDeleteBuffersARB)(int, const unsigned*) = nullptr;
  void (*glProgramStringARB)(unsigned, unsigned, int, const void*) = nullptr;
  void (*glBindProgramARB)(unsigned, unsigned) = nullptr;
  void (*glGenProgramsARB)(int, unsigned*) = nullptr;
  void (*glDeleteProgramsARB)(int, const unsigned*) = nullptr;
  void (*glProgramLocalParameter4fARB)(unsigned, unsigned, float, float, float, float) = nullptr;
  PFNWGLCHOOSEPIXELFORMATARBPROC wglChoosePixelFormatARB = nullptr;
  PFNWGLCREATEPBUFFERARBPROC wglCreatePbufferARB = nullptr;
  PFNWGLGETPBUFFERDCARBPROC wglGetPbufferDCARB = nullptr;
  PFNWGLRELEASEPBUFFERDCARBPROC wglReleasePbufferDCARB = nullptr;
  PFNWGLDESTROYPBUFFERARBPROC wglDestroyPbufferARB = nullptr;
  PFNWGLBINDTEXIMAGEARBPROC wglBindTexImageARB = nullptr;
  PFNWGLRELEASETEXIMAGEARBPROC wglReleaseTexImageARB = nullptr;
  PFNWGLQUERYPBUFFERARBPROC wglQueryPbufferARB = nullptr;
};
KGLExtensions& glExtensions();

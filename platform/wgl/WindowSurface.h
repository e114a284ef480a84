// The window side of an OpenGL context, shared by the WGL stand-in and the Direct3D runtimes: a
// compatibility-profile context on a window, the framebuffer-object entry points, and a back buffer
// of its own that stands for the window's while the picture is drawn at another size than the
// window shows it (a display mode), scaled onto the desktop between black bars at each present.
// Platform-internal; everything runs on the thread that owns the windows.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include "platform/win32/WindowRecords.h"

namespace platform {

struct FramebufferFunctions {
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
  bool loaded = false;
  bool available = false;
};

// The entry points, looked up once a context is current; `available` tells whether the driver
// has framebuffer objects.
FramebufferFunctions& framebufferFunctions();
void loadFramebufferFunctions();

// A renderbuffer of the format and size; the binding is left at none.
GLuint makeRenderbuffer(GLenum format, int width, int height);

// An off-screen colour and depth buffer pair.
struct Framebuffer {
  GLuint fbo = 0;
  GLuint attachedTexture = 0;  // a pbuffer's bound texture, owned by whoever made it
  GLuint colorBuffer = 0;
  GLuint depthBuffer = 0;
  int width = 0;
  int height = 0;

  // Deletes the names; the context that made them must be current.
  void release();
};

// A compatibility-profile context on the window, not made current: the current context stays.
SDL_GLContext createWindowContext(SDL_Window* window);

// The back buffer of one context on one window.
class WindowSurface {
 public:
  // The framebuffer the back buffer is drawn into: the window's own (0) unless `separate`, then
  // one of width x height with a depth buffer of `depthFormat` (0 for none), made again when the
  // size or format changes. 0 as well when no framebuffer object can be made.
  GLuint backBuffer(bool separate, int width, int height, GLenum depthFormat);
  bool separate() const { return mBuffer.fbo != 0; }
  int width() const { return mBuffer.width; }
  int height() const { return mBuffer.height; }

  // Shows the back buffer: a separate one is first scaled into the client area's place on the
  // drawable, between black bars, and bound again afterwards; the scissor test and the clear
  // colour stay as they were. The surface's context must be current.
  void present(const WindowRecord& record);

  // Frees the framebuffer; the surface's context must be current.
  void release();

 private:
  Framebuffer mBuffer;
  GLenum mDepthFormat = 0;
};

}  // namespace platform

/*
 * Gives a window's OpenGL context an optional off-screen back buffer and puts it on screen.
 * loadFramebufferFunctions fills one process-wide table of entry points, which the other
 * framebuffer code here reads, so it has to run first, with a context current. A caller then asks
 * backBuffer for the framebuffer to draw into, draws, and calls present, which either swaps the
 * window directly or scales the off-screen picture into it before swapping. Names belong to the
 * context they were made in, so that context must be current again when they are released.
 */
#include "platform/wgl/WindowSurface.h"

namespace platform {
namespace {

template <class T>
void lookUp(T& pointer, const char* name) {
  pointer = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

}  // namespace

FramebufferFunctions& framebufferFunctions() {
  static FramebufferFunctions functions;
  return functions;
}

// Framebuffer objects are core from OpenGL 3.0 and come with GL_ARB_framebuffer_object.
void loadFramebufferFunctions() {
  FramebufferFunctions& f = framebufferFunctions();
  if (f.loaded) return;
  // Set before the checks, so a driver without framebuffer objects is asked only once and
  // `available` stays false from then on.
  f.loaded = true;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Only the first character is read: "4.6" passes as core, while "2.1" needs the extension. A
  // null version, as when no context is current, is not core either.
  const bool core = version && version[0] >= '3' && version[0] <= '9';
  if (!core && !SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) return;
  lookUp(f.genFramebuffers, "glGenFramebuffers");
  lookUp(f.deleteFramebuffers, "glDeleteFramebuffers");
  lookUp(f.bindFramebuffer, "glBindFramebuffer");
  lookUp(f.framebufferTexture2D, "glFramebufferTexture2D");
  lookUp(f.framebufferRenderbuffer, "glFramebufferRenderbuffer");
  lookUp(f.checkFramebufferStatus, "glCheckFramebufferStatus");
  lookUp(f.genRenderbuffers, "glGenRenderbuffers");
  lookUp(f.deleteRenderbuffers, "glDeleteRenderbuffers");
  lookUp(f.bindRenderbuffer, "glBindRenderbuffer");
  lookUp(f.renderbufferStorage, "glRenderbufferStorage");
  lookUp(f.blitFramebuffer, "glBlitFramebuffer");
  // One missing pointer makes the whole set unavailable, so callers test this flag instead of each
  // function.
  f.available = f.genFramebuffers && f.deleteFramebuffers && f.bindFramebuffer &&
                f.framebufferTexture2D && f.framebufferRenderbuffer && f.checkFramebufferStatus &&
                f.genRenderbuffers && f.deleteRenderbuffers && f.bindRenderbuffer &&
                f.renderbufferStorage && f.blitFramebuffer;
}

GLuint makeRenderbuffer(GLenum format, int width, int height) {
  const FramebufferFunctions& f = framebufferFunctions();
  GLuint name = 0;
  f.genRenderbuffers(1, &name);
  f.bindRenderbuffer(GL_RENDERBUFFER, name);
  f.renderbufferStorage(GL_RENDERBUFFER, format, width, height);
  f.bindRenderbuffer(GL_RENDERBUFFER, 0);
  return name;
}

// The zero checks also keep null entry points from being called when nothing was ever made. An
// attached texture is only forgotten, not deleted, because it belongs to its maker.
void Framebuffer::release() {
  const FramebufferFunctions& f = framebufferFunctions();
  if (fbo) f.deleteFramebuffers(1, &fbo);
  if (colorBuffer) f.deleteRenderbuffers(1, &colorBuffer);
  if (depthBuffer) f.deleteRenderbuffers(1, &depthBuffer);
  *this = Framebuffer{};
}

SDL_GLContext createWindowContext(SDL_Window* window) {
  // SDL makes a new context current on the window, so the present pair is remembered and put back
  // below.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  // SDL's attributes persist between calls, so sharing is turned off explicitly rather than left
  // at an earlier setting.
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  SDL_GLContext made = SDL_GL_CreateContext(window);
  if (!made) return nullptr;
  // Making a context does not make it current.
  SDL_GL_MakeCurrent(previousWindow, previous);
  return made;
}

GLuint WindowSurface::backBuffer(bool separate, int width, int height, GLenum depthFormat) {
  const FramebufferFunctions& f = framebufferFunctions();
  // Going back to the window's own buffer also frees the separate one, so present returns to a
  // plain swap.
  if (!separate || !f.available || width <= 0 || height <= 0) {
    if (mBuffer.fbo) release();
    return 0;
  }
  // An unchanged request returns the name without binding it; only a newly made framebuffer is
  // left bound on return.
  if (mBuffer.fbo && mBuffer.width == width && mBuffer.height == height &&
      mDepthFormat == depthFormat)
    return mBuffer.fbo;
  release();
  Framebuffer& fb = mBuffer;
  fb.width = width;
  fb.height = height;
  mDepthFormat = depthFormat;
  fb.colorBuffer = makeRenderbuffer(GL_RGBA8, width, height);
  if (depthFormat) fb.depthBuffer = makeRenderbuffer(depthFormat, width, height);
  f.genFramebuffers(1, &fb.fbo);
  f.bindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
  f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb.colorBuffer);
  if (fb.depthBuffer) {
    // A packed depth and stencil format needs the combined attachment point, or the stencil part
    // would not be attached.
    const GLenum attachment =
        depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    f.framebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, fb.depthBuffer);
  }
  if (f.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    f.bindFramebuffer(GL_FRAMEBUFFER, 0);
    // Clearing the record makes the next call try again from the start, and separate() reports
    // false meanwhile.
    release();
    return 0;
  }
  return fb.fbo;
}

void WindowSurface::present(const WindowRecord& record) {
  if (!mBuffer.fbo) {
    SDL_GL_SwapWindow(record.sdl);
    return;
  }
  // Scale the picture onto the desktop between black bars.
  const FramebufferFunctions& f = framebufferFunctions();
  const ClientPlacement p = clientPlacement(record);
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  // The scissor test would clip both the clear and the blit, cutting off bars or picture, so it is
  // off until the end.
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  f.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  f.bindFramebuffer(GL_READ_FRAMEBUFFER, mBuffer.fbo);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // OpenGL counts rows from the bottom, the placement from the top. With a drawable 1080 high and
  // a picture 800 high at y 100, bottom is 1080 - 100 - 800 = 180.
  const int bottom = p.drawableHeight - p.y - p.height;
  f.blitFramebuffer(0, 0, mBuffer.width, mBuffer.height, p.x, bottom, p.x + p.width,
                    bottom + p.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  SDL_GL_SwapWindow(record.sdl);
  // Binds both the draw and read targets, so the next frame goes to the separate buffer again and
  // not to the window.
  f.bindFramebuffer(GL_FRAMEBUFFER, mBuffer.fbo);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void WindowSurface::release() {
  if (mBuffer.fbo || mBuffer.colorBuffer || mBuffer.depthBuffer) mBuffer.release();
  mDepthFormat = 0;
}

}  // namespace platform

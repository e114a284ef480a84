// Pictures that take their pixels from the device: render targets, the grabbed back buffer, and
// saving a picture's textures to a file.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/gl/GLDrawSupport.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLWindowLink.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/window/KWindow.h"
#include "platform/crt/Crt.h"

namespace {

// The smallest side a target texture gets: a request of 10 by 10 still ends up with a texture of
// at least 64 by 64.
constexpr std::int32_t kMinTargetSize = 64;
// Both the length of the array that receives the pixel formats and the limit passed to the driver,
// so the driver cannot write past the array.
constexpr UINT kFormatsAsked = 2;

// The pbuffer entry points, found once a context is current.
struct PbufferFunctions {
  PFNWGLCHOOSEPIXELFORMATARBPROC choosePixelFormat = nullptr;
  PFNWGLCREATEPBUFFERARBPROC createPbuffer = nullptr;
  PFNWGLGETPBUFFERDCARBPROC getPbufferDC = nullptr;
  PFNWGLRELEASEPBUFFERDCARBPROC releasePbufferDC = nullptr;
  PFNWGLDESTROYPBUFFERARBPROC destroyPbuffer = nullptr;
  PFNWGLQUERYPBUFFERARBPROC queryPbuffer = nullptr;
  PFNWGLBINDTEXIMAGEARBPROC bindTexImage = nullptr;
  PFNWGLRELEASETEXIMAGEARBPROC releaseTexImage = nullptr;

  // The entry points are used as a set. One missing pointer is enough for makeRenderTarget to
  // refuse.
  bool complete() const {
    return choosePixelFormat && createPbuffer && getPbufferDC && releasePbufferDC &&
           destroyPbuffer && queryPbuffer && bindTexImage && releaseTexImage;
  }
};

template <class T>
void findPbufferFunction(T& pointer, const char* name) {
  // A pointer that was already found is kept, so repeated calls look up only those still null.
  if (!pointer) pointer = reinterpret_cast<T>(wglGetProcAddress(name));
}

// The table is shared by all pictures. wglGetProcAddress gives null while no context is current,
// so an incomplete table is searched again on each call instead of being given up after the first
// try.
PbufferFunctions& pbuffers() {
  static PbufferFunctions f;
  if (!f.complete()) {
    findPbufferFunction(f.choosePixelFormat, "wglChoosePixelFormatARB");
    findPbufferFunction(f.createPbuffer, "wglCreatePbufferARB");
    findPbufferFunction(f.getPbufferDC, "wglGetPbufferDCARB");
    findPbufferFunction(f.releasePbufferDC, "wglReleasePbufferDCARB");
    findPbufferFunction(f.destroyPbuffer, "wglDestroyPbufferARB");
    findPbufferFunction(f.queryPbuffer, "wglQueryPbufferARB");
    findPbufferFunction(f.bindTexImage, "wglBindTexImageARB");
    findPbufferFunction(f.releaseTexImage, "wglReleaseTexImageARB");
  }
  return f;
}

using gldraw::magnificationFilter;
using gldraw::nextPowerOfTwo;

// The cache after the drawing surface changed: nothing bound, white, immediate arrays.
void resetDrawState(float flipHeight) {
  GLStateCache& cache = GLStateCache::instance();
  // A render target passes 0 here; the window passes the game height, or 0 when there is no
  // window.
  cache.mFlipHeight = flipHeight;
  cache.reset();
}

}  // namespace

// Builds a target in two halves: a texture that holds the picture for drawing, and a pbuffer with
// its own context that is drawn into. beginRenderToTarget switches to the pbuffer, and
// endRenderToTarget attaches its colour buffer to the texture. The unnamed third argument is
// ignored.
bool KGraphicGL::makeRenderTarget(std::int32_t width, std::int32_t height, bool, bool alpha,
                                  bool depthBuffer) {
  GLStateCache& cache = GLStateCache::instance();
  if (!cache.mWindow || !cache.mWindow->glCapabilities().renderTargets) return false;
  PbufferFunctions& wgl = pbuffers();
  if (!wgl.complete()) return false;
  // Freed only after the support checks, so a refusal above leaves the old picture as it was.
  freePicture();

  std::int64_t textureWidth;
  std::int64_t textureHeight;
  GLenum target = GL_TEXTURE_2D;
  if (cache.mWindow->glCapabilities().nonSquareTextures) {
    textureWidth = std::max<std::int64_t>(nextPowerOfTwo(width), kMinTargetSize);
    textureHeight = std::max<std::int64_t>(nextPowerOfTwo(height), kMinTargetSize);
    // Unequal sides use the rectangle target, and the pbuffer below must be created for the same
    // target. Equal sides stay with the ordinary 2D target.
    if (textureWidth != textureHeight) target = GL_TEXTURE_RECTANGLE_ARB;
  } else {
    // One side length serves both directions and comes from the larger request: 100 by 300 is
    // sized from 300, and 20 by 30 from the minimum of 64.
    textureWidth = textureHeight = nextPowerOfTwo(std::max({width, height, kMinTargetSize}));
  }
  const std::int32_t tw = static_cast<std::int32_t>(textureWidth);
  const std::int32_t th = static_cast<std::int32_t>(textureHeight);

  glPushMatrix();
  glLoadIdentity();
  glFlush();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLuint name = 0;
  glGenTextures(1, &name);
  Texture& t = mTextures[0];
  t.name = static_cast<GLint>(name);
  t.target = target;
  t.internalFormat = alpha ? GL_RGBA : GL_RGB;
  t.width = static_cast<float>(tw);
  t.height = static_cast<float>(th);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  glEnable(target);
  glBindTexture(target, name);
  // The null pointer reserves storage without uploading any pixels.
  glTexImage2D(target, 0, t.internalFormat, tw, th, 0, GL_RGBA, GL_FLOAT, nullptr);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, mFilter);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnificationFilter(mFilter));
  glTexParameteri(target, GL_TEXTURE_WRAP_S, mWrap);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, mWrap);
  // Filter and wrap were set on the texture just above, so neither is pending any more.
  t.filterDirty = false;
  t.wrapDirty = false;
  glPopMatrix();
  // The texture was bound behind the cache's back.
  cache.forgetBoundTexture();
  mTextureCount = 1;
  mSpliceCount = 0;
  // The picture keeps the size that was asked for, while the texture's own width and height may be
  // larger.
  mWidth = static_cast<float>(width);
  mHeight = static_cast<float>(height);

  // Name and value pairs closed by a zero. Double buffering is off, so drawing lands in the front
  // left buffer, which is the one begin and end release and bind.
  const int formatAttributes[] = {WGL_SUPPORT_OPENGL_ARB,
                                  1,
                                  WGL_DRAW_TO_PBUFFER_ARB,
                                  1,
                                  WGL_BIND_TO_TEXTURE_RGBA_ARB,
                                  1,
                                  WGL_DOUBLE_BUFFER_ARB,
                                  0,
                                  WGL_PIXEL_TYPE_ARB,
                                  WGL_TYPE_RGBA_ARB,
                                  WGL_RED_BITS_ARB,
                                  8,
                                  WGL_GREEN_BITS_ARB,
                                  8,
                                  WGL_BLUE_BITS_ARB,
                                  8,
                                  WGL_ALPHA_BITS_ARB,
                                  alpha ? 8 : 0,
                                  WGL_DEPTH_BITS_ARB,
                                  depthBuffer ? 16 : 0,
                                  0};
  int formats[kFormatsAsked] = {};
  UINT found = 0;
  const HDC dc = wglGetCurrentDC();
  if (!wgl.choosePixelFormat(dc, formatAttributes, nullptr, kFormatsAsked, formats, &found) ||
      found == 0) {
    engineLog("OpenGL: wglChoosePixelFormatARB ERROR");
    return false;
  }
  const int pbufferAttributes[] = {
      WGL_TEXTURE_FORMAT_ARB,
      alpha ? WGL_TEXTURE_RGBA_ARB : WGL_TEXTURE_RGB_ARB,
      WGL_TEXTURE_TARGET_ARB,
      target == GL_TEXTURE_RECTANGLE_ARB ? WGL_TEXTURE_RECTANGLE_NV : WGL_TEXTURE_2D_ARB,
      WGL_MIPMAP_TEXTURE_ARB,
      0,
      0};
  // Of the formats returned only the first is used. The pbuffer gets the texture's size.
  mPbuffer = wgl.createPbuffer(dc, formats[0], tw, th, pbufferAttributes);
  if (!mPbuffer) {
    engineLog("OpenGL: wglCreatePbufferARB ERROR");
    return false;
  }
  mPbufferDC = wgl.getPbufferDC(mPbuffer);
  mPbufferContext = mPbufferDC ? wglCreateContext(mPbufferDC) : nullptr;
  if (!mPbufferContext) {
    // Without its own context, begin and end would draw to the screen instead.
    engineLog("OpenGL: wglCreateContext for the render target ERROR");
    // Copes with a half-built target, since it tests the context, the pbuffer and the device
    // context separately.
    releaseRenderTarget();
    return false;
  }
  // Starts from the requested size, then takes what the driver reports. beginRenderToTarget uses
  // the stored result for its viewport.
  int realWidth = tw;
  int realHeight = th;
  wgl.queryPbuffer(mPbuffer, WGL_PBUFFER_WIDTH_ARB, &realWidth);
  wgl.queryPbuffer(mPbuffer, WGL_PBUFFER_HEIGHT_ARB, &realHeight);
  t.width = static_cast<float>(realWidth);
  t.height = static_cast<float>(realHeight);
  // Sharing lets textures made in the window's context be drawn inside the target. It has to
  // happen while the new context is still empty, so it comes right after creation and before any
  // drawing.
  if (mPbufferContext && cache.mWindowContext) wglShareLists(cache.mWindowContext, mPbufferContext);
  // A new target has undefined contents, so the first begin must clear it.
  mClearOnBegin = true;
  return true;
}

// Tears down in dependency order: context, device context, pbuffer. Each handle is nulled
// afterwards, so a second call finds nothing to release.
void KGraphicGL::releaseRenderTarget() {
  GLStateCache& cache = GLStateCache::instance();
  // A picture that goes must not stay on the stack of open targets.
  cache.removeRenderTarget(this);
  PbufferFunctions& wgl = pbuffers();
  if (mPbufferContext) {
    // Deleting the current context would leave the thread with none, and later GL calls would have
    // no effect. The window's context and surface size are therefore restored first.
    if (wglGetCurrentContext() == mPbufferContext) {
      wglMakeCurrent(cache.mWindowDC, cache.mWindowContext);
      if (cache.mWindow && cache.mWindow->glWindow()) {
        KWindow* window = cache.mWindow->glWindow();
        cache.mWindow->glSetSurface(window->getGameWidth(), window->getGameHeight(), false);
      }
    }
    wglDeleteContext(mPbufferContext);
    mPbufferContext = nullptr;
  }
  if (mPbuffer) {
    if (mPbufferDC && wgl.releasePbufferDC) wgl.releasePbufferDC(mPbuffer, mPbufferDC);
    if (wgl.destroyPbuffer) wgl.destroyPbuffer(mPbuffer);
    mPbuffer = nullptr;
  }
  mPbufferDC = nullptr;
}

// Takes effect at the next beginRenderToTarget; a target that is already open is not cleared.
void KGraphicGL::setRenderTargetFlag() { mClearOnBegin = true; }

// Must be paired with endRenderToTarget. Pairs may nest, with the cache's stack remembering the
// outer targets. Without a pbuffer context the call does nothing.
void KGraphicGL::beginRenderToTarget() {
  if (!mPbufferContext) return;
  GLStateCache& cache = GLStateCache::instance();
  // Queued blits belong to the surface that is current now, so they must be drawn before the
  // context changes.
  cache.flushBlits();
  cache.pushRenderTarget(this);
  // A pbuffer must not be drawn into while its buffer is bound as a texture image, so the binding
  // made by the last end is undone first.
  pbuffers().releaseTexImage(mPbuffer, WGL_FRONT_LEFT_ARB);
  wglMakeCurrent(mPbufferDC, mPbufferContext);
  const std::int32_t width = static_cast<std::int32_t>(mTextures[0].width);
  const std::int32_t height = static_cast<std::int32_t>(mTextures[0].height);
  if (cache.mWindow) cache.mWindow->glSetSurface(width, height, true);
  glViewport(0, 0, width, height);
  // glClear respects the scissor box, so with the test left on the clear below could miss part of
  // the target.
  glDisable(GL_SCISSOR_TEST);
  KWindow* window = cache.mWindow ? cache.mWindow->glWindow() : nullptr;
  if (window) window->setWorldView(0, 0, 0, 1, false);
  if (mClearOnBegin) {
    // Cleared to transparent black; the window's clear colour stays what it was.
    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
  }
  // One clear per request. When an inner target ends, the outer one is begun again, and what it
  // had already drawn must survive that.
  mClearOnBegin = false;
  resetDrawState(0.0f);
}

// Returns drawing to the window and makes the result usable as a texture, then resumes an
// enclosing target if there is one.
void KGraphicGL::endRenderToTarget() {
  if (!mPbufferContext) return;
  GLStateCache& cache = GLStateCache::instance();
  // These blits were meant for the target, so they are drawn while its context is still current.
  cache.flushBlits();
  glFlush();
  wglMakeCurrent(cache.mWindowDC, cache.mWindowContext);
  const Texture& t = mTextures[0];
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  glEnable(t.target);
  glBindTexture(t.target, static_cast<GLuint>(t.name));
  // Attaches the pbuffer's colour buffer to the texture bound just above, without copying pixels.
  // The window's context must be current by now, because that binding belongs to it.
  pbuffers().bindTexImage(mPbuffer, WGL_FRONT_LEFT_ARB);

  KWindow* window = cache.mWindow ? cache.mWindow->glWindow() : nullptr;
  resetDrawState(window ? static_cast<float>(window->getGameHeight()) : 0.0f);
  if (cache.mWindow && window)
    cache.mWindow->glSetSurface(window->getGameWidth(), window->getGameHeight(), false);
  if (cache.mWindow) {
    const GLWindowLink::PicturePlace place = cache.mWindow->glPicturePlace();
    glViewport(place.x, place.y, place.width, place.height);
    if (place.letterboxed) {
      // The scissor box keeps drawing inside the picture, so the bars around it stay untouched.
      glScissor(place.x, place.y, place.width, place.height);
      glEnable(GL_SCISSOR_TEST);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
  if (window) window->setWorldView(0, 0, 0, 1, false);
  cache.popRenderTarget();
  resetDrawState(cache.mFlipHeight);
  // Ending an inner target resumes the outer one.
  if (KGraphicGL* outer = cache.topRenderTarget()) {
    // beginRenderToTarget pushes the picture itself, so its old entry is taken off first. With A
    // open and B begun inside it, ending B pops B, pops A, and begins A again.
    cache.popRenderTarget();
    outer->beginRenderToTarget();
  }
}

bool KGraphicGL::isRenderTargetLost() {
  if (!mPbufferContext) return false;
  // Stays 0 if the query fails, which then counts as not lost.
  int lost = 0;
  pbuffers().queryPbuffer(mPbuffer, WGL_PBUFFER_LOST_ARB, &lost);
  return lost != 0;
}

// Ends whatever targets are still open, logging that an end was missing, and leaves the cache
// reset.
void KGraphicGL::checkRenderTargetsClosed() {
  GLStateCache& cache = GLStateCache::instance();
  cache.flushBlits();
  if (cache.topRenderTarget()) engineLog("OpenGL: missing endRenderToTarget");
  endOpenRenderTargets();
  cache.reset();
}

void KGraphicGL::endOpenRenderTargets() {
  GLStateCache& cache = GLStateCache::instance();
  // Works from the innermost target outwards. With B open inside A, ending B begins A again, so
  // the next pass finds A on top and ends it too.
  while (KGraphicGL* open = cache.topRenderTarget()) {
    open->endRenderToTarget();
    // A target that cannot end itself must not keep the loop going.
    if (cache.topRenderTarget() == open) cache.popRenderTarget();
  }
  cache.clearRenderTargets();
}

// Replaces this picture with a copy of what the window shows. Without a window the old picture is
// kept; later failures return after it has been freed.
bool KGraphicGL::grabBackBuffer(KPixelFilter filter, std::int32_t spliceAllowed,
                                const spliceRecord* layout) {
  GLWindowLink* window = GLStateCache::instance().mWindow;
  if (!window) return false;
  GLStateCache::instance().flushBlits();
  const GLWindowLink::PicturePlace place = window->glPicturePlace();
  const std::int32_t width = place.width;
  const std::int32_t height = place.height;
  freePicture();
  if (width <= 0 || height <= 0) return false;

  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  // In a display mode the back buffer is a framebuffer object of the layer.
  GLint readFramebuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
  // A framebuffer object has no back buffer, so GL_BACK is valid only when binding 0, the window
  // itself, is being read.
  glReadBuffer(readFramebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  // Rows must be packed without padding. At width 5 a row is 15 bytes, and the default alignment
  // of 4 would make it 16 and overrun the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(place.x, place.y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());

  const std::size_t count = static_cast<std::size_t>(width) * height;
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(count * sizeof(std::uint32_t)));
  if (!pixels) return false;
  for (std::int32_t y = 0; y < height; ++y) {
    // The read rows run bottom-up.
    const unsigned char* row = rgb.data() + static_cast<std::size_t>(height - 1 - y) * width * 3;
    for (std::int32_t x = 0; x < width; ++x) {
      std::int32_t r = row[x * 3], g = row[x * 3 + 1], b = row[x * 3 + 2];
      // The filter sees coordinates counted from the top left, before any resampling to game size.
      if (filter) filter(x, y, r, g, b);
      // Red goes in the lowest byte and alpha is always opaque: r 0x12, g 0x34, b 0x56 give
      // 0xFF563412. The masks keep a filtered value from spilling into its neighbour, so 256
      // becomes 0, not 255.
      pixels[static_cast<std::size_t>(y) * width + x] =
          0xFF000000u | (static_cast<std::uint32_t>(b & 0xFF) << 16) |
          (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(r & 0xFF);
    }
  }
  KImage image;
  image.setPixels(width, height, false, pixels);
  KWindow* game = window->glWindow();
  // A letterboxed picture was read at its size on the screen, so it is scaled back to the game's
  // own size.
  if (place.letterboxed && game) image.resample(game->getGameWidth(), game->getGameHeight());

  mWidth = static_cast<float>(image.getWidth());
  mHeight = static_cast<float>(image.getHeight());
  mTrueColor = true;
  mAlpha = false;
  uploadPicture(image.getPixels(), nullptr, image.getWidth(), image.getHeight(), spliceAllowed,
                layout);
  return true;
}

namespace {

// Level 0 of a texture as RGBA bytes.
std::vector<std::uint32_t> readTexture(const KGraphicGL::Texture& t) {
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(t.width) *
                                    static_cast<std::size_t>(t.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(t.target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

}  // namespace

// Reads the textures back, assembles them into one image of the picture's size, then encodes and
// writes it.
bool KGraphicGL::savePicture(const char* fileName, KImageKind imageKind) {
  const std::int32_t width = static_cast<std::int32_t>(mWidth);
  const std::int32_t height = static_cast<std::int32_t>(mHeight);
  if (!fileName || width <= 0 || height <= 0) return false;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  // Zeroed memory means that parts no texture covers are saved as transparent black.
  auto* pixels = static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
  if (!pixels) return false;
  KImage image;
  // The copies below still write through this pointer, so the image has to keep using this very
  // buffer until it is encoded.
  image.setPixels(width, height, true, pixels);

  const auto copyRect = [&](const std::vector<std::uint32_t>& texels, std::int32_t textureWidth,
                            std::int32_t textureHeight, std::int32_t sx, std::int32_t sy,
                            std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h) {
    // Clips to both the picture and the texture. In a picture 300 wide, a 256 wide piece placed at
    // 256 is cut to 44.
    w = std::min({w, width - dx, textureWidth - sx});
    h = std::min({h, height - dy, textureHeight - sy});
    if (w <= 0 || h <= 0 || sx < 0 || sy < 0 || dx < 0 || dy < 0) return;
    // Copied row by row because the two sides have different row lengths: the picture's width and
    // the texture's width.
    for (std::int32_t y = 0; y < h; ++y)
      std::memcpy(pixels + static_cast<std::size_t>(dy + y) * width + dx,
                  texels.data() + static_cast<std::size_t>(sy + y) * textureWidth + sx,
                  sizeof(std::uint32_t) * static_cast<std::size_t>(w));
  };
  // A name of -1 marks a slot that holds no texture.
  const auto usable = [](const Texture& t) { return t.name != -1 && t.width > 0 && t.height > 0; };
  GLStateCache::instance().flushBlits();

  if (!isSpliced()) {
    if (mTextureCount > 0 && usable(mTextures[0])) {
      bindTextureOpaque(0);
      const Texture& t = mTextures[0];
      const auto texels = readTexture(t);
      // The texture may be larger than the picture; only its first width by height texels are
      // taken.
      copyRect(texels, static_cast<std::int32_t>(t.width), static_cast<std::int32_t>(t.height), 0,
               0, 0, 0, width, height);
    }
  } else {
    // Textures form the outer loop so that each is read back once, even when several splices lie
    // on it.
    for (std::int32_t index = 0; index < mTextureCount; ++index) {
      const Texture& t = mTextures[index];
      if (!usable(t)) continue;
      bindTextureOpaque(index);
      const auto texels = readTexture(t);
      for (std::int32_t i = 0; i < mSpliceCount; ++i) {
        const spliceRecord& r = mSplices[i];
        if (r.texture != index) continue;
        // The source position is in texels and the destination in picture pixels. A splice from x1
        // 256 to x2 300 copies 44 columns.
        copyRect(texels, static_cast<std::int32_t>(t.width), static_cast<std::int32_t>(t.height),
                 static_cast<std::int32_t>(r.tx), static_cast<std::int32_t>(r.ty),
                 static_cast<std::int32_t>(r.x1), static_cast<std::int32_t>(r.y1),
                 static_cast<std::int32_t>(r.x2 - r.x1), static_cast<std::int32_t>(r.y2 - r.y1));
      }
    }
  }

  unsigned char* encoded = nullptr;
  std::uint32_t size = 0;
  if (!image.encode(imageKind, &encoded, &size) || !encoded) {
    engineLog("OpenGL: failed to encode image in format %d for savePicture",
              static_cast<int>(imageKind));
    // The encoded buffer is freed here on both paths; freeing it is harmless if it is still null.
    std::free(encoded);
    return false;
  }
  // A file that cannot be written is a failure, not a success.
  const bool written =
      platform::writeFileAtomically(platform::resolvePath(fileName), encoded, size);
  std::free(encoded);
  return written;
}

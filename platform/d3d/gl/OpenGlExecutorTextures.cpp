// Textures, render targets, depth surfaces and read-back of the OpenGL executor. Texel row 0 is
// the picture's top row in every texture: uploads go in as they come, and render targets are drawn
// upright, so both sample alike.
#include <algorithm>
#include <cstring>

#include "platform/d3d/gl/OpenGlExecutor.h"

namespace platform::d3d {
namespace {

// Empties the error flags so that a later glGetError speaks only of the calls after it. The limit
// of 16 ends the loop where glGetError keeps reporting an error.
void dropErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// Halves per level and stops at 1: a side of 5 texels goes 5, 2, 1, 1.
int levelSize(int size, int level) { return std::max(1, size >> level); }

// Counts levels until both sides shift to zero: 256 by 64 gives 9, as 256 >> 8 is 1 and 256 >> 9
// is 0.
int fullChain(int width, int height) {
  int levels = 1;
  while ((width >> levels) > 0 || (height >> levels) > 0) ++levels;
  return levels;
}

}  // namespace

// Relies on unit 0 being the active one. It binds what the binder has on record there, as the next
// apply would not resend a texture it thinks unchanged.
void OpenGlExecutor::restoreUnitZero() {
  const GlTexture* bound = mBinder.boundTexture(0);
  glBindTexture(GL_TEXTURE_2D, bound ? bound->name : 0);
}

// The binder's textures are those the open queue will be drawn with, because state is applied when
// the queue opens and changing it flushes first. An empty queue uses none.
bool OpenGlExecutor::queueUses(const GlTexture* texture) const {
  return !mQueue.empty() &&
         (mBinder.boundTexture(0) == texture || mBinder.boundTexture(1) == texture);
}

// The texture must be bound already. Null texels only reserve storage for each level; an error on
// one level fails the lot, and the caller may run it again with another format on the same name.
bool OpenGlExecutor::allocateLevels(GlTexture& texture, GLenum internalFormat) {
  dropErrors();
  for (int level = 0; level < texture.levels; ++level)
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internalFormat),
                 levelSize(texture.width, level), levelSize(texture.height, level), 0,
                 texture.format->pixelFormat, texture.format->pixelType, nullptr);
  return glGetError() == GL_NO_ERROR;
}

bool OpenGlExecutor::makeFramebuffer(GlTexture& texture) {
  const FramebufferFunctions& f = framebufferFunctions();
  // Reused when the fallback format is tried, so a second attempt makes no second framebuffer.
  if (!texture.framebuffer) f.genFramebuffers(1, &texture.framebuffer);
  f.bindFramebuffer(GL_FRAMEBUFFER, texture.framebuffer);
  f.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.name, 0);
  const bool complete = f.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Puts the drawing target back, so that queued draws and mStateApplied still hold.
  f.bindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
  return complete;
}

void OpenGlExecutor::deleteNames(GlTexture& texture) {
  if (texture.framebuffer) framebufferFunctions().deleteFramebuffers(1, &texture.framebuffer);
  if (texture.name) glDeleteTextures(1, &texture.name);
  texture.framebuffer = texture.name = 0;
}

GlTexture* OpenGlExecutor::createTexture(D3DFORMAT format, int width, int height, int levels,
                                         bool renderTarget) {
  const ColorFormatGl* gl = colorFormatGl(format);
  if (!gl || width <= 0 || height <= 0 || width > mMaxTextureSize || height > mMaxTextureSize ||
      levels <= 0 || !current())
    return nullptr;
  auto texture = std::make_unique<GlTexture>();
  texture->format = gl;
  texture->width = width;
  texture->height = height;
  // Capped at the chain the size can have: 12 levels asked of 256 by 256 become 9.
  texture->levels = std::min(levels, fullChain(width, height));
  glGenTextures(1, &texture->name);
  glBindTexture(GL_TEXTURE_2D, texture->name);
  const auto make = [&](GLenum internalFormat) {
    return allocateLevels(*texture, internalFormat) && (!renderTarget || makeFramebuffer(*texture));
  };
  // Drivers that cannot hold or draw into the sized format get the plain one.
  const bool made = make(gl->internalFormat) || make(gl->fallbackFormat);
  if (made) {
    // Sends the values that `sent` starts with, so the record and OpenGL agree from the beginning.
    const SamplerParameters& p = texture->sent;
    // Names the last level allocated; OpenGL would otherwise treat a shortened chain as incomplete
    // under mipmapped filters.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture->levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, p.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, p.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, p.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, p.wrapT);
  } else {
    deleteNames(*texture);
  }
  restoreUnitZero();
  if (!made) return nullptr;
  GlTexture* handle = texture.get();
  mTextures.emplace(handle, std::move(texture));
  return handle;
}

void OpenGlExecutor::destroyTexture(GlTexture* texture) {
  // A null or unknown pointer is not found here and changes nothing.
  auto it = mTextures.find(texture);
  if (it == mTextures.end()) return;
  if (current()) {
    // Queued draws may sample this texture or draw into it, so they go out before its names are
    // deleted.
    if (queueUses(texture) || mTarget.colorTexture == texture) flush();
    if (mTarget.colorTexture == texture) {
      mTarget.colorTexture = nullptr;
      bindTarget();
    }
    // Must come before the erase below, since restoreUnitZero follows the binder's texture
    // pointer.
    mBinder.forgetTexture(texture);
    mStateApplied = false;
    deleteNames(*texture);
  }
  mTextures.erase(it);
}

void OpenGlExecutor::uploadTexture(GlTexture* texture, int level, const TexelRect& rect,
                                   const void* texels, int pitch) {
  if (!texture || !texels || level < 0 || level >= texture->levels || !current()) return;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const int bytes = texture->format->bytesPerTexel;
  if (rect.left < 0 || rect.top < 0 || width <= 0 || height <= 0 ||
      rect.right > levelSize(texture->width, level) ||
      rect.bottom > levelSize(texture->height, level) || pitch < width * bytes)
    return;
  // Queued draws that sample this texture came before the upload and must see the old texels; a
  // queue that does not use it is left to grow.
  if (queueUses(texture)) flush();
  glBindTexture(GL_TEXTURE_2D, texture->name);
  const GLenum format = texture->format->pixelFormat;
  const GLenum type = texture->format->pixelType;
  const auto* rows = static_cast<const unsigned char*>(texels);
  // GL_UNPACK_ROW_LENGTH counts texels, not bytes: at 4 bytes a texel a pitch of 1040 is 260,
  // while 1042 gives no whole number and goes row by row. It returns to 0 so that later uploads
  // are not read with this length.
  if (pitch % bytes == 0) {
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / bytes);
    glTexSubImage2D(GL_TEXTURE_2D, level, rect.left, rect.top, width, height, format, type, rows);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  } else {
    for (int row = 0; row < height; ++row)
      glTexSubImage2D(GL_TEXTURE_2D, level, rect.left, rect.top + row, width, 1, format, type,
                      rows + static_cast<std::size_t>(row) * pitch);
  }
  restoreUnitZero();
  mWorkSinceFence = true;
}

bool OpenGlExecutor::readTexture(GlTexture* texture, void* texels, int pitch) {
  if (!texture || !texels || !current()) return false;
  const int bytes = texture->format->bytesPerTexel;
  const int row = texture->width * bytes;
  if (pitch < row) return false;
  // Flushes whatever the queue samples, since a queued draw may have this texture as its target.
  flush();
  glBindTexture(GL_TEXTURE_2D, texture->name);
  const GLenum format = texture->format->pixelFormat;
  const GLenum type = texture->format->pixelType;
  if (pitch % bytes == 0) {
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / bytes);
    glGetTexImage(GL_TEXTURE_2D, 0, format, type, texels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  } else {
    // No row length expresses this pitch, so level 0 is read tightly packed and then spread out
    // row by row.
    const std::size_t size = static_cast<std::size_t>(row) * texture->height;
    if (mScratch.size() < size) mScratch.resize(size);
    glGetTexImage(GL_TEXTURE_2D, 0, format, type, mScratch.data());
    for (int y = 0; y < texture->height; ++y)
      std::memcpy(static_cast<unsigned char*>(texels) + static_cast<std::size_t>(y) * pitch,
                  mScratch.data() + static_cast<std::size_t>(y) * row, row);
  }
  restoreUnitZero();
  return true;
}

// The back buffer is drawn flipped: its bottom row in OpenGL is the picture's top row.
bool OpenGlExecutor::readBackBuffer(const TexelRect& area, void* texels, int pitch,
                                    D3DFORMAT format) {
  const ColorFormatGl* gl = colorFormatGl(format);
  if (!gl || !texels || !current()) return false;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const int row = width * gl->bytesPerTexel;
  if (area.left < 0 || area.top < 0 || area.right > mSetup.width || area.bottom > mSetup.height ||
      width <= 0 || height <= 0 || pitch < row)
    return false;
  flush();
  const FramebufferFunctions& f = framebufferFunctions();
  f.bindFramebuffer(GL_READ_FRAMEBUFFER, mBackBuffer);
  glReadBuffer(mBackBuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  const std::size_t size = static_cast<std::size_t>(row) * height;
  if (mScratch.size() < size) mScratch.resize(size);
  // OpenGL counts rows from the bottom.
  glReadPixels(area.left, mSetup.height - area.bottom, width, height, gl->pixelFormat,
               gl->pixelType, mScratch.data());
  // Turns the rows over: for picture rows 10 to 29 of 480 the read starts at 480 - 30 = 450, so
  // scratch row 19 is OpenGL row 469, the picture's row 10, and is copied out first.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<unsigned char*>(texels) + static_cast<std::size_t>(y) * pitch,
                mScratch.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  const GLuint target = targetFramebuffer();
  // Only the read binding was moved, so it alone is put back and mStateApplied keeps its value.
  f.bindFramebuffer(GL_READ_FRAMEBUFFER, target);
  glReadBuffer(target ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  return true;
}

GlDepthSurface* OpenGlExecutor::createDepthSurface(D3DFORMAT format, int width, int height) {
  const GLenum gl = depthFormatGl(format);
  if (!gl || width <= 0 || height <= 0 || width > mMaxTextureSize || height > mMaxTextureSize ||
      !current())
    return nullptr;
  auto surface = std::make_unique<GlDepthSurface>();
  surface->width = width;
  surface->height = height;
  dropErrors();
  surface->format = gl;
  surface->renderbuffer = makeRenderbuffer(gl, width, height);
  if (glGetError() != GL_NO_ERROR && gl == GL_DEPTH_COMPONENT32) {
    // Thirty-two bits of depth may not be had; twenty-four is the nearest.
    framebufferFunctions().deleteRenderbuffers(1, &surface->renderbuffer);
    dropErrors();
    surface->format = GL_DEPTH_COMPONENT24;
    surface->renderbuffer = makeRenderbuffer(surface->format, width, height);
  }
  if (glGetError() != GL_NO_ERROR) {
    framebufferFunctions().deleteRenderbuffers(1, &surface->renderbuffer);
    return nullptr;
  }
  GlDepthSurface* handle = surface.get();
  // The object's own address is the key, so the handle finds it again in destroyDepthSurface,
  // while the map owns it.
  mDepthSurfaces.emplace(handle, std::move(surface));
  return handle;
}

void OpenGlExecutor::destroyDepthSurface(GlDepthSurface* surface) {
  auto it = mDepthSurfaces.find(surface);
  if (it == mDepthSurfaces.end()) return;
  if (current()) {
    flush();
    // Framebuffers keep a deleted renderbuffer attached: take it off each first.
    for (auto& [key, texture] : mTextures)
      if (texture->attachedDepth == surface->renderbuffer) attachDepth(*texture, nullptr);
    // Cleared before bindTarget, which would otherwise attach the surface again. bindTarget also
    // restores the framebuffer binding that attachDepth moved in the loop above.
    if (mTarget.depth == surface) mTarget.depth = nullptr;
    bindTarget();
    framebufferFunctions().deleteRenderbuffers(1, &surface->renderbuffer);
  }
  mDepthSurfaces.erase(it);
}

}  // namespace platform::d3d

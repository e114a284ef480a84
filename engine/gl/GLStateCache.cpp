/*
 * Sends OpenGL state only when it differs from what was sent last, and gathers blits into one draw
 * call. A blit opens the queue for its bound state, quads pile up, and flushBlits or a full queue
 * draws them. The queue, batches and immediate drawing share the client array pointers, with
 * mArrayOwner telling whose are set. A new context must go through initDrawState, or the cached
 * values would describe the old one.
 */
#include "engine/gl/GLStateCache.h"

#include "engine/gl/GLWindowLink.h"
#include "engine/window/KWindow.h"

GLStateCache& GLStateCache::instance() {
  static GLStateCache cache;
  return cache;
}

void GLStateCache::forgetBoundTexture() {
  // First, while the texture and divisors the queued quads rely on are still in force.
  flushBlits();
  mBoundTexture = -1;
  mBoundTarget = -1;
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  mDivisorU = 1.0f;
  mDivisorV = 1.0f;
}

void GLStateCache::reset() {
  forgetBoundTexture();
  mBlendSource = -1;
  mBlendDestination = -1;
  mColorNotWhite = false;
  glEnableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  bindImmediateArrays();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void GLStateCache::setBlendFactors(GLint source, GLint destination) {
  // After reset both hold -1, which is no blend factor, so the next call is always sent.
  if (source == mBlendSource && destination == mBlendDestination) return;
  glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
  mBlendSource = source;
  mBlendDestination = destination;
}

void GLStateCache::useImmediateArrays() {
  if (!mArrayOwner) return;
  glDisableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, mVertices);
  glTexCoordPointer(2, GL_FLOAT, 0, mTexCoords);
  mArrayOwner = nullptr;
}

void GLStateCache::bindImmediateArrays() {
  glVertexPointer(2, GL_FLOAT, 0, mVertices);
  glTexCoordPointer(2, GL_FLOAT, 0, mTexCoords);
  mArrayOwner = nullptr;
}

void GLStateCache::flushBlits() {
  if (mQueuedQuads > 0) drawQueue();
  mQueueOpen = false;
}

void GLStateCache::dropBlits() {
  mQueuedQuads = 0;
  mQueueOpen = false;
}

void GLStateCache::openQueue(GLint texture, bool blended, GLint source, GLint destination,
                             const float (&color)[4]) {
  if (mQueuePositions.empty()) {
    // Eight floats a quad: four corners of two coordinates.
    mQueuePositions.assign(static_cast<std::size_t>(kBlitQueueQuads) * 8, 0.0f);
    mQueueTexCoords.assign(static_cast<std::size_t>(kBlitQueueQuads) * 8, 0.0f);
  }
  mQueueOpen = true;
  mQueueTexture = texture;
  mQueueBlended = blended;
  mQueueSource = source;
  mQueueDestination = destination;
  for (int i = 0; i < 4; ++i) mQueueColor[i] = color[i];
  // Divisors are powers of two or 1, so the reciprocal is exact.
  mQueueScaleU = 1.0f / mDivisorU;
  // For a texture 256 texels high, queueQuad turns v = 64 into 0.25.
  mQueueScaleV = 1.0f / mDivisorV;
}

void GLStateCache::drawQueue() {
  // The vectors keep their size once filled, so pointers set earlier stay valid.
  if (mArrayOwner != this) {
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, mQueuePositions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, mQueueTexCoords.data());
    mArrayOwner = this;
  }
  glDrawArrays(GL_QUADS, 0, mQueuedQuads * 4);
  mQueuedQuads = 0;
}

void GLStateCache::pushRenderTarget(KGraphicGL* picture) {
  // Copies from the far end so no entry is overwritten before it moves; a fifth push drops the
  // oldest.
  for (std::int32_t i = kRenderTargetStackSize - 1; i > 0; --i)
    mTargetStack[i] = mTargetStack[i - 1];
  mTargetStack[0] = picture;
}

void GLStateCache::popRenderTarget() {
  for (std::int32_t i = 0; i < kRenderTargetStackSize - 1; ++i)
    mTargetStack[i] = mTargetStack[i + 1];
  mTargetStack[kRenderTargetStackSize - 1] = nullptr;
}

void GLStateCache::clearRenderTargets() {
  for (KGraphicGL*& entry : mTargetStack) entry = nullptr;
}

void GLStateCache::removeRenderTarget(const KGraphicGL* picture) {
  std::int32_t kept = 0;
  // Closes the gaps in order: A, B, A, C without A becomes B, C, null, null.
  for (std::int32_t i = 0; i < kRenderTargetStackSize; ++i)
    if (mTargetStack[i] != picture) mTargetStack[kept++] = mTargetStack[i];
  while (kept < kRenderTargetStackSize) mTargetStack[kept++] = nullptr;
}

void initDrawState(GLWindowLink* window) {
  GLStateCache& cache = GLStateCache::instance();
  cache.mWindow = window;
  cache.mWindowDC = wglGetCurrentDC();
  cache.mWindowContext = wglGetCurrentContext();
  KWindow* w = window ? window->glWindow() : nullptr;
  cache.mFlipHeight = w ? static_cast<float>(w->getGameHeight()) : 0.0f;
  cache.clearRenderTargets();
  // What is queued belongs to the context before.
  cache.dropBlits();
  // Must follow dropBlits: reset flushes, which would draw the old quads into the new context.
  cache.reset();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glShadeModel(GL_SMOOTH);
  cache.setBlendFactors(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

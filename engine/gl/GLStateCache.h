// The OpenGL state that every picture and batch shares, kept process-wide so that drawing sends
// only what changed: the bound texture and target, the blend function, whether the colour is
// white, who owns the client arrays, the stack of open render targets, and the queue of blits
// drawn with one call while their texture, blend and colour stay the same. Main thread only.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "platform/wgl/Wgl.h"

class GLWindowLink;
class KGraphicGL;

#ifndef GL_TEXTURE_RECTANGLE_ARB
#define GL_TEXTURE_RECTANGLE_ARB 0x84F5
#endif

constexpr std::int32_t kRenderTargetStackSize = 4;
// Quads the blit queue holds before it draws them.
constexpr std::int32_t kBlitQueueQuads = 4096;

class GLStateCache {
 public:
  static GLStateCache& instance();

  // Forgets the bound texture: both targets and the texture-coordinate array off, divisors 1.
  void forgetBoundTexture();
  // Forgets everything sent: no texture, no blend function, white, the immediate arrays with
  // only the vertex array on. Used whenever the drawing surface or context changes.
  void reset();
  // Sends the blend function when it differs from the one sent last.
  void setBlendFactors(GLint source, GLint destination);
  // Points the vertex and texture-coordinate arrays back at the immediate arrays when a batch
  // has its own arrays bound.
  void useImmediateArrays();
  // Points both arrays at the immediate arrays and takes them back from any batch.
  void bindImmediateArrays();

  // The blit queue. Whatever changes what a queued quad would look like (another texture, blend,
  // colour, matrix, clipping or target, a texture's contents, any other drawing) or reads pixels
  // back calls flushBlits first: it draws what is queued and closes the queue, so that the next
  // blit binds its state again.
  void flushBlits();
  // Whether a blit with this state can join the open queue.
  bool queueHolds(GLint texture, bool blended, GLint source, GLint destination,
                  const float (&color)[4]) const {
    return mQueueOpen && texture == mQueueTexture && blended == mQueueBlended &&
           source == mQueueSource && destination == mQueueDestination &&
           color[0] == mQueueColor[0] && color[1] == mQueueColor[1] && color[2] == mQueueColor[2] &&
           color[3] == mQueueColor[3];
  }
  // Opens the queue for the state just bound.
  void openQueue(GLint texture, bool blended, GLint source, GLint destination,
                 const float (&color)[4]);
  // One quad: corners (x, y already flipped) in the order top-left, top-right, bottom-right,
  // bottom-left of the source rectangle (u1, v1, u2, v2), in texels.
  void queueQuad(const float (&corners)[8], float u1, float v1, float u2, float v2) {
    if (mQueuedQuads == kBlitQueueQuads) drawQueue();
    const std::size_t at = static_cast<std::size_t>(mQueuedQuads) * 8;
    float* p = mQueuePositions.data() + at;
    for (int i = 0; i < 8; ++i) p[i] = corners[i];
    u1 *= mQueueScaleU;
    u2 *= mQueueScaleU;
    v1 *= mQueueScaleV;
    v2 *= mQueueScaleV;
    float* t = mQueueTexCoords.data() + at;
    t[0] = u1, t[1] = v1, t[2] = u2, t[3] = v1, t[4] = u2, t[5] = v2, t[6] = u1, t[7] = v2;
    ++mQueuedQuads;
  }
  std::int32_t queuedQuads() const { return mQueuedQuads; }
  // A new context: what is queued belongs to the old one.
  void dropBlits();

  void pushRenderTarget(KGraphicGL* picture);
  void popRenderTarget();
  KGraphicGL* topRenderTarget() const { return mTargetStack[0]; }
  void clearRenderTargets();
  // A picture that stops being a render target leaves the stack wherever it is.
  void removeRenderTarget(const KGraphicGL* picture);

  GLWindowLink* mWindow = nullptr;
  // The window's device context and context, current when initDrawState ran.
  HDC mWindowDC = nullptr;
  HGLRC mWindowContext = nullptr;
  // The game height while drawing to the screen, 0 while a render target is current: vertices
  // are sent with y replaced by flipHeight - y.
  float mFlipHeight = 0.0f;
  GLint mBoundTexture = -1;
  GLint mBoundTarget = -1;
  // Texels to texture coordinates: the bound texture's size for GL_TEXTURE_2D, 1 otherwise.
  float mDivisorU = 1.0f;
  float mDivisorV = 1.0f;
  GLint mBlendSource = -1;
  GLint mBlendDestination = -1;
  bool mColorNotWhite = false;
  // The batch whose arrays are bound; none while the immediate arrays are.
  const void* mArrayOwner = nullptr;
  float mVertices[8] = {};
  float mTexCoords[8] = {};

 private:
  void drawQueue();

  KGraphicGL* mTargetStack[kRenderTargetStackSize] = {};
  std::vector<float> mQueuePositions;
  std::vector<float> mQueueTexCoords;
  std::int32_t mQueuedQuads = 0;
  bool mQueueOpen = false;
  GLint mQueueTexture = -1;
  bool mQueueBlended = false;
  GLint mQueueSource = -1;
  GLint mQueueDestination = -1;
  float mQueueColor[4] = {};
  float mQueueScaleU = 1.0f;
  float mQueueScaleV = 1.0f;
};

// Called by the OpenGL window once its context is current: the window becomes the current one,
// the cached state is reset and the fixed-function state the pictures expect is set.
void initDrawState(GLWindowLink* window);

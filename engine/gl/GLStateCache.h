// The OpenGL state that every picture and batch shares, kept process-wide so that drawing sends
// only what changed: the bound texture and target, the blend function, whether the colour is
// white, who owns the client arrays, and the stack of open render targets. Main thread only.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "platform/wgl/Wgl.h"

class GLWindowLink;
class KGraphicGL;

#ifndef GL_TEXTURE_RECTANGLE_ARB
#define GL_TEXTURE_RECTANGLE_ARB 0x84F5
#endif

constexpr std::int32_t kRenderTargetStackSize = 4;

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
  KGraphicGL* mTargetStack[kRenderTargetStackSize] = {};
};

// Called by the OpenGL window once its context is current: the window becomes the current one,
// the cached state is reset and the fixed-function state the pictures expect is set.
void initDrawState(GLWindowLink* window);

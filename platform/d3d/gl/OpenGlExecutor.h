// The executor on OpenGL: its own context on the device's window, made current for each call; the
// swap chain through the window surface WGL shares; draws queued as a driver batches them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/d3d/core/Executor.h"
#include "platform/d3d/gl/DrawQueue.h"
#include "platform/d3d/gl/GlFunctions.h"
#include "platform/d3d/gl/GlObjects.h"
#include "platform/d3d/gl/GlStateBinder.h"
#include "platform/wgl/WindowSurface.h"

namespace platform::d3d {

// Counts one draw call sent to OpenGL, for glDrawCalls.
void countGlDrawCall();

class OpenGlExecutor final : public Executor {
 public:
  OpenGlExecutor(HWND window, SDL_Window* sdl, SDL_GLContext context);
  ~OpenGlExecutor() override;
  OpenGlExecutor(const OpenGlExecutor&) = delete;
  OpenGlExecutor& operator=(const OpenGlExecutor&) = delete;

  // Looks up the entry points; false when the driver lacks what drawing needs.
  bool start();

  bool setUpBackBuffer(const BackBufferSetup& setup) override;
  void shutDown() override;
  int maxTextureSize() const override { return mMaxTextureSize; }

  GlTexture* createTexture(D3DFORMAT format, int width, int height, int levels,
                           bool renderTarget) override;
  void destroyTexture(GlTexture* texture) override;
  void uploadTexture(GlTexture* texture, int level, const TexelRect& rect, const void* texels,
                     int pitch) override;
  bool readTexture(GlTexture* texture, void* texels, int pitch) override;

  GlDepthSurface* createDepthSurface(D3DFORMAT format, int width, int height) override;
  void destroyDepthSurface(GlDepthSurface* surface) override;

  void setTarget(const TargetBinding& target) override;
  void clear(const D3DRECT* rects, int count, DWORD flags, D3DCOLOR color, float z,
             DWORD stencil) override;
  void draw(const DrawState& state, D3DPRIMITIVETYPE type, UINT primitiveCount,
            const void* vertices, UINT stride) override;
  void drawInPlace(const DrawState& state, D3DPRIMITIVETYPE type, UINT primitiveCount,
                   const void* vertices, UINT stride) override;
  void flush() override;
  bool readBackBuffer(const TexelRect& area, void* texels, int pitch, D3DFORMAT format) override;
  void present() override;
  bool finished() override;

 private:
  // Makes the context current; false once the window (and so the context's drawable) is gone.
  bool current();
  const VertexLayout& layoutFor(DWORD fvf);
  // Queues the run, or draws it at once from the caller's memory when it has `alone` vertices or
  // more or the queue is off.
  void drawRun(const DrawState& state, D3DPRIMITIVETYPE type, UINT primitiveCount,
               const void* vertices, UINT stride, int alone);
  void applyState(const DrawState& state, const VertexLayout& layout);
  void drawDirect(D3DPRIMITIVETYPE type, const PrimitiveRun& run, const unsigned char* vertices,
                  int stride, const VertexLayout& layout);
  // A long triangle list in chunks that 16-bit indices reach, each indexed in order: llvmpipe draws
  // indexed triangles about a quarter faster than the same vertices as plain arrays.
  void drawListIndexed(const unsigned char* vertices, int count, int stride, const D3DCOLOR* color);
  // Quads (QuadRuns.h) as OpenGL quads, four vertices each: llvmpipe draws them about a twentieth
  // faster than the same quads as indexed triangles, and texels on a boundary fall the same way
  // whether the quads were queued or not.
  void drawQuads(D3DPRIMITIVETYPE type, int quads, const unsigned char* vertices, int stride,
                 const VertexLayout& layout);
  // The back buffer is the window's own unless the window shows it scaled or at another size.
  void chooseBackBuffer();
  void bindTarget();
  GLuint targetFramebuffer() const;
  void attachDepth(GlTexture& texture, const GlDepthSurface* depth);
  bool allocateLevels(GlTexture& texture, GLenum internalFormat);
  bool makeFramebuffer(GlTexture& texture);
  void deleteNames(GlTexture& texture);
  // Texture work happens on unit 0; this puts back what drawing bound there.
  void restoreUnitZero();
  bool queueUses(const GlTexture* texture) const;
  void enterDisplayMode(int width, int height);
  void leaveDisplayMode();

  HWND mWindow = nullptr;
  SDL_Window* mSdl = nullptr;
  Uint32 mWindowId = 0;
  SDL_GLContext mContext = nullptr;
  bool mWindowGone = false;

  GlFunctions mGl;
  GlStateBinder mBinder{mGl};
  DrawQueue mQueue;
  WindowSurface mSurface;
  int mMaxTextureSize = 0;

  BackBufferSetup mSetup;
  bool mModeSet = false;
  GLuint mBackBuffer = 0;
  TargetBinding mTarget;

  bool mStateApplied = false;
  std::uint64_t mAppliedVersion = 0;
  DWORD mAppliedFvf = 0;
  DWORD mLayoutFvf = ~DWORD{0};
  VertexLayout mLayout;

  std::unordered_map<const GlTexture*, std::unique_ptr<GlTexture>> mTextures;
  std::unordered_map<const GlDepthSurface*, std::unique_ptr<GlDepthSurface>> mDepthSurfaces;

  GLsync mFence = nullptr;
  bool mWorkSinceFence = true;
  std::vector<unsigned char> mScratch;
  std::vector<GLushort> mListIndices;
};

}  // namespace platform::d3d

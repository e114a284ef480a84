// What the runtime core asks of whatever draws: the OpenGL executor, or none (calls only, for the
// recorder without a display). The core has checked every argument before it calls; the executor
// never fails on bad input and never blocks.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/d3d/D3DCommon.h"
#include "platform/d3d/core/DrawState.h"

namespace platform::d3d {

// Executor-owned objects; the core holds them as opaque pointers.
struct GlTexture;       // a texture with its levels; a render target also has a framebuffer
struct GlDepthSurface;  // a depth-stencil buffer

// A rectangle of a level or surface in texels, right and bottom exclusive.
struct TexelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The swap chain a device presents: its window and the present parameters that matter for drawing.
struct BackBufferSetup {
  HWND window = nullptr;
  int width = 0;
  int height = 0;
  D3DFORMAT format = D3DFMT_X8R8G8B8;
  bool windowed = true;
  // 1 waits for the retrace, 0 does not.
  int interval = 1;
  // The automatic depth-stencil surface, D3DFMT_UNKNOWN for none.
  D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
};

// Where draws go: the back buffer or level 0 of a render-target texture, with a depth surface,
// the automatic one, or none.
struct TargetBinding {
  GlTexture* colorTexture = nullptr;  // null: the back buffer
  GlDepthSurface* depth = nullptr;
  bool automaticDepth = false;  // the back buffer's depth-stencil surface
};

class Executor {
 public:
  virtual ~Executor() = default;

  // Makes or remakes the swap chain (device creation and Reset). False when the window cannot
  // take it; the device then fails the call.
  virtual bool setUpBackBuffer(const BackBufferSetup& setup) = 0;
  // The device goes: every object of this executor is freed while its context still exists.
  virtual void shutDown() = 0;
  // The largest texture edge the executor draws.
  virtual int maxTextureSize() const = 0;

  // Textures in the texel layout of their format; a render target gets a framebuffer too and
  // starts with undefined contents. Null when the driver refuses.
  virtual GlTexture* createTexture(D3DFORMAT format, int width, int height, int levels,
                                   bool renderTarget) = 0;
  virtual void destroyTexture(GlTexture* texture) = 0;
  // Uploads texels of one level: `texels` points at the rectangle's first texel, rows `pitch`
  // bytes apart, in the format's layout (X8R8G8B8 alpha ignored, R8G8B8 three bytes).
  virtual void uploadTexture(GlTexture* texture, int level, const TexelRect& rect,
                             const void* texels, int pitch) = 0;
  // Reads level 0 of a render target whole, in its format's layout, top row first.
  virtual bool readTexture(GlTexture* texture, void* texels, int pitch) = 0;

  virtual GlDepthSurface* createDepthSurface(D3DFORMAT format, int width, int height) = 0;
  virtual void destroyDepthSurface(GlDepthSurface* surface) = 0;

  virtual void setTarget(const TargetBinding& target) = 0;
  // Clears rectangles of the current target, already clipped to the viewport (target pixels).
  virtual void clear(const D3DRECT* rects, int count, DWORD flags, D3DCOLOR color, float z,
                     DWORD stencil) = 0;
  // Draws user-memory vertices of the state's vertex format. May queue: consecutive draws with
  // the same state version join one OpenGL draw. The vertices are copied before it returns.
  virtual void draw(const DrawState& state, D3DPRIMITIVETYPE type, UINT primitiveCount,
                    const void* vertices, UINT stride) = 0;
  // Draws vertices of a vertex buffer from where they lie, after the queued draws, when the run
  // is long enough to go alone; shorter runs are queued as `draw` queues them.
  virtual void drawInPlace(const DrawState& state, D3DPRIMITIVETYPE type, UINT primitiveCount,
                           const void* vertices, UINT stride) = 0;
  // Sends the queued draws to OpenGL.
  virtual void flush() = 0;
  // Reads a rectangle of the back buffer in `format`'s layout, top row first: `texels` receives
  // its first texel, rows `pitch` bytes apart.
  virtual bool readBackBuffer(const TexelRect& area, void* texels, int pitch, D3DFORMAT format) = 0;
  // Flushes and shows the back buffer (scaled onto the desktop in a display mode).
  virtual void present() = 0;
  // True once everything sent so far has been carried out; never waits.
  virtual bool finished() = 0;
};

// An executor that draws nothing: the recorder's calls-only mode and tests without a display.
std::unique_ptr<Executor> makeNullExecutor();
// The OpenGL executor on the window's context; null when the window has no OpenGL context to give.
std::unique_ptr<Executor> makeGlExecutor(HWND window);

}  // namespace platform::d3d

// What OpenGL pictures and batches need of the OpenGL window whose context they draw with. The
// window implements it and hands itself to initDrawState once its context is current; tests can
// stand in for the window with their own context and capability flags.
#pragma once

#include <cstdint>

class KWindow;

class GLWindowLink {
 public:
  // Found when the window made its context (a test may override them).
  struct Capabilities {
    bool nonSquareTextures = false;  // GL_NV_texture_rectangle or GL_EXT_texture_rectangle
    bool renderTargets = false;      // pbuffers with render-to-texture
    bool multitexture = false;
    bool vertexBuffers = false;
  };

  // Where the game picture lies in the window: the screen viewport.
  struct PicturePlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool letterboxed = false;
  };

  virtual Capabilities glCapabilities() = 0;
  // The window itself: game size and the 2-D view (setWorldView).
  virtual KWindow* glWindow() = 0;
  virtual PicturePlace glPicturePlace() = 0;
  // The surface drawn to from now on: a render target's texture size while one is drawn into
  // (toTarget), else the game size; the window's 2-D view and clip rectangle follow it.
  virtual void glSetSurface(std::int32_t width, std::int32_t height, bool toTarget) = 0;

 protected:
  ~GLWindowLink() = default;
};

// The 2-D view every OpenGL window sets: y upwards on the screen; into a render target, the first
// texture row holds the top of the drawing.
#pragma once

#include <cstdint>

struct GLViewSurface {
  std::int32_t surfaceWidth;
  std::int32_t surfaceHeight;
  std::int32_t gameWidth;
  std::int32_t gameHeight;
  bool toTarget;
};

// Loads the projection and model-view matrices for the view; clears with the colour when asked.
void applyWorldView(const GLViewSurface& surface, float x, float y, float angle, float scale,
                    bool clear, const float (&clearColor)[4]);

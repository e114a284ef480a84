// The OpenGL window the drawing benchmarks draw into, on a 1920 x 1080 desktop.
#pragma once

#include <memory>

#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "platform/seams/Seams.h"

namespace bench {

// Null when no window can be made (no display).
inline std::unique_ptr<KWindow> openWindow(int width, int height) {
  platform::DesktopSeam desktop;
  desktop.width = 1920;
  desktop.height = 1080;
  platform::setDesktop(desktop);
  std::unique_ptr<KWindow> window(createKWindow(1, false));
  if (!window || !window->createGameWindow(width, height, 32, true, "bench", 0)) return nullptr;
  return window;
}

}  // namespace bench

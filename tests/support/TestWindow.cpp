/*
 * Opens a KWindow for a test after fixing the desktop size, and hands ownership to the caller; a
 * window whose createGameWindow fails is destroyed by the unique_ptr on return.
 */
#include "tests/support/TestWindow.h"

#include "engine/window/KRendererFactory.h"
#include "platform/seams/Seams.h"
#include "platform/win32/WindowHooks.h"

namespace testsupport {

std::unique_ptr<KWindow> openTestWindow(int width, int height, const char* title) {
  if (!platform::displayAvailable()) return nullptr;
  platform::DesktopSeam desktop;
  desktop.width = 1920;
  desktop.height = 1080;
  platform::setDesktop(desktop);
  std::unique_ptr<KWindow> window(createKWindow(1, false));
  if (!window || !window->createGameWindow(width, height, 32, true, title, 0)) return nullptr;
  return window;
}

}  // namespace testsupport

// The OpenGL game window of the tests that read frames back, on a 1920 x 1080 desktop.
#pragma once

#include <memory>

#include "engine/window/KWindow.h"

namespace testsupport {

// Null without a display, or when the window cannot be made.
std::unique_ptr<KWindow> openTestWindow(int width, int height, const char* title);

}  // namespace testsupport

// Answers for the OpenGL executor until platform/d3d/gl/ defines it: no executor, so a device
// asked to draw with OpenGL is not made. The OpenGL executor's own definition replaces this file.
#include "platform/d3d/core/Executor.h"

namespace platform::d3d {

__attribute__((weak)) std::unique_ptr<Executor> makeGlExecutor(HWND) { return nullptr; }

}  // namespace platform::d3d

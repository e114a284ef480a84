#include "tests/support/PixelReadback.h"

#include <GL/gl.h>

namespace testsupport {

std::uint32_t readPixel(int x, int bottomUpY) {
  std::uint32_t pixel = 0;
  glReadPixels(x, bottomUpY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
  return pixel;
}

}  // namespace testsupport

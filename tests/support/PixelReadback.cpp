#include "tests/support/PixelReadback.h"

#include <GL/gl.h>

#include <algorithm>

namespace testsupport {

std::uint32_t readPixel(int x, int bottomUpY) {
  std::uint32_t pixel = 0;
  glReadPixels(x, bottomUpY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
  return pixel;
}

std::vector<std::uint32_t> readFrame(int width, int height) {
  std::vector<std::uint32_t> bottomUp(static_cast<std::size_t>(width) * height);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint32_t> frame(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width, width,
                frame.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  return frame;
}

}  // namespace testsupport

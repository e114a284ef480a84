/*
 * Reads pixels from whichever frame buffer is bound for reading; readShownFrame binds the window's
 * own for the read and then puts the earlier binding back.
 */
#include "tests/support/PixelReadback.h"

// Must come before the GL headers, which declare glBindFramebuffer only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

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
    // OpenGL gives the bottom row first: with height 3, row 0 of the frame comes from row 2 of
    // bottomUp.
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width, width,
                frame.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  return frame;
}

std::vector<std::uint32_t> readShownFrame(int width, int height) {
  GLint target = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &target);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  std::vector<std::uint32_t> frame = readFrame(width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
  return frame;
}

}  // namespace testsupport

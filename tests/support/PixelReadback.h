// Reads pixels back from the current OpenGL context's draw buffer, so tests of the layers above
// the renderer can check what reached the frame without OpenGL headers of their own.
#pragma once

#include <cstdint>

namespace testsupport {

// One pixel, counted from the bottom row as OpenGL does, as bytes red, green, blue, alpha
// (0xAABBGGRR); 0 when nothing could be read.
std::uint32_t readPixel(int x, int bottomUpY);

}  // namespace testsupport

// Reads pixels back from the current OpenGL context's draw buffer, so tests of the layers above
// the renderer can check what reached the frame without OpenGL headers of their own.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// One pixel, counted from the bottom row as OpenGL does, as bytes red, green, blue, alpha
// (0xAABBGGRR); 0 when nothing could be read.
std::uint32_t readPixel(int x, int bottomUpY);

// The whole draw buffer of that size, top row first, pixels as readPixel gives them.
std::vector<std::uint32_t> readFrame(int width, int height);

// The same from the window's own back buffer, whatever frame buffer the renderer has bound: the
// frame the window showed last, with the pointer the engine draws on it.
std::vector<std::uint32_t> readShownFrame(int width, int height);

}  // namespace testsupport

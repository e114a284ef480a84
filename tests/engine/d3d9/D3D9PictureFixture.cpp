/*
 * Computes opaque test pixels from their coordinates: red is x, green y and blue x * 7 + y * 3,
 * each modulo 256, so (2, 1) has blue 17.
 */
#include "tests/engine/d3d9/D3D9PictureFixture.h"

namespace d3d9test {

std::vector<std::uint32_t> gradientPixels(std::int32_t width, std::int32_t height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y) * width + x] =
          rgba(x & 255, y & 255, (x * 7 + y * 3) & 255, 255);
  return pixels;
}

}  // namespace d3d9test

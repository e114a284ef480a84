// Pixels the picture tests share: colours, pictures of one colour and the bytes of a pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/engine/gl/GLTestWindow.h"

inline constexpr std::uint32_t kBlack = rgba(0, 0, 0, 255);
inline constexpr std::uint32_t kRed = rgba(255, 0, 0, 255);

// A picture of one colour.
inline std::vector<std::uint32_t> solid(int width, int height, std::uint32_t pixel) {
  return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, pixel);
}

// Byte c of a pixel: 0 red, 1 green, 2 blue, 3 alpha.
inline int channel(std::uint32_t pixel, int c) {
  return static_cast<int>((pixel >> (8 * c)) & 255);
}

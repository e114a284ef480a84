// The application's own hand cursor: a 32 x 32 monochrome picture with its hot spot.
#pragma once

#include <array>
#include <cstdint>

namespace Plumo {

inline constexpr int kHandCursorSize = 32;
inline constexpr int kHandCursorHotX = 15;
inline constexpr int kHandCursorHotY = 10;

// AND and XOR masks, rows of 4 bytes, most significant bit leftmost.
struct HandCursorMasks {
  std::array<std::uint8_t, kHandCursorSize * kHandCursorSize / 8> andMask{};
  std::array<std::uint8_t, kHandCursorSize * kHandCursorSize / 8> xorMask{};
};

HandCursorMasks MakeHandCursorMasks();

}  // namespace Plumo

// Where the channels lie in a picture's pixel copy (bytes R, G, B, A: red is the low byte of the
// little-endian word).
#pragma once

namespace Plumo {

constexpr int kRedShift = 0;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;
constexpr int kAlphaShift = 24;

}  // namespace Plumo

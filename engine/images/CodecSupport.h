// What the picture codecs share: little-endian reads, the opaque black of pixels a file leaves
// blank, and the size of an encoder's output buffer.
#pragma once

#include <cstdint>

#include "engine/images/KImageHandler.h"

namespace codec {

constexpr std::uint32_t kOpaqueBlack = KImageHandler::makePixel(0, 0, 0, 255);

inline std::uint32_t read16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline std::uint32_t read32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Bytes enough for any encoded file of a width x height picture: 6 per pixel and 4096 more.
inline std::uint64_t encodedSizeBound(std::uint32_t width, std::uint32_t height) {
  constexpr std::uint64_t kBytesPerPixelBound = 6;
  constexpr std::uint64_t kOutputSlack = 4096;
  return std::uint64_t{width} * height * kBytesPerPixelBound + kOutputSlack;
}

}  // namespace codec

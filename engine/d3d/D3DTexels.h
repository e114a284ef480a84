// Conversions between engine pixels (red, green, blue, alpha in memory order, read as
// little-endian 32-bit values) and the Direct3D texel formats the pictures use. Packing drops the
// low bits of a channel; unpacking leaves them 0.
#pragma once

#include <cstdint>

#include "platform/d3d/D3DCommon.h"

namespace d3dtexels {

inline std::uint32_t redOf(std::uint32_t pixel) { return pixel & 0xFF; }
inline std::uint32_t greenOf(std::uint32_t pixel) { return (pixel >> 8) & 0xFF; }
inline std::uint32_t blueOf(std::uint32_t pixel) { return (pixel >> 16) & 0xFF; }
inline std::uint32_t alphaOf(std::uint32_t pixel) { return pixel >> 24; }

inline std::uint32_t enginePixel(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                 std::uint32_t alpha) {
  return red | green << 8 | blue << 16 | alpha << 24;
}

// Bytes of one texel; 0 for a format without a conversion.
inline std::int32_t texelBytes(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8:
      return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return 2;
    default:
      return 0;
  }
}

// The texel of an engine pixel; withAlphaBit gives X1R5G5B5 the alpha bit of A1R5G5B5.
inline std::uint32_t packTexel(D3DFORMAT format, std::uint32_t pixel, bool withAlphaBit = false) {
  const std::uint32_t r = redOf(pixel), g = greenOf(pixel), b = blueOf(pixel), a = alphaOf(pixel);
  switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return a << 24 | r << 16 | g << 8 | b;
    case D3DFMT_R5G6B5:
      return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      const bool alphaBit = format == D3DFMT_A1R5G5B5 || withAlphaBit;
      return (alphaBit ? (a >> 7) << 15 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    }
    case D3DFMT_A4R4G4B4:
      return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    default:
      return 0;
  }
}

// The engine pixel of a texel; the formats without alpha (and A1R5G5B5) read alpha 255.
inline std::uint32_t unpackTexel(D3DFORMAT format, std::uint32_t texel) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      return enginePixel((texel >> 16) & 0xFF, (texel >> 8) & 0xFF, texel & 0xFF, texel >> 24);
    case D3DFMT_R8G8B8:
    case D3DFMT_X8R8G8B8:
      return enginePixel((texel >> 16) & 0xFF, (texel >> 8) & 0xFF, texel & 0xFF, 255);
    case D3DFMT_R5G6B5:
      return enginePixel(((texel >> 11) & 0x1F) << 3, ((texel >> 5) & 0x3F) << 2,
                         (texel & 0x1F) << 3, 255);
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      return enginePixel(((texel >> 10) & 0x1F) << 3, ((texel >> 5) & 0x1F) << 3,
                         (texel & 0x1F) << 3, 255);
    default:
      return 0;
  }
}

// Stores and loads a texel of texelBytes(format) bytes, little-endian (R8G8B8: blue, green, red).
inline void storeTexel(std::uint8_t* at, std::int32_t bytes, std::uint32_t texel) {
  for (std::int32_t i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(texel >> (8 * i));
}

inline std::uint32_t loadTexel(const std::uint8_t* at, std::int32_t bytes) {
  std::uint32_t texel = 0;
  for (std::int32_t i = 0; i < bytes; ++i) texel |= std::uint32_t{at[i]} << (8 * i);
  return texel;
}

}  // namespace d3dtexels

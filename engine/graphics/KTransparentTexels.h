// What every renderer stores for a pixel of a picture uploaded with alpha: a pixel matching the
// colour key becomes transparent, and a transparent pixel takes the colour of an opaque neighbour,
// so that filtering at the edge of a shape does not mix in the colour of invisible texels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace transparenttexels {

// Engine pixels: red, green, blue, alpha in memory order, read as little-endian 32-bit values.
inline constexpr std::uint32_t kColorMask = 0x00FFFFFF;

inline std::uint32_t alphaOf(std::uint32_t pixel) { return pixel >> 24; }
inline std::uint32_t greenOf(std::uint32_t pixel) { return (pixel >> 8) & 0xFF; }

// The pixel at (x, y) of a width x height picture with its alpha: the mask's green when a mask is
// given, else its own; 0 when colour keying is on and its colour equals the key. When that alpha
// is 0 the colour comes from the first usable neighbour (alpha, or mask green, not 0) of: below,
// above, above-left, above-right, below-left, below-right, left, right.
inline std::uint32_t texelWithAlpha(const std::uint32_t* pixels, const std::uint32_t* mask,
                                    std::int32_t width, std::int32_t height, std::int32_t x,
                                    std::int32_t y, bool colorKeyOn, std::uint32_t colorKey) {
  const auto at = [width](std::int32_t px, std::int32_t py) {
    return static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(px);
  };
  const auto usable = [&](std::int32_t px, std::int32_t py) {
    return mask ? greenOf(mask[at(px, py)]) != 0 : alphaOf(pixels[at(px, py)]) != 0;
  };
  const std::uint32_t pixel = pixels[at(x, y)];
  std::uint32_t alpha = mask ? greenOf(mask[at(x, y)]) : alphaOf(pixel);
  if (colorKeyOn && (pixel & kColorMask) == colorKey) alpha = 0;
  if (alpha != 0) return (alpha << 24) | (pixel & kColorMask);

  const bool hasAbove = y > 0;
  const bool hasBelow = y + 1 < height;
  const bool hasLeft = x > 0;
  const bool hasRight = x + 1 < width;
  std::uint32_t colour = pixel;
  if (hasBelow && usable(x, y + 1))
    colour = pixels[at(x, y + 1)];
  else if (hasAbove && usable(x, y - 1))
    colour = pixels[at(x, y - 1)];
  else if (hasAbove && hasLeft && usable(x - 1, y - 1))
    colour = pixels[at(x - 1, y - 1)];
  else if (hasAbove && hasRight && usable(x + 1, y - 1))
    colour = pixels[at(x + 1, y - 1)];
  else if (hasBelow && hasLeft && usable(x - 1, y + 1))
    colour = pixels[at(x - 1, y + 1)];
  else if (hasBelow && hasRight && usable(x + 1, y + 1))
    colour = pixels[at(x + 1, y + 1)];
  else if (hasLeft && usable(x - 1, y))
    colour = pixels[at(x - 1, y)];
  else if (hasRight && usable(x + 1, y))
    colour = pixels[at(x + 1, y)];
  return colour & kColorMask;
}

}  // namespace transparenttexels

// A PNG file's pixels decoded by the engine, for tests that look at shipped pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/images/KImage.h"

namespace testsupport {

// Red, green, blue and alpha bytes in memory order, as the frame holds them; empty when the file
// is missing or does not decode.
struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

inline PngPixels LoadPngPixels(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  PngPixels picture;
  KImage image;
  if (bytes.empty() ||
      !image.decode(K_IMAGE_PNG, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
    return picture;
  picture.width = image.getWidth();
  picture.height = image.getHeight();
  picture.pixels.assign(image.getPixels(), image.getPixels() + picture.width * picture.height);
  return picture;
}

}  // namespace testsupport

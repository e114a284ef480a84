// Picture files the Direct3D 9 tests have the engine save, read back.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/images/KImage.h"

namespace d3d9test {

// Decodes the PNG file at path into image, which holds no pixels yet; false when it cannot.
inline bool readPng(const std::string& path, KImage& image) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  return !bytes.empty() &&
         image.decode(K_IMAGE_PNG, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// The picture's pixels in a vector, row after row.
inline std::vector<std::uint32_t> imagePixels(const KImage& image) {
  const std::uint32_t* pixels = image.getPixels();
  if (!pixels) return {};
  return {pixels, pixels + static_cast<std::size_t>(image.getWidth()) * image.getHeight()};
}

}  // namespace d3d9test

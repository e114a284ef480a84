// Picture files made in memory by the engine's own encoder, for the loaders' tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/images/KImage.h"

namespace testsupport {

// The bytes of a width x height picture file of the kind; alpha marks the pixels' alpha as used.
inline std::vector<unsigned char> encodePicture(KImageKind kind,
                                                const std::vector<std::uint32_t>& pixels,
                                                std::int32_t width, std::int32_t height,
                                                bool alpha) {
  auto* copy = static_cast<std::uint32_t*>(std::malloc(pixels.size() * sizeof(std::uint32_t)));
  std::memcpy(copy, pixels.data(), pixels.size() * sizeof(std::uint32_t));
  KImage image;
  image.setPixels(width, height, alpha, copy);
  unsigned char* bytes = nullptr;
  std::uint32_t size = 0;
  EXPECT_TRUE(image.encode(kind, &bytes, &size));
  std::vector<unsigned char> out(bytes, bytes + size);
  std::free(bytes);
  return out;
}

}  // namespace testsupport

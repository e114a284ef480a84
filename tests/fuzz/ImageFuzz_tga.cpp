// Fuzz target: the TGA decoder on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "engine/images/KImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KImage image;
  image.decode(K_IMAGE_TGA, data, static_cast<std::uint32_t>(size));
  return 0;
}

/*
 * Checks picture sizes for the codecs and allocates their pixel buffers, which are released with
 * free.
 */
#include "engine/images/KImageHandler.h"

#include <cstdlib>

#include "engine/images/KImage.h"

std::uint32_t* KImageHandler::allocatePixels(std::int64_t width, std::int64_t height) {
  if (!isSizeAcceptable(width, height)) return nullptr;
  // The size check caps this at 16384 x 16384 x 4 = 2^30 bytes.
  const std::uint64_t bytes = static_cast<std::uint64_t>(width) *
                              static_cast<std::uint64_t>(height) * sizeof(std::uint32_t);
  return static_cast<std::uint32_t*>(std::malloc(bytes));
}

bool KImageHandler::isEncodable(const KImage* image) {
  return image && image->getPixels() && isSizeAcceptable(image->getWidth(), image->getHeight());
}

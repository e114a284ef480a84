/*
 * Turns a frame of 32-bit pixels into a PNG by copying it into a KImage, encoding it there and
 * writing the encoded bytes to the path.
 */
#include "tests/support/FramePng.h"

#include <cstdlib>
#include <fstream>

#include "engine/images/KImage.h"

namespace testsupport {

bool saveFramePng(const std::vector<std::uint32_t>& frame, int width, int height,
                  const std::string& path) {
  if (frame.size() != static_cast<std::size_t>(width) * height) return false;
  // KImage takes pixels from malloc and frees them itself.
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(frame.size() * sizeof(std::uint32_t)));
  if (pixels == nullptr) return false;
  // Alpha is the top byte, so 0x00332211 becomes 0xFF332211 and the colours stay.
  for (std::size_t i = 0; i < frame.size(); ++i) pixels[i] = frame[i] | 0xFF000000u;
  KImage image;
  image.setPixels(width, height, true, pixels);
  unsigned char* buffer = nullptr;
  std::uint32_t size = 0;
  bool saved = false;
  if (image.encode(K_IMAGE_PNG, &buffer, &size)) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<char*>(buffer), size);
    saved = static_cast<bool>(out);
  }
  // Still null if encode set nothing; free accepts that.
  std::free(buffer);
  return saved;
}

}  // namespace testsupport

// Reader for the CgBI variant of PNG, which libpng refuses: a "CgBI" chunk announces image data
// in raw deflate form (no zlib header or trailer) and pixels stored blue first with premultiplied
// alpha. The pixels come out as from an ordinary PNG file: R, G, B, A, rows top to bottom.
#pragma once

#include <cstdint>

class KImage;

class KPngCgbiReader {
 public:
  // True when a 4-byte "CgBI" chunk stands among the chunks before the image data.
  static bool isCgbi(const unsigned char* data, std::uint32_t size);
  // Decodes a whole CgBI file; on failure the picture gets no pixels.
  static bool decode(const unsigned char* data, std::uint32_t size, KImage* image);
};

// Windows and OS/2 bitmap codec: reads 1 to 32 bits per pixel, uncompressed, RLE8, RLE4 and bit
// fields; writes uncompressed 24 or 32-bit files.
#pragma once

#include "engine/images/KImageHandler.h"

class KImageHandlerBmp : public KImageHandler {
 public:
  bool decode(const unsigned char* data, std::uint32_t size, KImage* image) override;
  bool encode(unsigned char** buffer, std::uint32_t* size, const KImage* image,
              std::int32_t quality) override;
};

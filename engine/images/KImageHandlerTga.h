// Truevision TGA codec: reads uncompressed and run-length encoded 8-bit indexed, 15/16, 24 and
// 32-bit files; writes uncompressed 24 or 32-bit files.
#pragma once

#include "engine/images/KImageHandler.h"

class KImageHandlerTga : public KImageHandler {
 public:
  bool decode(const unsigned char* data, std::uint32_t size, KImage* image) override;
  bool encode(unsigned char** buffer, std::uint32_t* size, const KImage* image,
              std::int32_t quality) override;
};

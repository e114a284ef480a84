// JPEG codec over libjpeg with memory source and destination managers: reads grey and colour
// baseline and progressive files, writes colour files (alpha dropped).
#pragma once

#include "engine/images/KImageHandler.h"

class KImageHandlerJpg : public KImageHandler {
 public:
  bool decode(const unsigned char* data, std::uint32_t size, KImage* image) override;
  bool encode(unsigned char** buffer, std::uint32_t* size, const KImage* image,
              std::int32_t quality) override;
};

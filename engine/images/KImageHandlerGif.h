// GIF codec: reads the first image of a file onto a picture covering the logical screen, with
// its own LZW decompressor. Transparency and animation are not read; encoding is refused.
#pragma once

#include "engine/images/KImageHandler.h"

class KImageHandlerGif : public KImageHandler {
 public:
  bool decode(const unsigned char* data, std::uint32_t size, KImage* image) override;
  bool encode(unsigned char** buffer, std::uint32_t* size, const KImage* image,
              std::int32_t quality) override;

 private:
  static constexpr int kMaxCodes = 4096;
  static constexpr int kMaxCodeSize = 12;

  // Decompresses the image data at mPosition into the frame; stops early on bad data.
  void decompress(std::uint32_t* pixels, std::int32_t pictureWidth, std::int32_t left,
                  std::int32_t top, std::int32_t width, std::int32_t height, bool interlaced,
                  const std::uint32_t* colours);
  // The next code of codeSize bits; false at the end of the data.
  bool readCode(int& code);

  bool mEndOfData = false;
  int mInitialCodeSize = 0;
  int mCodeSize = 0;
  int mClearCode = 0;
  int mCodeLimit = 0;
  const unsigned char* mPosition = nullptr;
  const unsigned char* mEnd = nullptr;
  std::uint32_t mBlockLeft = 0;
  std::uint32_t mBits = 0;
  int mBitCount = 0;
  std::int32_t mPrefix[kMaxCodes] = {};
  unsigned char mSuffix[kMaxCodes] = {};
};

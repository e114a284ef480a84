// PNG codec over libpng with memory read and write callbacks. Files carrying a "CgBI" chunk go
// to KPngCgbiReader, since libpng does not read that variant.
#pragma once

#include <png.h>

#include "engine/images/KImageHandler.h"

class KImageHandlerPng : public KImageHandler {
 public:
  bool decode(const unsigned char* data, std::uint32_t size, KImage* image) override;
  bool encode(unsigned char** buffer, std::uint32_t* size, const KImage* image,
              std::int32_t quality) override;

 private:
  // The parts that run under the library's recovery point.
  bool readImage(KImage* image);
  bool writeImage(const KImage* image, unsigned char** buffer, std::uint32_t* size);
  void freeBuffers();

  static void readData(png_structp png, png_bytep out, png_size_t length);
  static void writeData(png_structp png, png_bytep in, png_size_t length);
  static void flushData(png_structp png);
  static void onError(png_structp png, png_const_charp message);
  static void onWarning(png_structp png, png_const_charp message);
  static int onUnknownChunk(png_structp png, png_unknown_chunkp chunk);

  png_structp mPng = nullptr;
  png_infop mInfo = nullptr;
  const unsigned char* mSource = nullptr;
  std::uint32_t mSourceSize = 0;
  std::uint32_t mSourcePosition = 0;
  unsigned char* mOutput = nullptr;
  std::uint32_t mOutputCapacity = 0;
  std::uint32_t mOutputPosition = 0;
  // Buffers of the current call, freed at the recovery point.
  std::uint32_t* mPixels = nullptr;
  png_bytep* mRows = nullptr;
  png_bytep mRowBuffer = nullptr;
};

// Base of the picture file codecs: one handler object serves one decode or one encode of one
// file format, between memory and a KImage.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/core/KObjectBase.h"

class KImage;

class KImageHandler : public KObjectBase {
 public:
  // Reads at most size bytes of data (owned by the caller). On success the picture gets its
  // size, alpha flag and a new pixel buffer; on failure it is left without new pixels.
  virtual bool decode(const unsigned char* data, std::uint32_t size, KImage* image) = 0;
  // On success *buffer is a malloc'd complete file of *size bytes that the caller frees.
  virtual bool encode(unsigned char** buffer, std::uint32_t* size, const KImage* image,
                      std::int32_t quality) = 0;

  // Sides every decoder accepts (and every encoder writes): 1 to kMaxSide pixels. Fuzzing builds
  // use a smaller limit so that tiny inputs claiming huge pictures do not stall the fuzzer.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  static constexpr std::int64_t kMaxSide = 2048;
#else
  static constexpr std::int64_t kMaxSide = 16384;
#endif
  static bool isSizeAcceptable(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
  }
  // A malloc'd buffer of width x height pixels (contents undefined), or null when the size is
  // not acceptable or memory runs out. The byte count is computed in 64 bits.
  static std::uint32_t* allocatePixels(std::int64_t width, std::int64_t height);
  // A pixel whose bytes in memory are r, g, b, a.
  static constexpr std::uint32_t makePixel(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                           std::uint32_t a) {
    static_assert(std::endian::native == std::endian::little, "pixels are little-endian words");
    return r | (g << 8) | (b << 16) | (a << 24);
  }
  // True when the picture has pixels and a size the encoders accept.
  static bool isEncodable(const KImage* image);
};

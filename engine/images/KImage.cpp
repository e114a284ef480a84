/*
 * Maps file names to picture kinds, hands decoding and encoding to the codec of that kind, and
 * scales pixels. A codec object is made for a single call and destroyed on return; a decoder
 * delivers its result through setPixels. The picture owns one pixel buffer, which resample
 * replaces and the destructor frees.
 */
#include "engine/images/KImage.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/images/KImageHandlerBmp.h"
#include "engine/images/KImageHandlerGif.h"
#include "engine/images/KImageHandlerJpg.h"
#include "engine/images/KImageHandlerPng.h"
#include "engine/images/KImageHandlerTga.h"

namespace {

constexpr std::size_t kNameLimit = 259;
constexpr std::int32_t kJpegQuality = 94;

struct Extension {
  const char* text;
  KImageKind kind;
};
constexpr Extension kExtensions[] = {
    {".bmp", K_IMAGE_BMP}, {".tga", K_IMAGE_TGA}, {".png", K_IMAGE_PNG},
    {".jpg", K_IMAGE_JPG}, {".gif", K_IMAGE_GIF},
};

std::unique_ptr<KImageHandler> makeHandler(KImageKind kind) {
  switch (kind) {
    case K_IMAGE_BMP:
      return std::make_unique<KImageHandlerBmp>();
    case K_IMAGE_JPG:
      return std::make_unique<KImageHandlerJpg>();
    case K_IMAGE_TGA:
      return std::make_unique<KImageHandlerTga>();
    case K_IMAGE_PNG:
      return std::make_unique<KImageHandlerPng>();
    case K_IMAGE_GIF:
      return std::make_unique<KImageHandlerGif>();
    default:
      return nullptr;
  }
}

// One byte of each of the four samples, averaged (rounded down).
std::uint32_t average(std::uint32_t s1, std::uint32_t s2, std::uint32_t s3, std::uint32_t s4) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t sum = ((s1 >> shift) & 0xFF) + ((s2 >> shift) & 0xFF) +
                              ((s3 >> shift) & 0xFF) + ((s4 >> shift) & 0xFF);
    // Four bytes sum to at most 1020, so the quotient fits in its byte and nothing carries into
    // the next channel: 10, 11, 12 and 14 give 47 / 4 = 11.
    out |= (sum / 4) << shift;
  }
  return out;
}

}  // namespace

KImage::~KImage() { std::free(mPixels); }

void KImage::freePixels() {
  std::free(mPixels);
  mPixels = nullptr;
}

KImageKind KImage::getKindFromName(const char* fileName) {
  if (!fileName) return K_IMAGE_NONE;
  char name[kNameLimit + 1];
  std::size_t length = 0;
  // Only the first 259 characters count, so a longer name loses its end and with it the extension.
  for (; fileName[length] && length < kNameLimit; ++length) {
    const char c = fileName[length];
    name[length] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  name[length] = 0;
  // The last dot counts and the match is exact: "A.B.PNG" gives K_IMAGE_PNG, while ".jpeg" is not
  // in the table and gives K_IMAGE_NONE.
  const char* dot = std::strrchr(name, '.');
  if (!dot) return K_IMAGE_NONE;
  for (const Extension& e : kExtensions)
    if (std::strcmp(dot, e.text) == 0) return e.kind;
  return K_IMAGE_NONE;
}

bool KImage::decode(KImageKind kind, const unsigned char* data, std::uint32_t size) {
  std::unique_ptr<KImageHandler> handler = makeHandler(kind);
  if (!handler || !data) return false;
  return handler->decode(data, size, this);
}

bool KImage::encode(KImageKind kind, unsigned char** buffer, std::uint32_t* size) const {
  std::unique_ptr<KImageHandler> handler = makeHandler(kind);
  if (!handler || !buffer || !size) return false;
  return handler->encode(buffer, size, this, kJpegQuality);
}

void KImage::resample(std::int32_t width, std::int32_t height) {
  const std::int64_t w = mWidth, h = mHeight;
  if (w <= 0 || h <= 0 || !mPixels || width <= 0 || height <= 0) return;
  if (width == w && height == h) return;
  auto* out = static_cast<std::uint32_t*>(
      std::malloc(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4));
  // When memory runs out the picture keeps its old pixels and size.
  if (!out) return;

  // 16.16 fixed point; 64-bit products keep large pictures from overflowing.
  const std::int64_t xStep = (w * 65536) / width;
  const std::int64_t yStep = (h * 65536) / height;
  const std::uint32_t* src = mPixels;
  auto at = [&](std::int64_t row, std::int64_t column) { return src[row * w + column]; };
  std::uint32_t* dst = out;
  for (std::int64_t j = 0; j < height; ++j) {
    const std::int64_t fy = 32768 + j * yStep;
    const std::int64_t r0 = (fy - 32768) >> 16, rA = (fy - 65536) >> 16, rB = fy >> 16;
    for (std::int64_t i = 0; i < width; ++i) {
      const std::int64_t fx = 32768 + i * xStep;
      // For w = 4 and width = 2, xStep is 131072: i = 1 gives fx = 163840, hence c0 = 2, cA = 1
      // and cB = 2. At i = 0, cA is -1, and enlarging can bring cB up to w, so both are tested
      // below; c0 stays within the row and serves as the fallback.
      const std::int64_t c0 = (fx - 32768) >> 16, cA = (fx - 65536) >> 16, cB = fx >> 16;
      const std::uint32_t fallback = at(r0, c0);
      const std::uint32_t s1 = (cA >= 0 && rA >= 0) ? at(rA, cA) : fallback;
      const std::uint32_t s2 = (cB < w && rA >= 0) ? at(rA, cB) : fallback;
      const std::uint32_t s3 = (cA >= 0 && rB < h) ? at(rB, cA) : fallback;
      const std::uint32_t s4 = (cB < w && rB < h) ? at(rB, cB) : fallback;
      *dst++ = average(s1, s2, s3, s4);
    }
  }
  // The old buffer is the source of the samples, so it can go only now.
  std::free(mPixels);
  mPixels = out;
  mWidth = width;
  mHeight = height;
}

void KImage::setPixels(std::int32_t width, std::int32_t height, bool hasAlpha,
                       std::uint32_t* pixels) {
  // The previous pointer is overwritten without being freed, so a picture with pixels needs
  // freePixels first.
  mWidth = width;
  mHeight = height;
  mHasAlpha = hasAlpha;
  mPixels = pixels;
}

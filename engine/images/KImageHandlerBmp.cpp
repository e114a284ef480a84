/*
 * Turns bitmap files into 32-bit pixels and back. Decoding checks the header, reads the colour
 * table, allocates the pixels, fills them with a base colour and then chooses a row converter by
 * compression and bit depth. The converters share a Layout, which ties the file data to the pixel
 * buffer and hides the row order. Until setPixels hands the buffer to the image, decode owns it
 * and must free it on failure. Pixel data that ends early is no failure: the base colour stays
 * where nothing was written.
 */
#include "engine/images/KImageHandlerBmp.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/images/CodecSupport.h"
#include "engine/images/KImage.h"

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// 14 + 40: where the bit field masks are read, and also where encode places the pixels, so both
// uses depend on it.
constexpr std::uint32_t kMasksOffset = 54;
constexpr std::uint32_t kMasksEnd = kMasksOffset + 12;
constexpr std::uint32_t kPixelsPerMetre = 2835;
constexpr std::size_t kColourTableSize = 256;

enum Compression : std::uint32_t { kNone = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

using codec::kOpaqueBlack;
using codec::read16;
using codec::read32;

void write16(unsigned char* p, std::uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}
void write32(unsigned char* p, std::uint32_t v) {
  write16(p, v & 0xFFFF);
  write16(p + 2, v >> 16);
}

std::uint32_t from555(std::uint32_t v) {
  // Five bits are scaled by 8, so the largest value 31 becomes 248: 0x7C00 gives red 248, green 0,
  // blue 0.
  return KImageHandler::makePixel(((v >> 10) & 31) * 8, ((v >> 5) & 31) * 8, (v & 31) * 8, 255);
}
std::uint32_t from565(std::uint32_t v) {
  // Green has six bits here and is scaled by 4: 0x07E0 gives 63 * 4 = 252.
  return KImageHandler::makePixel(((v >> 11) & 31) * 8, ((v >> 5) & 63) * 4, (v & 31) * 8, 255);
}

struct Layout {
  const unsigned char* data;
  std::uint32_t size;
  std::uint32_t dataOffset;
  std::int32_t width;
  std::int32_t height;
  bool topDown;
  std::uint32_t* pixels;

  std::uint32_t* row(std::int64_t fileRow) const {
    // Bottom-up files store the last picture row first: with height 10, file row 0 goes to picture
    // row 9.
    return pixels + static_cast<std::size_t>(topDown ? fileRow : height - 1 - fileRow) * width;
  }
};

// Uncompressed rows of bitsPerPixel, each padded to 4 bytes; convert(src, dst) turns one row.
// A row the data does not hold completely ends the decode, leaving the rest blank.
template <class Convert>
void decodeRows(const Layout& l, std::uint32_t bitsPerPixel, Convert convert) {
  const std::uint64_t used = (static_cast<std::uint64_t>(l.width) * bitsPerPixel + 7) / 8;
  const std::uint64_t stride = (static_cast<std::uint64_t>(l.width) * bitsPerPixel + 31) / 32 * 4;
  for (std::int64_t k = 0; k < l.height; ++k) {
    const std::uint64_t start = l.dataOffset + k * stride;
    // The test leaves out the padding: for 24 bits and width 5, used is 15 and stride 16, so a
    // last row without its padding byte still decodes. The 64-bit sums keep a large dataOffset
    // from wrapping.
    if (start + used > l.size) return;
    convert(l.data + start, l.row(k));
  }
}

template <int Bits>
void indexedRow(const unsigned char* src, std::uint32_t* dst, std::int32_t width,
                const std::uint32_t* table) {
  constexpr int perByte = 8 / Bits;
  constexpr unsigned mask = (1u << Bits) - 1;
  for (std::int32_t x = 0; x < width; ++x) {
    // The leftmost pixel sits in the highest bits: with 4 bits, x = 0 shifts by 4 and x = 1 by 0.
    // The mask keeps the index below 256, the size of the table.
    const int shift = 8 - Bits * (x % perByte + 1);
    dst[x] = table[(src[x / perByte] >> shift) & mask];
  }
}

// RLE8 and RLE4 streams. A stream that ends early leaves the rest of the picture as it was.
void decodeRunLength(const Layout& l, bool fourBits, const std::uint32_t* table) {
  std::uint64_t pos = l.dataOffset;
  std::int64_t x = 0, y = 0;
  auto put = [&](std::uint32_t colour) {
    // The wrap waits for the next pixel. With width 4, a run of 4 leaves x at 4 and the
    // end-of-line code then moves down one row; wrapping at once would move down two.
    if (x >= l.width) {
      x = 0;
      ++y;
    }
    // A run can go past the last row, since the outer loop tests y only between codes; the surplus
    // is dropped here.
    if (y < l.height) l.row(y)[x] = colour;
    ++x;
  };
  auto left = [&]() -> std::uint64_t { return pos < l.size ? l.size - pos : 0; };
  while (y < l.height) {
    if (left() < 2) return;
    const unsigned a = l.data[pos], b = l.data[pos + 1];
    pos += 2;
    if (a > 0) {
      // RLE4 runs alternate the two halves of b, high half first: a = 3 and b = 0x12 put colours
      // 1, 2, 1.
      for (unsigned i = 0; i < a; ++i) put(table[fourBits ? ((i % 2 == 0) ? b >> 4 : b & 15) : b]);
    } else if (b == 0) {
      x = 0;
      ++y;
    } else if (b == 1) {
      return;
    } else if (b == 2) {
      if (left() < 2) return;
      // A delta moves without writing, so the skipped pixels keep the fill colour. If x passes the
      // width, the next put goes to the start of the following row.
      x += l.data[pos];
      y += l.data[pos + 1];
      pos += 2;
    } else {
      const std::uint64_t bytes = fourBits ? (b + 1) / 2 : b;
      if (left() < bytes) return;
      for (unsigned i = 0; i < b; ++i) {
        const unsigned v = fourBits ? l.data[pos + i / 2] : l.data[pos + i];
        put(table[fourBits ? ((i % 2 == 0) ? v >> 4 : v & 15) : v]);
      }
      // Literal pixels are padded to an even byte count: in RLE4, b = 5 takes 3 bytes and pos
      // advances by 4.
      pos += bytes + (bytes % 2);
    }
  }
}

}  // namespace

bool KImageHandlerBmp::decode(const unsigned char* data, std::uint32_t size, KImage* image) {
  if (size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M') return false;
  if (size < kFileHeaderSize + 4) return false;
  const std::uint32_t headerSize = read32(data + 14);
  const bool core = headerSize == kCoreHeaderSize;
  // Headers longer than 40 bytes are read like the 40-byte one, but their true size still sets
  // where the colour table starts.
  if (!core && headerSize < kInfoHeaderSize) return false;
  if (size < kFileHeaderSize + (core ? kCoreHeaderSize : kInfoHeaderSize)) {
    engineLog("BMP: file is too short");
    return false;
  }

  std::int64_t width, height;
  std::uint32_t bitsPerPixel, compression;
  if (core) {
    width = static_cast<std::int16_t>(read16(data + 18));
    height = static_cast<std::int16_t>(read16(data + 20));
    bitsPerPixel = read16(data + 24);
    compression = kNone;
  } else {
    width = static_cast<std::int32_t>(read32(data + 18));
    height = static_cast<std::int32_t>(read32(data + 22));
    bitsPerPixel = read16(data + 28);
    compression = read32(data + 30);
  }
  const bool topDown = height < 0;
  // Negating in 64 bits gives even the smallest 32-bit height a positive counterpart, which the
  // size check then rejects.
  if (topDown) height = -height;
  if (!isSizeAcceptable(width, height)) {
    engineLog("BMP: unsupported picture size of %lldx%lld", static_cast<long long>(width),
              static_cast<long long>(height));
    return false;
  }

  // 2, 16 or 256 colours; entries beyond the data, and indices beyond the table, read black.
  std::uint32_t table[kColourTableSize];
  for (std::uint32_t& c : table) c = kOpaqueBlack;
  const std::uint32_t entries = bitsPerPixel == 1   ? 2
                                : bitsPerPixel == 4 ? 16
                                : bitsPerPixel == 8 ? 256
                                                    : 0;
  const std::uint64_t entrySize = core ? 3 : 4;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint64_t at =
        kFileHeaderSize + static_cast<std::uint64_t>(headerSize) + i * entrySize;
    // The offset is 64 bits wide, so a huge headerSize cannot wrap back into the data and simply
    // ends the loop.
    if (at + 3 > size) break;
    table[i] = makePixel(data[at + 2], data[at + 1], data[at], 255);
  }

  std::uint32_t* pixels = allocatePixels(width, height);
  if (!pixels) {
    engineLog("BMP: out of memory");
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(width) * height;
  const Layout layout{data,
                      size,
                      read32(data + 10),
                      static_cast<std::int32_t>(width),
                      static_cast<std::int32_t>(height),
                      topDown,
                      pixels};
  const std::int32_t w = layout.width;
  auto fill = [&](std::uint32_t colour) {
    for (std::size_t i = 0; i < count; ++i) pixels[i] = colour;
  };
  auto fail = [&](const char* format, std::uint32_t value) {
    engineLog(format, value);
    std::free(pixels);
    return false;
  };

  bool hasAlpha = false;
  switch (compression) {
    case kNone:
      // Rows missing from a cut file stay transparent at 32 bits and opaque black otherwise.
      fill(bitsPerPixel == 32 ? 0 : kOpaqueBlack);
      switch (bitsPerPixel) {
        case 1:
          decodeRows(layout, 1, [&](auto* s, auto* d) { indexedRow<1>(s, d, w, table); });
          break;
        case 4:
          decodeRows(layout, 4, [&](auto* s, auto* d) { indexedRow<4>(s, d, w, table); });
          break;
        case 8:
          decodeRows(layout, 8, [&](auto* s, auto* d) { indexedRow<8>(s, d, w, table); });
          break;
        case 16:
          decodeRows(layout, 16, [&](auto* s, auto* d) {
            for (std::int32_t x = 0; x < w; ++x) d[x] = from555(read16(s + 2 * x));
          });
          break;
        case 24:
          decodeRows(layout, 24, [&](auto* s, auto* d) {
            for (std::int32_t x = 0; x < w; ++x, s += 3) d[x] = makePixel(s[2], s[1], s[0], 255);
          });
          break;
        case 32:
          hasAlpha = true;
          decodeRows(layout, 32, [&](auto* s, auto* d) {
            for (std::int32_t x = 0; x < w; ++x, s += 4) d[x] = makePixel(s[2], s[1], s[0], s[3]);
          });
          break;
        default:
          return fail("BMP: unsupported bit depth of %d for uncompressed data", bitsPerPixel);
      }
      break;
    case kRle8:
    case kRle4: {
      const bool fourBits = compression == kRle4;
      if (bitsPerPixel != (fourBits ? 4u : 8u))
        return fail(fourBits ? "BMP: unsupported bit depth of %d for RLE4 method"
                             : "BMP: unsupported bit depth of %d for RLE8 method",
                    bitsPerPixel);
      // Pixels that the stream skips by a delta or an early end of line show colour 0.
      fill(table[0]);
      decodeRunLength(layout, fourBits, table);
      break;
    }
    case kBitFields: {
      if (bitsPerPixel != 16 && bitsPerPixel != 32)
        return fail("BMP: unsupported bit depth of %d for bitfields method", bitsPerPixel);
      // The masks end at byte 66, beyond the 54 bytes checked so far.
      if (size < kMasksEnd) return fail("BMP: no bit field masks in a file of %u bytes", size);
      const std::uint32_t red = read32(data + kMasksOffset);
      const std::uint32_t green = read32(data + kMasksOffset + 4);
      const std::uint32_t blue = read32(data + kMasksOffset + 8);
      fill(kOpaqueBlack);
      if (bitsPerPixel == 16 && red == 0x7C00 && green == 0x3E0 && blue == 0x1F) {
        decodeRows(layout, 16, [&](auto* s, auto* d) {
          for (std::int32_t x = 0; x < w; ++x) d[x] = from555(read16(s + 2 * x));
        });
      } else if (bitsPerPixel == 16 && red == 0xF800 && green == 0x7E0 && blue == 0x1F) {
        decodeRows(layout, 16, [&](auto* s, auto* d) {
          for (std::int32_t x = 0; x < w; ++x) d[x] = from565(read16(s + 2 * x));
        });
      } else if (bitsPerPixel == 32 && red == 0xFF000000 && green == 0xFF0000 && blue == 0xFF00) {
        decodeRows(layout, 32, [&](auto* s, auto* d) {
          // With red in the top byte, the little-endian word stores it last: s[3] is red and s[0]
          // is not used.
          for (std::int32_t x = 0; x < w; ++x, s += 4) d[x] = makePixel(s[3], s[2], s[1], 255);
        });
      } else if (bitsPerPixel == 32 && red == 0xFF0000 && green == 0xFF00 && blue == 0xFF) {
        hasAlpha = true;
        decodeRows(layout, 32, [&](auto* s, auto* d) {
          for (std::int32_t x = 0; x < w; ++x, s += 4) d[x] = makePixel(s[2], s[1], s[0], s[3]);
        });
      } else {
        return fail("BMP: unsupported bit field masks for %d bits", bitsPerPixel);
      }
      break;
    }
    default:
      return fail("BMP: unsupported compression method %d", compression);
  }

  image->setPixels(layout.width, layout.height, hasAlpha, pixels);
  return true;
}

bool KImageHandlerBmp::encode(unsigned char** buffer, std::uint32_t* size, const KImage* image,
                              std::int32_t) {
  if (!isEncodable(image)) return false;
  const std::uint32_t width = image->getWidth();
  const std::uint32_t height = image->getHeight();
  const bool hasAlpha = image->hasAlpha();
  // Rows are padded to a multiple of 4: width 5 without alpha gives (15 + 3) & ~3 = 16.
  const std::uint32_t rowSize = hasAlpha ? 4 * width : (3 * width + 3) & ~3u;
  // isEncodable limits the sides to 16384, so the size, at most 2^30 + 54, fits in 32 bits.
  const std::uint32_t fileSize = kMasksOffset + rowSize * height;
  // Zeroed memory supplies the row padding and the header fields not written below, such as the
  // compression, where 0 means uncompressed.
  auto* out = static_cast<unsigned char*>(std::calloc(fileSize, 1));
  if (!out) return false;

  out[0] = 'B';
  out[1] = 'M';
  write32(out + 2, fileSize);
  write32(out + 10, kMasksOffset);
  write32(out + 14, kInfoHeaderSize);
  write32(out + 18, width & 0xFFFF);
  write32(out + 22, height & 0xFFFF);
  write16(out + 26, 1);
  write16(out + 28, hasAlpha ? 32 : 24);
  write32(out + 38, kPixelsPerMetre);
  write32(out + 42, kPixelsPerMetre);

  unsigned char* row = out + kMasksOffset;
  // The height is written as a positive number, which means bottom-up order, so the last picture
  // row goes out first.
  for (std::uint32_t y = height; y-- > 0; row += rowSize) {
    const auto* src = reinterpret_cast<const unsigned char*>(image->getPixels() +
                                                             static_cast<std::size_t>(y) * width);
    unsigned char* p = row;
    for (std::uint32_t x = 0; x < width; ++x, src += 4) {
      *p++ = src[2];
      *p++ = src[1];
      *p++ = src[0];
      if (hasAlpha) *p++ = src[3];
    }
  }
  *buffer = out;
  *size = fileSize;
  return true;
}

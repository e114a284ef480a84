/*
 * Decodes the PNG variant marked by a CgBI chunk, whose image data is raw deflate and whose pixels
 * are blue first and premultiplied by alpha. ChunkWalker steps through the chunks; isCgbi uses one
 * to find the marker, and Decoder uses another to read the header and palette, inflate and convert
 * the rows, and check the closing chunks. Those three stages share the walker and its current
 * chunk, so each continues where the one before stopped and their order is fixed. Decoder owns the
 * pixels until run hands them to the picture.
 */
#include "engine/images/KPngCgbiReader.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/images/KImage.h"
#include "engine/images/KImageHandler.h"

namespace {

constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::uint32_t kChunkOverhead = 12;  // length, type and CRC
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
constexpr std::uint32_t kCgbiLength = 4;
constexpr std::uint32_t kHeaderLength = 13;
// A negative value tells zlib to expect neither its header nor its checksum; 15 selects the
// largest window, 32 KB.
constexpr int kRawDeflateWindowBits = -15;
constexpr std::size_t kPaletteSize = 256;

// Packs the letters in the order readBig32 reads them, so that types compare as integers: "IHDR"
// becomes 0x49484452.
constexpr std::uint32_t chunkType(const char (&name)[5]) {
  return (std::uint32_t(std::uint8_t(name[0])) << 24) |
         (std::uint32_t(std::uint8_t(name[1])) << 16) |
         (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]));
}
constexpr std::uint32_t kIHDR = chunkType("IHDR");
constexpr std::uint32_t kPLTE = chunkType("PLTE");
constexpr std::uint32_t kIDAT = chunkType("IDAT");
constexpr std::uint32_t kIEND = chunkType("IEND");
constexpr std::uint32_t kTRNS = chunkType("tRNS");
constexpr std::uint32_t kCgBI = chunkType("CgBI");

enum ColourType : int { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

// The bytes are widened before the shift, because a byte of 128 or more shifted by 24 does not fit
// a signed int.
std::uint32_t readBig32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}
std::uint32_t readBig16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

// Tests the lower-case bit of the first letter: 'I' (0x49) lacks it and is critical, 't' (0x74)
// has it and may be skipped.
bool isCritical(std::uint32_t type) { return !(type & 0x20000000); }

// The data pointer leads into the caller's buffer and is valid only as long as that buffer.
struct Chunk {
  std::uint32_t type = 0;
  const unsigned char* data = nullptr;
  std::uint32_t length = 0;
  bool crcGood = false;
};

// Walks the chunks after the signature; stops at data that cannot hold a whole chunk.
class ChunkWalker {
 public:
  // Needs at least the 8 signature bytes, since next subtracts the starting position from the
  // size. isCgbi checks this before a walker or Decoder is made.
  ChunkWalker(const unsigned char* data, std::uint32_t size) : mData(data), mSize(size) {}

  bool next(Chunk& chunk) {
    if (mSize - mPosition < kChunkOverhead) return false;
    const unsigned char* p = mData + mPosition;
    const std::uint32_t length = readBig32(p);
    // Compares against what remains instead of adding to the position, so a huge length cannot
    // overflow the sum.
    if (length > kMaxChunkLength || mSize - mPosition - kChunkOverhead < length) return false;
    chunk.type = readBig32(p + 4);
    chunk.data = p + 8;
    chunk.length = length;
    // The checksum covers the type and the data but not the length field, hence the start at p + 4
    // and the 4 extra bytes. A mismatch is just recorded; the callers decide what it means.
    const uLong crc = crc32(crc32(0, nullptr, 0), p + 4, length + 4);
    chunk.crcGood = crc == readBig32(p + 8 + length);
    // A header chunk with 13 bytes of data moves the position by 25.
    mPosition += kChunkOverhead + length;
    return true;
  }

 private:
  const unsigned char* mData;
  std::uint32_t mSize;
  std::uint32_t mPosition = sizeof kSignature;
};

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int depth = 0;
  int colourType = 0;
  bool interlaced = false;
};

int samplesPerPixel(int colourType) {
  switch (colourType) {
    case kRgb:
      return 3;
    case kGreyAlpha:
      return 2;
    case kRgba:
      return 4;
    default:
      return 1;
  }
}

// Later code relies on these limits: pixelAt unpacks depths 1, 2, 4, 8 and 16 only, and the size
// of the row buffers follows from the width.
bool isValidHeader(const Header& h, int compression, int filter, int interlace) {
  if (!KImageHandler::isSizeAcceptable(h.width, h.height)) return false;
  if (compression != 0 || filter != 0 || interlace > 1) return false;
  switch (h.colourType) {
    case kGrey:
      return h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16;
    case kPalette:
      return h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8;
    case kRgb:
    case kGreyAlpha:
    case kRgba:
      return h.depth == 8 || h.depth == 16;
    default:
      return false;
  }
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours by taking the one
// closest to a + b - c. With 10, 20 and 15 the estimate is 15, so c is returned. Ties go to a,
// then b; another order would give different bytes from those the encoder used.
unsigned char paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
  return static_cast<unsigned char>(pb <= pc ? b : c);
}

// Undoes the filter in place. Going left to right means row[i - step] is already restored when it
// is needed. The previous row must be unfiltered too, or all zeros for the first row.
bool unfilter(int filter, unsigned char* row, const unsigned char* previous, std::size_t length,
              std::size_t step) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      // The first step bytes have no left neighbour and stay as they are.
      for (std::size_t i = step; i < length; ++i) row[i] += row[i - step];
      return true;
    case 2:
      for (std::size_t i = 0; i < length; ++i) row[i] += previous[i];
      return true;
    case 3:
      // The sum is an int, so it does not wrap before halving: 200 and 100 give 150.
      for (std::size_t i = 0; i < length; ++i)
        row[i] += ((i >= step ? row[i - step] : 0) + previous[i]) / 2;
      return true;
    case 4:
      for (std::size_t i = 0; i < length; ++i)
        row[i] +=
            paeth(i >= step ? row[i - step] : 0, previous[i], i >= step ? previous[i - step] : 0);
      return true;
    default:
      return false;
  }
}

class Decoder {
 public:
  Decoder(const unsigned char* data, std::uint32_t size) : mWalker(data, size) {
    // Indices for which the file defines no entry come out as opaque black.
    for (std::uint32_t& c : mPalette) c = KImageHandler::makePixel(0, 0, 0, 255);
  }
  ~Decoder() {
    // inflateEnd may run only on a stream that inflateInit2 has set up, which the flag records.
    if (mInflating) inflateEnd(&mStream);
    std::free(mPixels);
  }

  bool run(KImage* image) {
    if (!readChunksBeforeImage() || !readImage() || !readChunksAfterImage()) return false;
    image->setPixels(static_cast<std::int32_t>(mHeader.width),
                     static_cast<std::int32_t>(mHeader.height), mHasAlpha, mPixels);
    // Keeps the destructor from freeing pixels the picture now holds.
    mPixels = nullptr;
    return true;
  }

 private:
  bool fail(const char* text) {
    engineLog("PNG: library error: %s", text);
    return false;
  }

  bool readChunksBeforeImage() {
    bool haveHeader = false;
    for (;;) {
      if (!mWalker.next(mChunk)) return fail("Read Error");
      // A damaged optional chunk is skipped before its data is looked at, while a damaged critical
      // one ends the decoding.
      if (!mChunk.crcGood) {
        if (isCritical(mChunk.type)) return fail("CRC error");
        continue;
      }
      const unsigned char* p = mChunk.data;
      const std::uint32_t length = mChunk.length;
      // Handled ahead of the header test below, since this chunk may come before IHDR although it
      // counts as critical.
      if (mChunk.type == kCgBI) {
        if (length != kCgbiLength) engineLog("PNG: library warning: Incorrect CgBI chunk length");
        continue;
      }
      if (mChunk.type == kIHDR) {
        if (haveHeader || length != kHeaderLength) return fail("IHDR: invalid");
        mHeader.width = readBig32(p);
        mHeader.height = readBig32(p + 4);
        mHeader.depth = p[8];
        mHeader.colourType = p[9];
        mHeader.interlaced = p[12] == 1;
        if (!isValidHeader(mHeader, p[10], p[11], p[12])) return fail("IHDR: invalid");
        haveHeader = true;
        continue;
      }
      if (!haveHeader) {
        if (isCritical(mChunk.type)) return fail("missing IHDR");
        continue;
      }
      // Leaves the first IDAT in mChunk, where inflateBytes picks it up.
      if (mChunk.type == kIDAT) break;
      if (mChunk.type == kPLTE) {
        // Elsewhere a palette is no more than a suggestion for display, so it is ignored.
        if (mHeader.colourType != kPalette) continue;
        if (length % 3 != 0 || length == 0 || length / 3 > kPaletteSize)
          return fail("PLTE: invalid");
        mPaletteCount = length / 3;
        for (std::size_t i = 0; i < mPaletteCount; ++i, p += 3)
          mPalette[i] = KImageHandler::makePixel(p[0], p[1], p[2], 255);
      } else if (mChunk.type == kTRNS) {
        readTransparency(p, length);
      } else if (mChunk.type == kIEND) {
        return fail("Not enough image data");
      } else if (isCritical(mChunk.type)) {
        return fail("unknown critical chunk");
      }
    }
    if (mHeader.colourType == kPalette && mPaletteCount == 0)
      return fail("Missing PLTE before IDAT");
    // The header check lets this type through, but the picture is refused here, as
    // KImageHandlerPng refuses two channels.
    if (mHeader.colourType == kGreyAlpha) {
      engineLog("PNG: unsupported number of channels (%d)", 2);
      return false;
    }
    mHasAlpha = mHeader.colourType == kRgba || mHasTransparency;
    return true;
  }

  // Ill-formed transparency chunks are ignored, as libpng ignores them.
  void readTransparency(const unsigned char* p, std::uint32_t length) {
    switch (mHeader.colourType) {
      case kGrey:
        if (length != 2) return;
        // Kept at the file's own depth, because pixelAt compares samples before scaling them.
        mTransparent[0] = readBig16(p);
        break;
      case kRgb:
        if (length != 6) return;
        for (int i = 0; i < 3; ++i) mTransparent[i] = readBig16(p + 2 * i);
        break;
      case kPalette:
        // A transparency chunk ahead of the palette is ignored as well, because the count is still
        // 0 then.
        if (length == 0 || length > mPaletteCount) return;
        // Replaces the top byte, which holds alpha. Entries beyond the chunk's length stay opaque.
        for (std::uint32_t i = 0; i < length; ++i)
          mPalette[i] = (mPalette[i] & 0x00FFFFFF) | (std::uint32_t(p[i]) << 24);
        break;
      default:
        return;
    }
    mHasTransparency = true;
  }

  // Exactly count bytes of inflated image data; false when the data runs out or is corrupt.
  bool inflateBytes(unsigned char* out, std::size_t count) {
    // The stream keeps its state between calls, so a row may begin in one IDAT chunk and end in
    // another.
    mStream.next_out = out;
    mStream.avail_out = static_cast<uInt>(count);
    while (mStream.avail_out > 0) {
      if (mStream.avail_in == 0) {
        // The first chunk was already fetched by readChunksBeforeImage; asking the walker straight
        // away would skip its data. Later chunks must follow directly and have a good checksum.
        if (!mFirstIdatUsed) {
          mFirstIdatUsed = true;
        } else if (!mWalker.next(mChunk) || mChunk.type != kIDAT || !mChunk.crcGood) {
          return fail("Not enough image data");
        }
        mStream.next_in = const_cast<Bytef*>(mChunk.data);
        mStream.avail_in = mChunk.length;
        // Goes round again instead of inflating at once, since an IDAT chunk may be empty.
        continue;
      }
      const int result = inflate(&mStream, Z_NO_FLUSH);
      // The stream may end exactly with the last byte wanted, but not before it.
      if (result == Z_STREAM_END && mStream.avail_out > 0) return fail("Not enough image data");
      if (result != Z_OK && result != Z_STREAM_END) return fail("Decompression error");
    }
    return true;
  }

  bool readImage() {
    mPixels = KImageHandler::allocatePixels(mHeader.width, mHeader.height);
    if (!mPixels) return fail("out of memory");
    // The zeros leave the allocator fields null, which makes zlib use its own allocation
    // functions.
    std::memset(&mStream, 0, sizeof mStream);
    if (inflateInit2(&mStream, kRawDeflateWindowBits) != Z_OK) return fail("zlib init");
    mInflating = true;

    const std::size_t bitsPerPixel =
        std::size_t(samplesPerPixel(mHeader.colourType)) * mHeader.depth;
    // Filters look back one whole pixel, or one byte when pixels are smaller: 16-bit RGB gives 48
    // / 8 = 6, 1-bit grey gives 1.
    const std::size_t step = bitsPerPixel >= 8 ? bitsPerPixel / 8 : 1;
    const std::size_t maxRowBytes = (mHeader.width * bitsPerPixel + 7) / 8;
    // The extra byte is the filter number that precedes each row. No pass has rows longer than the
    // full width, so both buffers serve every pass.
    std::vector<unsigned char> current(maxRowBytes + 1), previous(maxRowBytes + 1);

    struct Pass {
      std::uint32_t x0, y0, dx, dy;
    };
    constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    constexpr Pass kWhole[] = {{0, 0, 1, 1}};
    const Pass* passes = mHeader.interlaced ? kAdam7 : kWhole;
    const int passCount = mHeader.interlaced ? 7 : 1;
    for (int n = 0; n < passCount; ++n) {
      const Pass& pass = passes[n];
      // A pass without pixels has no rows in the data: a picture 4 wide skips the second pass,
      // which starts at column 4. The test also keeps the subtractions below from wrapping.
      if (mHeader.width <= pass.x0 || mHeader.height <= pass.y0) continue;
      // Rounds up: a width of 10 in the first pass gives (10 - 0 + 7) / 8 = 2 columns, 0 and 8.
      const std::uint32_t columns = (mHeader.width - pass.x0 + pass.dx - 1) / pass.dx;
      const std::uint32_t rows = (mHeader.height - pass.y0 + pass.dy - 1) / pass.dy;
      const std::size_t rowBytes = (columns * bitsPerPixel + 7) / 8;
      // Each pass is filtered on its own, so its first row must not see the last row of the pass
      // before.
      std::fill(previous.begin(), previous.end(), 0);
      for (std::uint32_t r = 0; r < rows; ++r) {
        if (!inflateBytes(current.data(), rowBytes + 1)) return false;
        if (!unfilter(current[0], current.data() + 1, previous.data() + 1, rowBytes, step))
          return fail("bad adaptive filter value");
        std::uint32_t* out = mPixels + std::size_t(pass.y0 + r * pass.dy) * mHeader.width;
        for (std::uint32_t i = 0; i < columns; ++i)
          out[pass.x0 + i * pass.dx] = pixelAt(current.data() + 1, i);
        // The finished row becomes the previous one without being copied.
        std::swap(current, previous);
      }
    }
    return true;
  }

  // The file's pixel as libpng's transformations give it (8 bits, grey and palette expanded,
  // transparency to alpha), then turned from blue-first premultiplied to straight R, G, B, A.
  std::uint32_t pixelAt(const unsigned char* row, std::uint32_t column) const {
    const int depth = mHeader.depth;
    auto sample = [&](std::size_t index) -> std::uint32_t {
      if (depth == 8) return row[index];
      if (depth == 16) return readBig16(row + 2 * index);
      const std::size_t bit = index * depth;
      // Samples are packed from the top bit down. At depth 2, index 1 starts at bit 2, so the byte
      // is shifted right by 8 - 2 - 2 = 4 and masked with 3.
      return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
    };
    auto to8 = [&](std::uint32_t v) -> std::uint32_t {
      if (depth == 16) return v >> 8;
      // Stretches the range to 0..255: at depth 2 the factor is 255 / 3 = 85, so 3 becomes 255.
      if (depth < 8) return v * (255 / ((1u << depth) - 1));
      return v;
    };
    std::uint32_t c[4] = {0, 0, 0, 255};
    switch (mHeader.colourType) {
      case kGrey: {
        const std::uint32_t g = sample(column);
        c[0] = c[1] = c[2] = to8(g);
        // Compares the unscaled sample; after scaling, two different 16-bit greys could look the
        // same.
        if (mHasTransparency && g == mTransparent[0]) c[3] = 0;
        break;
      }
      case kRgb: {
        const std::uint32_t r = sample(3 * column), g = sample(3 * column + 1),
                            b = sample(3 * column + 2);
        c[0] = to8(r);
        c[1] = to8(g);
        c[2] = to8(b);
        if (mHasTransparency && r == mTransparent[0] && g == mTransparent[1] &&
            b == mTransparent[2])
          c[3] = 0;
        break;
      }
      case kPalette: {
        // The sample is an index here, so it is not passed through to8.
        const std::uint32_t p = mPalette[sample(column)];
        for (int i = 0; i < 4; ++i) c[i] = (p >> (8 * i)) & 0xFF;
        break;
      }
      default:
        // Only RGBA gets here, because grey with alpha was refused before the image was read.
        for (int i = 0; i < 4; ++i) c[i] = to8(sample(4 * std::size_t(column) + i));
        break;
    }
    // Divides the premultiplication out: 64 at alpha 128 becomes 64 * 255 / 128 = 127. Alpha 0 is
    // left out to avoid dividing by zero, and the mask keeps each result within one byte.
    if (mHasAlpha && c[3] != 0)
      for (int i = 0; i < 3; ++i) c[i] = (c[i] * 255 / c[3]) & 0xFF;
    // Swapping the first and third values puts red first; this applies to palette colours too.
    return KImageHandler::makePixel(c[2], c[1], c[0], c[3]);
  }

  bool readChunksAfterImage() {
    for (;;) {
      if (!mWalker.next(mChunk)) return fail("Read Error");
      if (!mChunk.crcGood && isCritical(mChunk.type)) return fail("CRC error");
      if (mChunk.type == kIEND) return true;
      // IDAT chunks left over after the last row are tolerated. Success still requires reaching
      // IEND, so a file cut off before it fails even though the picture is complete.
      if (isCritical(mChunk.type) && mChunk.type != kIDAT && mChunk.type != kCgBI)
        return fail("unknown critical chunk");
    }
  }

  ChunkWalker mWalker;
  Chunk mChunk;
  Header mHeader;
  std::uint32_t mPalette[kPaletteSize];
  std::size_t mPaletteCount = 0;
  std::uint32_t mTransparent[3] = {};
  bool mHasTransparency = false;
  bool mHasAlpha = false;
  z_stream mStream;
  bool mInflating = false;
  bool mFirstIdatUsed = false;
  std::uint32_t* mPixels = nullptr;
};

}  // namespace

bool KPngCgbiReader::isCgbi(const unsigned char* data, std::uint32_t size) {
  if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
    return false;
  ChunkWalker walker(data, size);
  Chunk chunk;
  // Only a marker ahead of the image data counts, and it must be 4 bytes long. With another length
  // the answer is false, and KImageHandlerPng reads the file through libpng.
  while (walker.next(chunk) && chunk.type != kIDAT && chunk.type != kIEND)
    if (chunk.type == kCgBI && chunk.length == kCgbiLength) return true;
  return false;
}

bool KPngCgbiReader::decode(const unsigned char* data, std::uint32_t size, KImage* image) {
  // Repeated for direct callers; it also guarantees the signature bytes that the walker inside
  // Decoder takes for granted.
  if (!isCgbi(data, size)) return false;
  Decoder decoder(data, size);
  return decoder.run(image);
}

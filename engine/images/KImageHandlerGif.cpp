/*
 * Decodes the first picture of a GIF file into opaque pixels; encoding is refused. decode walks
 * the blocks up to the first image descriptor, collects the colours, fills a canvas and then sets
 * mPosition and mEnd for decompress, which pulls codes through readCode. These members and the
 * code sizes are shared state, so they must be set before the first readCode. A broken or short
 * code stream only ends decompress: the pixels written so far are kept and decode still returns
 * true.
 */
#include "engine/images/KImageHandlerGif.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/images/CodecSupport.h"
#include "engine/images/KImage.h"

namespace {

constexpr std::uint32_t kGifHeaderSize = 13;
constexpr std::uint32_t kDescriptorSize = 10;
constexpr int kColourCount = 256;
constexpr unsigned char kExtension = 0x21;
constexpr unsigned char kImage = 0x2C;
constexpr unsigned char kTrailer = 0x3B;
constexpr unsigned char kGraphicControl = 0xF9;
constexpr unsigned char kHasColourTable = 0x80;
constexpr unsigned char kInterlaced = 0x40;
constexpr int kMaxInitialCodeSize = 11;  // the clear code must leave room in the 4096-code table

using codec::read16;

std::size_t remaining(const unsigned char* at, const unsigned char* end) {
  // Gives zero rather than a wrapped difference when at has gone past the end.
  return at < end ? static_cast<std::size_t>(end - at) : 0;
}

// Reads a colour table of 2^(bits+1) entries when at least 3 x n + 13 bytes remain.
bool readColourTable(const unsigned char*& at, const unsigned char* end, unsigned char flags,
                     std::uint32_t* colours) {
  if (!(flags & kHasColourTable)) return true;
  // At most 2 << 7 = 256 entries, which is the size of the caller's array.
  const std::size_t n = std::size_t{2} << (flags & 7);
  if (remaining(at, end) < 3 * n + kGifHeaderSize) return false;
  for (std::size_t i = 0; i < n; ++i, at += 3)
    colours[i] = KImageHandler::makePixel(at[0], at[1], at[2], 255);
  return true;
}

}  // namespace

bool KImageHandlerGif::decode(const unsigned char* data, std::uint32_t size, KImage* image) {
  if (size < kGifHeaderSize || std::memcmp(data, "GIF", 3) != 0) return false;
  const unsigned char* end = data + size;
  std::vector<std::uint32_t> colours(kColourCount);
  for (int i = 0; i < kColourCount; ++i) colours[i] = makePixel(i, i, i, 255);

  const std::int32_t screenWidth = read16(data + 6);
  const std::int32_t screenHeight = read16(data + 8);
  const unsigned char background = data[11];
  const unsigned char* at = data + kGifHeaderSize;
  if (!readColourTable(at, end, data[10], colours.data())) return false;

  for (;;) {
    if (at >= end) return false;
    if (*at == kImage) break;
    if (*at == kTrailer || *at != kExtension) return false;
    if (remaining(at, end) < 3) return false;
    if (at[1] == kGraphicControl) {
      // Introducer, label, size byte and terminator make 4, so the usual size of 4 skips 8 bytes.
      const std::size_t skip = 4 + std::size_t{at[2]};
      if (remaining(at, end) < skip) return false;
      at += skip;
      continue;
    }
    at += 2;
    for (;;) {
      if (at >= end) return false;
      const std::size_t blockSize = *at++;
      if (blockSize == 0) break;
      if (remaining(at, end) < blockSize) return false;
      at += blockSize;
    }
  }

  if (remaining(at, end) < kDescriptorSize) return false;
  const std::int32_t left = read16(at + 1);
  const std::int32_t top = read16(at + 3);
  const std::int32_t width = read16(at + 5);
  const std::int32_t height = read16(at + 7);
  const unsigned char flags = at[9];
  at += kDescriptorSize;
  // A local table overwrites the start of the same array; entries beyond it keep their earlier
  // colours.
  if (!readColourTable(at, end, flags, colours.data())) return false;

  // The canvas grows to hold an image that reaches outside the screen size, so the positions
  // decompress writes lie inside the buffer.
  const std::int32_t pictureWidth = std::max(screenWidth, left + width);
  const std::int32_t pictureHeight = std::max(screenHeight, top + height);
  if (width <= 0 || height <= 0 || !isSizeAcceptable(pictureWidth, pictureHeight)) {
    engineLog("GIF: unsupported picture size of %dx%d", pictureWidth, pictureHeight);
    return false;
  }
  std::uint32_t* pixels = allocatePixels(pictureWidth, pictureHeight);
  if (!pixels) {
    engineLog("GIF: out of memory");
    return false;
  }
  std::fill_n(pixels, static_cast<std::size_t>(pictureWidth) * pictureHeight, colours[background]);

  mPosition = at;
  mEnd = end;
  decompress(pixels, pictureWidth, left, top, width, height, flags & kInterlaced, colours.data());
  image->setPixels(pictureWidth, pictureHeight, false, pixels);
  return true;
}

bool KImageHandlerGif::encode(unsigned char**, std::uint32_t*, const KImage*, std::int32_t) {
  engineLog("GIF: encoding isn't supported");
  return false;
}

void KImageHandlerGif::decompress(std::uint32_t* pixels, std::int32_t pictureWidth,
                                  std::int32_t left, std::int32_t top, std::int32_t width,
                                  std::int32_t height, bool interlaced,
                                  const std::uint32_t* colours) {
  if (mPosition >= mEnd) return;
  mInitialCodeSize = *mPosition++;
  if (mInitialCodeSize > kMaxInitialCodeSize) {
    engineLog("GIF: invalid LZW code size %d", mInitialCodeSize);
    return;
  }
  mClearCode = 1 << mInitialCodeSize;
  const int endCode = mClearCode + 1;
  mCodeSize = mInitialCodeSize + 1;
  mCodeLimit = (1 << mCodeSize) - 1;
  int nextCode = mClearCode + 2;
  mEndOfData = false;
  mBitCount = 0;
  mBits = 0;
  mBlockLeft = 0;

  int code;
  // If this read fails, mEndOfData stays set and the loop's first readCode fails too, so code is
  // never used unset.
  readCode(code);  // the stream is taken to begin with a clear code
  std::memset(mPrefix, 0, sizeof mPrefix);
  std::memset(mSuffix, 0, sizeof mSuffix);

  std::vector<std::int32_t> rowOrder;
  rowOrder.reserve(height);
  if (interlaced) {
    // Start row and step of each pass: height 10 gives 0, 8, then 4, then 2, 6, then 1, 3, 5, 7,
    // 9, so every row comes once.
    constexpr std::int32_t kPasses[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto& pass : kPasses)
      for (std::int32_t row = pass[0]; row < height; row += pass[1]) rowOrder.push_back(row);
  } else {
    for (std::int32_t row = 0; row < height; ++row) rowOrder.push_back(row);
  }

  const std::int64_t total = static_cast<std::int64_t>(width) * height;
  std::int64_t produced = 0;
  auto emit = [&](int index) {
    if (produced >= total) return;
    const std::int64_t row = top + rowOrder[produced / width];
    const std::int64_t column = left + produced % width;
    // Literals can exceed 255 when the initial code size is above 8; the mask keeps the index
    // within the 256 colours.
    pixels[row * pictureWidth + column] = colours[index & 0xFF];
    ++produced;
  };

  std::vector<unsigned char> stack(kMaxCodes);
  bool afterClear = true;
  int previous = 0;
  int first = 0;
  while (produced < total) {
    if (!readCode(code) || code == endCode) return;
    // The first code after a clear has no predecessor, so it is written directly and adds no table
    // entry.
    if (afterClear) {
      emit(code);
      previous = code;
      first = code & 0xFF;
      afterClear = false;
      continue;
    }
    if (code == mClearCode) {
      mCodeSize = mInitialCodeSize + 1;
      mCodeLimit = (1 << mCodeSize) - 1;
      nextCode = mClearCode + 2;
      afterClear = true;
      continue;
    }
    if (code > nextCode) {
      engineLog("GIF: invalid LZW code");
      return;
    }

    // The string is built back to front on the stack.
    std::size_t depth = 0;
    auto push = [&](int byte) {
      if (depth >= stack.size()) return false;
      stack[depth++] = static_cast<unsigned char>(byte);
      return true;
    };
    int current = code;
    bool fits = true;
    // The code about to be defined stands for the previous string followed by that string's own
    // first byte. This byte ends the new string, so it is pushed first.
    if (code == nextCode) {
      fits = push(first);
      current = previous;
    }
    // Follows the prefixes down to a literal. The stack limit also bounds the walk should the
    // prefixes form a circle.
    while (fits && current >= mClearCode) {
      fits = push(mSuffix[current]);
      current = mPrefix[current];
    }
    if (!fits || !push(current)) {
      engineLog("GIF: stack overflow");
      return;
    }
    first = current & 0xFF;
    while (depth > 0) emit(stack[--depth]);

    if (nextCode < kMaxCodes) {
      mPrefix[nextCode] = previous;
      mSuffix[nextCode] = static_cast<unsigned char>(first);
      ++nextCode;
      // Codes widen as soon as the next entry needs another bit: after entry 511, nextCode is 512
      // > 511 and 9 bits become 10. At the maximum size the width stays, and a full table takes no
      // more entries until a clear code.
      if (nextCode > mCodeLimit && mCodeSize < kMaxCodeSize) {
        ++mCodeSize;
        mCodeLimit = (1 << mCodeSize) - 1;
      }
    }
    previous = code;
  }
}

bool KImageHandlerGif::readCode(int& code) {
  while (mBitCount < mCodeSize) {
    if (mEndOfData) return false;
    if (mBlockLeft == 0) {
      // A zero length byte ends the chain of sub-blocks.
      if (mPosition >= mEnd || *mPosition == 0) {
        mEndOfData = true;
        return false;
      }
      mBlockLeft = *mPosition++;
    }
    if (mPosition >= mEnd) {
      mEndOfData = true;
      return false;
    }
    mBits |= static_cast<std::uint32_t>(*mPosition++) << mBitCount;
    mBitCount += 8;
    --mBlockLeft;
  }
  // Codes are packed from the lowest bit up and may span bytes and sub-blocks: for 9 bits, the
  // bytes 0x00 0x03 give 0x300, so code is 256 and mBits keeps 1, with 7 bits left.
  code = static_cast<int>(mBits & ((1u << mCodeSize) - 1));
  mBits >>= mCodeSize;
  mBitCount -= mCodeSize;
  return true;
}

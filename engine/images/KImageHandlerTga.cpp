/*
 * Decodes TGA data from memory and encodes uncompressed TGA files. decode checks the header,
 * builds a 256-entry colour table, blanks the picture and then pulls pixels from a PixelReader,
 * placing each by the file's row and column direction flags. Plain and run-length data share that
 * reader but treat a short file differently: the first keeps the pixels read so far, the second
 * fails. encode fills one allocated buffer with the header and the rows, bottom row first, and
 * gives it to the caller.
 */
#include "engine/images/KImageHandlerTga.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/images/CodecSupport.h"
#include "engine/images/KImage.h"

namespace {

constexpr std::uint32_t kTgaHeaderSize = 18;
constexpr std::int32_t kColourMapSize = 256;
constexpr unsigned kColourMapEntryBits = 24;
constexpr unsigned char kRunLengthType = 0x08;
constexpr unsigned char kTopDown = 0x20;
constexpr unsigned char kRightToLeft = 0x10;
constexpr unsigned char kRunPacket = 0x80;

// Low byte first. The cast makes values from 0x8000 up negative, so a stored 0xFFFF reads as -1,
// which decode can refuse.
std::int32_t readSigned16(const unsigned char* p) {
  return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

// Pixel values of one depth, read from the data without passing its end.
class PixelReader {
 public:
  // The depth must have passed isSupportedDepth, as readPixel takes whatever it does not list as
  // 32-bit. The colour map is borrowed and needs 256 entries.
  PixelReader(const unsigned char* data, std::uint32_t size, std::uint32_t position, int depth,
              const std::uint32_t* colourMap)
      : mData(data), mSize(size), mPosition(position), mDepth(depth), mColourMap(colourMap) {}

  bool atEnd() const { return mPosition >= mSize; }

  bool readByte(unsigned char& out) {
    if (mPosition >= mSize) return false;
    out = mData[mPosition++];
    return true;
  }

  bool readPixel(std::uint32_t& out) {
    // Rounds up to whole bytes: 15 bits give (15 + 7) / 8 = 2.
    const std::uint32_t bytes = (mDepth + 7) / 8;
    // The first test keeps the subtraction from wrapping. On failure neither the position nor out
    // has changed.
    if (mPosition > mSize || mSize - mPosition < bytes) return false;
    const unsigned char* p = mData + mPosition;
    mPosition += bytes;
    switch (mDepth) {
      case 8:
        out = mColourMap[p[0]];
        break;
      case 15:
      case 16: {
        // Five bits for each colour, scaled by 8: 0x7C00 gives red 31 * 8 = 248 with green and
        // blue 0. The top bit is ignored.
        const unsigned v = p[0] | (p[1] << 8);
        out =
            KImageHandler::makePixel(((v >> 10) & 31) * 8, ((v >> 5) & 31) * 8, (v & 31) * 8, 255);
        break;
      }
      case 24:
        // The file stores blue first.
        out = KImageHandler::makePixel(p[2], p[1], p[0], 255);
        break;
      default:
        out = KImageHandler::makePixel(p[2], p[1], p[0], p[3]);
        break;
    }
    return true;
  }

 private:
  const unsigned char* mData;
  std::uint32_t mSize;
  std::uint32_t mPosition;
  int mDepth;
  const std::uint32_t* mColourMap;
};

bool isSupportedDepth(int depth) {
  return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

}  // namespace

bool KImageHandlerTga::decode(const unsigned char* data, std::uint32_t size, KImage* image) {
  if (size < kTgaHeaderSize) {
    engineLog("TGA: file is too short");
    return false;
  }
  // The first header byte is the length of an identification field that sits between the header
  // and the colour map; it is skipped.
  std::uint32_t position = kTgaHeaderSize + data[0];
  if (size < position) {
    engineLog("TGA: file is too short");
    return false;
  }

  // Indices the file's map leaves undefined (every index of a grey file) read as grey levels.
  std::uint32_t colourMap[kColourMapSize];
  for (std::int32_t i = 0; i < kColourMapSize; ++i) colourMap[i] = makePixel(i, i, i, 255);
  if (data[1] != 0) {
    if (data[7] != kColourMapEntryBits) {
      engineLog("TGA: unsupported color map entry size of %d bits", data[7]);
      return false;
    }
    const std::int32_t entries = readSigned16(data + 5);
    if (entries < 0) {
      engineLog("TGA: invalid color map length of %d", entries);
      return false;
    }
    // At most 3 * 32767 = 98301, so this cannot overflow.
    const std::uint32_t bytes = 3 * static_cast<std::uint32_t>(entries);
    if (size - position < bytes) {
      engineLog("TGA: file is too short");
      return false;
    }
    const unsigned char* entry = data + position;
    // An 8-bit index cannot reach entries past 256, so they are not stored, yet the position below
    // still moves over the whole map.
    for (std::int32_t i = 0; i < entries && i < kColourMapSize; ++i, entry += 3)
      colourMap[i] = makePixel(entry[2], entry[1], entry[0], 255);
    position += bytes;
  }

  const std::int32_t width = readSigned16(data + 12);
  const std::int32_t height = readSigned16(data + 14);
  const int depth = data[16];
  const unsigned char descriptor = data[17];
  if (!isSizeAcceptable(width, height)) {
    engineLog("TGA: unsupported picture size of %dx%d", width, height);
    return false;
  }
  if (!isSupportedDepth(depth)) {
    engineLog("TGA: unsupported pixel depth of %d", depth);
    return false;
  }
  std::uint32_t* pixels = allocatePixels(width, height);
  if (!pixels) {
    engineLog("TGA: out of memory");
    return false;
  }
  // Only 32-bit files carry alpha; the readers for the other depths set it to 255.
  const bool hasAlpha = depth == 32;
  // Pixels an uncompressed file does not reach stay black (transparent with alpha).
  const std::uint32_t blank = hasAlpha ? 0 : codec::kOpaqueBlack;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  for (std::size_t i = 0; i < count; ++i) pixels[i] = blank;

  const bool topDown = descriptor & kTopDown;
  const bool rightToLeft = descriptor & kRightToLeft;
  // This bit alone separates the packed types: 10 (binary 1010) has it, 2 (binary 0010) does not.
  // Whether pixels are indices follows from the depth, not from the type.
  const bool runLength = data[2] & kRunLengthType;
  PixelReader reader(data, size, position, depth, colourMap);

  for (std::int32_t k = 0; k < height; ++k) {
    // Rows run bottom up unless the flag is set: with a height of 4, the first row read lands in
    // row 3.
    std::uint32_t* row = pixels + static_cast<std::size_t>(topDown ? k : height - 1 - k) * width;
    auto put = [&](std::int32_t x, std::uint32_t value) {
      row[rightToLeft ? width - 1 - x : x] = value;
    };
    if (!runLength) {
      for (std::int32_t x = 0; x < width; ++x) {
        std::uint32_t value;
        if (!reader.readPixel(value)) goto finished;  // short data: the rest stays blank
        put(x, value);
      }
      continue;
    }
    // The count restarts with each row, so a packet has to end within the row it began in.
    for (std::int32_t done = 0; done < width;) {
      unsigned char header;
      if (!reader.readByte(header)) {
        engineLog("TGA: end of file met while decompressing");
        std::free(pixels);
        return false;
      }
      // The low seven bits hold the length minus one: 0x83 is a run of 4 equal pixels, 0x03 is 4
      // separate ones.
      const std::int32_t n = (header & 127) + 1;
      if (done + n > width) {
        engineLog("TGA: decompressing past the end of the current scanline at %d,%d; length was %d",
                  done, k, n);
        // The pixels belong to this method until setPixels, so each failing exit from here has to
        // free them.
        std::free(pixels);
        return false;
      }
      std::uint32_t value = 0;
      for (std::int32_t i = 0; i < n; ++i) {
        // A run reads its value once, at i == 0, and repeats it; other packets read a value for
        // each pixel.
        if ((i == 0 || !(header & kRunPacket)) && !reader.readPixel(value)) {
          engineLog("TGA: end of file met while decompressing");
          std::free(pixels);
          return false;
        }
        put(done + i, value);
      }
      done += n;
    }
  }
finished:
  image->setPixels(width, height, hasAlpha, pixels);
  return true;
}

bool KImageHandlerTga::encode(unsigned char** buffer, std::uint32_t* size, const KImage* image,
                              std::int32_t) {
  if (!isEncodable(image)) return false;
  const std::int32_t width = image->getWidth();
  const std::int32_t height = image->getHeight();
  const bool hasAlpha = image->hasAlpha();
  const std::uint32_t bytesPerPixel = hasAlpha ? 4 : 3;
  const std::uint32_t fileSize = kTgaHeaderSize + static_cast<std::uint32_t>(width) *
                                                      static_cast<std::uint32_t>(height) *
                                                      bytesPerPixel;
  auto* out = static_cast<unsigned char*>(std::malloc(fileSize));
  if (!out) return false;

  // The zeros stand for no identification field, no colour map and a bottom-up, left-to-right
  // order, which the loop below must match.
  std::memset(out, 0, kTgaHeaderSize);
  out[2] = 2;  // uncompressed true colour
  // Low byte first: a width of 300 (0x012C) is written as 0x2C, 0x01.
  out[12] = width & 0xFF;
  out[13] = (width >> 8) & 0xFF;
  out[14] = height & 0xFF;
  out[15] = (height >> 8) & 0xFF;
  out[16] = hasAlpha ? 32 : 24;

  unsigned char* p = out + kTgaHeaderSize;
  // Starts at the last row, because the top-down flag is left clear.
  for (std::int32_t y = height - 1; y >= 0; --y) {
    const auto* src = reinterpret_cast<const unsigned char*>(image->getPixels() +
                                                             static_cast<std::size_t>(y) * width);
    for (std::int32_t x = 0; x < width; ++x, src += 4) {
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

/*
 * Builds small bitmap files byte by byte in memory, decodes them through KImage and compares
 * single pixels with values worked out by hand. Most files come from one builder, which keeps the
 * header offsets in step with the optional masks and colour table; the cases that need another
 * header are put together by hand. The reader tests go through run-length codes, plain depths, bit
 * masks, row order, and damaged or shortened files. The writer test checks the encoded bytes first
 * and then feeds them back to the reader, so both directions must agree on channel and row order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/images/KImage.h"
#include "tests/engine/images/ImageFixtures.h"

using namespace imagefixtures;

namespace {

// Values of the header's compression field; plain rows use 0.
constexpr std::uint32_t kRle8 = 1, kRle4 = 2, kBitFields = 3;

// A Windows bitmap: 54-byte header, then table (B, G, R, 0 entries), then pixel data.
Bytes bmp(int width, int height, int bits, std::uint32_t compression, const Bytes& table,
          const Bytes& pixels, const Bytes& masks = "") {
  Bytes info;
  put32(info, 40);
  put32(info, static_cast<std::uint32_t>(width));
  // A negative height keeps its two's complement bits in the cast, which is how the tests ask for
  // rows stored from the top down.
  put32(info, static_cast<std::uint32_t>(height));
  put16(info, 1);
  put16(info, bits);
  put32(info, compression);
  // The size of the pixel data is left at 0, for run-length data too, so the reader has to manage
  // without it.
  put32(info, 0);
  put32(info, 2835);
  put32(info, 2835);
  put32(info, 0);
  put32(info, 0);
  Bytes file = "BM";
  // Must match the order of the parts in the return statement. With the 16-entry table and no
  // masks it is 14 + 40 + 64 = 118.
  const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(masks.size() + table.size());
  put32(file, offset + static_cast<std::uint32_t>(pixels.size()));
  put32(file, 0);
  put32(file, offset);
  return file + info + masks + table + pixels;
}

// Table entry i is (R 10 i, G 20 i, B 30 i) for 16 entries (exact up to entry 8).
Bytes table16() {
  Bytes t;
  for (int i = 0; i < 16; ++i) t += Bytes{char(30 * i), char(20 * i), char(10 * i), '\0'};
  return t;
}
// Does not wrap as the bytes in table16 do: entry 9 would ask for a blue of 270 while the file
// holds 14. Use it for entries 0 to 8.
Rgba entry(int i) { return {10 * i, 20 * i, 30 * i, 255}; }

TEST(BmpReader, Rle8RunsContinueOnTheNextRow) {
  KImage image;
  // The run of three fills both pixels of the bottom row, y = 2, and spills one into y = 1. After
  // it come the end of line and the end of the bitmap. The explicit length keeps the zero bytes of
  // the literal.
  ASSERT_TRUE(decode(image, K_IMAGE_BMP,
                     bmp(2, 3, 8, kRle8, table16(), Bytes("\x03\x05\x00\x00\x00\x01", 6))));
  EXPECT_EQ(pixel(image, 0, 2), entry(5));
  EXPECT_EQ(pixel(image, 1, 2), entry(5));
  EXPECT_EQ(pixel(image, 0, 1), entry(5));
  EXPECT_EQ(pixel(image, 1, 1), entry(0));
  EXPECT_EQ(pixel(image, 0, 0), entry(0));
}

TEST(BmpReader, RunLengthAbsoluteAndDeltaCodes) {
  // RLE4 on 4 x 2: a run of 3 alternating 1 and 2; end of line; delta (1, 0); absolute 3 nibbles.
  KImage image;
  ASSERT_TRUE(decode(image, K_IMAGE_BMP,
                     bmp(4, 2, 4, kRle4, table16(),
                         Bytes("\x03\x12\x00\x00\x00\x02\x01\x00\x00\x03\x34\x50\x00\x01", 14))));
  EXPECT_EQ(pixel(image, 0, 1), entry(1));
  EXPECT_EQ(pixel(image, 1, 1), entry(2));
  EXPECT_EQ(pixel(image, 2, 1), entry(1));
  // The run stopped after three pixels, so the last one keeps index 0. The pixel that the delta
  // jumps over on the next row does too.
  EXPECT_EQ(pixel(image, 3, 1), entry(0));
  EXPECT_EQ(pixel(image, 0, 0), entry(0));
  EXPECT_EQ(pixel(image, 1, 0), entry(3));
  EXPECT_EQ(pixel(image, 2, 0), entry(4));
  EXPECT_EQ(pixel(image, 3, 0), entry(5));
}

TEST(BmpReader, UncompressedDepths) {
  // Rows are padded to four bytes. The expected value is the rightmost pixel, which shows that
  // bits and nibbles are taken from the high end: 0xa0 starts with 1, 0, 1, and the third nibble
  // of 12 80 is 8.
  const struct {
    const char* what;
    int width, bits;
    Bytes table, pixels;
    Rgba last;
    bool alpha;
  } cases[] = {
      {"1 bit, 3 wide: one byte and three padding bytes", 3, 1, table16().substr(0, 8),
       Bytes("\xa0\x00\x00\x00", 4), entry(1), false},
      {"4 bits", 3, 4, table16(), Bytes("\x12\x80\x00\x00", 4), entry(8), false},
      {"8 bits", 2, 8, table16(), Bytes("\x07\x06\x00\x00", 4), entry(6), false},
      {"16 bits 555", 1, 16, "", Bytes("\xff\x7f\x00\x00", 4), {248, 248, 248, 255}, false},
      {"24 bits", 1, 24, "", Bytes("\x01\x02\x03\x00", 4), {3, 2, 1, 255}, false},
      {"32 bits keep their alpha", 1, 32, "", Bytes("\x01\x02\x03\x04", 4), {3, 2, 1, 4}, true},
  };
  for (const auto& c : cases) {
    KImage image;
    ASSERT_TRUE(decode(image, K_IMAGE_BMP, bmp(c.width, 1, c.bits, 0, c.table, c.pixels)))
        << c.what;
    EXPECT_EQ(image.hasAlpha(), c.alpha) << c.what;
    EXPECT_EQ(pixel(image, c.width - 1, 0), c.last) << c.what;
  }
}

TEST(BmpReader, BitFieldMasks) {
  Bytes m565, m555, mBgr, mRgba;
  // The masks are stored in the order red, green, blue.
  for (std::uint32_t v : {0xF800u, 0x7E0u, 0x1Fu}) put32(m565, v);
  for (std::uint32_t v : {0x7C00u, 0x3E0u, 0x1Fu}) put32(m555, v);
  for (std::uint32_t v : {0xFF000000u, 0xFF0000u, 0xFF00u}) put32(mBgr, v);
  for (std::uint32_t v : {0xFF0000u, 0xFF00u, 0xFFu}) put32(mRgba, v);
  KImage image;
  ASSERT_TRUE(
      decode(image, K_IMAGE_BMP, bmp(1, 1, 16, kBitFields, "", Bytes("\xff\xff\0\0", 4), m565)));
  // Five bits give 31 * 8 = 248 and six give 63 * 4 = 252: the values are shifted up, without
  // filling the low bits.
  EXPECT_EQ(pixel(image, 0, 0), (Rgba{248, 252, 248, 255}));
  KImage five;
  ASSERT_TRUE(
      decode(five, K_IMAGE_BMP, bmp(1, 1, 16, kBitFields, "", Bytes("\x1f\x00\0\0", 4), m555)));
  EXPECT_EQ(pixel(five, 0, 0), (Rgba{0, 0, 248, 255}));
  KImage opaque;
  ASSERT_TRUE(decode(opaque, K_IMAGE_BMP,
                     bmp(1, 1, 32, kBitFields, "", Bytes("\x09\x01\x02\x03", 4), mBgr)));
  // The bytes read as 0x03020109. No mask covers the low byte 9, and it must not turn into alpha.
  EXPECT_FALSE(opaque.hasAlpha());
  EXPECT_EQ(pixel(opaque, 0, 0), (Rgba{3, 2, 1, 255}));
  KImage alpha;
  ASSERT_TRUE(decode(alpha, K_IMAGE_BMP,
                     bmp(1, 1, 32, kBitFields, "", Bytes("\x01\x02\x03\x04", 4), mRgba)));
  // Here the uncovered byte is the top one of 0x04030201, and its 4 is taken as alpha although
  // only three masks are given.
  EXPECT_TRUE(alpha.hasAlpha());
  EXPECT_EQ(pixel(alpha, 0, 0), (Rgba{3, 2, 1, 4}));
}

TEST(BmpReader, RowOrderFollowsTheSignOfTheHeight) {
  // Two rows of one pixel, each with a padding byte. The first stored row lands at y = 1 for
  // height 2 and at y = 0 for height -2.
  const Bytes rows("\x01\x02\x03\x00\x04\x05\x06\x00", 8);
  KImage bottomUp, topDown;
  ASSERT_TRUE(decode(bottomUp, K_IMAGE_BMP, bmp(1, 2, 24, 0, "", rows)));
  ASSERT_TRUE(decode(topDown, K_IMAGE_BMP, bmp(1, -2, 24, 0, "", rows)));
  EXPECT_EQ(pixel(bottomUp, 0, 1), (Rgba{3, 2, 1, 255}));
  EXPECT_EQ(pixel(topDown, 0, 0), (Rgba{3, 2, 1, 255}));
  EXPECT_EQ(topDown.getHeight(), 2);
}

TEST(BmpReader, Os2BitmapsUseThreeByteTableEntries) {
  Bytes file = "BM";
  put32(file, 0);
  put32(file, 0);
  // File header, 12-byte info header and 256 entries of three bytes: the pixels start at 794.
  put32(file, 14 + 12 + 3 * 256);
  put32(file, 12);
  put16(file, 1);
  put16(file, 1);
  put16(file, 1);
  put16(file, 8);
  for (int i = 0; i < 256; ++i) file += Bytes{char(i), char(i / 2), char(255 - i)};
  file += Bytes("\x02\0\0\0", 4);
  KImage image;
  ASSERT_TRUE(decode(image, K_IMAGE_BMP, file));
  // Entry 2 is stored as blue 2, green 1, red 253.
  EXPECT_EQ(pixel(image, 0, 0), (Rgba{253, 1, 2, 255}));
}

TEST(BmpReader, UnsupportedAndBrokenFilesFail) {
  Bytes odd;
  // Four bits per channel, which matches neither the 565 nor the 555 layout.
  for (std::uint32_t v : {0xF00u, 0xF0u, 0xFu}) put32(odd, v);
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"compression 4", bmp(1, 1, 24, 4, "", Bytes(4, '\0'))},
      {"RLE8 with 4 bits", bmp(1, 1, 4, kRle8, table16(), Bytes(4, '\0'))},
      {"RLE4 with 8 bits", bmp(1, 1, 8, kRle4, table16(), Bytes(4, '\0'))},
      {"bit fields with 24 bits", bmp(1, 1, 24, kBitFields, "", Bytes(4, '\0'), odd)},
      {"unknown bit fields", bmp(1, 1, 16, kBitFields, "", Bytes(4, '\0'), odd)},
      {"depth 2", bmp(1, 1, 2, 0, "", Bytes(4, '\0'))},
      {"negative width", bmp(-1, 1, 24, 0, "", Bytes(4, '\0'))},
      {"zero width", bmp(0, 1, 24, 0, "", Bytes(4, '\0'))},
      {"too tall", bmp(1, 16385, 24, 0, "", Bytes(4, '\0'))},
      {"height INT_MIN", bmp(1, INT32_MIN, 24, 0, "", Bytes(4, '\0'))},
      {"header size 20", Bytes("BM\0\0\0\0\0\0\0\0\0\0\0\0\x14\0\0\0", 18) + Bytes(60, '\0')},
      {"cut header", bmp(1, 1, 24, 0, "", "").substr(0, 30)},
      {"not BM", Bytes("XM") + bmp(1, 1, 24, 0, "", Bytes(4, '\0')).substr(2)},
  };
  for (const auto& c : cases) {
    KImage image;
    EXPECT_FALSE(decode(image, K_IMAGE_BMP, c.file)) << c.what;
    // A failed decode must leave the image without pixels, not with a partly filled picture.
    EXPECT_EQ(image.getPixels(), nullptr);
  }
}

TEST(BmpReader, DataCutShortDecodesWhatIsThere) {
  KImage image;
  // Two rows need eight bytes and five are given. The second row has one byte of its three, so
  // that pixel stays opaque black, yet the decode succeeds.
  ASSERT_TRUE(decode(image, K_IMAGE_BMP, bmp(1, 2, 24, 0, "", Bytes("\x01\x02\x03\x00\x04", 5))));
  EXPECT_EQ(pixel(image, 0, 1), (Rgba{3, 2, 1, 255}));
  EXPECT_EQ(pixel(image, 0, 0), (Rgba{0, 0, 0, 255}));
}

TEST(BmpWriter, WritesPaddedBottomUpRows) {
  KImage source;
  const unsigned char bytes[12] = {1, 2, 3, 9, 4, 5, 6, 9, 7, 8, 9, 9};
  // The pixel buffers come from malloc and are not freed here once setPixels has them, while the
  // buffers from encode are released with std::free.
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(12));
  std::memcpy(pixels, bytes, 12);
  source.setPixels(3, 1, false, pixels);
  unsigned char* file = nullptr;
  std::uint32_t size = 0;
  ASSERT_TRUE(source.encode(K_IMAGE_BMP, &file, &size));
  // Three pixels of three bytes are padded from 9 to 12, after 54 bytes of headers. The fourth
  // byte of each pixel is dropped because the image has no alpha.
  ASSERT_EQ(size, 66u);
  EXPECT_EQ(file[28], 24);
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(file) + 54, 12),
            Bytes("\x03\x02\x01\x06\x05\x04\x09\x08\x07\0\0\0", 12));
  KImage back;
  ASSERT_TRUE(back.decode(K_IMAGE_BMP, file, size));
  std::free(file);
  EXPECT_EQ(pixel(back, 2, 0), (Rgba{7, 8, 9, 255}));

  KImage withAlpha;
  auto* copy = static_cast<std::uint32_t*>(std::malloc(12));
  std::memcpy(copy, bytes, 12);
  // The same bytes as three rows of one pixel: the round trip would show a row order on which
  // writer and reader differ. At four bytes a pixel no padding is needed.
  withAlpha.setPixels(1, 3, true, copy);
  ASSERT_TRUE(withAlpha.encode(K_IMAGE_BMP, &file, &size));
  ASSERT_EQ(size, 54u + 12u);
  KImage backWithAlpha;
  ASSERT_TRUE(backWithAlpha.decode(K_IMAGE_BMP, file, size));
  std::free(file);
  EXPECT_TRUE(backWithAlpha.hasAlpha());
  EXPECT_EQ(std::memcmp(backWithAlpha.getPixels(), bytes, 12), 0);
}

}  // namespace

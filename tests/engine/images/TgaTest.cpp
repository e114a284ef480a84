/*
 * Checks TGA decoding and encoding through KImage. tgaHeader writes the fixed 18-byte header, and
 * each reader test appends the colour map and pixel bytes it needs, so that wrong or missing bytes
 * are easy to place. Pixels are stored blue first, so expected colours appear reversed against the
 * file bytes. The writer test checks raw file bytes and then decodes a file with alpha back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/images/KImage.h"
#include "tests/engine/images/ImageFixtures.h"

using namespace imagefixtures;

namespace {

// Only the header is written; an ID field or colour map that it announces has to be appended by
// the caller. A mapLength other than zero also sets the map flag and 24-bit entries. The 16-bit
// fields keep the low bits, so -5 is stored as 0xFFFB.
Bytes tgaHeader(int width, int height, int depth, int type = 2, int descriptor = 0,
                int mapLength = 0, int idLength = 0) {
  Bytes h;
  h += static_cast<char>(idLength);
  h += static_cast<char>(mapLength ? 1 : 0);
  h += static_cast<char>(type);
  put16(h, 0);
  put16(h, mapLength);
  h += static_cast<char>(mapLength ? 24 : 0);
  put16(h, 0);
  put16(h, 0);
  put16(h, width);
  put16(h, height);
  h += static_cast<char>(depth);
  h += static_cast<char>(descriptor);
  return h;
}

TEST(TgaReader, ShortFilesFail) {
  KImage image;
  // 17 bytes are one short of a header. In the third case four map entries need 12 bytes, but only
  // 9 follow.
  EXPECT_FALSE(decode(image, K_IMAGE_TGA, Bytes(17, '\0')));
  EXPECT_FALSE(decode(image, K_IMAGE_TGA, tgaHeader(1, 1, 24, 2, 0, 0, 5)));  // ID field cut
  EXPECT_FALSE(decode(image, K_IMAGE_TGA, tgaHeader(1, 1, 8, 1, 0, 4) + Bytes(9, '\0')));
  EXPECT_EQ(image.getPixels(), nullptr);
}

TEST(TgaReader, RunLengthPacketsFillTheirRow) {
  KImage image;
  // The high bit of a packet header marks a run, and the low seven bits hold the count minus one:
  // 0x83 repeats one pixel 4 times.
  ASSERT_TRUE(
      decode(image, K_IMAGE_TGA, tgaHeader(4, 1, 32, 10) + Bytes("\x83\x0a\x14\x1e\x28", 5)));
  EXPECT_TRUE(image.hasAlpha());
  for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(image, x, 0), (Rgba{30, 20, 10, 40}));

  KImage raw;  // a raw packet of two pixels, then a run of two
  ASSERT_TRUE(
      decode(raw, K_IMAGE_TGA,
             tgaHeader(4, 1, 24, 10) + Bytes("\x01\x01\x02\x03\x04\x05\x06\x81\x07\x08\x09", 11)));
  EXPECT_FALSE(raw.hasAlpha());
  EXPECT_EQ(pixel(raw, 1, 0), (Rgba{6, 5, 4, 255}));
  EXPECT_EQ(pixel(raw, 3, 0), (Rgba{9, 8, 7, 255}));
}

TEST(TgaReader, RunLengthErrorsFail) {
  // In the first case a run of 3 and a run of 2 make 5 pixels for a row of 4. In the second, four
  // raw pixels need 12 bytes and 4 are there. In the third, the first row is complete but the
  // second has no packet.
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"packet past the row",
       tgaHeader(4, 1, 24, 10) + Bytes("\x82\x01\x02\x03\x81\x04\x05\x06", 8)},
      {"data ends in a packet", tgaHeader(4, 1, 24, 10) + Bytes("\x03\x01\x02\x03\x04", 5)},
      {"no packet header", tgaHeader(4, 2, 24, 10) + Bytes("\x83\x01\x02\x03", 4)},
  };
  for (const auto& c : cases) {
    KImage image;
    EXPECT_FALSE(decode(image, K_IMAGE_TGA, c.file)) << c.what;
    EXPECT_EQ(image.getPixels(), nullptr);
  }
}

TEST(TgaReader, DescriptorBitsChooseRowAndColumnOrder) {
  const Bytes data("\x01\x01\x01\x02\x02\x02\x03\x03\x03\x04\x04\x04", 12);  // file order 1 2 / 3 4
  // Bit 0x20 means that the top row comes first, and bit 0x10 that rows run from right to left.
  // With neither set, the first row in the file (1 2) is the bottom one.
  const struct {
    int descriptor;
    int topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {{0x00, 3, 4, 1, 2}, {0x20, 1, 2, 3, 4}, {0x10, 4, 3, 2, 1}, {0x30, 2, 1, 4, 3}};
  for (const auto& c : cases) {
    KImage image;
    ASSERT_TRUE(decode(image, K_IMAGE_TGA, tgaHeader(2, 2, 24, 2, c.descriptor) + data));
    EXPECT_EQ(pixel(image, 0, 0)[0], c.topLeft) << c.descriptor;
    EXPECT_EQ(pixel(image, 1, 0)[0], c.topRight) << c.descriptor;
    EXPECT_EQ(pixel(image, 0, 1)[0], c.bottomLeft) << c.descriptor;
    EXPECT_EQ(pixel(image, 1, 1)[0], c.bottomRight) << c.descriptor;
  }
}

TEST(TgaReader, SixteenBitPixelsAreFiveBitsPerColour) {
  for (int depth : {15, 16}) {
    KImage image;
    // The pixels are the little-endian values 0x7FFF and 0x801F. Five bits are shifted up by 3, so
    // the maximum is 31 * 8 = 248 and not 255.
    ASSERT_TRUE(decode(image, K_IMAGE_TGA, tgaHeader(2, 1, depth) + Bytes("\xff\x7f\x1f\x80", 4)));
    EXPECT_EQ(pixel(image, 0, 0), (Rgba{248, 248, 248, 255}));
    EXPECT_EQ(pixel(image, 1, 0), (Rgba{0, 0, 248, 255}));  // bit 15 ignored
    EXPECT_FALSE(image.hasAlpha());
  }
}

TEST(TgaReader, ColourMapHoldsAtMost256EntriesAndGreyElsewhere) {
  // 300 map entries: the first 256 are read, the rest skipped; entry i is (B i, G 1, R 2).
  Bytes map;
  for (int i = 0; i < 300; ++i) map += Bytes{static_cast<char>(i), '\x01', '\x02'};
  KImage mapped;
  ASSERT_TRUE(
      decode(mapped, K_IMAGE_TGA, tgaHeader(2, 1, 8, 1, 0x20, 300) + map + Bytes("\x05\xff", 2)));
  EXPECT_EQ(pixel(mapped, 0, 0), (Rgba{2, 1, 5, 255}));
  EXPECT_EQ(pixel(mapped, 1, 0), (Rgba{2, 1, 255, 255}));

  // A short map: indices it does not define read grey; so does a grey file without a map.
  KImage shortMap;
  ASSERT_TRUE(decode(shortMap, K_IMAGE_TGA,
                     tgaHeader(1, 1, 8, 1, 0, 1) + Bytes("\x01\x02\x03", 3) + Bytes("\x09", 1)));
  EXPECT_EQ(pixel(shortMap, 0, 0), (Rgba{9, 9, 9, 255}));
  KImage grey;
  ASSERT_TRUE(decode(grey, K_IMAGE_TGA, tgaHeader(1, 1, 8, 3) + Bytes("\x80", 1)));
  EXPECT_EQ(pixel(grey, 0, 0), (Rgba{128, 128, 128, 255}));
}

TEST(TgaReader, BadHeadersAreRefused) {
  Bytes badMapEntry = tgaHeader(1, 1, 8, 1, 0, 1) + Bytes("\x01\x02\x03\x00", 4);
  // Byte 7 of the header is the size of a map entry in bits, which tgaHeader otherwise sets to 24.
  badMapEntry[7] = 16;
  // Uncompressed pixel data may be short without causing a failure, so the size and depth cases
  // are refused for their headers and not for having just 64 bytes. As a signed 16-bit value,
  // 40000 reads as -25536.
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"negative width", tgaHeader(-5, 1, 24) + Bytes(64, '\0')},
      {"width above 32767", tgaHeader(40000, 1, 24) + Bytes(64, '\0')},
      {"too tall", tgaHeader(1, 16385, 24) + Bytes(64, '\0')},
      {"zero width", tgaHeader(0, 1, 24) + Bytes(64, '\0')},
      {"negative map length", tgaHeader(1, 1, 8, 1, 0, -2) + Bytes(64, '\0')},
      {"16-bit map entries", badMapEntry},
      {"depth 12", tgaHeader(1, 1, 12) + Bytes(64, '\0')},
  };
  for (const auto& c : cases) {
    KImage image;
    EXPECT_FALSE(decode(image, K_IMAGE_TGA, c.file)) << c.what;
  }
}

TEST(TgaReader, UncompressedDataCutShortLeavesTheRestBlack) {
  KImage image;
  ASSERT_TRUE(
      decode(image, K_IMAGE_TGA, tgaHeader(2, 1, 24, 2, 0x20) + Bytes("\x01\x02\x03\x04", 4)));
  EXPECT_EQ(pixel(image, 0, 0), (Rgba{3, 2, 1, 255}));
  EXPECT_EQ(pixel(image, 1, 0), (Rgba{0, 0, 0, 255}));
}

TEST(TgaWriter, WritesBottomUpTrueColour) {
  KImage source;
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(16));
  // The fourth bytes are not 255 although the first image is declared without alpha, which shows
  // that the flag and not the data decides the file's depth.
  const unsigned char bytes[16] = {1, 2, 3, 10, 4, 5, 6, 20, 7, 8, 9, 30, 11, 12, 13, 40};
  std::memcpy(pixels, bytes, 16);
  source.setPixels(2, 2, false, pixels);
  unsigned char* file = nullptr;
  std::uint32_t size = 0;
  ASSERT_TRUE(source.encode(K_IMAGE_TGA, &file, &size));
  // 18 header bytes plus 2 * 2 pixels of 3 bytes each; rows have no padding.
  ASSERT_EQ(size, 30u);
  EXPECT_EQ(file[2], 2);
  EXPECT_EQ(file[16], 24);
  // The file starts with the bottom row, blue first: (7, 8, 9) is written as 9, 8, 7.
  EXPECT_EQ(Bytes(reinterpret_cast<char*>(file) + 18, 6), Bytes("\x09\x08\x07\x0d\x0c\x0b", 6));
  std::free(file);

  KImage withAlpha;
  // The second image gets an allocation of its own because source still holds the first buffer.
  auto* copy = static_cast<std::uint32_t*>(std::malloc(16));
  std::memcpy(copy, bytes, 16);
  withAlpha.setPixels(2, 2, true, copy);
  ASSERT_TRUE(withAlpha.encode(K_IMAGE_TGA, &file, &size));
  ASSERT_EQ(size, 18u + 16u);
  KImage back;
  ASSERT_TRUE(back.decode(K_IMAGE_TGA, file, size));
  std::free(file);
  EXPECT_TRUE(back.hasAlpha());
  // With 32 bits per pixel nothing is lost, so the decoded bytes, alpha included, must equal the
  // input exactly.
  EXPECT_EQ(std::memcmp(back.getPixels(), bytes, 16), 0);
}

}  // namespace

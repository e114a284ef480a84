/*
 * Assembles GIF files from small byte builders, decodes them through KImage and checks the
 * resulting pixels. A file is a screen with an optional colour table, then extensions and frames,
 * then the trailer, joined in that order. The tests cover where a frame lands on the screen, the
 * interlaced row order, missing colour tables, skipped extensions, and data that ends too early or
 * runs on too long. One larger stream is read from a fixture file, and a last test expects
 * encoding to be refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>

#include "engine/images/KImage.h"
#include "tests/engine/images/ImageFixtures.h"

using namespace imagefixtures;

namespace {

// Global table of 4 colours: index i is (10 i, 20 i, 30 i).
Bytes gifScreen(int width, int height, bool table = true, int background = 0) {
  Bytes out = "GIF89a";
  put16(out, width);
  put16(out, height);
  // The top bit announces a global table and the low three bits give its size: 1 means 2^(1 + 1) =
  // 4 entries.
  out += static_cast<char>(table ? 0x81 : 0x00);
  out += static_cast<char>(background);
  out += '\0';
  if (table)
    for (int i = 0; i < 4; ++i) out += Bytes{char(10 * i), char(20 * i), char(30 * i)};
  return out;
}

// Ten bytes. The top bit of the flags stays clear, so a frame has no table of its own and uses the
// global one if there is one.
Bytes gifDescriptor(int left, int top, int width, int height, bool interlaced = false) {
  Bytes out(1, '\x2c');
  put16(out, left);
  put16(out, top);
  put16(out, width);
  put16(out, height);
  out += static_cast<char>(interlaced ? 0x40 : 0x00);
  return out;
}

Bytes gifFrame(int left, int top, int width, int height, const std::vector<int>& indices,
               bool interlaced = false) {
  // The code size of 2 bits limits the indices to 0 to 3, the entries of the global table.
  return gifDescriptor(left, top, width, height, interlaced) + gifImageData(indices, 2);
}

const Bytes kTrailer(1, '\x3b');
const Bytes kGraphicControl("\x21\xf9\x04\x01\x00\x00\x02\x00", 8);  // transparent index 2

Rgba colour(int i) { return {10 * i, 20 * i, 30 * i, 255}; }

TEST(GifReader, AFrameBeyondTheScreenWidensThePicture) {
  std::vector<int> indices(400, 3);
  KImage image;
  ASSERT_TRUE(decode(image, K_IMAGE_GIF,
                     gifScreen(16, 16, true, 1) + gifFrame(10, 5, 20, 20, indices) + kTrailer));
  // The frame's offset plus its size wins over the 16 x 16 screen: 10 + 20 = 30 and 5 + 20 = 25.
  // The area outside the frame takes background index 1.
  EXPECT_EQ(image.getWidth(), 30);
  EXPECT_EQ(image.getHeight(), 25);
  EXPECT_FALSE(image.hasAlpha());
  EXPECT_EQ(pixel(image, 9, 5), colour(1));
  EXPECT_EQ(pixel(image, 10, 4), colour(1));
  EXPECT_EQ(pixel(image, 10, 5), colour(3));
  EXPECT_EQ(pixel(image, 29, 24), colour(3));
}

TEST(GifReader, InterlacedRowsLandInPassOrder) {
  // Data rows 0..4 carry the indices 0, 1, 2, 3, 1.
  const int dataRows[5] = {0, 1, 2, 3, 1};
  std::vector<int> indices;
  for (int row : dataRows) indices.insert(indices.end(), 2, row);
  KImage image;
  ASSERT_TRUE(
      decode(image, K_IMAGE_GIF, gifScreen(2, 5) + gifFrame(0, 0, 2, 5, indices, true) + kTrailer));
  // The passes start at rows 0, 4, 2 and 1 with steps of 8, 8, 4 and 2. At height 5 the first
  // three give one row each, and the last gives rows 1 and 3.
  const int pictureRowOfDataRow[5] = {0, 4, 2, 1, 3};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(pixel(image, 1, pictureRowOfDataRow[k]), colour(dataRows[k])) << k;
}

TEST(GifReader, WithoutColourTablesIndicesAreGrey) {
  KImage image;
  ASSERT_TRUE(decode(image, K_IMAGE_GIF,
                     gifScreen(3, 1, false) + gifFrame(0, 0, 3, 1, {0, 2, 3}) + kTrailer));
  // Without a table the index itself becomes the value of all three channels.
  EXPECT_EQ(pixel(image, 1, 0), (Rgba{2, 2, 2, 255}));
  EXPECT_EQ(pixel(image, 2, 0), (Rgba{3, 3, 3, 255}));
}

TEST(GifReader, ReadsOnlyTheFirstImageAndNoTransparency) {
  KImage image;
  // Index 2 is declared transparent and also used by the first frame, so an opaque result shows
  // that the declaration is ignored. The second frame would paint both pixels with index 3.
  const Bytes file = gifScreen(2, 1) + kGraphicControl + gifFrame(0, 0, 2, 1, {2, 1}) +
                     kGraphicControl + gifFrame(0, 0, 2, 1, {3, 3}) + kTrailer;
  ASSERT_TRUE(decode(image, K_IMAGE_GIF, file));
  EXPECT_FALSE(image.hasAlpha());
  EXPECT_EQ(pixel(image, 0, 0), colour(2));
  EXPECT_EQ(pixel(image, 1, 0), colour(1));
}

TEST(GifReader, SkipsApplicationExtensions) {
  // An 11-byte name block, a 3-byte data block and the empty block that ends the extension; the
  // reader must step over them by their lengths to find the frame.
  const Bytes netscape = Bytes("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  KImage image;
  ASSERT_TRUE(decode(image, K_IMAGE_GIF,
                     gifScreen(1, 1) + netscape + gifFrame(0, 0, 1, 1, {3}) + kTrailer));
  EXPECT_EQ(pixel(image, 0, 0), colour(3));
}

TEST(GifReader, StopsAtTheFramesLastPixel) {
  // A stream without the end code, with more codes than the frame needs.
  std::vector<int> indices(12);
  std::iota(indices.begin(), indices.end(), 0);
  for (int& i : indices) i %= 4;
  // The frame holds 3 x 2 = 6 pixels, and the stream carries 12 indices.
  const Bytes frame = gifDescriptor(0, 0, 3, 2) + gifImageData(indices, 2, false);
  KImage image;
  ASSERT_TRUE(decode(image, K_IMAGE_GIF, gifScreen(3, 2) + frame));
  EXPECT_EQ(pixel(image, 2, 1), colour(1));  // the sixth index
}

TEST(GifReader, DataThatEndsEarlyKeepsTheBackground) {
  std::vector<int> indices(4, 3);
  // Four indices fill only the top row of the 4 x 4 frame, and there is no trailer. The other rows
  // keep background index 2, and the decode still succeeds.
  Bytes file = gifScreen(4, 4, true, 2) + gifFrame(0, 0, 4, 4, indices);
  KImage image;
  ASSERT_TRUE(decode(image, K_IMAGE_GIF, file));
  EXPECT_EQ(pixel(image, 3, 0), colour(3));
  EXPECT_EQ(pixel(image, 3, 3), colour(2));
}

TEST(GifReader, FilesWithoutAnImageFail) {
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"header only", gifScreen(1, 1, false)},
      {"trailer first", gifScreen(1, 1, false) + kTrailer},
      {"unknown block", gifScreen(1, 1, false) + Bytes(1, '\x99')},
      {"not a GIF", Bytes("GIX89a", 6) + Bytes(20, '\0')},
      {"too short", Bytes("GIF89a", 6)},
      {"cut global table", gifScreen(1, 1).substr(0, 20)},
      {"cut extension", gifScreen(1, 1, false) + Bytes("\x21\x01\x05\x01", 4)},
      {"cut descriptor", gifScreen(1, 1, false) + Bytes("\x2c\x00\x00", 3)},
      {"zero-sized frame", gifScreen(0, 0) + gifFrame(0, 0, 0, 0, {}) + kTrailer},
      {"too wide", gifScreen(16385, 1) + gifFrame(0, 0, 1, 1, {1}) + kTrailer},
  };
  // Some files end inside a part: the table cut at byte 20 keeps 7 of its 12 bytes, and the cut
  // extension announces 5 bytes but brings 1.
  for (const auto& c : cases) {
    KImage image;
    EXPECT_FALSE(decode(image, K_IMAGE_GIF, c.file)) << c.what;
    EXPECT_EQ(image.getPixels(), nullptr);
  }
}

TEST(GifReader, BadCodesStopTheDecompressionOnly) {
  // 3-bit codes: clear, 1, then 7, which lies above the next free code (6).
  const Bytes frame = gifDescriptor(0, 0, 2, 1) + Bytes("\x02\x02\xcc\x01\x00", 5);
  KImage image;
  // The codes are packed from the low bit up: 0x01cc gives 4 (clear), 1 and 7. The pixel written
  // before the bad code stays, and the next one keeps the background.
  ASSERT_TRUE(decode(image, K_IMAGE_GIF, gifScreen(2, 1, true, 2) + frame + kTrailer));
  EXPECT_EQ(pixel(image, 0, 0), colour(1));
  EXPECT_EQ(pixel(image, 1, 0), colour(2));
}

// A stream from an ordinary LZW encoder: strings, growing code sizes and the KwKwK case.
TEST(GifReader, DecodesACompressedStream) {
  std::ifstream in(VANTOREL_FIXTURES_DIR "/fuzz/image_gif/lzw_m2.gif", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  KImage image;
  ASSERT_TRUE(decode(image, K_IMAGE_GIF, file));
  ASSERT_EQ(image.getWidth(), 40);
  ASSERT_EQ(image.getHeight(), 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // Blocks of 3 x 2 pixels step through the four colours. At (39, 29) it is (13 + 14) % 4 = 3,
      // so the colour is (3, 9, 252).
      const int index = (x / 3 + y / 2) % 4;
      ASSERT_EQ(pixel(image, x, y), (Rgba{index, index * 3, 255 - index, 255})) << x << "," << y;
    }
}

TEST(GifWriter, EncodingIsRefused) {
  KImage image;
  // The image holds a valid pixel, so the refusal is about the format and not about an empty
  // picture.
  image.setPixels(1, 1, false, static_cast<std::uint32_t*>(std::calloc(1, 4)));
  unsigned char* buffer = nullptr;
  std::uint32_t size = 0;
  EXPECT_FALSE(image.encode(K_IMAGE_GIF, &buffer, &size));
}

}  // namespace

/*
 * Checks JPEG decoding and encoding through KImage, with libjpeg itself as the source of input
 * files. libjpegFile compresses a gradient in memory for the reader tests, which decode it whole,
 * cut or in a refused colour space. The writer test goes the other way: it encodes a flat picture,
 * decodes the result and then looks into the file for its quantization table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

// jpeglib.h expects size_t and FILE to be declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "engine/images/KImage.h"
#include "tests/engine/images/ImageFixtures.h"

using namespace imagefixtures;

namespace {

// A JPEG file made directly with libjpeg in the given colour space; sample values follow a
// gradient so that the entropy-coded data is long enough to cut.
Bytes libjpegFile(int width, int height, J_COLOR_SPACE space, int components, bool progressive) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  // With a null buffer and size 0, jpeg_mem_dest lets libjpeg allocate the output and grow it as
  // needed. Both variables are final only after jpeg_finish_compress, and the buffer must be
  // released with free.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
  // The progressive scan script depends on the colour space and components chosen by
  // jpeg_set_defaults, so it has to come after that call.
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(width * components);
  while (cinfo.next_scanline < cinfo.image_height) {
    // x counts samples, not pixels, so the components of one RGB pixel differ by 7. Sample 10 of
    // row 2 is 10 * 7 + 2 * 3 = 76.
    for (int x = 0; x < width * components; ++x)
      row[x] = static_cast<unsigned char>((x * 7 + cinfo.next_scanline * 3) & 0xFF);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes file(reinterpret_cast<char*>(out), size);
  std::free(out);
  return file;
}

// The caller owns the returned image. The pixel buffer is left to the image after setPixels and is
// not freed here.
KImage* flatPicture(int width, int height, Rgba colour, bool alpha) {
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(std::size_t(width) * height * 4));
  auto* p = reinterpret_cast<unsigned char*>(pixels);
  for (int i = 0; i < width * height; ++i)
    for (int c = 0; c < 4; ++c) *p++ = static_cast<unsigned char>(colour[c]);
  auto* image = new KImage;
  image->setPixels(width, height, alpha, pixels);
  return image;
}

TEST(JpegReader, GreyFilesGiveEqualColourBytes) {
  for (bool progressive : {false, true}) {
    KImage image;
    ASSERT_TRUE(decode(image, K_IMAGE_JPG, libjpegFile(16, 8, JCS_GRAYSCALE, 1, progressive)));
    EXPECT_FALSE(image.hasAlpha());
    ASSERT_EQ(image.getWidth(), 16);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        const Rgba p = pixel(image, x, y);
        ASSERT_EQ(p[0], p[1]);
        ASSERT_EQ(p[1], p[2]);
        ASSERT_EQ(p[3], 255);
      }
  }
}

TEST(JpegReader, CmykFilesFail) {
  KImage image;
  EXPECT_FALSE(decode(image, K_IMAGE_JPG, libjpegFile(8, 8, JCS_CMYK, 4, false)));
  EXPECT_EQ(image.getPixels(), nullptr);
}

TEST(JpegReader, AFileCutInItsImageDataStillDecodes) {
  const Bytes file = libjpegFile(64, 64, JCS_RGB, 3, false);
  testing::internal::CaptureStderr();
  KImage image;
  // Two thirds of the file keeps the headers and part of the scan. Only the size is checked, since
  // the pixels after the cut are not the original ones.
  const bool decoded = decode(image, K_IMAGE_JPG, file.substr(0, file.size() * 2 / 3));
  // The capture ends before the first assertion, because a failed ASSERT returns at once and would
  // leave stderr redirected for later tests.
  const std::string messages = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(decoded);
  EXPECT_EQ(image.getWidth(), 64);
  EXPECT_EQ(image.getHeight(), 64);
  EXPECT_NE(messages.find("jmem_src: fill_input_buffer: should not be called."), std::string::npos);
}

TEST(JpegReader, BrokenFilesFail) {
  const Bytes file = libjpegFile(16, 16, JCS_RGB, 3, false);
  // The first 100 bytes end among the tables that precede the scan, so no picture can be started.
  // The file of width 16385 is complete and valid JPEG, so its size alone must cause the refusal.
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"cut before the image data", file.substr(0, 100)},
      {"no data", ""},
      {"not a JPEG", Bytes(200, '\x42')},
      {"too wide", libjpegFile(16385, 1, JCS_GRAYSCALE, 1, false)},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    KImage image;
    EXPECT_FALSE(decode(image, K_IMAGE_JPG, c.file)) << c.what;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(image.getPixels(), nullptr);
  }
}

TEST(JpegWriter, DropsAlphaAndKeepsColours) {
  // Alpha 7 would make the colours almost black if the writer multiplied it in. The tolerance of 3
  // leaves room only for the losses of JPEG coding.
  std::unique_ptr<KImage> source(flatPicture(24, 16, {200, 100, 50, 7}, true));
  unsigned char* file = nullptr;
  std::uint32_t size = 0;
  ASSERT_TRUE(source->encode(K_IMAGE_JPG, &file, &size));
  EXPECT_EQ(file[0], 0xFF);
  EXPECT_EQ(file[1], 0xD8);
  KImage back;
  ASSERT_TRUE(back.decode(K_IMAGE_JPG, file, size));
  EXPECT_FALSE(back.hasAlpha());
  ASSERT_EQ(back.getWidth(), 24);
  ASSERT_EQ(back.getHeight(), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const Rgba p = pixel(back, x, y);
      ASSERT_EQ(p[3], 255);
      ASSERT_NEAR(p[0], 200, 3);
      ASSERT_NEAR(p[1], 100, 3);
      ASSERT_NEAR(p[2], 50, 3);
    }

  // Quality 94: the standard luminance table scaled to 12 percent (16 -> 2, 121 -> 15).
  const Bytes bytes(reinterpret_cast<char*>(file), size);
  std::free(file);
  // After the two marker bytes FF DB come a two-byte length and one byte for precision and table
  // number, so the 64 entries start 5 bytes on.
  const std::size_t dqt = bytes.find("\xff\xdb");
  ASSERT_NE(dqt, std::string::npos);
  const auto* table = reinterpret_cast<const unsigned char*>(bytes.data() + dqt + 5);
  // Scaling rounds to nearest: (16 * 12 + 50) / 100 = 2, and (121 * 12 + 50) / 100 = 15 for the
  // largest entry.
  EXPECT_EQ(table[0], 2);
  EXPECT_EQ(*std::max_element(table, table + 64), 15);
}

}  // namespace

/*
 * Checks PNG decoding and encoding through KImage, for ordinary files and for the CgBI variant,
 * which stores raw deflate data with blue first and colours multiplied by alpha. Most tests build
 * a file from scanlines with pngFile and compare single pixels. The largest one feeds the same
 * random scanlines to both readers and predicts the CgBI result from the ordinary one. The writer
 * test encodes random pixels and expects them back unchanged.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "engine/images/KImage.h"
#include "tests/engine/images/ImageFixtures.h"

using namespace imagefixtures;

namespace {

// These are the colour type codes of the PNG header: 1 stands for a palette, 2 for colour and 4
// for alpha, added together.
constexpr int kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6;

// The default has four bytes, the length at which the reader treats the file as CgBI. The literal
// contains a zero byte, so its length is given.
Bytes cgbiChunk(const Bytes& data = Bytes("\x50\x00\x20\x02", 4)) { return pngChunk("CgBI", data); }

// Entry i is (i, 255 - i, i * 7 modulo 256), so a pixel reveals which index it came from. Entry 1,
// for example, is (1, 254, 7).
Bytes plte(int entries) {
  Bytes out;
  for (int i = 0; i < entries; ++i) {
    out += static_cast<char>(i);
    out += static_cast<char>(255 - i);
    out += static_cast<char>(i * 7);
  }
  return pngChunk("PLTE", out);
}

TEST(PngReader, SixteenBitSamplesAreStrippedToTheirHighByte) {
  // The leading zero is the row's filter byte. The samples follow with the high byte first, so
  // 0x1234 becomes 0x12.
  const Bytes file =
      pngFile(pngHeader(1, 1, 16, kRgba), {}, Bytes("\0\x12\x34\x56\x78\x9a\xbc\xde\xf0", 9));
  KImage image;
  ASSERT_TRUE(decode(image, K_IMAGE_PNG, file));
  EXPECT_TRUE(image.hasAlpha());
  EXPECT_EQ(pixel(image, 0, 0), (Rgba{0x12, 0x56, 0x9a, 0xde}));
}

TEST(PngReader, PaletteTransparencyGivesTheAlphaFlag) {
  const Bytes rows("\0\x01\x00", 3);  // 2 pixels, 8-bit indices 1, 0
  KImage withAlpha;
  // The tRNS chunk has a single entry, which makes index 0 half transparent. One such entry is
  // enough to set the alpha flag for the whole picture.
  ASSERT_TRUE(
      decode(withAlpha, K_IMAGE_PNG,
             pngFile(pngHeader(2, 1, 8, kPalette), {plte(2), pngChunk("tRNS", "\x80")}, rows)));
  EXPECT_TRUE(withAlpha.hasAlpha());
  EXPECT_EQ(pixel(withAlpha, 0, 0), (Rgba{1, 254, 7, 255}));  // beyond the tRNS entries: opaque
  EXPECT_EQ(pixel(withAlpha, 1, 0), (Rgba{0, 255, 0, 0x80}));

  KImage opaque;
  ASSERT_TRUE(decode(opaque, K_IMAGE_PNG, pngFile(pngHeader(2, 1, 8, kPalette), {plte(2)}, rows)));
  EXPECT_FALSE(opaque.hasAlpha());
  EXPECT_EQ(pixel(opaque, 1, 0), (Rgba{0, 255, 0, 255}));
}

TEST(PngReader, GreyPicturesBecomeRgb) {
  KImage oneBit;
  // The top bits of 0xa0 are 1, 0, 1, which gives white, black, white: a one-bit sample is
  // stretched to 0 or 255.
  ASSERT_TRUE(
      decode(oneBit, K_IMAGE_PNG, pngFile(pngHeader(3, 1, 1, kGrey), {}, Bytes("\0\xa0", 2))));
  EXPECT_FALSE(oneBit.hasAlpha());
  EXPECT_EQ(pixel(oneBit, 0, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(pixel(oneBit, 1, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixel(oneBit, 2, 0), (Rgba{255, 255, 255, 255}));

  KImage keyed;
  // For grey files tRNS holds one 16-bit sample, high byte first. Pixels equal to 7 become fully
  // transparent but keep their colour.
  ASSERT_TRUE(decode(keyed, K_IMAGE_PNG,
                     pngFile(pngHeader(2, 1, 8, kGrey), {pngChunk("tRNS", Bytes("\0\x07", 2))},
                             Bytes("\0\x07\x08", 3))));
  EXPECT_TRUE(keyed.hasAlpha());
  EXPECT_EQ(pixel(keyed, 0, 0), (Rgba{7, 7, 7, 0}));
  EXPECT_EQ(pixel(keyed, 1, 0), (Rgba{8, 8, 8, 255}));
}

TEST(PngReader, GreyWithAlphaIsRefused) {
  for (bool cgbi : {false, true}) {
    KImage image;
    // The CgBI round leaves out the zlib wrapper, so that the colour type is the only reason for
    // the refusal.
    const Bytes file = pngFile(pngHeader(1, 1, 8, kGreyAlpha),
                               cgbi ? std::vector{cgbiChunk()} : std::vector<Bytes>{},
                               Bytes("\0\x10\x20", 3), !cgbi);
    EXPECT_FALSE(decode(image, K_IMAGE_PNG, file)) << cgbi;
    EXPECT_EQ(image.getPixels(), nullptr);
  }
}

TEST(PngReader, CgbiPixelsComeOutStraightAndRedFirst) {
  const Bytes rows("\0\x3c\x28\x14\x80\x01\x02\x03\x00", 9);  // (B60 G40 R20 A128), (B1 G2 R3 A0)
  KImage image;
  ASSERT_TRUE(
      decode(image, K_IMAGE_PNG, pngFile(pngHeader(2, 1, 8, kRgba), {cgbiChunk()}, rows, false)));
  EXPECT_TRUE(image.hasAlpha());
  // Colours are divided by alpha and rounded down: 20 * 255 / 128 = 39, 40 * 255 / 128 = 79, 60 *
  // 255 / 128 = 119. With alpha 0 there is no division, and the second pixel only changes its
  // channel order.
  EXPECT_EQ(pixel(image, 0, 0), (Rgba{39, 79, 119, 128}));
  EXPECT_EQ(pixel(image, 1, 0), (Rgba{3, 2, 1, 0}));

  KImage rgb;
  ASSERT_TRUE(
      decode(rgb, K_IMAGE_PNG,
             pngFile(pngHeader(1, 1, 8, kRgb), {cgbiChunk()}, Bytes("\0\x0a\x14\x1e", 4), false)));
  EXPECT_FALSE(rgb.hasAlpha());
  EXPECT_EQ(pixel(rgb, 0, 0), (Rgba{30, 20, 10, 255}));
}

TEST(PngReader, ACgbiChunkOfAnotherLengthIsPassedOver) {
  const Bytes rows("\0\x0a\x14\x1e", 4);
  // Eight bytes instead of four: the file then counts as an ordinary PNG, so its colours stay red
  // first and its data needs the zlib wrapper. The same file with raw deflate data must fail.
  const std::vector<Bytes> chunks{cgbiChunk(Bytes(8, '\x01'))};
  KImage ordinary;
  ASSERT_TRUE(decode(ordinary, K_IMAGE_PNG, pngFile(pngHeader(1, 1, 8, kRgb), chunks, rows, true)));
  EXPECT_EQ(pixel(ordinary, 0, 0), (Rgba{10, 20, 30, 255}));
  KImage raw;
  EXPECT_FALSE(decode(raw, K_IMAGE_PNG, pngFile(pngHeader(1, 1, 8, kRgb), chunks, rows, false)));
}

// The CgBI reader is our own; libpng reads the same image data as an ordinary file. Apart from
// the blue-first, premultiplied storage both must give the same pixels, for every colour type,
// depth, filter and interlacing.
TEST(PngReader, CgbiReaderMatchesLibpngOnEveryLayout) {
  struct Layout {
    int colourType, depth;
  };
  const Layout layouts[] = {{kGrey, 1},    {kGrey, 2}, {kGrey, 4},    {kGrey, 8},    {kGrey, 16},
                            {kRgb, 8},     {kRgb, 16}, {kPalette, 1}, {kPalette, 2}, {kPalette, 4},
                            {kPalette, 8}, {kRgba, 8}, {kRgba, 16}};
  // The fixed seed gives the same files on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  // Neither side is a multiple of 8, so interlace passes end in partial steps and rows of small
  // samples end inside a byte.
  constexpr std::uint32_t width = 13, height = 11;
  for (const Layout& layout : layouts) {
    for (int interlace : {0, 1}) {
      for (bool transparency : {false, true}) {
        // PNG does not allow tRNS for a colour type that already has alpha.
        if (layout.colourType == kRgba && transparency) continue;
        SCOPED_TRACE(testing::Message() << "type " << layout.colourType << " depth " << layout.depth
                                        << " interlace " << interlace << " tRNS " << transparency);
        const int samples = layout.colourType == kRgb ? 3 : layout.colourType == kRgba ? 4 : 1;
        const std::size_t bits = std::size_t(samples) * layout.depth;
        Bytes rows;
        const int passes = interlace ? 7 : 1;
        // These are the start offsets and steps of the seven Adam7 passes.
        const std::uint32_t x0[] = {0, 4, 0, 2, 0, 1, 0}, y0[] = {0, 0, 4, 0, 2, 0, 1};
        const std::uint32_t dx[] = {8, 8, 4, 4, 2, 2, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < passes; ++p) {
          const std::uint32_t sx = interlace ? x0[p] : 0, sy = interlace ? y0[p] : 0;
          const std::uint32_t stepX = interlace ? dx[p] : 1, stepY = interlace ? dy[p] : 1;
          // A pass without pixels has no rows and no filter bytes in the file. At 13 by 11 each
          // pass has some; a side of 4 or less would leave passes out.
          if (width <= sx || height <= sy) continue;
          // Rounded up, so a started step counts. The second pass starts at column 4 with step 8:
          // (13 - 4 + 7) / 8 = 2, for columns 4 and 12.
          const std::size_t columns = (width - sx + stepX - 1) / stepX;
          const std::size_t count = (height - sy + stepY - 1) / stepY;
          for (std::size_t r = 0; r < count; ++r) {
            // The very first row uses filter 0, so its bytes are the plain samples and the
            // transparent colour can be read from them. Later rows take any of the five filters.
            rows += static_cast<char>(rows.empty() ? 0 : random() % 5);
            for (std::size_t b = 0; b < (columns * bits + 7) / 8; ++b)
              rows += static_cast<char>(random());
          }
        }
        std::vector<Bytes> chunks;
        if (layout.colourType == kPalette) chunks.push_back(plte(1 << layout.depth));
        if (transparency) {
          // The first pixel (unfiltered) is the transparent colour.
          const auto byte = [&](int i) { return static_cast<unsigned char>(rows[1 + i]); };
          Bytes key;
          if (layout.colourType == kPalette) {
            key = Bytes("\x10\x00\xff\x80", 4);
          } else if (layout.depth < 8) {
            // The first sample sits in the top bits of its byte. At depth 2, a byte of 0xB1 gives
            // 0xB1 >> 6 = 2, stored as a 16-bit value.
            key = Bytes(1, '\0') + static_cast<char>(byte(0) >> (8 - layout.depth));
          } else if (layout.depth == 8) {
            for (int s = 0; s < samples; ++s) key += Bytes(1, '\0') + static_cast<char>(byte(s));
          } else {
            // Samples of 16 bits already have the form that tRNS uses, so they are copied as they
            // are.
            key = rows.substr(1, 2 * samples);
          }
          chunks.push_back(pngChunk("tRNS", key));
        }
        const Bytes header = pngHeader(width, height, layout.depth, layout.colourType, interlace);
        KImage ordinary;
        ASSERT_TRUE(decode(ordinary, K_IMAGE_PNG, pngFile(header, chunks, rows, true)));
        // The CgBI chunk goes to the front because pngFile writes it before the header only from
        // there. The other chunks and the rows are the same for both files.
        chunks.insert(chunks.begin(), cgbiChunk());
        KImage cgbi;
        ASSERT_TRUE(decode(cgbi, K_IMAGE_PNG, pngFile(header, chunks, rows, false)));
        ASSERT_EQ(cgbi.getWidth(), ordinary.getWidth());
        ASSERT_EQ(cgbi.getHeight(), ordinary.getHeight());
        ASSERT_EQ(cgbi.hasAlpha(), ordinary.hasAlpha());
        if (transparency && layout.colourType != kPalette) {
          // This proves that the key matched; otherwise both readers could ignore tRNS and still
          // agree.
          EXPECT_EQ(pixel(ordinary, 0, 0)[3], 0);
        }
        for (std::uint32_t y = 0; y < height; ++y) {
          for (std::uint32_t x = 0; x < width; ++x) {
            Rgba expected = pixel(ordinary, x, y);
            // The CgBI reader takes the same bytes as premultiplied, so the prediction divides by
            // alpha. Random colours can exceed their alpha, and the result then wraps: 200 * 255 /
            // 128 = 398, which becomes 142. Alpha 0 skips the division.
            if (ordinary.hasAlpha() && expected[3] != 0)
              for (int c = 0; c < 3; ++c) expected[c] = (expected[c] * 255 / expected[3]) & 0xFF;
            // The first stored channel is red for libpng but blue for the CgBI reader. Grey pixels
            // are not affected.
            std::swap(expected[0], expected[2]);
            ASSERT_EQ(pixel(cgbi, x, y), expected) << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(PngReader, BrokenFilesFail) {
  const Bytes rows("\0\x0a\x14\x1e\x00\x01\x02\x03", 8);
  const Bytes good = pngFile(pngHeader(2, 1, 8, kRgba), {}, rows);
  const Bytes goodCgbi = pngFile(pngHeader(2, 1, 8, kRgba), {cgbiChunk()}, rows, false);
  Bytes badCrc = goodCgbi;
  // The closing IEND chunk takes 12 bytes: length, type and CRC of 4 each. The byte just before it
  // is therefore at size - 13.
  badCrc[badCrc.size() - 13] ^= 1;  // last byte of the IDAT CRC
  // Cutting 16 bytes removes IEND and the CRC of IDAT; cutting 6 leaves IEND half written. Filter
  // types run from 0 to 4, so 5 is the first invalid one.
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"cut in the image data", good.substr(0, good.size() - 16)},
      {"cut before the end chunk", good.substr(0, good.size() - 6)},
      {"CgBI cut in the image data", goodCgbi.substr(0, goodCgbi.size() - 16)},
      {"CgBI with a bad CRC", badCrc},
      {"signature only", good.substr(0, 8)},
      {"no data", ""},
      {"too wide", pngFile(pngHeader(16385, 1, 8, kRgb), {}, Bytes(1 + 3 * 16385, '\0'))},
      {"CgBI too wide",
       pngFile(pngHeader(16385, 1, 8, kRgb), {cgbiChunk()}, Bytes(1 + 3 * 16385, '\0'), false)},
      {"zero height", pngFile(pngHeader(1, 0, 8, kRgb), {}, Bytes())},
      {"palette without PLTE",
       pngFile(pngHeader(1, 1, 8, kPalette), {cgbiChunk()}, Bytes(2, '\0'), false)},
      {"filter type 5",
       pngFile(pngHeader(1, 1, 8, kRgb), {cgbiChunk()}, Bytes("\x05\x01\x02\x03", 4), false)},
  };
  for (const auto& c : cases) {
    KImage image;
    EXPECT_FALSE(decode(image, K_IMAGE_PNG, c.file)) << c.what;
    EXPECT_EQ(image.getPixels(), nullptr) << c.what;
  }
}

TEST(PngWriter, RoundTripIsLossless) {
  for (bool alpha : {false, true}) {
    KImage source;
    constexpr int w = 37, h = 19;
    auto* pixels = static_cast<std::uint32_t*>(std::malloc(w * h * 4));
    std::mt19937 random(alpha);
    // The top byte is alpha on a little-endian machine. Without alpha in the file the reader
    // returns 255, so opaque pixels must start with 255 for the exact comparison to hold.
    for (int i = 0; i < w * h; ++i) pixels[i] = random() | (alpha ? 0 : 0xFF000000u);
    source.setPixels(w, h, alpha, pixels);
    unsigned char* file = nullptr;
    std::uint32_t size = 0;
    ASSERT_TRUE(source.encode(K_IMAGE_PNG, &file, &size));
    EXPECT_LE(size, std::uint32_t{w * h * 6 + 4096});
    // Offset 25 follows the signature (8), chunk length and type (8), width and height (8) and the
    // depth byte (1).
    EXPECT_EQ(file[25], alpha ? kRgba : kRgb);  // colour type in the header
    KImage back;
    ASSERT_TRUE(back.decode(K_IMAGE_PNG, file, size));
    std::free(file);
    EXPECT_EQ(back.hasAlpha(), alpha);
    ASSERT_EQ(back.getWidth(), w);
    ASSERT_EQ(back.getHeight(), h);
    // pixels is the buffer held by source, so source must stay alive and unchanged until this loop
    // ends.
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(back.getPixels()[i], pixels[i]) << i;
  }
}

}  // namespace

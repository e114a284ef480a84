// Text drawn through the OpenGL picture and batch, read back from the frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/KResource.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"
#include "engine/text/SharedTextBatch.h"
#include "engine/window/KRendererFactory.h"
#include "tests/engine/gl/GLTestWindow.h"

namespace {

// Draws strings with a TrueType face and with a bitmap face, then reads the 1024 x 768 frame back
// to see which pixels were lit. The fixture starts each test on a fresh frame, with the default
// archive made and OpenGL chosen as the renderer, and deletes the shared text batch afterwards.
// The TrueType test compares lit pixels with the box the face itself measures; the bitmap test
// probes single pixels at positions worked out from its glyph table.
constexpr const char* kSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// blueInside is a subset of inside, not a third region.
struct Lit {
  int inside = 0;
  int outside = 0;
  int blueInside = 0;
};

// Pixels that are not black, counted inside and outside a box.
Lit countLit(const std::vector<std::uint32_t>& frame, int x1, int y1, int x2, int y2) {
  Lit lit;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      const std::uint32_t p = frame[static_cast<std::size_t>(y) * 1024 + x];
      // The mask drops the alpha byte, so a black pixel counts as unlit whatever its alpha.
      if ((p & 0xFFFFFF) == 0) continue;
      if (x >= x1 && x < x2 && y >= y1 && y < y2) {
        ++lit.inside;
        // Red is the lowest byte of a pixel, which puts blue in bits 16 to 23.
        if ((p >> 16) & 0xFF) ++lit.blueInside;
      } else {
        ++lit.outside;
      }
    }
  }
  return lit;
}

class TextOnFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    window = GLTestWindow::get();
    if (!window) GTEST_SKIP() << "no display for an OpenGL context";
    window->begin(allCapabilities());
    KResource::createDefaultArchive();
    // The window is deleted at once; making it is what selects the renderer kind, and that choice
    // outlives it.
    delete createKWindow(static_cast<std::int32_t>(KRendererKind::OpenGL), false);
  }
  void TearDown() override { deleteSharedTextBatch(); }

  GLTestWindow* window = nullptr;
};

TEST_F(TextOnFrame, TrueTypeTextLandsInsideTheBoxItMeasuresInItsColour) {
  ASSERT_TRUE(KTrueText::buildCharacterSet(0, nullptr, K_TEXT_UTF32));
  KTrueText face(kSans);
  face.setPointSize(18);
  face.setColor(1.0f, 1.0f, 0.0f, 1.0f);
  const char32_t* text = U"Hello, world";
  face.drawString(text, 40, 30, 0.0f, -1);
  const int w = static_cast<int>(face.getStringWidth(text, 0.0f, 1.0f, -1));
  const int h = face.getHeight();
  Lit lit = countLit(window->readGame(), 40, 30, 40 + w, 30 + h);
  EXPECT_GT(lit.inside, 200);
  EXPECT_EQ(lit.outside, 0);
  EXPECT_EQ(lit.blueInside, 0);

  // Right-aligned in a paragraph, the line ends at the box's right edge.
  window->begin(allCapabilities());
  // The paragraph spans x 100 to 600, so a line of width w must start at 600 - w.
  face.drawMultiline(text, 100, 600, 200, K_ALIGN_RIGHT, 0.0f, -1.0f);
  lit = countLit(window->readGame(), 600 - w, 200, 600, 200 + h);
  EXPECT_GT(lit.inside, 200);
  EXPECT_EQ(lit.outside, 0);
}

TEST_F(TextOnFrame, BitmapGlyphsComeFromTheirPagesRectangles) {
  // A page of two glyphs: a green block at 0..7 and a red one at 8..15.
  std::vector<std::uint32_t> pixels(16 * 16, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      pixels[static_cast<std::size_t>(y) * 16 + x] =
          x < 8 ? rgba(0, 255, 0, 255) : rgba(255, 0, 0, 255);
    }
  }
  KGraphicGL page;
  ASSERT_TRUE(page.makePictureFromPixels(pixels.data(), 16, 16, true, true, 0, nullptr));
  // Rectangles include their last column and row, so 0 to 7 is 8 pixels wide. The record of zeros
  // ends the table.
  const KTextGlyphRecord records[] = {{'G', 0, 0, 7, 15, 10, 16, 0, 0, 0},
                                      {'R', 8, 0, 15, 15, 10, 16, 0, 0, 0},
                                      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  KText::setTextEncoding(K_TEXT_UTF32);
  KText face;
  face.loadFontTable(records);
  face.setPage(&page, 0);
  face.drawString(U"GRG", 100, 100, 0.0f, -1);
  // Each glyph advances 10 pixels: G covers x 100 to 107, R 110 to 117 and the second G 120 to
  // 127. The 16 rows run from y 100 to 115, so y 116 is already outside.
  EXPECT_EQ(window->pixelAt(104, 108) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(window->pixelAt(108, 108) & 0xFFFFFF, 0u);  // the gap after an 8-pixel glyph
  EXPECT_EQ(window->pixelAt(114, 108) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(window->pixelAt(124, 115) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(window->pixelAt(124, 116) & 0xFFFFFF, 0u);
}

}  // namespace

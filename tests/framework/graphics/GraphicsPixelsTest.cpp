// The drawing context on a real OpenGL window under Xvfb + Mesa: pixels read back from the back
// buffer and from an image render target.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/KGraphic.h"
#include "engine/window/KRendererFactory.h"
#include "framework/fonts/SharedFontCache.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "tests/support/PixelReadback.h"
#include "tests/support/app/WindowAppTest.h"

namespace {

using Plumo::Color;
using Plumo::Graphics;
using Plumo::PlumoImage;
using Plumo::Point;
using Plumo::Rect;
using Plumo::TriVertex;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Pixels as the engine stores them: bytes red, green, blue, alpha.
constexpr std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | b << 16 | g << 8 | r;
}
constexpr std::uint32_t kRed = rgba(255, 0, 0);
constexpr std::uint32_t kGreen = rgba(0, 255, 0);
constexpr std::uint32_t kBlue = rgba(0, 0, 255);
constexpr std::uint32_t kBlack = rgba(0, 0, 0);

class PixelTest : public testsupport::WindowAppTest<kWidth, kHeight> {
 protected:
  static void SetUpTestSuite() { OpenWindow("graphics"); }

  void SetUp() override {
    WindowAppTest::SetUp();
    if (IsSkipped()) return;
    sWindow->setClearColor(0, 0, 0, 1);
    sWindow->setWorldView(0, 0, 0, 1, true);
  }
  void TearDown() override {
    Graphics::EndRenderTarget();
    WindowAppTest::TearDown();
  }

  // A pixel of the frame at a game position.
  static std::uint32_t pixel(int x, int y) { return readPixel(x, kHeight - 1 - y); }
  // A pixel of the current render target: its rows are stored top row first.
  static std::uint32_t targetPixel(int x, int y) { return readPixel(x, y); }
  static std::uint32_t readPixel(int x, int glY) {
    return testsupport::readPixel(x, glY) | 0xFF000000u;
  }

  static std::unique_ptr<PlumoImage> imageOf(int width, int height,
                                             std::uint32_t (*color)(int x, int y)) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = color(x, y);
    auto image = std::make_unique<PlumoImage>();
    image->SetBits(pixels.data(), width, height);
    return image;
  }

  // 8 x 4: column 0 blue, the rest red.
  static std::unique_ptr<PlumoImage> flag() {
    return imageOf(8, 4, [](int x, int) { return x == 0 ? kBlue : kRed; });
  }
};

TEST_F(PixelTest, ImagesLandWhereTheirFormsPutThem) {
  auto img = flag();
  Graphics g;
  g.DrawImage(img.get(), 10, 10);
  EXPECT_EQ(pixel(10, 10), kBlue);
  EXPECT_EQ(pixel(11, 10), kRed);
  EXPECT_EQ(pixel(17, 13), kRed);
  EXPECT_EQ(pixel(18, 10), kBlack);
  EXPECT_EQ(pixel(10, 14), kBlack);

  // Twice the destination width stretches 2 x.
  g.DrawImage(img.get(), 10, 30, 16, 4);
  EXPECT_EQ(pixel(11, 31), kBlue);
  EXPECT_EQ(pixel(12, 31), kRed);
  EXPECT_EQ(pixel(25, 33), kRed);
  EXPECT_EQ(pixel(26, 31), kBlack);

  // Mirrored, the left column lands at the right edge.
  g.DrawImageMirror(img.get(), 10, 50, true);
  EXPECT_EQ(pixel(17, 51), kBlue);
  EXPECT_EQ(pixel(10, 51), kRed);
  g.DrawImageMirror(img.get(), 10, 60, false);
  EXPECT_EQ(pixel(10, 61), kBlue);

  // A translated context moves the image.
  g.Translate(100, 0);
  g.DrawImage(img.get(), 10, 10);
  EXPECT_EQ(pixel(110, 10), kBlue);
}

TEST_F(PixelTest, ClampStopsAtTheImageEdgeAndRepeatTilesIt) {
  // Square, so that its texture can repeat: column 0 blue, the rest red.
  auto img = imageOf(8, 8, [](int x, int) { return x == 0 ? kBlue : kRed; });
  Graphics g;
  const Rect pastTheEdge(4, 0, 8, 8);
  g.DrawImage(img.get(), 40, 10, pastTheEdge);
  EXPECT_EQ(pixel(40, 11), kRed);
  EXPECT_EQ(pixel(43, 11), kRed);
  EXPECT_EQ(pixel(44, 11), kBlack);

  img->SetWrapMode(1);
  g.DrawImage(img.get(), 40, 20, pastTheEdge);
  EXPECT_EQ(pixel(43, 21), kRed);
  EXPECT_EQ(pixel(44, 21), kBlue);  // column 0 again
  EXPECT_EQ(pixel(47, 21), kRed);
  EXPECT_EQ(pixel(48, 21), kBlack);
}

TEST_F(PixelTest, CelsAreChosenByIndexAndWrap) {
  // Four cels of 2 x 2: red, green, blue, white.
  auto img = imageOf(8, 2, [](int x, int) {
    const std::uint32_t cels[] = {kRed, kGreen, kBlue, rgba(255, 255, 255)};
    return cels[x / 2];
  });
  img->SetNumCols(4);
  img->SetNumCels(4);
  Graphics g;
  g.DrawImageCel(img.get(), 50, 50, -1);
  EXPECT_EQ(pixel(50, 50), kBlack);
  g.DrawImageCel(img.get(), 50, 50, 5);
  EXPECT_EQ(pixel(50, 50), kGreen);
  EXPECT_EQ(pixel(51, 51), kGreen);
  EXPECT_EQ(pixel(52, 50), kBlack);
}

TEST_F(PixelTest, ANinePartBoxKeepsItsCornersAtTenPixels) {
  // 30 x 30: corners red, edges green, middle blue.
  auto img = imageOf(30, 30, [](int x, int y) {
    const int edges = (x < 10 || x >= 20) + (y < 10 || y >= 20);
    return edges == 2 ? kRed : edges == 1 ? kGreen : kBlue;
  });
  Graphics g;
  g.DrawImageBox(Rect(100, 100, 100, 50), img.get());
  struct Probe {
    int x, y;
    std::uint32_t color;
  } probes[] = {{100, 100, kRed},   {108, 108, kRed},  {111, 104, kGreen}, {104, 111, kGreen},
                {191, 141, kRed},   {199, 149, kRed},  {188, 145, kGreen}, {150, 125, kBlue},
                {200, 125, kBlack}, {150, 150, kBlack}};
  for (const Probe& p : probes) EXPECT_EQ(pixel(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(PixelTest, TrianglesOfZeroAlphaAreSkippedButTheSingleTriangleIsDrawn) {
  auto img = imageOf(4, 4, [](int, int) { return kGreen; });
  const TriVertex t[3] = {
      {20, 20, 0, 0, 0x00FFFFFF}, {60, 20, 1, 0, 0x00FFFFFF}, {20, 60, 0, 1, 0x00FFFFFF}};
  Graphics g;
  g.DrawTrianglesTex(img.get(), t, 1);
  EXPECT_EQ(pixel(25, 25), kBlack);
  g.DrawTriangleTex(img.get(), &t[0], &t[1], &t[2]);
  EXPECT_EQ(pixel(25, 25), kGreen);
  EXPECT_EQ(pixel(55, 55), kBlack);
}

TEST_F(PixelTest, AnOutlineReachesItsFarRowAndSpansOneMoreThanItsSize) {
  Graphics g;
  g.SetColor(Color(255, 255, 255, 255));
  g.DrawRect(20, 20, 10, 10);
  // Mesa puts a vertical line on a pixel edge into the column to its left.
  int litColumns = 0;
  for (int x = 15; x < 35; ++x) litColumns += pixel(x, 20) != kBlack;
  EXPECT_EQ(litColumns, 11);
  EXPECT_NE(pixel(25, 30), kBlack);
  EXPECT_NE(pixel(29, 25), kBlack);
  EXPECT_EQ(pixel(25, 31), kBlack);
  EXPECT_EQ(pixel(31, 25), kBlack);
  EXPECT_EQ(pixel(25, 25), kBlack);
}

TEST_F(PixelTest, ABowTieFillsBothTriangles) {
  Graphics g;
  g.SetColor(Color(0, 255, 0, 255));
  const Point bowTie[] = {{20, 20}, {60, 60}, {60, 20}, {20, 60}};
  g.PolyFill(bowTie, 4);
  EXPECT_EQ(pixel(23, 40), kGreen);  // left triangle
  EXPECT_EQ(pixel(57, 40), kGreen);  // right triangle
  EXPECT_EQ(pixel(40, 23), kBlack);  // above the crossing
  EXPECT_EQ(pixel(40, 57), kBlack);  // below it
  EXPECT_EQ(pixel(19, 40), kBlack);
  EXPECT_EQ(pixel(60, 40), kBlack);
}

TEST_F(PixelTest, AnImageContextDrawsIntoItsRenderTarget) {
  auto target = std::make_unique<PlumoImage>();
  target->Create(64, 64);
  if (!target->GetGraphic()->makeRenderTarget(64, 64, true, true, false))
    GTEST_SKIP() << "no render targets";
  auto img = flag();
  {
    Graphics onTarget(target.get());
    onTarget.SetColor(Color(255, 0, 0, 255));
    onTarget.FillRect(0, 0, 10, 10);
    onTarget.DrawImage(img.get(), 20, 30);
    EXPECT_EQ(Graphics::GetCurrentTargetImage(), target.get());
    EXPECT_EQ(targetPixel(5, 5), kRed);
    EXPECT_EQ(targetPixel(20, 30), kBlue);
    EXPECT_EQ(targetPixel(21, 33), kRed);
    EXPECT_EQ(targetPixel(40, 40), kBlack);
  }
  Graphics screen;
  screen.DrawImage(target.get(), 200, 100);
  EXPECT_EQ(Graphics::GetCurrentTargetImage(), nullptr);
  EXPECT_EQ(pixel(205, 105), kRed);
  EXPECT_EQ(pixel(220, 130), kBlue);
  EXPECT_EQ(pixel(240, 150), kBlack);
}

// A "!" font draws Comic Neue in the colour its name gives; its anti-aliased edges fade to
// black, so every lit pixel stays yellow.
TEST_F(PixelTest, AColourNamedFontDrawsInItsColour) {
  Plumo::SharedFontCache cache;
  Plumo::SharedItemRef<Plumo::PlumoFont> font =
      cache.GetSharedFont(L"!255255000_0_0_30", L"", nullptr);
  ASSERT_NE(font.Get(), nullptr);
  Graphics g;
  g.SetColor(Color(0, 0, 255, 255));  // the font's colour wins, the context keeps its alpha
  g.SetFont(font.Get());
  g.DrawStringPlain(L"MWM", 20, 100);
  int lit = 0;
  for (int y = 100; y < 150; ++y) {
    for (int x = 20; x < 140; ++x) {
      const std::uint32_t p = pixel(x, y);
      const int r = p & 0xFF, green = p >> 8 & 0xFF, b = p >> 16 & 0xFF;
      EXPECT_LT(b, 8) << x << "," << y;
      EXPECT_NEAR(r, green, 8) << x << "," << y;
      lit += r > 240 && green > 240;
    }
  }
  EXPECT_GT(lit, 100);
}

}  // namespace

// What the Direct3D pictures' blits (both renderers) put on the screen, drawn by the runtime's
// OpenGL executor into a render target and read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/PictureDrawFixture.h"

namespace d3d9test::picturedraw {
namespace {

using platform::d3d::d3dSeams;
using platform::d3d::ExecutorChoice;

// Every picture a test draws has to fit in here, as placed() writes without a bounds check. The
// largest reaches column 10 + 64 = 74 and row 20 + 48 = 68.
constexpr std::int32_t kTargetSize = 128;

// Opaque pixels, each different: red and green from the position, blue from both.
std::vector<std::uint32_t> gradient(std::int32_t width, std::int32_t height) {
  // Pixels are stored row by row, red in the lowest byte. No channel spills into the next as long
  // as x stays below 128 and y below 86: at (63, 47) of the 64 x 48 picture red is 126, green 141
  // and blue 110.
  std::vector<std::uint32_t> pixels;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      pixels.push_back(static_cast<std::uint32_t>(x * 2 | y * 3 << 8 | (x + y) << 16) |
                       0xFF000000u);
  return pixels;
}

template <class Renderer>
class PicturePixels : public PictureDrawOn<Renderer> {
 protected:
  using Base = PictureDrawOn<Renderer>;
  using typename Base::DrawnPicture;

  void SetUp() override {
    Base::SetUp();
    // Set before a test calls open(), so the window is opened with this executor already chosen.
    d3dSeams().executor = ExecutorChoice::OpenGl;
  }

  // What draw leaves in a cleared target, as engine pixels.
  static std::vector<std::uint32_t> render(const std::function<void()>& draw) {
    DrawnPicture target;
    // A fatal ASSERT needs a function returning void, so a failure here is recorded and the
    // function goes on to return its pixels.
    EXPECT_TRUE(target.makeRenderTarget(kTargetSize, kTargetSize, true, true, false));
    // The draw call has to run between begin and end, and the texture is read once the target has
    // been ended.
    target.beginRenderToTarget();
    draw();
    target.endRenderToTarget();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kTargetSize) * kTargetSize);
    // Rows are packed at kTargetSize pixels each, so pixel (x, y) is at y * kTargetSize + x, the
    // same indexing placed() and the tests use.
    DrawnPicture::getPixels(target.mTextures[0], 0, 0, kTargetSize, kTargetSize, pixels.data(), 0,
                            0, kTargetSize);
    return pixels;
  }

  // The picture's pixels at (x, y) of an empty target.
  static std::vector<std::uint32_t> placed(const std::vector<std::uint32_t>& picture,
                                           std::int32_t width, std::int32_t height, std::int32_t x,
                                           std::int32_t y) {
    // Zero stands for what a cleared target holds where nothing was drawn. With the picture at
    // (10, 20), its first pixel goes to index 20 * 128 + 10 = 2570.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kTargetSize) * kTargetSize, 0);
    for (std::int32_t row = 0; row < height; ++row)
      for (std::int32_t column = 0; column < width; ++column)
        pixels[static_cast<std::size_t>(y + row) * kTargetSize + x + column] =
            picture[static_cast<std::size_t>(row) * width + column];
    return pixels;
  }
};

TYPED_TEST_SUITE(PicturePixels, d3dtest::Renderers, d3dtest::RendererNames);

TYPED_TEST(PicturePixels, EveryBlitFamilyPutsThePictureWhereTheRectangleBlitDoes) {
  this->open();
  const std::vector<std::uint32_t> pixels = gradient(64, 48);
  typename TestFixture::DrawnPicture whole, split;
  this->make(whole, 64, 48, pixels);
  // The three pieces tile the picture without gap or overlap: 40 x 30 and 24 x 30 side by side, 64
  // x 18 below them. A misplaced piece or a visible seam therefore changes the result.
  this->make(split, 64, 48, pixels,
             {piece(0, 0, 40, 30, 0), piece(40, 0, 64, 30, 1), piece(0, 30, 64, 48, 2)});
  const std::vector<std::uint32_t> expected = TestFixture::placed(pixels, 64, 48, 10, 20);
  // Each blit gets the same destination in its own terms: a position of (10, 20), or corners
  // ending at (74, 68), which is the position plus 64 x 48. Angles are 0 and scales 1, so a
  // correct blit copies pixels one to one.
  const std::vector<std::pair<const char*, std::function<void()>>> blits = {
      {"blitRect", [&] { whole.blitRect(0, 0, 64, 48, 10, 20, false, false); }},
      {"blitAlphaRectF", [&] { whole.blitAlphaRectF(0, 0, 64, 48, 10, 20, false, false); }},
      {"blitRectFx", [&] { whole.blitRectFx(0, 0, 64, 48, 10, 20, 0, 1, false, false, 0, 0); }},
      {"blitStretched",
       [&] { whole.blitStretched(0, 0, 64, 48, 10, 20, 74, 68, 1, 0, false, false, 0, 0); }},
      {"blitQuad",
       [&] { whole.blitQuad(0, 0, 64, 0, 64, 48, 0, 48, 10, 20, 74, 20, 74, 68, 10, 68); }},
      {"split blitRect", [&] { split.blitRect(0, 0, 64, 48, 10, 20, false, false); }},
      {"split blitAlphaRectFx",
       [&] { split.blitAlphaRectFx(0, 0, 64, 48, 10, 20, 0, 1, 1, false, false, 0, 0); }},
      {"split blitQuad",
       [&] { split.blitQuad(0, 0, 64, 0, 64, 48, 0, 48, 10, 20, 74, 20, 74, 68, 10, 68); }},
  };
  for (const auto& [what, blit] : blits) {
    SCOPED_TRACE(what);
    // render() makes a new target for each blit, so nothing carries over between them. The
    // comparison covers all 128 x 128 pixels, and a stray pixel outside the picture fails too.
    EXPECT_EQ(TestFixture::render(blit), expected);
  }
}

TYPED_TEST(PicturePixels, MirroredAndTurnedBlitsMoveThePixels) {
  this->open();
  const std::vector<std::uint32_t> pixels = gradient(32, 16);
  typename TestFixture::DrawnPicture picture;
  this->make(picture, 32, 16, pixels);
  const std::vector<std::uint32_t> mirrored =
      TestFixture::render([&] { picture.blitRect(0, 0, 32, 16, 0, 0, true, false); });
  // A turn by 180 degrees about the picture's middle keeps it inside the same 32 x 16 rectangle,
  // so both results can be compared from the target's origin.
  const std::vector<std::uint32_t> halfTurn = TestFixture::render(
      [&] { picture.blitRectFx(0, 0, 32, 16, 0, 0, 180, 1, false, false, 0, 0); });
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 32; ++x) {
      // Columns are reversed and rows stay: target (0, 0) holds picture pixel 31, the end of the
      // first row.
      ASSERT_EQ(mirrored[static_cast<std::size_t>(y) * kTargetSize + x], pixels[y * 32 + 31 - x]);
      // Both axes are reversed: target (0, 0) holds pixel 15 * 32 + 31 = 511, the last one.
      ASSERT_EQ(halfTurn[static_cast<std::size_t>(y) * kTargetSize + x],
                pixels[(15 - y) * 32 + 31 - x]);
    }
}

TYPED_TEST(PicturePixels, TheSecondPicturesAlphaMasksTheFirst) {
  this->open();
  const std::vector<std::uint32_t> pixels = gradient(32, 32);
  // Opaque on the left half, transparent on the right.
  std::vector<std::uint32_t> maskPixels(32 * 32, 0xFFFFFFFF);
  // The colour stays white on both halves and just the alpha changes, so a difference between the
  // halves can come from nothing but the mask's alpha.
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 16; x < 32; ++x) maskPixels[y * 32 + x] = 0x00FFFFFF;
  typename TestFixture::DrawnPicture picture, mask;
  this->make(picture, 32, 32, pixels);
  this->make(mask, 32, 32, maskPixels);
  const std::vector<std::uint32_t> drawn = TestFixture::render([&] {
    picture.blitWithSecondPicture(0, 0, 32, 32, &mask, 0, 0, 32, 32, 0, 0, 32, 32, false, false);
  });
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 0; x < 32; ++x)
      ASSERT_EQ(drawn[static_cast<std::size_t>(y) * kTargetSize + x],
                x < 16 ? pixels[y * 32 + x] : 0u)
          << x << ", " << y;
}

}  // namespace
}  // namespace d3d9test::picturedraw

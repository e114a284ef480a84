// What the Direct3D 9 picture's blits put on the screen, drawn by the runtime's OpenGL executor
// into a render target and read back.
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

constexpr std::int32_t kTargetSize = 128;

// Opaque pixels, each different: red and green from the position, blue from both.
std::vector<std::uint32_t> gradient(std::int32_t width, std::int32_t height) {
  std::vector<std::uint32_t> pixels;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      pixels.push_back(static_cast<std::uint32_t>(x * 2 | y * 3 << 8 | (x + y) << 16) |
                       0xFF000000u);
  return pixels;
}

class PicturePixels : public PictureDraw {
 protected:
  void SetUp() override {
    PictureDraw::SetUp();
    d3dSeams().executor = ExecutorChoice::OpenGl;
  }

  // What draw leaves in a cleared target, as engine pixels.
  static std::vector<std::uint32_t> render(const std::function<void()>& draw) {
    DrawnPicture target;
    EXPECT_TRUE(target.makeRenderTarget(kTargetSize, kTargetSize, true, true, false));
    target.beginRenderToTarget();
    draw();
    target.endRenderToTarget();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kTargetSize) * kTargetSize);
    DrawnPicture::getPixels(target.mTextures[0], 0, 0, kTargetSize, kTargetSize, pixels.data(), 0,
                            0, kTargetSize);
    return pixels;
  }

  // The picture's pixels at (x, y) of an empty target.
  static std::vector<std::uint32_t> placed(const std::vector<std::uint32_t>& picture,
                                           std::int32_t width, std::int32_t height, std::int32_t x,
                                           std::int32_t y) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kTargetSize) * kTargetSize, 0);
    for (std::int32_t row = 0; row < height; ++row)
      for (std::int32_t column = 0; column < width; ++column)
        pixels[static_cast<std::size_t>(y + row) * kTargetSize + x + column] =
            picture[static_cast<std::size_t>(row) * width + column];
    return pixels;
  }
};

TEST_F(PicturePixels, EveryBlitFamilyPutsThePictureWhereTheRectangleBlitDoes) {
  open();
  const std::vector<std::uint32_t> pixels = gradient(64, 48);
  DrawnPicture whole, split;
  make(whole, 64, 48, pixels);
  make(split, 64, 48, pixels,
       {piece(0, 0, 40, 30, 0), piece(40, 0, 64, 30, 1), piece(0, 30, 64, 48, 2)});
  const std::vector<std::uint32_t> expected = placed(pixels, 64, 48, 10, 20);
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
    EXPECT_EQ(render(blit), expected);
  }
}

TEST_F(PicturePixels, MirroredAndTurnedBlitsMoveThePixels) {
  open();
  const std::vector<std::uint32_t> pixels = gradient(32, 16);
  DrawnPicture picture;
  make(picture, 32, 16, pixels);
  const std::vector<std::uint32_t> mirrored =
      render([&] { picture.blitRect(0, 0, 32, 16, 0, 0, true, false); });
  const std::vector<std::uint32_t> halfTurn =
      render([&] { picture.blitRectFx(0, 0, 32, 16, 0, 0, 180, 1, false, false, 0, 0); });
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 32; ++x) {
      ASSERT_EQ(mirrored[static_cast<std::size_t>(y) * kTargetSize + x], pixels[y * 32 + 31 - x]);
      ASSERT_EQ(halfTurn[static_cast<std::size_t>(y) * kTargetSize + x],
                pixels[(15 - y) * 32 + 31 - x]);
    }
}

TEST_F(PicturePixels, TheSecondPicturesAlphaMasksTheFirst) {
  open();
  const std::vector<std::uint32_t> pixels = gradient(32, 32);
  // Opaque on the left half, transparent on the right.
  std::vector<std::uint32_t> maskPixels(32 * 32, 0xFFFFFFFF);
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 16; x < 32; ++x) maskPixels[y * 32 + x] = 0x00FFFFFF;
  DrawnPicture picture, mask;
  make(picture, 32, 32, pixels);
  make(mask, 32, 32, maskPixels);
  const std::vector<std::uint32_t> drawn = render([&] {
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

/*
 * Exercises the image operations on tiny pictures whose pixels can be worked out by hand. Each
 * test fills a picture from a list of pixels, runs one operation in place and reads the pixels
 * back, so rounding and pixel order are checked exactly. Bad input is covered too: the operation
 * must report failure and leave the size as it was. The loading test instead counts the names that
 * reach a recording archive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "framework/images/ImageManager.h"
#include "framework/images/PlumoImage.h"
#include "tests/framework/images/ImageTestSupport.h"

using Plumo::Color;
using Plumo::ImageManager;
using Plumo::PlumoImage;

namespace imagetest {
namespace {

class ImageManagerTest : public ImageTest {
 protected:
  std::unique_ptr<PlumoImage> image(std::int32_t width, std::int32_t height,
                                    std::vector<std::uint32_t> pixels) {
    auto out = std::make_unique<PlumoImage>();
    out->SetBits(pixels.data(), width, height);
    return out;
  }
  // Copies width * height pixels row by row, using the current size because rotating or scaling
  // may have changed it.
  std::vector<std::uint32_t> bits(PlumoImage& image) {
    const std::uint32_t* p = image.GetBits();
    return std::vector<std::uint32_t>(p, p + image.GetWidth() * image.GetHeight());
  }
};

// The row p0, p1 turned by 90 becomes a column with p1 on top, so the turn is counter-clockwise;
// 270 puts p0 on top. Angles of 0 and 45 return false and change nothing.
TEST_F(ImageManagerTest, RotationTurnsTheImageInPlace) {
  constexpr std::uint32_t p0 = 0xA0, p1 = 0xA1;
  struct Case {
    std::int32_t degrees;
    bool turned;
    std::int32_t width, height;
    std::vector<std::uint32_t> pixels;
  } cases[] = {
      {90, true, 1, 2, {p1, p0}},  {270, true, 1, 2, {p0, p1}}, {180, true, 2, 1, {p1, p0}},
      {45, false, 2, 1, {p0, p1}}, {0, false, 2, 1, {p0, p1}},
  };
  for (const Case& c : cases) {
    auto picture = image(2, 1, {p0, p1});
    EXPECT_EQ(ImageManager::CreateRotatedImage(picture.get(), c.degrees), c.turned) << c.degrees;
    EXPECT_EQ(picture->GetWidth(), c.width) << c.degrees;
    EXPECT_EQ(picture->GetHeight(), c.height) << c.degrees;
    EXPECT_EQ(bits(*picture), c.pixels) << c.degrees;
  }
  EXPECT_FALSE(ImageManager::CreateRotatedImage(nullptr, 90));
}

TEST_F(ImageManagerTest, ScalingResamplesOrFailsLeavingTheImageAlone) {
  // 5 * 0.5 = 2.5 comes out as 2. All pixels are equal, so the expected result does not depend on
  // how neighbours are blended.
  auto picture = image(5, 5, std::vector<std::uint32_t>(25, rgba(9, 9, 9, 9)));
  EXPECT_TRUE(ImageManager::ScaleImage(picture.get(), 0.5f, 0.5f));
  EXPECT_EQ(picture->GetWidth(), 2);
  EXPECT_EQ(picture->GetHeight(), 2);
  EXPECT_EQ(bits(*picture), std::vector<std::uint32_t>(4, rgba(9, 9, 9, 9)));

  // The picture is 2 x 2 by now. A factor of 0.1 would leave 0.2 pixels, which is no width at all,
  // and 20000 would ask for 40000.
  const float bad[][2] = {{0, 1},
                          {-1, 1},
                          {1, std::numeric_limits<float>::quiet_NaN()},
                          {std::numeric_limits<float>::infinity(), 1},
                          {0.1f, 1},
                          {20000, 1}};
  for (const auto& f : bad) {
    EXPECT_FALSE(ImageManager::ScaleImage(picture.get(), f[0], f[1])) << f[0] << " " << f[1];
    EXPECT_EQ(picture->GetWidth(), 2);
    EXPECT_EQ(picture->GetHeight(), 2);
  }
  EXPECT_FALSE(ImageManager::ScaleImage(nullptr, 1, 1));
  PlumoImage empty;
  // An image without pixels has nothing to resample.
  EXPECT_FALSE(ImageManager::ScaleImage(&empty, 2, 2));
}

// Ordinary components multiply and divide by 256: 255 * 255 / 256 gives 254 and 200 * 255 / 256
// gives 199. One component above 255 switches the whole colour to dividing by 255, so alpha stays
// 255 there and red, 255 * 300 / 255 = 300, is clamped.
TEST_F(ImageManagerTest, ColorizeScalesEachChannelByItsOwnComponent) {
  struct Case {
    const char* what;
    Color color;
    std::uint32_t in, out;
  } cases[] = {
      {"white keeps 255 as 254", Color(255, 255, 255, 255), rgba(255, 255, 255, 255),
       rgba(254, 254, 254, 254)},
      {"red scales the red byte", Color(255, 0, 0, 255), rgba(200, 200, 200, 255),
       rgba(199, 0, 0, 254)},
      {"a component above 255 divides by 255 and clamps", Color(300, 0, 0, 255),
       rgba(255, 100, 100, 255), rgba(255, 0, 0, 255)},
      {"negative components give 0", Color(-5, 128, 0, 255), rgba(255, 255, 1, 255),
       rgba(0, 127, 0, 254)},
  };
  for (const Case& c : cases) {
    auto picture = image(1, 1, {c.in});
    ImageManager::Colorize(picture.get(), c.color);
    EXPECT_EQ(bits(*picture)[0], c.out) << c.what;
  }
}

// The hue circle has 256 steps, so -256 equals no shift. 85 is about a third and turns red into
// green; 171 lies just past two thirds (170.67), which leaves a trace of red in the blue.
TEST_F(ImageManagerTest, HueShiftsKeepGreyAndAlphaAndWrapTheCircle) {
  const std::uint32_t grey = rgba(90, 90, 90, 40);
  const std::uint32_t red = rgba(255, 0, 0, 200);
  struct Case {
    std::uint32_t in;
    std::int32_t shift;
    std::uint32_t out;
  } cases[] = {
      {grey, 0, grey},
      {grey, 77, grey},
      // The integer steps lose one level of a full channel.
      {red, 0, rgba(254, 0, 0, 200)},
      {red, -256, rgba(254, 0, 0, 200)},
      {red, 85, rgba(0, 254, 0, 200)},
      {red, 171, rgba(5, 0, 254, 200)},
  };
  for (const Case& c : cases) {
    auto picture = image(1, 1, {c.in});
    ImageManager::ShiftHue(picture.get(), c.shift);
    EXPECT_EQ(bits(*picture)[0], c.out) << std::hex << c.in << " by " << std::dec << c.shift;
  }
  // A huge shift stays in range.
  auto picture = image(1, 1, {red});
  // Only alpha is checked, since the point is that adding such a shift to a hue does not spoil the
  // pixel.
  ImageManager::ShiftHue(picture.get(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(bits(*picture)[0] >> 24, 200u);
}

TEST_F(ImageManagerTest, MirrorsReverseRowsOrColumns) {
  auto h = image(2, 2, {1, 2, 3, 4});
  ImageManager::MirrorHorizontal(h.get());
  EXPECT_EQ(bits(*h), (std::vector<std::uint32_t>{2, 1, 4, 3}));
  // With three rows the middle one, 3 and 4, stays in place while the outer two swap.
  auto v = image(2, 3, {1, 2, 3, 4, 5, 6});
  ImageManager::MirrorVertical(v.get());
  EXPECT_EQ(bits(*v), (std::vector<std::uint32_t>{5, 6, 3, 4, 1, 2}));
}

TEST_F(ImageManagerTest, AMissingFileIsTriedThreeTimesWhole) {
  // Being alive is enough for the archive to see the requests; it finds nothing itself.
  RecordingArchive archive;
  EXPECT_EQ(ImageManager::LoadImageFile(path("missing"), false), nullptr);
  // Counting goes by the end of the name, so "/missing" does not include "/missing.png". The plain
  // name and both extensions are each tried in all three rounds.
  EXPECT_EQ(archive.count("/missing"), 3);
  EXPECT_EQ(archive.count("/missing.png"), 3);
  EXPECT_EQ(archive.count("/missing.j2k"), 3);

  writePicture("there.png", 2, 2, rgba(1, 2, 3, 4));
  std::unique_ptr<PlumoImage> loaded(ImageManager::LoadImageFile(path("there.png"), false));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetWidth(), 2);
  // Success on the exact name ends the search, so there is no second round.
  EXPECT_EQ(archive.count("/there.png"), 1);
}

}  // namespace
}  // namespace imagetest

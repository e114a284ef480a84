// Drawing a tween: what it asks of the drawing context, and, under Xvfb, the pixels a scaled
// picture covers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/PixelReadback.h"
#include "tests/support/app/WindowAppTest.h"

namespace {

using shelltest::Log;
using shelltest::RecordingContext;

// A 40 x 20 picture lent to the tween through a shared entry that outlives it.
class TweenDrawTest : public ::testing::Test {
 protected:
  TweenDrawTest() : mEntry(&mPicture) {
    const std::vector<std::uint32_t> pixels(40 * 20, 0xFFFFFFFFu);
    mPicture.SetBits(pixels.data(), 40, 20);
    mTween = std::make_unique<TweenEffect>();
    mTween->mImage = Plumo::SharedItemRef<Plumo::PlumoImage>(&mEntry);
    mTween->mX = 100;
    mTween->mY = 50;
  }

  RecordingContext mContext;  // first: its recording renderer makes the picture's graphic too
  Plumo::PlumoImage mPicture;
  Plumo::SharedItem<Plumo::PlumoImage> mEntry;
  // Declared last so that it is destroyed first and gives back its reference while mEntry still
  // exists.
  std::unique_ptr<TweenEffect> mTween;
};

TEST_F(TweenDrawTest, WithoutAPictureNothingIsTouched) {
  TweenEffect bare;
  // The preset supplies channels, so the missing picture is the only reason for the empty log; not
  // even a Push may be recorded.
  bare.SetPreset1();
  bare.Draw(&mContext, -1, 0, 0);
  EXPECT_TRUE(mContext.mCalls.empty());
}

TEST_F(TweenDrawTest, DrawsTintedWithTheAlphaAtItsPositionPlusOffsets) {
  mTween->SetPreset1();
  // Alpha and offset step on every second update, so two updates make one step: alpha 0 + 18 = 18,
  // offset 120 - 10 = 110.
  mTween->Update(1.0f);
  mTween->Update(1.0f);  // alpha 18, offset 110
  mTween->Draw(&mContext, -1, 7, 9);
  // Push and Pop enclose the tint and colour, so neither leaks into what is drawn afterwards.
  EXPECT_EQ(mContext.mCalls, (Log{"Push", "Tint on", "Color", "Image", "Pop"}));
  EXPECT_EQ(mContext.mColors[0], Plumo::Color(255, 255, 255, 18));
  ASSERT_EQ(mContext.mImages.size(), 1u);
  const RecordingContext::ImageDraw& d = mContext.mImages[0];
  EXPECT_EQ(d.image, &mPicture);
  EXPECT_EQ(d.x, 107.0f);
  EXPECT_EQ(d.y, 50.0f + 110.0f + 9.0f);
  // Scale 1 about the centre, no rotation: the second translation only.
  EXPECT_EQ(d.matrix.m[0][0], 1.0f);
  EXPECT_EQ(d.matrix.m[0][1], 0.0f);
  // Half of the 40 x 20 picture: the matrix works about the centre, while the position is passed
  // separately as x and y.
  EXPECT_EQ(d.matrix.m[0][2], 20.0f);
  EXPECT_EQ(d.matrix.m[1][2], 10.0f);
}

TEST_F(TweenDrawTest, AlphaCapOnlyLowersAndLargeAlphasPassUnclamped) {
  const struct {
    int cap;
    int alpha;
  } cases[] = {{-1, 800}, {100, 100}, {900, 800}, {0, 0}};
  // The preset starts at alpha 800. A cap of -1 means none, 100 lowers it, and 900 has no effect
  // as it lies above. 0 is a real cap and gives full transparency. Nothing is cut to 255 on the
  // way.
  for (const auto& c : cases) {
    mTween->SetPreset10();
    mContext.mColors.clear();
    mTween->Draw(&mContext, c.cap, 0, 0);
    ASSERT_EQ(mContext.mColors.size(), 1u);
    EXPECT_EQ(mContext.mColors[0].GetAlpha(), c.alpha) << "cap " << c.cap;
  }
}

TEST_F(TweenDrawTest, RotatesOnlyWithARotationChannel) {
  mTween->SetPreset4();
  // Values are set directly, without an update, so the matrix can be computed from exact numbers.
  // Preset 4 has a fifth channel, the rotation; preset 2 ends after the two scales.
  mTween->mChannels[TweenEffect::kScaleX].mValue = 2.0f;
  mTween->mChannels[TweenEffect::kScaleY].mValue = 3.0f;
  mTween->mChannels[TweenEffect::kRotation].mValue = 0.5f;
  mTween->Draw(&mContext, -1, 0, 0);
  mTween->SetPreset2();
  mTween->mChannels[TweenEffect::kScaleX].mValue = 2.0f;
  mTween->mChannels[TweenEffect::kScaleY].mValue = 3.0f;
  mTween->Draw(&mContext, -1, 0, 0);
  ASSERT_EQ(mContext.mImages.size(), 2u);

  // Second translation x rotation x scale.
  const Plumo::Matrix3& rotated = mContext.mImages[0].matrix;
  const float c = std::cos(0.5f);
  const float s = std::sin(0.5f);
  // Scaling comes before rotation, so the x scale multiplies the first column and the y scale the
  // second. For 0.5 radians, m[0][0] is about 0.8776 * 2 = 1.755 and m[0][1] about 0.4794 * 3 =
  // 1.438.
  EXPECT_FLOAT_EQ(rotated.m[0][0], c * 2.0f);
  EXPECT_FLOAT_EQ(rotated.m[0][1], s * 3.0f);
  EXPECT_FLOAT_EQ(rotated.m[1][0], -s * 2.0f);
  EXPECT_FLOAT_EQ(rotated.m[1][1], c * 3.0f);
  // The second translation is applied last, so neither scale nor rotation changes it.
  EXPECT_FLOAT_EQ(rotated.m[0][2], 20.0f);
  EXPECT_FLOAT_EQ(rotated.m[1][2], 10.0f);

  const Plumo::Matrix3& plain = mContext.mImages[1].matrix;
  // Without a rotation channel no sine or cosine takes part, so the values are compared exactly.
  EXPECT_EQ(plain.m[0][0], 2.0f);
  EXPECT_EQ(plain.m[0][1], 0.0f);
  EXPECT_EQ(plain.m[1][0], 0.0f);
  EXPECT_EQ(plain.m[1][1], 3.0f);
}

TEST_F(TweenDrawTest, OrbitMovesThePictureBySineAndCosineOfItsAngle) {
  mTween->SetPreset14();
  mTween->mChannels[TweenEffect::kOffsetY].mValue = 4.0f;
  mTween->mChannels[TweenEffect::kOrbitRadius].mValue = 30.0f;
  mTween->mChannels[TweenEffect::kOrbitAngle].mValue = 0.3f;
  mTween->Draw(&mContext, -1, 1, 2);
  ASSERT_EQ(mContext.mImages.size(), 1u);
  // The base is 100 + 1 across and 50 + 2 + 4 = 56 down, the 4 being the offset channel. Sine goes
  // to x and cosine to y, so angle 0 would add the whole radius to y; 0.3 adds about 8.87 and
  // 28.66.
  EXPECT_FLOAT_EQ(mContext.mImages[0].x, 101.0f + std::sin(0.3f) * 30.0f);
  EXPECT_FLOAT_EQ(mContext.mImages[0].y, 56.0f + std::cos(0.3f) * 30.0f);

  // Seven channels: a radius but no angle, so no orbit.
  mTween->mChannels.pop_back();
  mTween->Draw(&mContext, -1, 1, 2);
  EXPECT_EQ(mContext.mImages[1].x, 101.0f);
  EXPECT_EQ(mContext.mImages[1].y, 56.0f);
}

TEST_F(TweenDrawTest, MissingChannelsDrawTransparentUnscaledAtThePosition) {
  // No preset was applied, so there are no channels: alpha falls back to 0, offset to 0 and scale
  // to 1. The image call is still made, though it shows nothing.
  mTween->Draw(&mContext, -1, 0, 0);
  EXPECT_EQ(mContext.mColors[0], Plumo::Color(255, 255, 255, 0));
  EXPECT_EQ(mContext.mImages[0].x, 100.0f);
  EXPECT_EQ(mContext.mImages[0].y, 50.0f);
  EXPECT_EQ(mContext.mImages[0].matrix.m[0][0], 1.0f);
  EXPECT_EQ(mContext.mImages[0].matrix.m[1][1], 1.0f);
}

// A real OpenGL window under Xvfb: the frame read back.
class TweenPixelTest : public testsupport::WindowAppTest<320, 240> {
 protected:
  static void SetUpTestSuite() { OpenWindow("tweens"); }

  // Bytes red, green, blue, alpha of the frame at a game position.
  static std::uint32_t Pixel(int x, int y) {
    // The readback counts rows from the bottom, so game row 0 is read at 239. Alpha is forced to
    // full, which leaves only the colour to compare.
    return testsupport::readPixel(x, kHeight - 1 - y) | 0xFF000000u;
  }
};

TEST_F(TweenPixelTest, HalfScaleCoversTheMiddleQuarterAboutTheSameCentre) {
  constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
  constexpr std::uint32_t kBlack = 0xFF000000u;
  Plumo::Graphics g;
  // Paints the whole frame black first, so that a pixel the picture does not cover has a known
  // value.
  g.SetColor(Plumo::Color(0, 0, 0, 255));
  g.FillRect(0, 0, kWidth, kHeight);

  Plumo::PlumoImage picture;
  const std::vector<std::uint32_t> pixels(64 * 64, kWhite);
  picture.SetBits(pixels.data(), 64, 64);
  Plumo::SharedItem<Plumo::PlumoImage> entry(&picture);
  {
    TweenEffect t;
    t.mImage = Plumo::SharedItemRef<Plumo::PlumoImage>(&entry);
    t.mX = 100;
    t.mY = 50;
    // Opaque, no offset, half size.
    t.mChannels = {TweenChannel(0, 255.0f, 2), TweenChannel(1, 0.0f, 2), TweenChannel(2, 0.5f, 0),
                   TweenChannel(3, 0.5f, 0)};
    // Drawn without an update, so the values given to the channels are used as they are.
    t.Draw(&g, -1, 0, 0);
  }
  // The 64 x 64 picture at (100, 50) has its centre at (132, 82): the half-size one covers
  // (116, 66) to (148, 98).
  for (const auto& [x, y] : {std::pair{117, 67}, {147, 67}, {117, 97}, {147, 97}, {132, 82}})
    EXPECT_EQ(Pixel(x, y), kWhite) << x << "," << y;
  // The first four points lie two pixels beyond the edges of the half-size square, clear of
  // rounding at the border. (101, 51) lies inside the full-size picture, so it would turn white if
  // the scale were ignored or applied about the top left corner.
  for (const auto& [x, y] : {std::pair{114, 82}, {150, 82}, {132, 64}, {132, 100}, {101, 51}})
    EXPECT_EQ(Pixel(x, y), kBlack) << x << "," << y;
}

}  // namespace

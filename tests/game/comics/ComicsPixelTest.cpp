// The comics drawing read back from a real OpenGL frame under Xvfb: the bars and the Skip button,
// a picture object that stays on its background point under the zoom, and the scene-change
// overlay at its highest alpha.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "game/comics/Comics.h"
#include "game/shell/TInstances.h"
#include "tests/game/comics/ComicsFolder.h"
#include "tests/support/PixelReadback.h"
#include "tests/support/app/WindowAppTest.h"
#include "tests/support/comics/RecordingComicsAssets.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFFFF0000u;

// A picture of one colour, with an optional square of another.
struct Picture {
  Picture(int w, int h, std::uint32_t colour) : entry(&image) {
    pixels.assign(std::size_t(w) * std::size_t(h), colour);
    width = w;
  }
  void Square(int x, int y, int size, std::uint32_t colour) {
    for (int row = y; row < y + size; ++row)
      for (int col = x; col < x + size; ++col) pixels[std::size_t(row) * width + col] = colour;
  }
  Plumo::ComicsPicture Ref() {
    image.SetBits(pixels.data(), width, static_cast<int>(pixels.size() / std::size_t(width)));
    return Plumo::ComicsPicture(&entry);
  }

  Plumo::PlumoImage image;
  Plumo::SharedItem<Plumo::PlumoImage> entry;
  std::vector<std::uint32_t> pixels;
  int width = 0;
};

class ComicsPixelTest
    : public testsupport::WindowAppTest<kWidth, kHeight, comicstest::ComicsFolder> {
 protected:
  static void SetUpTestSuite() { OpenWindow("comics"); }
  void SetUp() override {
    WindowAppTest::SetUp();
    if (IsSkipped()) return;
    Plumo::TInstances::ResetForTests();
    comics = std::make_unique<Plumo::Comics>(9, assets);
    Plumo::ComicsScene scene;
    scene.mEndTime = 100.0f;
    comics->mScenes.push_back(std::move(scene));
    comics->mSceneCount = 1;
  }
  void TearDown() override {
    comics.reset();
    WindowAppTest::TearDown();
    Plumo::TInstances::ResetForTests();
  }

  Plumo::ComicsScene& Scene() { return comics->mScenes[0]; }
  // A picture that outlives the comics.
  Picture& Make(int w, int h, std::uint32_t colour) {
    mPictures.push_back(std::make_unique<Picture>(w, h, colour));
    return *mPictures.back();
  }
  // The comics and then its Skip button where the widget manager would draw it.
  void Draw() {
    Plumo::Graphics g;
    comics->Draw(&g);
    Plumo::ButtonWidget* skip = comics->mSkipButton;
    g.PushState();
    g.Translate(skip->mX, skip->mY);
    skip->Draw(&g);
    g.PopState();
  }
  static std::uint32_t Pixel(int x, int y) {
    return testsupport::readPixel(x, kHeight - 1 - y) | 0xFF000000u;
  }

  std::vector<std::unique_ptr<Picture>> mPictures;
  comicstest::RecordingComicsAssets assets;
  std::unique_ptr<Plumo::Comics> comics;
};

TEST_F(ComicsPixelTest, TheBarsFrameTheSceneAndTheSkipButtonSitsInTheTopOne) {
  Picture& background = Make(kWidth, kHeight, kBlue);
  Picture& paddle = Make(kWidth, 60, kRed);
  Picture& button = Make(170, 60, kGreen);
  button.Ref();
  comics->mSkipButton->mButtonImage = &button.image;
  Scene().mBackground = background.Ref();
  comics->mPaddleImage = paddle.Ref();
  Draw();
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(10, 59), kRed);
  EXPECT_EQ(Pixel(10, 60), kBlue);
  EXPECT_EQ(Pixel(10, 400), kBlue);
  // The lower bar's bottom row lies one pixel below the screen.
  EXPECT_EQ(Pixel(10, kHeight - 59), kRed);
  EXPECT_EQ(Pixel(10, kHeight - 60), kBlue);
  // The Skip button: from (854, 12), 157 x 47.
  EXPECT_EQ(Pixel(856, 14), kGreen);
  EXPECT_EQ(Pixel(1008, 56), kGreen);
  EXPECT_EQ(Pixel(851, 14), kRed);
  EXPECT_EQ(Pixel(1013, 30), kRed);
}

TEST_F(ComicsPixelTest, UnderTheZoomAPictureStaysOnItsBackgroundPoint) {
  // A green square on a black background, and a white picture of the same size on top of it.
  Picture& background = Make(kWidth, kHeight, kBlack);
  background.Square(600, 400, 20, kGreen);
  Picture& marker = Make(20, 20, kWhite);
  Scene().mBackground = background.Ref();
  Scene().mDontDrawLayer = true;
  Plumo::ComicsObject o;
  o.mImage = marker.Ref();
  o.mX = 600.0f;
  o.mY = 400.0f;
  o.mVisible = true;
  Scene().mObjects.push_back(o);
  comics->mZoom = 2.0f;
  comics->mViewX = 400.0;
  comics->mViewY = 300.0;
  Draw();
  // Background point (600, 400) is at screen (400, 200); the square covers 40 x 40 from there.
  for (const auto& [x, y] : {std::pair{402, 202}, {437, 202}, {402, 237}, {437, 237}, {420, 220}})
    EXPECT_EQ(Pixel(x, y), kWhite) << x << "," << y;
  for (const auto& [x, y] : {std::pair{396, 220}, {444, 220}, {420, 196}, {420, 244}})
    EXPECT_EQ(Pixel(x, y), kBlack) << x << "," << y;
}

TEST_F(ComicsPixelTest, TheOverlayAtItsHighestAlphaIsOpaqueBlack) {
  Picture& background = Make(kWidth, kHeight, kWhite);
  Scene().mBackground = background.Ref();
  Scene().mDontDrawLayer = true;
  comics->mFading = true;
  comics->mFadeAlpha = 270;
  Draw();
  EXPECT_EQ(Pixel(500, 300), kBlack);
  EXPECT_EQ(Pixel(5, 5), kBlack);
  comics->mFadeAlpha = 120;
  Draw();
  const std::uint32_t grey = Pixel(500, 300);
  EXPECT_NE(grey, kBlack);
  EXPECT_NE(grey, kWhite);
}

}  // namespace

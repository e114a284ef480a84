/*
 * Checks how an image finds its files, cuts itself into cels, times its animation and hands its
 * pixels to a picture. The fixture tests write small files into a temporary folder or pass pixels
 * in directly, then read the result back from the image. GetBits gives the pixels without needing
 * a picture, while GetGraphic brings the picture up to date on the drawing thread. The recording
 * picture tells what was decoded and uploaded, and on which thread.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/KMiscTools.h"
#include "engine/window/KRendererFactory.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/StringUtils.h"
#include "tests/framework/images/ImageTestSupport.h"

using Plumo::ImageAnimation;
using Plumo::PlumoImage;
using Plumo::Rect;

namespace imagetest {
namespace {

constexpr std::uint32_t kRed = rgba(255, 0, 0, 255);
constexpr std::uint32_t kGrey = rgba(128, 128, 128, 255);

class PlumoImageTest : public ImageTest {};

// The jpg is 4 pixels wide and the png 8, so the width proves which file was decoded, not just
// which path was reported. The jpg is found only while no png stands beside it.
TEST_F(PlumoImageTest, ANameWithoutExtensionFindsTheFirstKindThatExists) {
  writePicture("images/logo.jpg", 4, 4, kRed);
  PlumoImage onlyJpeg;
  ASSERT_TRUE(onlyJpeg.LoadFromFile(path("images/logo"), false));
  EXPECT_EQ(onlyJpeg.GetFilePath(), Plumo::StringToWString(path("images/logo.jpg")));
  EXPECT_EQ(onlyJpeg.GetWidth(), 4);

  writePicture("images/logo.png", 8, 2, kRed);
  PlumoImage pngToo;
  ASSERT_TRUE(pngToo.LoadFromFile(path("images/logo"), false));
  EXPECT_EQ(pngToo.GetFilePath(), Plumo::StringToWString(path("images/logo.png")));
  EXPECT_EQ(pngToo.GetWidth(), 8);
  EXPECT_EQ(pngToo.GetHeight(), 2);
}

TEST_F(PlumoImageTest, TheUnderscoreBeforeTheNameIsTriedBeforeTheOneAfterIt) {
  // The alpha file may be of another kind than the picture: the jpg gets a png here, and the png
  // name below gets a gif.
  writePicture("images/logo.jpg", 4, 4, kRed);
  writePicture("images/logo_.gif", 4, 4, kGrey);
  writePicture("images/_logo.png", 4, 4, kGrey);
  PlumoImage image;
  ASSERT_TRUE(image.LoadFromFile(path("images/logo.jpg"), true));
  EXPECT_EQ(image.GetAlphaFilePath(), Plumo::StringToWString(path("images/_logo.png")));

  // Without the first form, the second one is found.
  PlumoImage other;
  other.FindAlphaImage(path("images/other.png"));
  // No images/other.png is written, as the search needs only the name. The miss is not remembered:
  // the same call finds the gif once it exists.
  EXPECT_TRUE(other.GetAlphaFilePath().empty());
  writePicture("images/other_.gif", 4, 4, kGrey);
  other.FindAlphaImage(path("images/other.png"));
  EXPECT_EQ(other.GetAlphaFilePath(), Plumo::StringToWString(path("images/other_.gif")));
}

TEST_F(PlumoImageTest, CelRectanglesWrapAndEmptyGridsGiveEmptyCels) {
  PlumoImage image;
  image.Create(40, 20);
  image.SetNumCols(2);
  image.SetNumRows(2);
  image.SetNumCels(4);
  // Each cel is 40/2 by 20/2, so 20 by 10. Cel 9 wraps to 9 - 8 = 1, the right cel of the top row,
  // and -1 wraps to 3, the right cel of the bottom row. Column 5 and row 3 both wrap to 1.
  EXPECT_EQ(image.GetCelRect(9), Rect(20, 0, 20, 10));
  EXPECT_EQ(image.GetCelRect(-1), Rect(20, 10, 20, 10));
  EXPECT_EQ(image.GetCelRect(5, 3), Rect(20, 10, 20, 10));

  // Counts of 0 must be divided by neither for the cel size nor for the wrapping.
  image.SetNumCols(0);
  image.SetNumRows(0);
  image.SetNumCels(0);
  // Positions wrap as in a grid of one, and the cels have no size.
  EXPECT_EQ(image.GetCelRect(3), Rect(0, 0, 0, 0));
  EXPECT_EQ(image.GetCelWidth(), 0);
}

TEST_F(PlumoImageTest, AnimatedCelsRunAcrossOrDownTheSheet) {
  PlumoImage image;
  image.Create(40, 40);
  ImageAnimation loop;
  loop.mKind = ImageAnimation::kLoop;
  loop.mFrameDelay = 10;
  loop.Compute(4, 0, 0);
  image.SetAnimation(loop);
  image.SetNumCols(4);
  // Four cels of 10 each make a pass of 40, and time 25 falls in cel 2. Across the sheet a cel is
  // 40/4 = 10 wide, so it starts at x = 20; with one column and four rows the same cel starts at y
  // = 20.
  EXPECT_EQ(image.GetAnimCelRect(25), Rect(20, 0, 10, 40));
  image.SetNumCols(1);
  image.SetNumRows(4);
  EXPECT_EQ(image.GetAnimCelRect(25), Rect(0, 20, 40, 10));
}

TEST(ImageAnimationTest, CelAtTime) {
  auto make = [](std::int32_t kind, std::int32_t delay, std::int32_t cels) {
    ImageAnimation a;
    a.mKind = kind;
    a.mFrameDelay = delay;
    a.Compute(cels, 0, 0);
    return a;
  };
  const ImageAnimation pingPong = make(ImageAnimation::kPingPong, 100, 4);
  // The way back leaves out both end cels, so 4 cels take 4 + 2 = 6 steps of 100.
  EXPECT_EQ(pingPong.mTotalTime, 600);
  EXPECT_EQ(pingPong.mFrameMap, (std::vector<std::int32_t>{0, 1, 2, 3, 2, 1}));

  ImageAnimation delays = make(ImageAnimation::kOnce, 10, 3);
  delays.mFrameDelays = {0, 50};
  delays.Compute(3, 0, 30);
  // The delay of 0 falls back to the frame delay of 10, the 50 stays, and the last cel takes the
  // 30 passed to Compute. The sum is 90.
  EXPECT_EQ(delays.mFrameDelays, (std::vector<std::int32_t>{10, 50, 30}));
  EXPECT_EQ(delays.mTotalTime, 90);

  // Compute is not called here, so GetCel meets a count, a delay and a total that were never
  // worked out and must still answer 0.
  ImageAnimation unprepared;
  unprepared.mCelCount = 0;
  unprepared.mFrameDelay = 0;
  struct Case {
    const char* what;
    // A reference can hold the temporaries from make only because the array is initialised with
    // braces, which extends their life to that of the array. Filling the cases in another way,
    // such as through a vector, would leave them dangling.
    const ImageAnimation& animation;
    std::int32_t time;
    std::int32_t cel;
  } cases[] = {
      {"ping-pong, step 4", pingPong, 450, 2},
      {"ping-pong, next pass", pingPong, 650, 0},
      {"once, beyond its end", make(ImageAnimation::kOnce, 10, 5), 1000, 4},
      {"loop wraps", make(ImageAnimation::kLoop, 10, 5), 1000 + 35, 3},
      {"negative time counts as 0", make(ImageAnimation::kLoop, 10, 5), -35, 0},
      {"per-frame delays", delays, 59, 1},
      {"per-frame delays, last", delays, 60, 2},
      {"never prepared", unprepared, 500, 0},
  };
  // Ping-pong: 450 is step 4, which maps to cel 2, and 650 is 50 into the second pass. The loop of
  // 5 cels lasts 50, so 1035 leaves 35, cel 3. With the delays 10, 50 and 30, cel 1 ends just
  // before 60, so 59 and 60 test both sides of that edge.
  for (const Case& c : cases) EXPECT_EQ(c.animation.GetCel(c.time), c.cel) << c.what;
}

TEST_F(PlumoImageTest, ThePixelCopyTakesItsAlphaFromTheAlphaFilesRedByte) {
  writePicture("a.png", 2, 2, rgba(10, 20, 30, 255));
  writePicture("_a.png", 2, 2, rgba(77, 0, 0, 255));
  PlumoImage image;
  ASSERT_TRUE(image.LoadFromFile(path("a.png"), true));
  const std::uint32_t* bits = image.GetBits();
  ASSERT_NE(bits, nullptr);
  // The alpha file is opaque itself, so 77 can only come from its red byte.
  EXPECT_EQ(bits[3], rgba(10, 20, 30, 77));

  // Only an alpha file: white with its alpha.
  PlumoImage alphaOnly;
  // The colour file a.png exists but is never loaded, as only the alpha search is run. That is why
  // the copy is white and not 10, 20, 30.
  alphaOnly.FindAlphaImage(path("a.png"));
  ASSERT_NE(alphaOnly.GetBits(), nullptr);
  EXPECT_EQ(alphaOnly.GetBits()[0], rgba(255, 255, 255, 77));

  // Sizes that differ give no copy.
  writePicture("big.png", 64, 64, kRed);
  writePicture("_big.png", 32, 32, kGrey);
  PlumoImage mismatched;
  mismatched.LoadFromFile(path("big.png"), true);
  EXPECT_EQ(mismatched.GetBits(), nullptr);
}

TEST_F(PlumoImageTest, NonAsciiNamesLoadAndBrokenFilesFail) {
  // The file is written under a UTF-8 name and asked for by a wide name without its extension, so
  // both the conversion and the search for the kind must cope with such letters.
  writePicture("bilder/größe_ūž.png", 3, 5, kRed);
  PlumoImage image;
  const std::wstring name =
      Plumo::StringToWString(path("bilder/")) + L"gr\u00f6\u00dfe_\u016b\u017e";
  ASSERT_TRUE(image.LoadFromFile(name, false));
  EXPECT_EQ(image.GetHeight(), 5);
  EXPECT_EQ(image.GetBits()[0], kRed);

  // The bytes begin with the PNG signature, so a look at the start of the file is not enough to
  // refuse it; the decoding has to fail.
  write("broken.png", "\x89PNG\r\n\x1a\n not really");
  PlumoImage broken;
  EXPECT_FALSE(broken.LoadFromFile(path("broken.png"), false));
  EXPECT_FALSE(broken.LoadFromFile(path("missing.png"), false));
  EXPECT_EQ(broken.GetBits(), nullptr);
}

TEST_F(PlumoImageTest, AThreadDecodesAndTheDrawingThreadMakesTheTexturesOnce) {
  writePicture("logo.png", 6, 4, kRed);
  KMiscTools::setDrawingThread();
  PlumoImage image;
  // The picture is fetched before the load, so that the loading thread can compare its pointer
  // with the one it gets.
  RecordingPicture* picture = recording(image.GetGraphic());
  ASSERT_NE(picture, nullptr);
  std::thread loader([&] {
    ASSERT_TRUE(image.LoadFromFile(path("logo.png"), false));
    image.SetWrapMode(1);
    // Off the drawing thread the picture comes back as it is.
    EXPECT_EQ(image.GetGraphic(), picture);
  });
  loader.join();
  // The load has decoded the file, but the upload and the wrap mode wait for the drawing thread;
  // -1 is the recorder's starting value.
  EXPECT_EQ(picture->decodes, 1);
  EXPECT_EQ(picture->uploads, 0);
  EXPECT_EQ(picture->wrap, -1);

  // The second call has nothing new to pass on, so the upload count must stay at 1.
  image.GetGraphic();
  image.GetGraphic();
  EXPECT_EQ(picture->uploads, 1);
  EXPECT_EQ(picture->uploadThread, std::this_thread::get_id());
  EXPECT_EQ(picture->wrap, 1);
  EXPECT_EQ(picture->filtering, 1);
  EXPECT_EQ(picture->settingsThread, std::this_thread::get_id());
  EXPECT_EQ(picture->uploaded(), std::vector<std::uint32_t>(24, kRed));
}

TEST_F(PlumoImageTest, ChangedPixelsAreUploadedAndStayReadableForAReload) {
  PlumoImage image;
  const std::uint32_t pixels[4] = {1, 2, 3, 4};
  image.SetBits(pixels, 2, 2);
  RecordingPicture* picture = recording(image.GetGraphic());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->uploaded(), std::vector<std::uint32_t>(pixels, pixels + 4));

  // The purge freed the copy for the image, but the picture still reads it.
  EXPECT_TRUE(picture->reloadPicture());
  EXPECT_EQ(picture->uploaded(), std::vector<std::uint32_t>(pixels, pixels + 4));

  // Clearing changes the pixels after they were uploaded, so the next GetGraphic must upload
  // again, now four zeros.
  image.Clear();
  image.GetGraphic();
  EXPECT_EQ(picture->uploaded(), std::vector<std::uint32_t>(4, 0u));
  EXPECT_TRUE(picture->reloadPicture());
}

TEST_F(PlumoImageTest, BadSidesAndWrapModesChangeNothing) {
  PlumoImage image;
  image.Create(3, 2);
  // One pixel is enough because refused sizes must return before reading any; the oversized width
  // would run far past this array.
  const std::uint32_t pixels[1] = {7};
  for (auto [w, h] : {std::pair{0, 1}, {1, -1}, {PlumoImage::kMaxSide + 1, 1}}) {
    image.SetBits(pixels, w, h);
    image.Create(w, h);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
  }
  // The valid 2 is set first, so that refusing 3 and -1 shows as the mode staying 2.
  image.SetWrapMode(2);
  image.SetWrapMode(3);
  image.SetWrapMode(-1);
  EXPECT_EQ(image.GetWrapMode(), 2);
  EXPECT_EQ(recording(image.GetGraphic())->wrap, 2);
}

TEST_F(PlumoImageTest, WithoutARendererLoadsFailAndNothingIsDrawn) {
  // A window opened by an earlier test leaves its renderer chosen: the factory is made to fail.
  setRendererFactoryOverride([]() -> KGraphic* { return nullptr; }, nullptr);
  writePicture("a.png", 2, 2, kRed);
  PlumoImage image;
  // The load reports failure for want of a picture, even though the file itself was decoded.
  EXPECT_FALSE(image.LoadFromFile(path("a.png"), false));
  EXPECT_EQ(image.GetGraphic(), nullptr);
  // The pixels are still there for those who read them.
  ASSERT_NE(image.GetBits(), nullptr);
  EXPECT_EQ(image.GetBits()[0], kRed);
}

}  // namespace
}  // namespace imagetest

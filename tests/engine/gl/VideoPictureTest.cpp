// A video frame drawn with its OpenGL picture and read back from the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/gl/KGraphicGL.h"
#include "engine/video/KVideo.h"
#include "tests/engine/gl/GLPixelSupport.h"
#include "tests/engine/gl/GLTestWindow.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/game/FixedClock.h"

namespace {

constexpr int kCodecError = 12;

KGraphic* makeGLPicture() { return new KGraphicGL; }

// The video's clock stands still: its first frame stays due, and is never dropped as late, however
// long the decoding thread waits for the processor.
class VideoPicture : public testing::Test {
 protected:
  void SetUp() override { testsupport::FixEngineClock(0); }
  void TearDown() override { testsupport::ReleaseEngineClock(); }
};

TEST_F(VideoPicture, AFrameReadBackFromTheScreenShowsTheEncodedColours) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  std::ifstream in(std::string(VANTOREL_VIDEO_FIXTURES_DIR) + "/odd.ogv", std::ios::binary);
  ASSERT_TRUE(in);
  testsupport::TempFolder folder;
  const std::string path = folder.write(
      "odd.ogv", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});

  KVideo::setPictureFactory(&makeGLPicture);
  KVideo video;
  const bool opened = video.openVideo(path.c_str(), true, nullptr, nullptr, false, false);
  KVideo::setPictureFactory(nullptr);
  ASSERT_TRUE(opened);
  while (!video.hasPicture() && !video.isEnded()) video.updateFrame();
  ASSERT_TRUE(video.hasPicture());

  constexpr int kX = 100, kY = 50;
  video.getKGraphic()->blitRect(0, 0, 33, 17, kX, kY, false, false);
  struct Probe {
    int x, y, r, g, b;
  };
  const Probe probes[] = {
      {3, 3, 20, 20, 20},    {3, 13, 200, 40, 40},    {11, 13, 40, 200, 40},
      {19, 13, 40, 40, 200}, {32, 13, 220, 220, 220},  // the last, odd column
  };
  for (const Probe& p : probes) {
    const std::uint32_t pixel = window->pixelAt(kX + p.x, kY + p.y);
    EXPECT_NEAR(channel(pixel, 0), p.r, kCodecError) << p.x << "," << p.y;
    EXPECT_NEAR(channel(pixel, 1), p.g, kCodecError) << p.x << "," << p.y;
    EXPECT_NEAR(channel(pixel, 2), p.b, kCodecError) << p.x << "," << p.y;
  }
  // Nothing beyond the picture.
  EXPECT_EQ(window->pixelAt(kX + 33, kY + 13), rgba(0, 0, 0, 255));
}

}  // namespace

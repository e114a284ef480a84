// Blits queued into one draw, read back: runs keep their order, and whatever changes the state a
// queued blit was made with, or reads pixels back, draws the queue first.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/gl/GLStateCache.h"
#include "engine/gl/KGraphicGL.h"
#include "tests/engine/gl/GLPixelSupport.h"
#include "tests/engine/gl/GLTestWindow.h"

namespace {

const std::uint32_t kWhite = rgba(255, 255, 255, 255);
const std::uint32_t kGreen = rgba(0, 255, 0, 255);
const std::uint32_t kBlue = rgba(0, 0, 255, 255);

std::uint32_t rgbAt(GLTestWindow* window, int x, int y) {
  return window->pixelAt(x, y) | 0xFF000000u;
}

int queued() { return GLStateCache::instance().queuedQuads(); }

TEST(BlitQueue, RunsOfOneStateShareADrawAndKeepTheirOrder) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  // Left half red, right half blue.
  std::vector<std::uint32_t> halves(16 * 8);
  for (int i = 0; i < 16 * 8; ++i) halves[i] = i % 16 < 8 ? kRed : kBlue;
  KGraphicGL picture;
  ASSERT_TRUE(picture.makePictureFromPixels(halves.data(), 16, 8, true, false, 0, nullptr));
  const auto green = solid(8, 8, kGreen);
  KGraphicGL other;
  ASSERT_TRUE(other.makePictureFromPixels(green.data(), 8, 8, true, false, 0, nullptr));

  picture.blitRect(0, 0, 8, 8, 10, 10, false, false);
  picture.blitRect(8, 0, 16, 8, 14, 10, false, false);  // over the first one's right half
  picture.blitRectF(0, 0, 8, 8, 30.0f, 10.0f, false, false);
  EXPECT_EQ(queued(), 3);
  EXPECT_EQ(rgbAt(window, 12, 12), kRed);
  EXPECT_EQ(rgbAt(window, 15, 12), kBlue);
  EXPECT_EQ(rgbAt(window, 31, 12), kRed);
  EXPECT_EQ(queued(), 0);

  // Another picture between two runs of the first: each covers the one before.
  picture.blitRect(0, 0, 8, 8, 100, 10, false, false);
  other.blitRect(0, 0, 8, 8, 104, 10, false, false);
  picture.blitRect(8, 0, 16, 8, 108, 10, false, false);
  EXPECT_EQ(rgbAt(window, 102, 12), kRed);
  EXPECT_EQ(rgbAt(window, 106, 12), kGreen);
  EXPECT_EQ(rgbAt(window, 110, 12), kBlue);

  // More blits than the queue holds are all drawn.
  window->begin(allCapabilities());
  const int count = kBlitQueueQuads + 3;
  for (int i = 0; i < count; ++i)
    picture.blitRect(0, 0, 1, 1, i % 1000, 200 + i / 1000, false, false);
  EXPECT_EQ(rgbAt(window, 0, 200), kRed);
  EXPECT_EQ(rgbAt(window, (count - 1) % 1000, 200 + (count - 1) / 1000), kRed);
  EXPECT_EQ(rgbAt(window, count % 1000, 200 + count / 1000), kBlack);
}

TEST(BlitQueue, AChangeOfStateDrawsWhatIsQueuedFirst) {
  REQUIRE_GL_WINDOW();
  const auto white = solid(8, 8, kWhite);
  const auto halfWhite = solid(8, 8, rgba(255, 255, 255, 128));
  const auto red = solid(8, 8, kRed);
  struct Case {
    const char* name;
    // Between a blit at (10, 10) and one at (50, 10).
    std::function<void(KGraphicGL& picture, KGraphicGL& brush)> change;
    std::uint32_t first;   // at (12, 12)
    std::uint32_t second;  // at (52, 12)
  };
  const Case cases[] = {
      {"blit colour", [](KGraphicGL& p, KGraphicGL&) { p.setBlitColor(1, 0, 0, 1); }, kWhite, kRed},
      {"blend factors",
       [](KGraphicGL& p, KGraphicGL&) { p.setAlphaMode(2); },  // premultiplied: alpha ignored
       rgba(128, 128, 128, 255), kWhite},
      {"matrix", [&](KGraphicGL&, KGraphicGL&) { window->setWorldView(0, 100, 0, 1, false); },
       rgba(128, 128, 128, 255), kBlack},
      {"other drawing", [](KGraphicGL&, KGraphicGL& b) { b.fillRect(0, 0, 40, 40, 0, 0, 1, 1); },
       kBlue, rgba(128, 128, 128, 255)},
      {"texture contents",
       [&](KGraphicGL& p, KGraphicGL&) {
         ASSERT_TRUE(p.makePictureFromPixels(red.data(), 8, 8, true, true, 0, nullptr));
       },
       rgba(128, 128, 128, 255), rgba(255, 0, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->begin(allCapabilities());
    KGraphicGL picture;
    KGraphicGL brush;
    const bool opaque = c.first == kWhite;
    ASSERT_TRUE(picture.makePictureFromPixels((opaque ? white : halfWhite).data(), 8, 8, true, true,
                                              0, nullptr));
    picture.blitAlphaRect(0, 0, 8, 8, 10, 10, false, false);
    c.change(picture, brush);
    picture.blitAlphaRect(0, 0, 8, 8, 50, 10, false, false);
    EXPECT_NEAR(channel(window->pixelAt(12, 12), 0), channel(c.first, 0), 2);
    EXPECT_NEAR(channel(window->pixelAt(12, 12), 1), channel(c.first, 1), 2);
    EXPECT_NEAR(channel(window->pixelAt(12, 12), 2), channel(c.first, 2), 2);
    EXPECT_NEAR(channel(window->pixelAt(52, 12), 0), channel(c.second, 0), 2);
    EXPECT_NEAR(channel(window->pixelAt(52, 12), 2), channel(c.second, 2), 2);
  }
}

TEST(BlitQueue, TargetsAndReadBacksSeeWhatIsQueued) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  const auto white = solid(8, 8, kWhite);
  KGraphicGL picture;
  ASSERT_TRUE(picture.makePictureFromPixels(white.data(), 8, 8, true, false, 0, nullptr));

  // Queued into a target: drawn there before the target ends, not on the screen.
  KGraphicGL target;
  ASSERT_TRUE(target.makeRenderTarget(64, 64, true, true, false));
  target.beginRenderToTarget();
  picture.blitRect(0, 0, 8, 8, 0, 0, false, false);
  target.endRenderToTarget();
  EXPECT_EQ(rgbAt(window, 2, 2), kBlack);
  target.blitRect(0, 0, 16, 16, 100, 100, false, false);
  EXPECT_EQ(rgbAt(window, 102, 102), kWhite);
  EXPECT_EQ(rgbAt(window, 110, 110), kBlack);

  // The back buffer grabbed right after a queued blit holds it.
  picture.blitRect(0, 0, 8, 8, 0, 0, false, false);
  KGraphicGL grabbed;
  ASSERT_TRUE(grabbed.grabBackBuffer(nullptr, 0, nullptr));
  grabbed.blitRect(0, 0, 8, 8, 200, 200, false, false);
  EXPECT_EQ(rgbAt(window, 203, 203), kWhite);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

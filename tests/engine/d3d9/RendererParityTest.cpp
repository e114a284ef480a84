// The same drawing through the Direct3D 9 window (our runtime drawing with its OpenGL executor)
// and through the OpenGL window, each read back from its game view: every blit family, fills,
// lines and points, a split full-screen picture, the batch and a line of text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KResource.h"
#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/seams/Seams.h"
#include "platform/win32/WindowHooks.h"
#include "tests/support/FrameParity.h"

namespace d3d9test::rendererparity {

using platform::d3d::d3dSeams;
using platform::d3d::ExecutorChoice;

constexpr std::int32_t kWidth = 1024;
constexpr std::int32_t kHeight = 768;
constexpr const char* kSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Two renderers agree on a pixel when no channel differs by more than this many levels, and on a
// frame when at most kEdgePixels pixels disagree (texel centres on a turned or stretched edge
// may round to the neighbouring texel in one renderer and not in the other).
constexpr int kChannelTolerance = 3;
constexpr int kEdgePixels = 64;

// Opaque pixels, each different: red and green from the position, blue from both.
std::vector<std::uint32_t> gradient(std::int32_t width, std::int32_t height) {
  std::vector<std::uint32_t> pixels;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      pixels.push_back(static_cast<std::uint32_t>(((x * 2) & 255) | ((y * 3) & 255) << 8 |
                                                  ((x + y) & 255) << 16) |
                       0xFF000000u);
  return pixels;
}

// The same with the alpha falling from opaque at the left to clear at the right.
std::vector<std::uint32_t> fading(std::int32_t width, std::int32_t height) {
  std::vector<std::uint32_t> pixels = gradient(width, height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const auto alpha = static_cast<std::uint32_t>(255 - x * 255 / (width - 1));
      std::uint32_t& pixel = pixels[static_cast<std::size_t>(y) * width + x];
      pixel = (pixel & 0xFFFFFFu) | alpha << 24;
    }
  return pixels;
}

// Pictures and batches made on the current window, gone before it goes.
class Drawing {
 public:
  KGraphic* picture(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels,
                    bool split = false) {
    mPixels.push_back(std::make_unique<std::vector<std::uint32_t>>(std::move(pixels)));
    std::unique_ptr<KGraphic> made(createKGraphic());
    EXPECT_TRUE(made->makePictureFromPixels(mPixels.back()->data(), width, height, true, true,
                                            split ? 1 : 0, nullptr));
    EXPECT_EQ(made->isSpliced(), split);
    mPictures.push_back(std::move(made));
    return mPictures.back().get();
  }
  KBatch* batch(std::int32_t vertices, std::int32_t kind) {
    mBatches.emplace_back(createKBatch());
    EXPECT_TRUE(mBatches.back()->allocateBuffer(vertices, kind));
    return mBatches.back().get();
  }
  KTrueText* face() {
    mFaces.push_back(std::make_unique<KTrueText>(kSans));
    return mFaces.back().get();
  }

 private:
  std::vector<std::unique_ptr<std::vector<std::uint32_t>>> mPixels;
  std::vector<std::unique_ptr<KBatch>> mBatches;
  std::vector<std::unique_ptr<KTrueText>> mFaces;
  std::vector<std::unique_ptr<KGraphic>> mPictures;
};

struct Scene {
  const char* name;
  std::function<void(Drawing&)> draw;
};

// Left out, as the renderers differ there by design (Direct3D 9 against OpenGL):
// - fillQuad with slanted edges: not moved by half a pixel, so pixel centres on an edge fall the
//   other way (290 edge pixels of a 200 x 200 quad);
// - drawLine down a column and drawPixel: at the pixel named, where OpenGL takes the column to the
//   left and the row above;
// - the batch's addQuad on a quadrilateral that is no parallelogram: split on the other diagonal,
//   so its texels are interpolated differently (up to 14 levels inside);
// - the batch's screen kind under a moved world view: its vertices are already transformed and
//   stay where they were added.
const std::vector<Scene>& scenes() {
  static const std::vector<Scene> all = {
      {"blitRect, mirrored and flipped",
       [](Drawing& d) {
         KGraphic* picture = d.picture(128, 64, gradient(128, 64));
         picture->blitRect(0, 0, 128, 64, 100, 100, false, false);
         picture->blitRect(10, 5, 110, 55, 300, 100, true, false);
         picture->blitRect(10, 5, 110, 55, 500, 100, false, true);
         picture->blitRectF(0, 0, 128, 64, 100.0f, 300.0f, true, true);
       }},
      {"blitAlphaRect over a fill",
       [](Drawing& d) {
         KGraphic* picture = d.picture(128, 64, fading(128, 64));
         picture->fillRect(50, 50, 700, 400, 0.2f, 0.4f, 0.9f, 1.0f);
         picture->blitAlphaRect(0, 0, 128, 64, 100, 100, false, false);
         picture->blitAlphaRectF(0, 0, 128, 64, 300.0f, 100.0f, true, false);
         picture->setBlitColor(1.0f, 0.5f, 0.25f, 0.5f);
         picture->blitAlphaRect(0, 0, 128, 64, 100, 250, false, false);
       }},
      {"integer destinations past 16 bits",
       [](Drawing& d) {
         // Taken as 16-bit values: at (100, 100), (300, 200) and (500, 300).
         KGraphic* picture = d.picture(128, 64, fading(128, 64));
         picture->blitRect(0, 0, 128, 64, 65636, -65436, false, false);
         picture->blitAlphaRect(0, 0, 128, 64, 300 - 65536, 65736, false, false);
         picture->blitRectFx(0, 0, 128, 64, 500 + 131072, 300 + 65536, 0, 1.0f, false, false, 0, 0);
         picture->blitAlphaRectFx(0, 0, 128, 64, 700 + 65536, 400, 0, 1.0f, 0.5f, false, false, 0,
                                  0);
       }},
      {"turned and zoomed blits",
       [](Drawing& d) {
         KGraphic* picture = d.picture(128, 64, gradient(128, 64));
         picture->blitRectFx(0, 0, 128, 64, 100, 100, 90, 1.0f, false, false, 0, 0);
         picture->blitRectFx(0, 0, 128, 64, 400, 100, 0, 2.0f, true, false, 0, 0);
         picture->blitAlphaRectFx(0, 0, 128, 64, 100, 400, 180, 0.5f, 0.75f, false, false, 0, 0);
         picture->blitRectFxF(0, 0, 128, 64, 600.0f, 400.0f, 30, 1.5f, false, false, 0, 0);
         picture->blitAlphaRectFxF(0, 0, 128, 64, 800.0f, 600.0f, -45, 1.0f, 0.5f, false, true, 0,
                                   0);
       }},
      {"blitStretched",
       [](Drawing& d) {
         KGraphic* picture = d.picture(128, 64, gradient(128, 64));
         picture->blitStretched(0, 0, 128, 64, 100, 100, 356, 164, 1.0f, 0, false, false, 0, 0);
         picture->blitStretched(0, 0, 128, 64, 100, 300, 164, 332, 0.5f, 0, true, true, 0, 0);
         picture->setTextureFiltering(false);
         picture->blitStretched(0, 0, 128, 64, 500, 300, 756, 492, 1.0f, 0, false, false, 0, 0);
       }},
      {"blitQuad",
       [](Drawing& d) {
         KGraphic* picture = d.picture(128, 64, gradient(128, 64));
         picture->blitQuad(0, 0, 128, 0, 128, 64, 0, 64, 100, 100, 228, 100, 228, 164, 100, 164);
         picture->blitQuad(0, 0, 128, 0, 128, 64, 0, 64, 400, 100, 600, 150, 580, 300, 380, 260);
       }},
      {"fillRect",
       [](Drawing& d) {
         KGraphic* picture = d.picture(8, 8, gradient(8, 8));
         picture->fillRect(10, 20, 300, 200, 1.0f, 0.5f, 0.0f, 1.0f);
         picture->fillRect(100, 100, 400, 300, 0.0f, 0.5f, 1.0f, 0.5f);
       }},
      {"fillQuad",
       [](Drawing& d) {
         KGraphic* picture = d.picture(8, 8, gradient(8, 8));
         picture->fillQuad(500, 100, 700, 100, 700, 300, 500, 300, 0.3f, 0.9f, 0.3f, 1.0f);
       }},
      {"drawLine across",
       [](Drawing& d) {
         KGraphic* picture = d.picture(8, 8, gradient(8, 8));
         picture->drawLine(10, 400, 600, 400, 1, 1, 1, 1);
       }},
      {"drawLine slanted",
       [](Drawing& d) {
         KGraphic* picture = d.picture(8, 8, gradient(8, 8));
         picture->drawLine(50, 450, 300, 700, 0, 1, 1, 1);
       }},
      {"blitWithSecondPicture",
       [](Drawing& d) {
         KGraphic* picture = d.picture(128, 64, gradient(128, 64));
         KGraphic* mask = d.picture(128, 64, fading(128, 64));
         picture->blitWithSecondPicture(0, 0, 128, 64, mask, 0, 0, 128, 64, 100, 100, 228, 164,
                                        false, false);
         picture->blitWithSecondPicture(0, 0, 128, 64, mask, 0, 0, 128, 64, 300, 100, 556, 228,
                                        true, false);
       }},
      {"split full-screen picture",
       [](Drawing& d) {
         KGraphic* picture = d.picture(kWidth, kHeight, gradient(kWidth, kHeight), true);
         picture->blitRect(0, 0, kWidth, kHeight, 0, 0, false, false);
         picture->blitAlphaRectFx(400, 400, 700, 600, 10, 20, 0, 1.0f, 0.5f, true, false, 0, 0);
         picture->blitRectFx(300, 200, 724, 568, 500, 300, 0, 0.5f, false, false, 0, 0);
       }},
      {"batch of rectangles and fills",
       [](Drawing& d) {
         // The fills take the colour of texel (0, 0).
         std::vector<std::uint32_t> pixels = fading(128, 64);
         pixels[0] = 0xFFFFFFFFu;
         KGraphic* picture = d.picture(128, 64, std::move(pixels));
         KBatch* batch = d.batch(600, 0);
         batch->beginBatch(picture);
         batch->addFilledRect(50, 50, 500, 300, 0.1f, 0.3f, 0.2f, 1.0f);
         for (int i = 0; i < 5; ++i)
           batch->addRectFlags(0, 0, 128, 64, 60.0f + i * 130, 60.0f, i % 2 == 1, false);
         batch->addTriangle(700, 500, 900, 520, 760, 700, 1.0f, 1.0f, 0.0f, 1.0f);
         batch->endBatch();
       }},
      {"batch turned and zoomed",
       [](Drawing& d) {
         KGraphic* picture = d.picture(128, 64, fading(128, 64));
         KBatch* batch = d.batch(600, 0);
         batch->beginBatch(picture);
         batch->addRectFx(0, 0, 128, 64, 200, 400, 90, 1.0f, 0.8f, false, false, 0, 0);
         batch->addRectFx2(0, 0, 128, 64, 500, 400, 1.5f, 1.0f, 0, 0);
         batch->endBatch();
       }},
      {"batch parallelogram quad",
       [](Drawing& d) {
         KGraphic* picture = d.picture(128, 64, fading(128, 64));
         KBatch* batch = d.batch(600, 0);
         batch->beginBatch(picture);
         batch->addQuad(0, 0, 128, 0, 128, 64, 0, 64, 700, 200, 900, 220, 900, 400, 700, 380);
         batch->endBatch();
       }},
      {"split picture flipped upside down",
       [](Drawing& d) {
         KGraphic* picture = d.picture(kWidth, kHeight, gradient(kWidth, kHeight), true);
         picture->blitRect(400, 400, 700, 600, 10, 20, false, true);
         picture->blitRect(0, 0, kWidth, kHeight / 2, 0, 300, false, true);
       }},
      {"split odd-sized picture flipped",
       [](Drawing& d) {
         KGraphic* picture = d.picture(700, 600, gradient(700, 600), true);
         picture->blitRect(0, 0, 700, 600, 10, 20, false, false);
         picture->blitRect(300, 200, 700, 600, 600, 300, true, true);
       }},
      {"a line of text",
       [](Drawing& d) {
         KTrueText* face = d.face();
         face->setPointSize(24);
         face->setColor(1.0f, 1.0f, 0.0f, 1.0f);
         face->drawString(U"Hello, club! 0123456789", 40, 30, 0.0f, -1);
         face->setColor(0.5f, 0.8f, 1.0f, 0.6f);
         face->drawMultiline(U"The second line, right-aligned.", 100, 900, 200, K_ALIGN_RIGHT, 0.0f,
                             -1.0f);
       }},
  };
  return all;
}

// Each scene as the renderer of that kind draws it on a cleared 1024 x 768 game view, as RGBA
// pixels; none when the window could not be made.
std::vector<std::vector<std::uint32_t>> drawScenes(KRendererKind kind) {
  std::unique_ptr<KWindow> window(createKWindow(static_cast<std::int32_t>(kind), false));
  if (!window || !window->createGameWindow(kWidth, kHeight, 32, true, "Parity", 0)) return {};
  std::vector<std::vector<std::uint32_t>> frames;
  for (const Scene& scene : scenes()) {
    window->setWorldView(0, 0, 0, 1, true);
    {
      Drawing drawing;
      scene.draw(drawing);
      frames.push_back(testsupport::gameViewPixels(*window));
    }
    EXPECT_EQ(frames.back().size(), std::size_t{kWidth} * kHeight) << scene.name;
    window->flipBackBuffer(false);
  }
  return frames;
}

class RendererParity : public testing::Test {
 protected:
  void SetUp() override {
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
    platform::DesktopSeam desktop;
    desktop.width = 1920;
    desktop.height = 1080;
    platform::setDesktop(desktop);
    platform::setMessageBoxAnswer(0);
    // On a display without a window manager a new window need not come to the front, and a
    // window in the background waits there at its first present.
    mSavedForeground = std::exchange(platform::localWindowHooks().foregroundWindow,
                                     [] { return KWindow::gameWindowHandle(); });
    KResource::createDefaultArchive();
    ASSERT_TRUE(KTrueText::buildCharacterSet(0, nullptr, K_TEXT_UTF32));
  }
  void TearDown() override {
    platform::localWindowHooks().foregroundWindow = mSavedForeground;
    platform::d3d::resetSeams();
    platform::clearDesktop();
    platform::clearMessageBoxAnswer();
  }

 private:
  HWND (*mSavedForeground)() = nullptr;
};

TEST_F(RendererParity, EverySceneLooksTheSameThroughDirect3D9AndOpenGL) {
  platform::d3d::resetSeams();
  platform::d3d::setLibrariesOffered(true, false);
  d3dSeams().executor = ExecutorChoice::OpenGl;
  const auto direct3d = drawScenes(KRendererKind::Direct3D9);
  platform::d3d::resetSeams();
  const auto opengl = drawScenes(KRendererKind::OpenGL);
  ASSERT_EQ(direct3d.size(), scenes().size());
  ASSERT_EQ(opengl.size(), scenes().size());
  for (std::size_t s = 0; s < scenes().size(); ++s) {
    SCOPED_TRACE(scenes()[s].name);
    const int lit =
        static_cast<int>(std::count_if(opengl[s].begin(), opengl[s].end(), [](std::uint32_t pixel) {
          return (pixel & 0xFFFFFFu) != 0;
        }));
    const testsupport::FrameDifference difference =
        testsupport::compareFrames(direct3d[s], opengl[s], kChannelTolerance);
    const std::size_t first = difference.first;
    EXPECT_GT(lit, 100) << "nothing drawn";
    EXPECT_LE(difference.differing, kEdgePixels)
        << "worst " << difference.worst << ", first at (" << first % kWidth << ", "
        << first / kWidth << "): Direct3D 9 " << std::hex << direct3d[s][first] << ", OpenGL "
        << opengl[s][first];
  }
}

}  // namespace d3d9test::rendererparity

// The harness reads the application's frame through the engine: top row first, the same pixels
// on every renderer, from the render target or from the back buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/window/KRendererFactory.h"
#include "tests/framework/app/AppTestSupport.h"
#include "tests/support/PixelReadback.h"

namespace framereadback {

using testsupport::AppHarness;
using testsupport::AppHarnessOptions;
using testsupport::readAppFrame;
using testsupport::TestRenderer;

struct Block {
  int x, y, width, height;
  std::uint32_t rgba;
};

// Placed so that a frame read upside down or mirrored differs.
constexpr Block kBlocks[] = {
    {0, 0, 40, 20, 0xFF0000FFu},      // red, top left
    {984, 0, 40, 10, 0xFF00FF00u},    // green, top right
    {0, 748, 30, 20, 0xFFFF0000u},    // blue, bottom left
    {500, 300, 60, 50, 0xFF00FFFFu},  // yellow, inside
};

// Each block's corners, and the pixels just past its right and bottom edges.
std::vector<std::pair<int, int>> SamplePoints() {
  std::vector<std::pair<int, int>> points;
  for (const Block& b : kBlocks) {
    const int right = b.x + b.width - 1;
    const int bottom = b.y + b.height - 1;
    points.insert(points.end(), {{b.x, b.y}, {right, b.y}, {b.x, bottom}, {right, bottom}});
    if (right + 1 < 1024) points.emplace_back(right + 1, b.y);
    if (bottom + 1 < 768) points.emplace_back(b.x, bottom + 1);
  }
  return points;
}

std::uint32_t Rgb(std::uint32_t rgba) { return rgba & 0xFFFFFFu; }

// The colour a block gives that pixel; 0 (black) outside every block.
std::uint32_t ExpectedRgb(int x, int y) {
  for (const Block& b : kBlocks) {
    if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return Rgb(b.rgba);
  }
  return 0;
}

class Blocks : public Plumo::Widget {
 public:
  void Update() override { MarkDirty(); }
  void Draw(Plumo::Graphics* g) override {
    for (const Block& b : kBlocks) {
      g->SetColor(Plumo::Color(static_cast<int>(b.rgba & 255), static_cast<int>(b.rgba >> 8 & 255),
                               static_cast<int>(b.rgba >> 16 & 255), 255));
      g->FillRect(b.x, b.y, b.width, b.height);
    }
  }
};

class TargetApp : public apptest::RecordingApp {};

// Draws straight into the back buffer.
class BackBufferApp : public apptest::RecordingApp {
 public:
  BackBufferApp() { mRenderTargetEnabled = false; }
};

// The application on that renderer, with the blocks drawn into its last frame.
template <class App>
class BlocksRun {
 public:
  explicit BlocksRun(TestRenderer renderer) : mHarness(Options(renderer)) {}
  ~BlocksRun() {
    if (mAdded) mHarness.app().GetWidgetManager()->RemoveWidget(&mBlocks);
  }
  BlocksRun(const BlocksRun&) = delete;
  BlocksRun& operator=(const BlocksRun&) = delete;

  // False when the application did not start; the blocks are drawn otherwise.
  bool draw() {
    if (!mHarness.initResult()) return false;
    mBlocks.Resize(0, 0, 1024, 768);
    mHarness.app().GetWidgetManager()->AddWidget(&mBlocks);
    mAdded = true;
    mHarness.step(2);
    return true;
  }
  AppHarness<App>& harness() { return mHarness; }
  bool drawsIntoTarget() {
    return mHarness.app().mRenderTargetEnabled && mHarness.app().mRenderTargetImage;
  }

 private:
  static AppHarnessOptions Options(TestRenderer renderer) {
    AppHarnessOptions options;
    options.renderer = renderer;
    return options;
  }
  AppHarness<App> mHarness;
  Blocks mBlocks;
  bool mAdded = false;
};

// The harness's former read, straight from the OpenGL draw buffer: the render target holds game
// row 0 at the bottom of its texture, the back buffer at the top.
std::vector<std::uint32_t> OpenGLFrame(bool target, int width, int height) {
  std::vector<std::uint32_t> frame = testsupport::readFrame(width, height);
  if (target) {
    for (int y = 0; y < height / 2; ++y) {
      std::swap_ranges(frame.begin() + static_cast<std::ptrdiff_t>(y) * width,
                       frame.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
                       frame.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width);
    }
  }
  return frame;
}

std::uint32_t OpenGLPixel(bool target, int x, int y, int height) {
  return testsupport::readPixel(x, target ? y : height - 1 - y);
}

template <class App>
void ExpectTheOpenGLRead(bool target) {
  BlocksRun<App> run(TestRenderer::OpenGL);
  auto& h = run.harness();
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(run.draw());
  ASSERT_EQ(getRendererKind(), KRendererKind::OpenGL);
  ASSERT_EQ(run.drawsIntoTarget(), target);
  const std::vector<std::uint32_t> before = OpenGLFrame(target, 1024, 768);
  const std::vector<std::uint32_t> frame = h.frame();
  ASSERT_EQ(frame.size(), before.size());
  EXPECT_TRUE(frame == before) << "the frames differ first at pixel "
                               << std::mismatch(frame.begin(), frame.end(), before.begin()).first -
                                      frame.begin();
  for (const auto& [x, y] : SamplePoints()) {
    const std::uint32_t old = OpenGLPixel(target, x, y, 768);
    EXPECT_EQ(h.pixel(x, y), old) << x << "," << y;
    EXPECT_EQ(Rgb(old), ExpectedRgb(x, y)) << x << "," << y;
  }
}

TEST(AppFrameReadback, OnOpenGLTheRenderTargetReadsAsTheOpenGLReadDid) {
  ExpectTheOpenGLRead<TargetApp>(true);
}

TEST(AppFrameReadback, OnOpenGLTheBackBufferReadsAsTheOpenGLReadDid) {
  ExpectTheOpenGLRead<BackBufferApp>(false);
}

struct RendererCase {
  TestRenderer renderer;
  KRendererKind kind;
};

constexpr RendererCase kRenderers[] = {
    {TestRenderer::OpenGL, KRendererKind::OpenGL},
    {TestRenderer::Direct3D9, KRendererKind::Direct3D9},
    {TestRenderer::Direct3D8, KRendererKind::Direct3D8},
};

// Every renderer gives the blocks at their places, and the same frame as OpenGL; what a test
// draws outside the loop is read where it went.
template <class App>
void ExpectTheSameFrameOnEveryRenderer(bool target) {
  std::vector<std::uint32_t> first;
  for (const RendererCase& c : kRenderers) {
    SCOPED_TRACE(testsupport::rendererName(c.renderer));
    BlocksRun<App> run(c.renderer);
    auto& h = run.harness();
    APP_HARNESS_REQUIRE_DISPLAY(h);
    ASSERT_TRUE(run.draw());
    ASSERT_EQ(getRendererKind(), c.kind);
    ASSERT_EQ(run.drawsIntoTarget(), target);
    for (const auto& [x, y] : SamplePoints())
      EXPECT_EQ(Rgb(h.pixel(x, y)), ExpectedRgb(x, y)) << x << "," << y;
    const std::vector<std::uint32_t> frame = h.frame();
    ASSERT_EQ(frame.size(), 1024u * 768u);
    // No pointer is drawn. Without a render target the frame shown is the frame itself; with
    // one, it went through the present's filtered copy of the target, so its blocks' middles are
    // checked. Reading it leaves the frame as it was.
    const std::vector<std::uint32_t> shown = h.shownFrame();
    ASSERT_EQ(shown.size(), frame.size());
    if (!target) {
      EXPECT_TRUE(shown == frame);
    }
    for (const Block& b : kBlocks) {
      const int x = b.x + b.width / 2;
      const int y = b.y + b.height / 2;
      EXPECT_EQ(Rgb(shown[static_cast<std::size_t>(y) * 1024 + x]), Rgb(b.rgba)) << x << "," << y;
    }
    EXPECT_TRUE(h.frame() == frame);
    if (first.empty()) {
      first = frame;
    } else {
      EXPECT_TRUE(frame == first)
          << "the frame differs from OpenGL's first at pixel "
          << std::mismatch(frame.begin(), frame.end(), first.begin()).first - frame.begin();
    }
    // A Graphics of the test's own, outside the loop, draws into the back buffer: it is read there.
    {
      Plumo::Graphics g;
      g.SetColor(Plumo::Color(255, 255, 255, 255));
      g.FillRect(100, 100, 10, 10);
    }
    EXPECT_EQ(Rgb(h.pixel(105, 105)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(readAppFrame(h.app())[static_cast<std::size_t>(109) * 1024 + 109]), 0xFFFFFFu);
  }
}

TEST(AppFrameReadback, EveryRendererGivesTheSameFrameFromItsRenderTarget) {
  ExpectTheSameFrameOnEveryRenderer<TargetApp>(true);
}

TEST(AppFrameReadback, EveryRendererGivesTheSameFrameFromItsBackBuffer) {
  ExpectTheSameFrameOnEveryRenderer<BackBufferApp>(false);
}

}  // namespace framereadback

// Where the OpenGL executor's draws land: Direct3D's pixel centres, the pictures' half-pixel move,
// fills at integer edges, pre-transformed vertices, the viewport as a clip, winding and depth, the
// same into the back buffer (drawn flipped) and into a render target (drawn upright).
#include <cstdlib>

#include "tests/platform/d3d/GlExecutorFixture.h"

namespace d3dtest {
namespace {

using platform::d3d::GlTexture;
using platform::d3d::TargetBinding;

constexpr D3DCOLOR kBlack = 0xFF000000u;

enum class Into { BackBuffer, RenderTarget };

class Drawn : public GlExecutorTest, public testing::WithParamInterface<Into> {
 protected:
  // Draws go to the chosen target from here on, cleared to black, the whole of it the viewport.
  void begin(D3DFORMAT depth = D3DFMT_UNKNOWN) {
    TargetBinding binding;
    if (GetParam() == Into::RenderTarget) {
      target = renderTarget(D3DFMT_A8R8G8B8, kWidth, kHeight);
      ASSERT_NE(target, nullptr);
      binding.colorTexture = target;
      if (depth != D3DFMT_UNKNOWN) {
        binding.depth = executor->createDepthSurface(depth, kWidth, kHeight);
        ASSERT_NE(binding.depth, nullptr);
      }
    } else {
      if (depth != D3DFMT_UNKNOWN) {
        ASSERT_TRUE(setUpBackBuffer(kWidth, kHeight, true, depth));
      }
      binding.automaticDepth = depth != D3DFMT_UNKNOWN;
    }
    executor->setTarget(binding);
    resetState(kWidth, kHeight);
    clear({0, 0, kWidth, kHeight}, kBlack,
          D3DCLEAR_TARGET | (depth != D3DFMT_UNKNOWN ? D3DCLEAR_ZBUFFER : 0));
  }
  Frame finish() { return target ? targetPixels(target, kWidth, kHeight) : backBuffer(); }

  GlTexture* target = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Targets, Drawn, testing::Values(Into::BackBuffer, Into::RenderTarget),
                         [](const auto& info) {
                           return info.param == Into::BackBuffer ? "BackBuffer" : "RenderTarget";
                         });

// Every pixel of the rectangle has `inside`, the ring of pixels around it `outside`.
void expectCovers(const Frame& frame, int x1, int y1, int x2, int y2, std::uint32_t inside,
                  std::uint32_t outside) {
  for (int y = std::max(0, y1 - 1); y < std::min(frame.height, y2 + 1); ++y)
    for (int x = std::max(0, x1 - 1); x < std::min(frame.width, x2 + 1); ++x) {
      const bool in = x >= x1 && x < x2 && y >= y1 && y < y2;
      ASSERT_EQ(frame.rgbAt(x, y), (in ? inside : outside) & 0x00FFFFFFu) << x << ", " << y;
    }
}

TEST_P(Drawn, TexturedQuadMovedByHalfAPixelCoversExactlyItsPixels) {
  struct Case {
    DWORD viewX, viewY;  // the game area's place in the target, 320 x 240
    float x, y;          // where the quad is drawn, in game pixels
  };
  for (const Case c : {Case{0, 0, 300, 200}, Case{40, 30, 260, 170}}) {
    SCOPED_TRACE(testing::Message() << "viewport at " << c.viewX << ", " << c.viewY);
    begin();
    if (c.viewX) {
      resetState(320, 240);
      state.viewport.X = c.viewX;
      state.viewport.Y = c.viewY;
    }
    state.textures[0] = fixtureTexture();
    strip(c.x - 0.5f, c.y - 0.5f, c.x + 3.5f, c.y + 3.5f, 0xFFFFFFFFu);
    const Frame frame = finish();
    for (int y = 199; y <= 204; ++y)
      for (int x = 299; x <= 304; ++x) {
        const bool in = x >= 300 && x < 304 && y >= 200 && y < 204;
        ASSERT_EQ(frame.rgbAt(x, y), in ? fixtureTexel(x - 300, y - 200) & 0xFFFFFF : 0)
            << x << ", " << y;
      }
    executor->destroyTexture(state.textures[0]);
    state.textures[0] = nullptr;
    executor->setTarget({});
    if (target) executor->destroyTexture(target);
    target = nullptr;
  }
}

// Filtered, a picture drawn one texel a pixel samples each texel at its centre, as OpenGL's own
// drawing does: in a render target every pixel is its texel. The back buffer keeps a sliver of a
// vertical move for its ties, which mixes at most 2 levels of the row's neighbour in.
TEST_P(Drawn, FilteredQuadMovedByHalfAPixelSamplesTexelCentres) {
  begin();
  state.textures[0] = fixtureTexture();
  state.stages[0].magFilter = state.stages[0].minFilter = D3DTEXF_LINEAR;
  strip(299.5f, 199.5f, 303.5f, 203.5f, 0xFFFFFFFFu);
  const Frame frame = finish();
  const int tolerance = GetParam() == Into::RenderTarget ? 0 : 2;
  for (int y = 0; y < kFixtureSide; ++y)
    for (int x = 0; x < kFixtureSide; ++x)
      for (int shift = 0; shift < 24; shift += 8) {
        const int got = static_cast<int>(frame.rgbAt(300 + x, 200 + y) >> shift & 0xFF);
        const int want = static_cast<int>(fixtureTexel(x, y) >> shift & 0xFF);
        ASSERT_LE(std::abs(got - want), tolerance) << x << ", " << y << " shift " << shift;
      }
  executor->destroyTexture(state.textures[0]);
  state.textures[0] = nullptr;
}

// KGraphicGL::fillRect sends the corners (x, h - y) through a projection on which pixel i spans
// [i, i + 1): a fill from (x1, y1) to (x2, y2) at integer edges covers columns x1 .. x2 - 1 and
// rows y1 .. y2 - 1. The same fill through the executor covers the same pixels.
TEST_P(Drawn, FillAtIntegerEdgesCoversWhatTheOpenGLRendererFills) {
  begin();
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {10, 20, 30, 40}, {0, 0, 1, 1}, {398, 297, 400, 300}, {50, 5, 51, 90}, {60, 100, 160, 101}};
  for (const Case& c : cases)
    strip(static_cast<float>(c.x1), static_cast<float>(c.y1), static_cast<float>(c.x2),
          static_cast<float>(c.y2), 0xFF20C040u);
  const Frame frame = finish();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.y1 << " - " << c.x2 << ", " << c.y2);
    expectCovers(frame, c.x1, c.y1, c.x2, c.y2, 0xFF20C040u, kBlack);
  }
}

TEST_P(Drawn, PreTransformedVerticesAreTargetPixelsClippedByTheViewport) {
  for (const float rhw : {1.0f, 0.5f, 4.0f}) {
    SCOPED_TRACE(testing::Message() << "rhw " << rhw);
    begin();
    state.viewport = {100, 50, 200, 150, 0, 1};
    // Half of it left of the viewport, none of it moved by the viewport's origin.
    screenStrip(90, 60, 130, 80, 0xFF3366FFu, rhw);
    expectCovers(finish(), 100, 60, 130, 80, 0xFF3366FFu, kBlack);
    if (target) {
      executor->setTarget({});
      executor->destroyTexture(target);
      target = nullptr;
    }
  }
}

TEST_P(Drawn, ClearTouchesOnlyItsRectangleAndTheViewportClipsLaterDraws) {
  begin();
  clear({50, 60, 150, 140}, 0xFFFF0000u);
  state.viewport = {200, 100, 40, 30, 0, 1};
  screenStrip(0, 0, kWidth, kHeight, 0xFF00FF00u);
  const Frame frame = finish();
  expectCovers(frame, 50, 60, 150, 140, 0xFFFF0000u, kBlack);
  expectCovers(frame, 200, 100, 240, 130, 0xFF00FF00u, kBlack);
}

// Direct3D's front faces are clockwise on the screen; CCW culling (its default) drops the others.
TEST_P(Drawn, CullingFollowsTheWindingOnTheScreen) {
  struct Case {
    DWORD cull;
    bool clockwise;
    bool drawn;
  };
  const Case cases[] = {{D3DCULL_CCW, true, true},  {D3DCULL_CCW, false, false},
                        {D3DCULL_CW, true, false},  {D3DCULL_CW, false, true},
                        {D3DCULL_NONE, true, true}, {D3DCULL_NONE, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cull " << c.cull << (c.clockwise ? " clockwise" : ""));
    for (const bool screen : {false, true}) {
      begin();
      state.render.cullMode = c.cull;
      // Right, then down-left: clockwise as seen.
      const float xs[3] = {10, 30, 10};
      const float ys[3] = {10, 10, 30};
      const int order[3] = {0, c.clockwise ? 1 : 2, c.clockwise ? 2 : 1};
      if (screen) {
        ScreenVertex v[3];
        for (int i = 0; i < 3; ++i) v[i] = {xs[order[i]], ys[order[i]], 0, 1, 0xFFFFFFFFu, 0, 0};
        state.fvf = kScreenFvf;
        executor->draw(state, D3DPT_TRIANGLELIST, 1, v, sizeof v[0]);
      } else {
        LitVertex v[3];
        for (int i = 0; i < 3; ++i) v[i] = {xs[order[i]], -ys[order[i]], 0, 0xFFFFFFFFu, 0, 0};
        state.fvf = kLitFvf;
        executor->draw(state, D3DPT_TRIANGLELIST, 1, v, sizeof v[0]);
      }
      EXPECT_EQ(finish().rgbAt(14, 14), c.drawn ? 0xFFFFFFu : 0u) << (screen ? "screen" : "lit");
      if (target) {
        executor->setTarget({});
        executor->destroyTexture(target);
        target = nullptr;
      }
    }
  }
}

TEST_P(Drawn, DepthTestPassesLessOrEqualAtHalfDepth) {
  begin(GetParam() == Into::RenderTarget ? D3DFMT_D24S8 : D3DFMT_D16);
  state.render.zEnable = D3DZB_TRUE;
  state.render.zWriteEnable = TRUE;
  changed();
  strip(10, 10, 20, 20, 0xFFFF0000u, 0.5f);  // red at half depth
  strip(10, 10, 20, 20, 0xFF00FF00u, 0.7f);  // behind: hidden
  strip(15, 10, 20, 20, 0xFFFFFFFFu, 0.5f);  // as near: drawn
  strip(10, 15, 20, 20, 0xFF0000FFu, 0.3f);  // nearer: drawn
  const Frame frame = finish();
  EXPECT_EQ(frame.rgbAt(12, 12), 0xFF0000u);
  EXPECT_EQ(frame.rgbAt(17, 12), 0xFFFFFFu);
  EXPECT_EQ(frame.rgbAt(12, 17), 0x0000FFu);
  EXPECT_EQ(frame.rgbAt(17, 17), 0x0000FFu);
}

// Points and lines at pixel centres, as the pictures' drawPixel and drawLine send them: a point
// lights its pixel, a line its pixels up to the last one, which it leaves out.
TEST_P(Drawn, PointsAndLinesLightThePixelsTheyPassThrough) {
  begin();
  const LitVertex point{10, -20, 0, 0xFFFF8000u, 0, 0};
  executor->draw(state, D3DPT_POINTLIST, 1, &point, sizeof point);
  const LitVertex line[3] = {{30, -40, 0, 0xFF00FF80u, 0, 0},
                             {40, -40, 0, 0xFF00FF80u, 0, 0},
                             {40, -50, 0, 0xFF00FF80u, 0, 0}};
  executor->draw(state, D3DPT_LINESTRIP, 2, line, sizeof line[0]);
  const Frame frame = finish();
  expectCovers(frame, 10, 20, 11, 21, 0xFFFF8000u, kBlack);
  for (int x = 30; x < 40; ++x) {
    EXPECT_EQ(frame.rgbAt(x, 40), 0x00FF80u) << x;
    EXPECT_EQ(frame.rgbAt(x, 39), 0u) << x;
    EXPECT_EQ(frame.rgbAt(x, 41), 0u) << x;
  }
  for (int y = 40; y < 50; ++y) EXPECT_EQ(frame.rgbAt(40, y), 0x00FF80u) << y;
  EXPECT_EQ(frame.rgbAt(40, 50), 0u);
  EXPECT_EQ(frame.rgbAt(29, 40), 0u);
}

TEST_F(GlExecutorTest, RenderTargetIsDrawnUprightAndSamplesLikeAnUpload) {
  GlTexture* target = renderTarget(D3DFMT_A8R8G8B8, kFixtureSide, kFixtureSide);
  ASSERT_NE(target, nullptr);
  GlTexture* fixture = fixtureTexture();
  executor->setTarget({target});
  resetState(kFixtureSide, kFixtureSide);
  state.textures[0] = fixture;
  strip(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFFu);
  const Frame drawn = targetPixels(target, kFixtureSide, kFixtureSide);
  for (int y = 0; y < kFixtureSide; ++y)
    for (int x = 0; x < kFixtureSide; ++x) EXPECT_EQ(drawn.at(x, y), fixtureTexel(x, y));

  executor->setTarget({});
  resetState(kWidth, kHeight);
  clear({0, 0, kWidth, kHeight}, 0xFF000000u);
  state.textures[0] = target;
  strip(299.5f, 199.5f, 303.5f, 203.5f, 0xFFFFFFFFu);
  const Frame shown = backBuffer();
  for (int y = 0; y < kFixtureSide; ++y)
    for (int x = 0; x < kFixtureSide; ++x)
      EXPECT_EQ(shown.rgbAt(300 + x, 200 + y), fixtureTexel(x, y) & 0xFFFFFFu) << x << ", " << y;
}

}  // namespace
}  // namespace d3dtest

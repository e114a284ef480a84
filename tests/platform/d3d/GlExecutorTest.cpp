// The OpenGL executor's formats, lighting, queue and life: texels come back in their format's
// layout, a format without alpha samples alpha 1, lighting without normals leaves the ambient part,
// queued draws and a long list drawn in pieces give the frame single draws give, a swap chain that
// is not windowed takes the display, and nothing is drawn once the window is gone.
#include <cstring>
#include <vector>

#include "platform/d3d/gl/GlExecutor.h"
#include "platform/win32/WindowRecords.h"
#include "tests/platform/d3d/GlExecutorFixture.h"

namespace d3dtest {
namespace {

using platform::d3d::GlTexture;

TEST_F(GlExecutorTest, TargetsOfEveryColourFormatReadBackInTheirLayout) {
  // Cleared red, the right half drawn blue: the first texel and the last of each row.
  struct Case {
    D3DFORMAT format;
    int bytes;
    std::uint32_t red, blue, mask;
  };
  const Case cases[] = {
      {D3DFMT_R5G6B5, 2, 0xF800, 0x001F, 0xFFFF},
      {D3DFMT_X1R5G5B5, 2, 0x7C00, 0x001F, 0x7FFF},
      {D3DFMT_A1R5G5B5, 2, 0xFC00, 0x801F, 0xFFFF},
      {D3DFMT_A4R4G4B4, 2, 0xFF00, 0xF00F, 0xFFFF},
      {D3DFMT_R8G8B8, 3, 0xFF0000, 0x0000FF, 0xFFFFFF},
      {D3DFMT_X8R8G8B8, 4, 0xFF0000, 0x0000FF, 0xFFFFFF},
      {D3DFMT_A8R8G8B8, 4, 0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format);
    GlTexture* target = renderTarget(c.format, 4, 4);
    ASSERT_NE(target, nullptr);
    executor->setTarget({target});
    resetState(4, 4);
    clear({0, 0, 4, 4}, 0xFFFF0000u);
    strip(2, 0, 4, 4, 0xFF0000FFu);
    const int pitch = (4 * c.bytes + 3) / 4 * 4;
    std::vector<unsigned char> texels(static_cast<std::size_t>(pitch) * 4);
    ASSERT_TRUE(executor->readTexture(target, texels.data(), pitch));
    for (int y = 0; y < 4; ++y) {
      std::uint32_t first = 0;
      std::uint32_t last = 0;
      std::memcpy(&first, &texels[static_cast<std::size_t>(y) * pitch], c.bytes);
      std::memcpy(&last, &texels[static_cast<std::size_t>(y) * pitch + 3 * c.bytes], c.bytes);
      EXPECT_EQ(first & c.mask, c.red) << "row " << y;
      EXPECT_EQ(last & c.mask, c.blue) << "row " << y;
    }
    executor->setTarget({});
    executor->destroyTexture(target);
  }
}

// A rectangle of the back buffer reads the pixels the whole buffer has there, top row first.
TEST_F(GlExecutorTest, BackBufferRectangleReadsWhatTheWholeBufferHasThere) {
  clear({0, 0, kWidth, kHeight}, 0xFF000000u);
  clear({10, 20, 13, 22}, 0xFFFF0000u);
  clear({10, 22, 13, 23}, 0xFF0000FFu);
  const Frame whole = backBuffer();
  ASSERT_FALSE(whole.pixels.empty());
  using platform::d3d::TexelRect;
  for (const TexelRect area :
       {TexelRect{0, 0, 32, 32}, TexelRect{9, 19, 14, 24}, TexelRect{12, 22, 13, 23}}) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    SCOPED_TRACE(testing::Message() << area.left << ", " << area.top);
    std::vector<std::uint32_t> part(static_cast<std::size_t>(width) * height);
    ASSERT_TRUE(executor->readBackBuffer(area, part.data(), width * 4, D3DFMT_X8R8G8B8));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(part[y * width + x] & 0xFFFFFFu, whole.rgbAt(area.left + x, area.top + y))
            << x << ", " << y;
  }
  std::uint32_t pixel = 0;
  EXPECT_FALSE(executor->readBackBuffer({0, 0, kWidth + 1, 1}, &pixel, 4, D3DFMT_X8R8G8B8));
}

// The back buffer comes back top row first in the layout asked for, whatever it is drawn in.
TEST_F(GlExecutorTest, BackBufferReadsBackInTheLayoutAskedFor) {
  clear({0, 0, kWidth, kHeight}, 0xFFFF0000u);
  clear({0, kHeight - 1, kWidth, kHeight}, 0xFF0000FFu);
  struct Case {
    D3DFORMAT format;
    int bytes;
    std::uint32_t red, blue, mask;
  };
  for (const Case c : {Case{D3DFMT_R5G6B5, 2, 0xF800, 0x001F, 0xFFFF},
                       Case{D3DFMT_A1R5G5B5, 2, 0xFC00, 0x801F, 0x7FFF},
                       Case{D3DFMT_R8G8B8, 3, 0xFF0000, 0x0000FF, 0xFFFFFF}}) {
    SCOPED_TRACE(testing::Message() << "format " << c.format);
    const int pitch = (kWidth * c.bytes + 3) / 4 * 4;
    std::vector<unsigned char> texels(static_cast<std::size_t>(pitch) * kHeight);
    ASSERT_TRUE(executor->readBackBuffer({0, 0, kWidth, kHeight}, texels.data(), pitch, c.format));
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;
    std::memcpy(&top, &texels[0], c.bytes);
    std::memcpy(&bottom, &texels[static_cast<std::size_t>(kHeight - 1) * pitch], c.bytes);
    EXPECT_EQ(top & c.mask, c.red & c.mask);
    EXPECT_EQ(bottom & c.mask, c.blue & c.mask);
  }
}

TEST_F(GlExecutorTest, LinearFilteringBlendsNeighbouringTexels) {
  GlTexture* texture = executor->createTexture(D3DFMT_X8R8G8B8, 2, 1, 1, false);
  const std::uint32_t texels[2] = {0x000000, 0xFFFFFF};
  executor->uploadTexture(texture, 0, {0, 0, 2, 1}, texels, 8);
  for (const DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
    SCOPED_TRACE(testing::Message() << "filter " << filter);
    resetState(kWidth, kHeight);
    state.textures[0] = texture;
    state.stages[0].addressU = D3DTADDRESS_CLAMP;
    state.stages[0].magFilter = state.stages[0].minFilter = filter;
    strip(-0.5f, -0.5f, 7.5f, 0.5f, 0xFFFFFFFFu);
    const std::uint32_t between = backBuffer().rgbAt(3, 0) & 0xFF;
    if (filter == D3DTEXF_POINT) {
      EXPECT_EQ(between, 0u);
    } else {
      EXPECT_GT(between, 0x20u);
      EXPECT_LT(between, 0xE0u);
    }
  }
  executor->destroyTexture(texture);
}

TEST_F(GlExecutorTest, TexturesWithoutAlphaSampleOpaque) {
  struct Case {
    D3DFORMAT format;
    std::uint32_t alpha;
  };
  for (const Case c : {Case{D3DFMT_X8R8G8B8, 0xFF}, Case{D3DFMT_A8R8G8B8, 0x00},
                       Case{D3DFMT_X1R5G5B5, 0xFF}, Case{D3DFMT_R5G6B5, 0xFF}}) {
    SCOPED_TRACE(testing::Message() << "format " << c.format);
    GlTexture* texture = executor->createTexture(c.format, 4, 4, 1, false);
    ASSERT_NE(texture, nullptr);
    // Texels of colour with alpha bits clear.
    const std::vector<std::uint32_t> texels(16, 0x00336699u);
    executor->uploadTexture(texture, 0, {0, 0, 4, 4}, texels.data(), 16);
    GlTexture* target = renderTarget(D3DFMT_A8R8G8B8, 4, 4);
    executor->setTarget({target});
    resetState(4, 4);
    state.stages[0].colorOp = D3DTOP_SELECTARG1;
    state.stages[0].alphaOp = D3DTOP_SELECTARG1;
    state.textures[0] = texture;
    strip(-0.5f, -0.5f, 3.5f, 3.5f, 0x00FFFFFFu);
    EXPECT_EQ(targetPixels(target, 4, 4).at(1, 1) >> 24, c.alpha);
    executor->setTarget({});
    executor->destroyTexture(target);
    executor->destroyTexture(texture);
  }
}

TEST_F(GlExecutorTest, AddressModesRepeatMirrorOrClampBeyondTheTexture) {
  struct Case {
    DWORD address;
    int columns[4];  // the texel column pixels 4 to 7 show
  };
  const Case cases[] = {{D3DTADDRESS_WRAP, {0, 1, 2, 3}},
                        {D3DTADDRESS_MIRROR, {3, 2, 1, 0}},
                        {D3DTADDRESS_CLAMP, {3, 3, 3, 3}}};
  GlTexture* fixture = fixtureTexture();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "address " << c.address);
    resetState(kWidth, kHeight);
    state.textures[0] = fixture;
    state.stages[0].addressU = c.address;
    // Eight pixels across, u from 0 to 2.
    const LitVertex v[4] = {{-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 0},
                            {7.5f, 0.5f, 0, 0xFFFFFFFFu, 2, 0},
                            {-0.5f, -3.5f, 0, 0xFFFFFFFFu, 0, 1},
                            {7.5f, -3.5f, 0, 0xFFFFFFFFu, 2, 1}};
    executor->draw(state, D3DPT_TRIANGLESTRIP, 2, v, sizeof v[0]);
    const Frame frame = backBuffer();
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(frame.rgbAt(x, 1), fixtureTexel(x, 1) & 0xFFFFFFu) << x;
      EXPECT_EQ(frame.rgbAt(4 + x, 1), fixtureTexel(c.columns[x], 1) & 0xFFFFFFu) << 4 + x;
    }
  }
}

// The second stage as the pictures' blit through a second picture sets it: the colour passes,
// the alpha is multiplied by the second texture's, sampled with the second coordinate set.
TEST_F(GlExecutorTest, SecondStageModulatesAlphaWithItsOwnTextureAndCoordinates) {
  struct DualTexVertex {
    float x, y, z;
    D3DCOLOR color;
    float u1, v1, u2, v2;
  };
  GlTexture* mask = executor->createTexture(D3DFMT_A8R8G8B8, 4, 1, 1, false);
  const std::uint32_t alphas[4] = {0x00FFFFFFu, 0x40FFFFFFu, 0x80FFFFFFu, 0xFFFFFFFFu};
  executor->uploadTexture(mask, 0, {0, 0, 4, 1}, alphas, 16);
  GlTexture* target = renderTarget(D3DFMT_A8R8G8B8, 4, 4);
  executor->setTarget({target});
  resetState(4, 4);
  state.fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;
  state.textures[0] = fixtureTexture();
  state.textures[1] = mask;
  state.stages[1].colorOp = D3DTOP_SELECTARG1;
  state.stages[1].colorArg1 = D3DTA_CURRENT;
  state.stages[1].alphaOp = D3DTOP_MODULATE;
  state.stages[1].alphaArg1 = D3DTA_TEXTURE;
  state.stages[1].alphaArg2 = D3DTA_CURRENT;
  // The mask runs right to left.
  const DualTexVertex v[4] = {{-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 0, 1, 0},
                              {3.5f, 0.5f, 0, 0xFFFFFFFFu, 1, 0, 0, 0},
                              {-0.5f, -3.5f, 0, 0xFFFFFFFFu, 0, 1, 1, 1},
                              {3.5f, -3.5f, 0, 0xFFFFFFFFu, 1, 1, 0, 1}};
  executor->draw(state, D3DPT_TRIANGLESTRIP, 2, v, sizeof v[0]);
  const Frame frame = targetPixels(target, 4, 4);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(frame.rgbAt(x, 2), fixtureTexel(x, 2) & 0xFFFFFFu) << x;
    EXPECT_EQ(frame.at(x, 2) >> 24, alphas[3 - x] >> 24) << x;
  }
}

// A white light shines into the screen onto a white material, over an ambient of 0x40.
TEST_F(GlExecutorTest, LightingWithoutNormalsLeavesTheAmbientPart) {
  struct Case {
    const char* name;
    bool normal;
    float nz;
    std::uint32_t expected;
  };
  const Case cases[] = {{"no normal", false, 0, 0x404040},
                        {"facing the light", true, -1, 0xFFFFFF},
                        {"facing away", true, 1, 0x404040}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetState(kWidth, kHeight);
    clear({0, 0, kWidth, kHeight}, 0xFF000000u);
    state.render.lighting = TRUE;
    state.render.ambient = 0x00404040u;
    state.lights[0].set = state.lights[0].enabled = true;
    state.lights[0].light.Type = D3DLIGHT_DIRECTIONAL;
    state.lights[0].light.Diffuse = {1, 1, 1, 1};
    state.lights[0].light.Direction = {0, 0, 1};
    if (c.normal) {
      const MeshVertex v[4] = {{10, -10, 0, 0, 0, c.nz, 0, 0},
                               {30, -10, 0, 0, 0, c.nz, 0, 0},
                               {10, -30, 0, 0, 0, c.nz, 0, 0},
                               {30, -30, 0, 0, 0, c.nz, 0, 0}};
      state.fvf = kMeshFvf;
      executor->draw(state, D3DPT_TRIANGLESTRIP, 2, v, sizeof v[0]);
    } else {
      strip(10, 10, 30, 30, 0xFFFFFFFFu);
    }
    EXPECT_EQ(backBuffer().rgbAt(20, 20), c.expected);
  }
}

class QueueTest : public GlExecutorTest {
 protected:
  void TearDown() override {
    platform::d3d::setGlDrawQueueEnabled(true);
    GlExecutorTest::TearDown();
  }

  // 1,000 strips, the first half one colour textured, the second each its own colour blended;
  // the state changes once between them. The frame, and the OpenGL draws it took. The strips are
  // 8 x 8 so that no pixel samples on a texel boundary, where the rounding is the driver's.
  std::pair<Frame, std::uint64_t> frameOfStrips(bool queued) {
    platform::d3d::setGlDrawQueueEnabled(queued);
    resetState(kWidth, kHeight);
    clear({0, 0, kWidth, kHeight}, 0xFF102030u);
    GlTexture* texture = fixtureTexture();
    state.textures[0] = texture;
    const std::uint64_t before = platform::d3d::glDrawCalls();
    for (int i = 0; i < 1000; ++i) {
      if (i == 500) {
        state.textures[0] = nullptr;
        state.render.alphaBlendEnable = TRUE;
        state.render.srcBlend = D3DBLEND_SRCALPHA;
        state.render.destBlend = D3DBLEND_INVSRCALPHA;
        changed();
      }
      const float x = static_cast<float>(i % 50 * 8);
      const float y = static_cast<float>(i / 50 * 15);
      const D3DCOLOR color =
          i < 500 ? 0xFFFFFFFFu : 0x80000000u | static_cast<D3DCOLOR>(i * 2654435761u & 0xFFFFFF);
      strip(x - 0.5f, y - 0.5f, x + 7.5f, y + 7.5f, color);
    }
    executor->flush();
    const std::uint64_t calls = platform::d3d::glDrawCalls() - before;
    Frame frame = backBuffer();
    executor->destroyTexture(texture);
    state.textures[0] = nullptr;
    return {std::move(frame), calls};
  }
};

TEST_F(QueueTest, QueuedDrawsGiveTheFrameOfUnqueuedOnes) {
  const auto [queued, queuedCalls] = frameOfStrips(true);
  const auto [single, singleCalls] = frameOfStrips(false);
  EXPECT_EQ(queuedCalls, 2u);
  EXPECT_EQ(singleCalls, 1000u);
  ASSERT_EQ(queued.pixels.size(), single.pixels.size());
  EXPECT_TRUE(queued == single);
  EXPECT_EQ(queued.rgbAt(0, 0), fixtureTexel(0, 0) & 0xFFFFFF);
}

// A list longer than 16-bit indices reach is drawn in pieces: one draw of 11,000 one-pixel
// rectangles, each its own colour, lights the pixels the same rectangles drawn one by one do.
TEST_F(QueueTest, ALongListGivesTheFrameOfItsRectanglesDrawnOneByOne) {
  constexpr int kRects = 11000;
  std::vector<ScreenVertex> list;
  for (int i = 0; i < kRects; ++i) {
    const float x = static_cast<float>(i % kWidth);
    const float y = static_cast<float>(i / kWidth);
    const D3DCOLOR c = 0xFF000000u | static_cast<D3DCOLOR>(i * 2654435761u & 0xFFFFFF);
    const ScreenVertex l1{x - 0.5f, y - 0.5f, 0, 1, c, 0, 0}, r1{x + 0.5f, y - 0.5f, 0, 1, c, 0, 0};
    const ScreenVertex l2{x - 0.5f, y + 0.5f, 0, 1, c, 0, 0}, r2{x + 0.5f, y + 0.5f, 0, 1, c, 0, 0};
    list.insert(list.end(), {l1, r1, l2, r1, r2, l2});
  }
  const auto frameOf = [&](bool whole) {
    resetState(kWidth, kHeight);
    clear({0, 0, kWidth, kHeight}, 0xFF102030u);
    state.fvf = kScreenFvf;
    if (whole)
      executor->draw(state, D3DPT_TRIANGLELIST, 2 * kRects, list.data(), sizeof(ScreenVertex));
    for (int i = 0; !whole && i < kRects; ++i)
      executor->draw(state, D3DPT_TRIANGLELIST, 2, &list[6 * i], sizeof(ScreenVertex));
    executor->flush();
    return backBuffer();
  };
  const Frame whole = frameOf(true);
  const Frame single = frameOf(false);
  EXPECT_TRUE(whole == single);
  // The last rectangle lies in the second piece.
  EXPECT_EQ(whole.rgbAt((kRects - 1) % kWidth, (kRects - 1) / kWidth),
            (kRects - 1) * 2654435761u & 0xFFFFFF);
}

// Rectangles are queued as quads until another shape joins; then the queue is indexed. Every
// shape in one queue lights the pixels it lights drawn alone, a free quadrilateral with its
// corners' colours split along the diagonal it was drawn with.
TEST_F(QueueTest, QuadsAndOtherShapesInOneQueueGiveTheFrameOfEachDrawnAlone) {
  const auto vertex = [](float x, float y, D3DCOLOR c) {
    return ScreenVertex{x, y, 0, 1, c, 0, 0};
  };
  const std::vector<ScreenVertex> rectangleStrip = {
      vertex(9.5f, 9.5f, 0xFFFF0000u), vertex(49.5f, 9.5f, 0xFFFF0000u),
      vertex(9.5f, 39.5f, 0xFFFF0000u), vertex(49.5f, 39.5f, 0xFFFF0000u)};
  const std::vector<ScreenVertex> freeQuadStrip = {
      vertex(60, 10, 0xFFFF0000u), vertex(150, 20, 0xFF00FF00u), vertex(70, 90, 0xFF0000FFu),
      vertex(140, 120, 0xFFFFFFFFu)};
  std::vector<ScreenVertex> rectangleList;
  for (int i = 0; i < 3; ++i) {
    const float x = 160.0f + 30.0f * i;
    const D3DCOLOR c = 0xFF203040u + 0x300000u * i;
    const ScreenVertex c1 = vertex(x, 10, c), c2 = vertex(x + 20, 10, c),
                       c3 = vertex(x + 20, 40, c), c4 = vertex(x, 40, c);
    rectangleList.insert(rectangleList.end(), {c1, c2, c4, c2, c3, c4});
  }
  const std::vector<ScreenVertex> looseTriangles = {
      vertex(20, 150, 0xFF00FFFFu),  vertex(80, 150, 0xFF00FFFFu),  vertex(20, 200, 0xFF00FFFFu),
      vertex(100, 150, 0xFFFFFF00u), vertex(160, 150, 0xFFFFFF00u), vertex(160, 200, 0xFFFFFF00u)};
  const std::vector<ScreenVertex> fan = {
      vertex(250, 150, 0xFFFF00FFu), vertex(300, 150, 0xFFFF00FFu), vertex(300, 200, 0xFF808080u),
      vertex(250, 220, 0xFF808080u)};
  struct Run {
    D3DPRIMITIVETYPE type;
    const std::vector<ScreenVertex>* vertices;
    UINT primitives;
  };
  // Quads first, then shapes that are not, then quads again.
  const Run runs[] = {{D3DPT_TRIANGLESTRIP, &rectangleStrip, 2},
                      {D3DPT_TRIANGLELIST, &rectangleList, 6},
                      {D3DPT_TRIANGLESTRIP, &freeQuadStrip, 2},
                      {D3DPT_TRIANGLELIST, &looseTriangles, 2},
                      {D3DPT_TRIANGLEFAN, &fan, 2},
                      {D3DPT_TRIANGLESTRIP, &freeQuadStrip, 2}};
  const auto frameOf = [&](bool queued, std::size_t count) {
    platform::d3d::setGlDrawQueueEnabled(queued);
    resetState(kWidth, kHeight);
    clear({0, 0, kWidth, kHeight}, 0xFF102030u);
    state.fvf = kScreenFvf;
    for (std::size_t i = 0; i < count; ++i)
      executor->draw(state, runs[i].type, runs[i].primitives, runs[i].vertices->data(),
                     sizeof(ScreenVertex));
    executor->flush();
    return backBuffer();
  };
  // Only quads queued, and quads with the other shapes after them.
  for (const std::size_t count : {std::size_t{3}, std::size(runs)}) {
    SCOPED_TRACE(count);
    const Frame queued = frameOf(true, count);
    const Frame single = frameOf(false, count);
    int differing = 0;
    for (std::size_t i = 0; i < queued.pixels.size(); ++i)
      differing += queued.pixels[i] != single.pixels[i];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(queued.rgbAt(30, 25), 0xFF0000u);
    EXPECT_EQ(queued.rgbAt(170, 25), 0x203040u);
  }
}

TEST_F(GlExecutorTest, SwapChainThatIsNotWindowedTakesTheDisplay) {
  const int desktopWidth = GetSystemMetrics(SM_CXSCREEN);
  ASSERT_TRUE(setUpBackBuffer(320, 240, false, D3DFMT_UNKNOWN));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_TRUE(platform::windowRecord(window)->fullScreen);
  clear({0, 0, 320, 240}, 0xFFFF0000u);
  screenStrip(10, 10, 20, 20, 0xFF00FF00u);
  executor->present();
  // Presenting keeps the back buffer's size and contents for reading.
  clear({0, 0, 320, 240}, 0xFFFF0000u);
  screenStrip(10, 10, 20, 20, 0xFF00FF00u);
  const Frame frame = backBuffer();
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.rgbAt(15, 15), 0x00FF00u);
  EXPECT_EQ(frame.rgbAt(319, 239), 0xFF0000u);
  ASSERT_TRUE(setUpBackBuffer(kWidth, kHeight, true, D3DFMT_UNKNOWN));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), desktopWidth);
  EXPECT_FALSE(platform::windowRecord(window)->fullScreen);
}

TEST_F(GlExecutorTest, WorkIsFinishedWithoutWaiting) {
  clear({0, 0, kWidth, kHeight}, 0xFFFF0000u);
  strip(0, 0, kWidth, kHeight, 0xFF00FF00u);
  bool done = false;
  for (int i = 0; i < 5000 && !done; ++i) {
    done = executor->finished();
    if (!done) SDL_Delay(1);
  }
  EXPECT_TRUE(done);
}

TEST_F(GlExecutorTest, NothingIsDrawnOnceTheWindowIsGone) {
  GlTexture* texture = fixtureTexture();
  ASSERT_NE(texture, nullptr);
  popup->destroy();
  window = nullptr;
  strip(0, 0, 10, 10, 0xFFFFFFFFu);
  executor->flush();
  EXPECT_EQ(executor->createTexture(D3DFMT_A8R8G8B8, 4, 4, 1, false), nullptr);
  std::uint32_t pixels[4] = {};
  EXPECT_FALSE(executor->readTexture(texture, pixels, 16));
  EXPECT_FALSE(executor->readBackBuffer({0, 0, 4, 1}, pixels, 16, D3DFMT_X8R8G8B8));
  executor->present();
  EXPECT_TRUE(executor->finished());
  executor->destroyTexture(texture);
  executor->shutDown();
}

}  // namespace
}  // namespace d3dtest

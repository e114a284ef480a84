// Direct3D batch geometry on both renderers: where each add operation puts its vertices in either
// dynamic kind, their colours and texture coordinates, and the calls that add nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/d3d9/D3D9BatchFixture.h"

namespace d3d9test {
namespace batchgeometry {

using Point = std::pair<float, float>;
using Add = std::function<void(KBatch&)>;

// The buffer kinds as makeBatch takes them. Screen vertices carry an rhw and take the screen
// transform; world vertices have y pointing up and do not take it.
constexpr int kScreen = 0;
constexpr int kWorld = 1;

template <class Renderer>
class D3DBatchGeometry : public D3DBatchOn<Renderer> {
 protected:
  using Base = D3DBatchOn<Renderer>;
  using typename Base::BatchProbe;
  using typename Base::Module;

  // The positions expected in most tests are plain pixels less a half, so the transform has to be
  // off unless a test turns it on.
  void SetUp() override {
    Base::SetUp();
    Module::screenTransformOn = false;
  }
  // The transform lives in static members of the module and would outlast the test that set it, so
  // scale and offsets go back to their neutral values here.
  void TearDown() override {
    Module::screenTransformOn = false;
    Module::screenScale = 1.0f;
    Module::screenOffsetX = Module::screenOffsetY = 0.0f;
    Base::TearDown();
  }

  // The batch's screen vertices after one add on a fresh batch.
  std::vector<typename BatchProbe::ScreenVertex> screenVertices(const Add& add) {
    // Room for 500 vertices is far more than one add needs, so nothing is flushed and the system
    // copy still holds it all. Only the first mBatchVertexCount entries are taken, which makes the
    // result's size the number of vertices added.
    BatchProbe& batch = this->makeBatch(500, kScreen);
    batch.beginBatch(this->picture.get());
    add(batch);
    return {batch.mScreenVertices.begin(), batch.mScreenVertices.begin() + batch.mBatchVertexCount};
  }
  std::vector<typename BatchProbe::WorldVertex> worldVertices(const Add& add) {
    // The same reading for the world kind, again before any endBatch, so the values are those the
    // add operation wrote and not an upload.
    BatchProbe& batch = this->makeBatch(1200, kWorld);
    batch.beginBatch(this->picture.get());
    add(batch);
    return {batch.mWorldVertices.begin(), batch.mWorldVertices.begin() + batch.mBatchVertexCount};
  }
};
TYPED_TEST_SUITE(D3DBatchGeometry, d3dtest::Renderers, d3dtest::RendererNames);

// Keeps x and y alone, so that vertices of either kind can be compared with one list of points.
template <class Vertex>
std::vector<Point> positions(const std::vector<Vertex>& vertices) {
  std::vector<Point> out;
  for (const Vertex& v : vertices) out.emplace_back(v.x, v.y);
  return out;
}

// The rectangle order: (L, T), (R, T), (L, B), (R, T), (R, B), (L, B).
std::vector<Point> rectangle(float left, float top, float right, float bottom) {
  // Two triangles that share the diagonal from (R, T) to (L, B), six vertices in all. The texture
  // and rotation tests index into this order: 0 is the top left corner, 1 the top right, 2 the
  // bottom left and 4 the bottom right.
  return {{left, top}, {right, top}, {left, bottom}, {right, top}, {right, bottom}, {left, bottom}};
}

TYPED_TEST(D3DBatchGeometry, RectanglesMoveHalfAPixelAndComeInTheRectangleOrder) {
  struct Case {
    const char* name;
    Add add;
    std::vector<Point> screen;
  };
  // Zoom works about the centre: the 100 by 50 picture at (300, 400) has its centre at (350, 425),
  // so zoom 2 spans 250 to 450 and 375 to 475 before the half pixel comes off. A pivot of (10, 10)
  // moves the fixed point to (360, 435), and the left edge becomes 360 - 60 * 2 = 240, the top 435
  // - 35 * 2 = 365.
  const std::vector<Case> cases = {
      {"filled", [](KBatch& b) { b.addFilledRect(10, 20, 30, 40, 1, 0, 0, 1); },
       rectangle(9.5f, 19.5f, 29.5f, 39.5f)},
      {"flags", [](KBatch& b) { b.addRectFlags(10, 20, 110, 70, 300, 400, true, false); },
       rectangle(299.5f, 399.5f, 399.5f, 449.5f)},
      {"zoom 2",
       [](KBatch& b) { b.addRectFx(0, 0, 100, 50, 300, 400, 0, 2, 1, false, false, 0, 0); },
       rectangle(249.5f, 374.5f, 449.5f, 474.5f)},
      {"zoom 2 about a moved pivot",
       [](KBatch& b) { b.addRectFx(0, 0, 100, 50, 300, 400, 0, 2, 1, false, false, 10, 10); },
       rectangle(239.5f, 364.5f, 439.5f, 464.5f)},
      {"fx2", [](KBatch& b) { b.addRectFx2(0, 0, 100, 50, 300, 400, 2, 1, 0, 0); },
       rectangle(249.5f, 374.5f, 449.5f, 474.5f)},
      {"quad 1, 2, 4, 2, 3, 4",
       [](KBatch& b) { b.addQuad(0, 0, 1, 0, 1, 1, 0, 1, 10, 10, 20, 10, 20, 30, 10, 30); },
       {{9.5f, 9.5f}, {19.5f, 9.5f}, {9.5f, 29.5f}, {19.5f, 9.5f}, {19.5f, 29.5f}, {9.5f, 29.5f}}},
      {"triangle",
       [](KBatch& b) { b.addTriangle(1, 2, 3, 4, 5, 6, 1, 1, 1, 1); },
       {{0.5f, 1.5f}, {2.5f, 3.5f}, {4.5f, 5.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(positions(this->screenVertices(c.add)), c.screen);
    // The world points are the screen points with y negated after the half pixel is taken off, so
    // 19.5 becomes -19.5 and not -20.5.
    std::vector<Point> world = c.screen;
    for (Point& p : world) p.second = -p.second;
    EXPECT_EQ(positions(this->worldVertices(c.add)), world) << "y upward in the world kind";
  }
}

TYPED_TEST(D3DBatchGeometry, ScreenVerticesTakeTheScreenTransformLast) {
  TestFixture::Module::screenTransformOn = true;
  TestFixture::Module::screenScale = 2.0f;
  TestFixture::Module::screenOffsetX = 100.0f;
  TestFixture::Module::screenOffsetY = 50.0f;
  const Add add = [](KBatch& b) { b.addFilledRect(10, 20, 30, 40, 1, 0, 0, 1); };
  // The half pixel comes off before the scaling: (10 - 0.5) * 2 + 100 = 119 and (20 - 0.5) * 2 +
  // 50 = 89. Taken off afterwards it would give 119.5 and 89.5.
  EXPECT_EQ(positions(this->screenVertices(add)).at(0), Point(119.0f, 89.0f));
  EXPECT_EQ(positions(this->worldVertices(add)).at(0), Point(9.5f, -19.5f))
      << "not in the world kind";
}

TYPED_TEST(D3DBatchGeometry, FilledVerticesCarryTheirColourUnclampedAtDepthZero) {
  const auto filled =
      this->screenVertices([](KBatch& b) { b.addFilledRect(10, 20, 30, 40, 1, 0, 0, 1); });
  for (const auto& v : filled) {
    EXPECT_EQ(v.colour, 0xFFFF0000u);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.u, 0.0f);
  }
  const auto beyond =
      this->screenVertices([](KBatch& b) { b.addTriangle(0, 0, 1, 0, 0, 1, 1.5f, -0.5f, 0, 1); });
  // Each channel is multiplied by 255, truncated and cut to its low byte without a clamp. Red 1.5
  // gives 382, or 0x17E, which leaves 7E; green -0.5 gives -127, whose low byte is 81.
  EXPECT_EQ(beyond.at(0).colour, 0xFF7E8100u);
  const auto world =
      this->worldVertices([](KBatch& b) { b.addFilledRect(10, 20, 30, 40, 1, 0, 0, 1); });
  EXPECT_EQ(world.at(0).z, 0.0f);
  EXPECT_EQ(world.at(0).colour, 0xFFFF0000u);
}

TYPED_TEST(D3DBatchGeometry, TexelsAreDividedByTheTextureSizeAndFlipsSwapThem) {
  const auto flipped = this->screenVertices(
      [](KBatch& b) { b.addRectFlags(10, 20, 110, 70, 300, 400, true, false); });
  // The expected values divide by a picture 256 texels wide and 128 high. A horizontal flip gives
  // the left column the source's right edge, 110, and leaves v as it was.
  EXPECT_EQ(flipped.at(0).u, 110.0f / 256.0f) << "left column";
  EXPECT_EQ(flipped.at(1).u, 10.0f / 256.0f) << "right column";
  EXPECT_EQ(flipped.at(0).v, 20.0f / 128.0f);
  EXPECT_EQ(flipped.at(2).v, 70.0f / 128.0f);
  const auto both = this->screenVertices(
      [](KBatch& b) { b.addRectFx(10, 20, 110, 70, 300, 400, 0, 1, 1, true, true, 0, 0); });
  EXPECT_EQ(both.at(0).u, 110.0f / 256.0f);
  EXPECT_EQ(both.at(0).v, 70.0f / 128.0f);
  // Vertex 4 is the bottom right corner, so with both flips it takes the source's left and top
  // edges, 10 and 20.
  EXPECT_EQ(both.at(4).u, 10.0f / 256.0f);
  EXPECT_EQ(both.at(4).v, 20.0f / 128.0f);
  for (const auto& v : flipped) EXPECT_EQ(v.colour, 0xFFFFFFFFu) << "the picture's blit colour";
}

TYPED_TEST(D3DBatchGeometry, RotationTurnsAboutTheZoomedCentreCounterClockwise) {
  const auto turned = this->screenVertices(
      [](KBatch& b) { b.addRectFx(0, 0, 100, 50, 300, 400, 90, 1, 1, false, false, 0, 0); });
  ASSERT_EQ(turned.size(), 6u);
  // The rectangle spans (300, 400) to (400, 450) with its centre at (350, 425). Its top left
  // corner lies at (-50, -25) from there; a quarter turn counter-clockwise, with y down, takes it
  // to (-25, 50), that is (325, 475), less the half pixel. The comparison allows for the rounding
  // of sine and cosine.
  EXPECT_FLOAT_EQ(turned[0].x, 324.5f);
  EXPECT_FLOAT_EQ(turned[0].y, 474.5f);
  EXPECT_FLOAT_EQ(turned[1].x, 324.5f);
  EXPECT_FLOAT_EQ(turned[1].y, 374.5f);
}

TYPED_TEST(D3DBatchGeometry, AlphaAndZoomDecideWhetherAnythingIsAdded) {
  struct Case {
    const char* name;
    Add add;
    std::size_t vertices;
  };
  // Zero alpha and a zoom of zero or below add no vertices. The tiny alpha shows that the test is
  // on the float itself: 1e-6 would be 0 as a colour byte, yet the triangle is still added.
  const std::vector<Case> cases = {
      {"fx zoom 0", [](KBatch& b) { b.addRectFx(0, 0, 10, 10, 0, 0, 0, 0, 1, false, false, 0, 0); },
       0},
      {"fx alpha 0",
       [](KBatch& b) { b.addRectFx(0, 0, 10, 10, 0, 0, 0, 1, 0, false, false, 0, 0); }, 0},
      {"fx2 zoom -1", [](KBatch& b) { b.addRectFx2(0, 0, 10, 10, 0, 0, -1, 1, 0, 0); }, 0},
      {"fx2 alpha 0", [](KBatch& b) { b.addRectFx2(0, 0, 10, 10, 0, 0, 1, 0, 0, 0); }, 0},
      {"filled alpha 0", [](KBatch& b) { b.addFilledRect(0, 0, 10, 10, 1, 1, 1, 0); }, 0},
      {"triangle alpha 0", [](KBatch& b) { b.addTriangle(0, 0, 1, 0, 0, 1, 1, 1, 1, 0); }, 0},
      {"tiny alpha", [](KBatch& b) { b.addTriangle(0, 0, 1, 0, 0, 1, 1, 1, 1, 1e-6f); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(this->screenVertices(c.add).size(), c.vertices);
  }
  const auto half = this->screenVertices(
      [](KBatch& b) { b.addRectFx(0, 0, 10, 10, 0, 0, 0, 1, 0.5f, false, false, 0, 0); });
  // 0.5 * 255 is 127.5 and is truncated to 127, or 0x7F; rounding up would give 0x80.
  EXPECT_EQ(half.at(0).colour >> 24, 0x7Fu);
}

TYPED_TEST(D3DBatchGeometry, TrianglesWithDepthKeepZAndTakeTheReciprocalOfW) {
  const auto lit = this->screenVertices([](KBatch& b) {
    // The three texel pairs come first, then x, y, z, w and a colour for each corner, and one
    // alpha for all at the end.
    b.addTriangle3DColored(0, 0, 128, 0, 0, 64, 10, 20, 0.25f, -2, 0.5f, 1, 0, 30, 20, 0.5f, 4, 1,
                           1, 1, 10, 40, 0.75f, 1, 0, 0, 1);
  });
  ASSERT_EQ(lit.size(), 3u);
  EXPECT_EQ(positions(lit), (std::vector<Point>{{9.5f, 19.5f}, {29.5f, 19.5f}, {9.5f, 39.5f}}));
  EXPECT_EQ(lit[0].z, 0.25f);
  // The reciprocal is of the magnitude of w: the first corner's -2 gives 0.5 and not -0.5, the
  // second's 4 gives 0.25.
  EXPECT_EQ(lit[0].rhw, 0.5f);
  EXPECT_EQ(lit[1].rhw, 0.25f);
  EXPECT_EQ(lit[0].colour, 0xFF7FFF00u);
  EXPECT_EQ(lit[2].colour, 0xFF0000FFu);
  EXPECT_EQ(lit[1].u, 0.5f);
  EXPECT_EQ(lit[2].v, 0.5f);
  // Here each corner has one brightness in place of a colour, spread over red, green and blue: 0.5
  // becomes 7F in all three and 0 becomes black, with alpha still full.
  const auto shaded = this->screenVertices([](KBatch& b) {
    b.addTriangle3DLit(0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0.5f, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0);
  });
  EXPECT_EQ(shaded.at(0).colour, 0xFF7F7F7Fu);
  EXPECT_EQ(shaded.at(2).colour, 0xFF000000u);
  const auto refused = this->worldVertices(
      [](KBatch& b) { b.addTriangle3D(0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1); });
  EXPECT_TRUE(refused.empty()) << "the world kind takes no triangles with depth";
}

TYPED_TEST(D3DBatchGeometry, ARectangleFlushesOnlyWhenFewerThanSixVerticesAreFree) {
  // After the first rectangle a capacity of 12 leaves exactly six vertices free, so the second
  // fits and nothing is drawn. A capacity of 11 leaves five, so the first rectangle is drawn and
  // the count starts again with the six of the second.
  for (int capacity : {12, 11}) {
    SCOPED_TRACE(capacity);
    // The draws of the capacity before must not count here. Neither batch is ended, so a draw can
    // come only from a flush.
    this->clearCalls();
    typename TestFixture::BatchProbe& batch = this->makeBatch(capacity, kScreen);
    batch.beginBatch(this->picture.get());
    batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
    batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
    EXPECT_EQ(this->calls("DrawPrimitive").size(), capacity == 12 ? 0u : 1u);
    EXPECT_EQ(batch.mBatchVertexCount, capacity == 12 ? 12 : 6);
  }
}

}  // namespace batchgeometry
}  // namespace d3d9test

// The Direct3D pictures' (both renderers') turned, scaled, stretched and quadrilateral blits on the
// recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/d3d9/PictureDrawFixture.h"

namespace d3d9test::picturedraw {
namespace {

// Runs each test once per renderer. The base class depends on the template parameter, so inherited
// members have to be reached through this-> or TestFixture.
template <class Renderer>
class PictureBlitFx : public PictureDrawOn<Renderer> {};
TYPED_TEST_SUITE(PictureBlitFx, d3dtest::Renderers, d3dtest::RendererNames);

std::vector<std::vector<double>> cornersOf(const std::vector<Vertex>& vertices) {
  std::vector<std::vector<double>> out;
  for (const Vertex& v : vertices) out.push_back({v.at(0), v.at(1)});
  return out;
}

// Half the absolute cross product of two edges. The winding therefore does not matter, and three
// corners in a line give 0.
double triangleArea(const std::vector<Vertex>& t) {
  return std::fabs((t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) -
                   (t[2][0] - t[0][0]) * (t[1][1] - t[0][1])) /
         2;
}

TYPED_TEST(PictureBlitFx, TurnedBlitsDrawAboutTheCentreUnderTheirWorld) {
  this->open();
  typename TestFixture::DrawnPicture picture;
  this->make(picture, 256, 128);
  // The source is 100 x 50 and lands at 300, 200, so its centre is 350, 225. Half a pixel off and
  // y negated give the translation 349.5, -224.5, with corners at 50 and 25 either side of it.
  const std::vector<std::pair<const char*, std::function<void()>>> blits = {
      {"blitRectFx",
       [&] { picture.blitRectFx(10, 20, 110, 70, 300, 200, 0, 1, false, false, 0, 0); }},
      {"blitAlphaRectFx",
       [&] { picture.blitAlphaRectFx(10, 20, 110, 70, 300, 200, 0, 1, 1, false, false, 0, 0); }},
      {"blitRectFxF",
       [&] { picture.blitRectFxF(10, 20, 110, 70, 300, 200, 0, 1, false, false, 0, 0); }},
      {"blitAlphaRectFxF",
       [&] { picture.blitAlphaRectFxF(10, 20, 110, 70, 300, 200, 0, 1, 1, false, false, 0, 0); }},
  };
  for (const auto& [what, blit] : blits) {
    SCOPED_TRACE(what);
    this->clearCalls();
    blit();
    ASSERT_EQ(this->count("SetTransform"), 1u);
    EXPECT_EQ(matrixOf(this->calls("SetTransform")[0]),
              (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 349.5, -224.5, 0, 1}));
    ASSERT_EQ(this->draws().size(), 1u);
    EXPECT_EQ(cornersOf(this->draws()[0]),
              (std::vector<std::vector<double>>{{-50, 25}, {50, 25}, {-50, -25}, {50, -25}}));
    // The blit leaves its own world matrix on the device; the flag tells the next plain draw to
    // put the identity back.
    EXPECT_TRUE(TestFixture::Module::worldMatrixDirty);
  }

  // A quarter turn takes x to y: counter-clockwise, y being up.
  this->clearCalls();
  // Angle 90 and scale 2: the first row is 2 * (cos, sin) = (0, 2) and the second 2 * (-sin, cos)
  // = (-2, 0).
  picture.blitRectFx(10, 20, 110, 70, 300, 200, 90, 2, false, false, 0, 0);
  const std::vector<double> world = matrixOf(this->calls("SetTransform").at(0));
  EXPECT_NEAR(world[0], 0, 1e-6);
  EXPECT_NEAR(world[1], 2, 1e-6);
  EXPECT_NEAR(world[4], -2, 1e-6);
  EXPECT_NEAR(world[5], 0, 1e-6);
  // Turning and scaling happen about the centre, so the translation is the same as in the unscaled
  // blits above.
  EXPECT_EQ(world[12], 349.5);
}

TYPED_TEST(PictureBlitFx, TurnedBlitsNeedAScaleAndTheAlphaFormsAnAlpha) {
  this->open();
  typename TestFixture::DrawnPicture picture, split;
  this->make(picture, 64, 64);
  this->make(split, 128, 64, 0xFFFFFFFF, {piece(0, 0, 64, 64, 0), piece(64, 0, 128, 64, 1)});
  // NaN fails every ordered comparison, so a guard that merely rejects scale <= 0 would let it
  // through. The scale has to be proved greater than 0.
  const float nan = std::nanf("");
  for (typename TestFixture::DrawnPicture* p : {&picture, &split}) {
    const std::vector<std::pair<const char*, std::function<void()>>> blits = {
        {"scale 0", [&] { p->blitRectFx(0, 0, 64, 64, 0, 0, 0, 0, false, false, 0, 0); }},
        {"scale -1", [&] { p->blitRectFxF(0, 0, 64, 64, 0, 0, 0, -1, false, false, 0, 0); }},
        {"scale NaN",
         [&] { p->blitAlphaRectFx(0, 0, 64, 64, 0, 0, 0, nan, 1, false, false, 0, 0); }},
        {"alpha 0", [&] { p->blitAlphaRectFx(0, 0, 64, 64, 0, 0, 0, 1, 0, false, false, 0, 0); }},
        {"alpha -1",
         [&] { p->blitAlphaRectFxF(0, 0, 64, 64, 0, 0, 0, 1, -1, false, false, 0, 0); }},
    };
    for (const auto& [what, blit] : blits) {
      SCOPED_TRACE(std::string(what) + (p == &split ? " with pieces" : ""));
      // Cleared by hand, so that a blit which touches the world before giving up shows in the
      // flag.
      TestFixture::Module::worldMatrixDirty = false;
      this->clearCalls();
      blit();
      // A refused blit leaves no trace at all, not even a texture or blending state.
      EXPECT_TRUE(this->calls().empty());
      EXPECT_FALSE(TestFixture::Module::worldMatrixDirty);
    }
  }
}

TYPED_TEST(PictureBlitFx, StretchedBlitsReadTextureZeroIntoTheDestination) {
  this->open();
  typename TestFixture::DrawnPicture picture, split;
  this->make(picture, 128, 64);
  // The texture indices are swapped: the first piece lies in texture 1. Binding mTextures[0] in a
  // single draw thus shows that the blit ignores the pieces.
  this->make(split, 128, 64, 0xFFFFFFFF, {piece(0, 0, 64, 64, 1), piece(64, 0, 128, 64, 0)});
  for (typename TestFixture::DrawnPicture* p : {&picture, &split}) {
    SCOPED_TRACE(p == &split ? "with pieces" : "whole");
    this->clearCalls();
    p->blitStretched(0, 0, 100, 50, 100, 200, 300, 260, 1, 0, false, false, 0, 0);
    EXPECT_EQ(TestFixture::Module::boundTexture, p->mTextures[0]);
    // The destination 100..300 by 200..260 is 200 x 60 about 200, 230. Its size goes into the
    // vertices, 100 and 30 either side, and the matrix keeps a scale of 1.
    EXPECT_EQ(matrixOf(this->calls("SetTransform").at(0)),
              (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 199.5, -229.5, 0, 1}));
    ASSERT_EQ(this->draws().size(), 1u);
    EXPECT_EQ(cornersOf(this->draws()[0]),
              (std::vector<std::vector<double>>{{-100, 30}, {100, 30}, {-100, -30}, {100, -30}}));
  }
}

TYPED_TEST(PictureBlitFx, AQuadrilateralIsOneStripSplitAlongTheSecondDiagonal) {
  this->open();
  typename TestFixture::DrawnPicture picture;
  this->make(picture, 128, 64);
  picture.blitQuad(0, 0, 64, 0, 64, 32, 0, 32, 10, 20, 80, 20, 70, 60, 5, 50);
  ASSERT_EQ(this->draws().size(), 1u);
  const std::vector<Vertex> strip = this->draws()[0];
  // Corners are given round the outline but sent as 1, 2, 4, 3, which makes the triangles 1, 2, 4
  // and 2, 4, 3 share the diagonal from 2 to 4. Corner 4, at 5, 50, becomes 4.5, -49.5.
  EXPECT_EQ(cornersOf(strip), (std::vector<std::vector<double>>{
                                  {9.5, -19.5}, {79.5, -19.5}, {4.5, -49.5}, {69.5, -59.5}}));
  // The last strip vertex is corner 3, whose source 64, 32 in a 128 x 64 texture is 0.5, 0.5.
  // Entries 4 and 5 follow x, y, z and the colour.
  EXPECT_EQ(strip[3][4], 0.5);
  EXPECT_EQ(strip[3][5], 0.5);
  EXPECT_EQ(this->calls("DrawPrimitiveUP")[0].arguments.at(0), std::to_string(D3DPT_TRIANGLESTRIP));
}

TYPED_TEST(PictureBlitFx, AQuadrilateralOverPiecesIsCutIntoTrianglesAndSkipsThinPieces) {
  this->open();
  typename TestFixture::DrawnPicture split;
  // The middle piece is a column one pixel wide, from 64 to 65, which the quadrilateral leaves
  // out.
  this->make(split, 128, 64, 0xFFFFFFFF,
             {piece(0, 0, 64, 64, 0), piece(64, 0, 65, 64, 1), piece(65, 0, 128, 64, 2)});
  struct Case {
    const char* what;
    float source[8];
    double area;
  };
  // In the second case triangle 1, 3, 4 covers 100 * 60 / 2 = 3000. Its slanted edge is y = 0.6x,
  // so the skipped column takes 0.6 * 64.5 = 38.7 away, leaving 2961.3.
  const std::vector<Case> cases = {
      // The whole picture onto itself, without the one-pixel column.
      {"whole", {0, 0, 128, 0, 128, 64, 0, 64}, 127 * 64},
      // Corners 1, 2, 3 in a line: only the triangle 1, 3, 4 is drawn.
      {"degenerate half", {0, 0, 50, 0, 100, 0, 100, 60}, 3000 - 0.6 * 64.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    this->clearCalls();
    const float* s = c.source;
    // Source and destination corners are the same, so the drawn area can be counted in source
    // pixels; the half-pixel shift does not alter it.
    split.blitQuad(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[0], s[1], s[2], s[3], s[4],
                   s[5], s[6], s[7]);
    double area = 0;
    for (const auto& call : this->calls("DrawPrimitiveUP")) {
      EXPECT_EQ(call.arguments.at(0), std::to_string(D3DPT_TRIANGLELIST));
      EXPECT_EQ(call.arguments.at(1), "1");
      const std::vector<Vertex> triangle = verticesOf(call);
      ASSERT_EQ(triangle.size(), 3u);
      // Slivers without area must be dropped before they are sent, not drawn as nothing.
      EXPECT_GT(triangleArea(triangle), 0);
      area += triangleArea(triangle);
    }
    EXPECT_NEAR(area, c.area, 0.01);
    EXPECT_FALSE(TestFixture::Module::worldMatrixDirty);
  }

  // A lost device draws none of it.
  this->window->markDeviceLost();
  this->clearCalls();
  split.blitQuad(0, 0, 128, 0, 128, 64, 0, 64, 0, 0, 128, 0, 128, 64, 0, 64);
  EXPECT_EQ(this->count("DrawPrimitiveUP"), 0u);
}

}  // namespace
}  // namespace d3d9test::picturedraw

// The walk over the pieces of a Direct3D picture (either renderer) cut into several textures, on
// the recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/engine/d3d9/PictureDrawFixture.h"

namespace d3d9test::picturedraw {
namespace {

// One drawn part: its top-left corner (y up) and its size.
struct Part {
  // As y points up, the part covers y - height to y. The tests' corners are whole numbers, so the
  // exact comparison below is enough.
  double x, y, width, height;
  bool operator==(const Part&) const = default;
};

// Runs each test once per renderer. The base class depends on the template parameter, so its
// members have to be named through Base, TestFixture or this.
template <class Renderer>
class SplitWalk : public PictureDrawOn<Renderer> {
 protected:
  using Base = PictureDrawOn<Renderer>;
  using typename Base::DrawnPicture;
  using typename Base::Module;

  // The drawn parts and the world translation.
  static std::vector<Part> parts() {
    // Reduces each drawn part to its bounding box, so the result does not depend on the order of
    // the corners, which a mirrored draw may change. The order of the parts is kept, and the tests
    // compare it.
    std::vector<Part> out;
    for (const std::vector<Vertex>& corners : Base::draws()) {
      double left = corners[0][0], right = left, top = corners[0][1], bottom = top;
      for (const Vertex& v : corners) {
        left = std::min(left, v[0]);
        right = std::max(right, v[0]);
        top = std::max(top, v[1]);
        bottom = std::min(bottom, v[1]);
      }
      out.push_back({left, top, right - left, top - bottom});
    }
    return out;
  }

  // Takes the first SetTransform since the calls were last cleared; elements 12 and 13 are the x
  // and y of the matrix's translation row. With no such call, at() throws and the test fails.
  static std::vector<double> translation() {
    const std::vector<double> world = matrixOf(Base::calls("SetTransform").at(0));
    return {world[12], world[13]};
  }

  // 1024 x 768 as top left, top right, bottom left, bottom right, each in its own texture.
  void makeScreen(DrawnPicture& picture) {
    Base::make(picture, 1024, 768, 0xFFFFFFFF,
               {piece(0, 0, 512, 512, 0), piece(512, 0, 1024, 512, 1), piece(0, 512, 512, 768, 2),
                piece(512, 512, 1024, 768, 3)});
  }
};

TYPED_TEST_SUITE(SplitWalk, d3dtest::Renderers, d3dtest::RendererNames);

// The world is moved to the middle of the picture, (512, -384) with y up, less half a pixel each
// way: 511.5 and -383.5. The parts are measured from that middle, so the first starts at (-512,
// 384).
TYPED_TEST(SplitWalk, TheWholePictureIsDrawnPieceByPiece) {
  this->open();
  typename TestFixture::DrawnPicture picture;
  this->makeScreen(picture);
  picture.blitSplitPicture(0, 0, 1024, 768, 0, 0, 0, 1, false, false, 0, 0);
  EXPECT_EQ(TestFixture::translation(), (std::vector<double>{511.5, -383.5}));
  EXPECT_EQ(
      TestFixture::parts(),
      (std::vector<Part>{
          {-512, 384, 512, 512}, {0, 384, 512, 512}, {-512, -128, 512, 256}, {0, -128, 512, 256}}));
  // Texels (0, 0)-(512, 512) of the first texture, (0, 0)-(512, 256) of the last.
  const auto all = this->draws();
  // Elements 4 and 5 of a vertex are its texture coordinates, as fractions of the texture.
  EXPECT_EQ(all.front()[3][4], 1.0);
  EXPECT_EQ(all.front()[3][5], 1.0);
  EXPECT_EQ(all.back()[0][4], 0.0);
  EXPECT_EQ(all.back()[3][5], 1.0);
  EXPECT_TRUE(TestFixture::Module::worldMatrixDirty);
  EXPECT_FALSE(TestFixture::Module::alphaBlendOn);
}

// The source is 300 x 200, so its corner is at (-150, 100) from the middle. The cuts at 512 give
// widths of 512 - 400 = 112 and 700 - 512 = 188, and heights of 112 and 88. Mirrored, the pieces
// keep their order but change sides: the first now runs from 38 to 150.
TYPED_TEST(SplitWalk, ASourceAcrossFourPiecesAndItsMirror) {
  this->open();
  typename TestFixture::DrawnPicture picture;
  this->makeScreen(picture);
  picture.blitSplitPicture(400, 400, 700, 600, 10, 20, 0, 1, false, false, 0, 0);
  EXPECT_EQ(
      TestFixture::parts(),
      (std::vector<Part>{
          {-150, 100, 112, 112}, {-38, 100, 188, 112}, {-150, -12, 112, 88}, {-38, -12, 188, 88}}));
  this->clearCalls();
  picture.blitSplitPicture(400, 400, 700, 600, 10, 20, 0, 1, true, false, 0, 0);
  EXPECT_EQ(
      TestFixture::parts(),
      (std::vector<Part>{
          {38, 100, 112, 112}, {-150, 100, 188, 112}, {38, -12, 112, 88}, {-150, -12, 188, 88}}));
}

TYPED_TEST(SplitWalk, ASourceLeftOfAndAboveThePictureIsCutThere) {
  this->open();
  typename TestFixture::DrawnPicture picture;
  this->make(picture, 128, 100, 0xFFFFFFFF, {piece(0, 0, 64, 100, 0), piece(64, 0, 128, 100, 1)});
  picture.blitAlphaSplitPicture(-50, -30, 100, 100, 0, 0, 0, 1, 1, false, false, 0, 0);
  EXPECT_EQ(TestFixture::translation(), (std::vector<double>{74.5, -64.5}));
  EXPECT_EQ(TestFixture::parts(), (std::vector<Part>{{-25, 35, 64, 100}, {39, 35, 36, 100}}));
  EXPECT_TRUE(TestFixture::Module::alphaBlendOn);
}

// The left piece is 512 high while the right column is split at 256. When the walk reaches the
// second row, the left piece covers that row too and must not be drawn again.
TYPED_TEST(SplitWalk, APieceTallerThanItsRowIsDrawnOnce) {
  this->open();
  typename TestFixture::DrawnPicture picture;
  this->make(
      picture, 600, 512, 0xFFFFFFFF,
      {piece(0, 0, 512, 512, 0), piece(512, 0, 600, 256, 1), piece(512, 256, 600, 512, 1, 0, 256)});
  picture.blitSplitPicture(0, 0, 600, 512, 0, 0, 0, 1, false, false, 0, 0);
  EXPECT_EQ(TestFixture::parts(),
            (std::vector<Part>{{-300, 256, 512, 512}, {212, 256, 88, 256}, {212, 0, 88, 256}}));

  // A source wider than the pieces ends each row at the first point none covers.
  this->clearCalls();
  // Nothing covers x from 600 to 900, so the same three parts come out.
  picture.blitSplitPicture(0, 0, 900, 512, 0, 0, 0, 1, false, false, 0, 0);
  EXPECT_EQ(TestFixture::parts().size(), 3u);
}

// Scale 0 stops before any device call. A source with equal left and right edges gets past that
// point, so the world is set although no part is drawn.
TYPED_TEST(SplitWalk, TheWorldIsSetWhenTheScaleAllowsEvenIfNothingIsDrawn) {
  this->open();
  typename TestFixture::DrawnPicture picture;
  this->makeScreen(picture);
  picture.blitSplitPicture(0, 0, 100, 100, 0, 0, 0, 0, false, false, 0, 0);
  EXPECT_TRUE(this->calls().empty()) << "scale 0";
  picture.blitRectFxSplit(10, 10, 10, 50, 0, 0, 0, 1, false, false, 0, 0);
  EXPECT_EQ(this->count("SetTransform"), 1u) << "no width";
  EXPECT_EQ(this->count("DrawPrimitiveUP"), 0u);
  // The alpha form does not look at the alpha.
  this->clearCalls();
  picture.blitAlphaRectFxSplit(0, 0, 100, 100, 0, 0, 0, 1, 0, false, false, 0, 0);
  EXPECT_EQ(this->count("DrawPrimitiveUP"), 1u);
  // Element 3 is the vertex colour: alpha 0 reaches its top byte and the part is still drawn,
  // though invisible when blended.
  EXPECT_EQ(this->draws()[0][0][3], 0x00FFFFFF);
}

// Infinities, NaN and huge values must neither loop forever nor draw more than the four pieces
// there are. At 1e30 neighbouring floats lie much further apart than 512, so a walk that advanced
// by adding a piece's width would stay where it is.
TYPED_TEST(SplitWalk, EndsOnAnySource) {
  this->open();
  typename TestFixture::DrawnPicture picture;
  this->makeScreen(picture);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::nanf("");
  const float sources[][4] = {
      {0, 0, inf, inf},    {-inf, -inf, inf, inf},       {nan, nan, 100, 100},
      {0, 0, nan, nan},    {1e30f, 1e30f, 3e38f, 3e38f}, {0, 1e30f, 100, inf},
      {100, 0, 3e38f, 100}};
  for (const auto& s : sources) {
    SCOPED_TRACE(testing::Message() << s[0] << " " << s[1] << " " << s[2] << " " << s[3]);
    this->clearCalls();
    picture.blitSplitPicture(s[0], s[1], s[2], s[3], 0, 0, 0, 1, false, false, 0, 0);
    EXPECT_LE(this->count("DrawPrimitiveUP"), 4u);
  }
}

}  // namespace
}  // namespace d3d9test::picturedraw

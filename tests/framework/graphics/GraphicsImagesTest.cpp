// Image drawing: the quads and triangles each form hands the engine, on recording pictures.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/graphics/Transform.h"
#include "tests/framework/graphics/ContextFixture.h"

namespace {

using Plumo::Color;
using Plumo::PlumoImage;
using Plumo::Rect;
using Plumo::TriVertex;
using testsupport::RecordedCall;
using testsupport::RecordingGraphic;

// A quad as source corners then destination corners, clockwise from the top left.
struct Quad {
  // Both lists hold eight numbers, x before y for each corner.
  std::vector<double> source;
  std::vector<double> dest;
};

// Turns each recorded blitQuad call into a Quad, in call order: the first eight numbers are the
// source, the rest the destination. The tests rely on that order when they index the result.
std::vector<Quad> quadsOf(RecordingGraphic* picture) {
  std::vector<Quad> quads;
  for (const RecordedCall& c : picture->calls.named("blitQuad")) {
    quads.push_back(
        {{c.numbers.begin(), c.numbers.begin() + 8}, {c.numbers.begin() + 8, c.numbers.end()}});
  }
  return quads;
}

// Destination corners of an axis-aligned rectangle, clockwise from the top left.
std::vector<double> corners(double x, double y, double w, double h) {
  // For example, corners(4, 2, 8, 6) gives 4, 2, 12, 2, 12, 8, 4, 8.
  return {x, y, x + w, y, x + w, y + h, x, y + h};
}

// The sheet is 32 x 16, and most expected numbers below derive from that size. The picture pointer
// is borrowed from the sheet, so the sheet has to be declared first and outlive its use. image()
// clears the recorded calls, so each test starts with an empty record.
class ImageTest : public ContextTest {
 protected:
  ImageTest() : sheet(image(32, 16)), picture(pictureOf(sheet.get())) {}

  std::unique_ptr<PlumoImage> sheet;
  RecordingGraphic* picture;
  TestGraphics g;
};

// The destination is position plus translation, 10.25 + 3.5 = 13.75 and 20 - 1 = 19, and keeps its
// fraction. The integer form is translated in the same way.
TEST_F(ImageTest, APlainDrawPutsTheSourceTopLeftAtThePositionPlusTheTranslation) {
  g.TranslateF(3.5f, -1.0f);
  g.DrawImageF(sheet.get(), 10.25f, 20.0f, Rect(4, 2, 8, 6));
  g.DrawImage(sheet.get(), 0, 0);
  const auto quads = quadsOf(picture);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].source, corners(4, 2, 8, 6));
  EXPECT_EQ(quads[0].dest, corners(13.75, 19, 8, 6));
  EXPECT_EQ(quads[1].source, corners(0, 0, 32, 16));
  EXPECT_EQ(quads[1].dest, corners(3.5, -1, 32, 16));
}

TEST_F(ImageTest, ThePictureStateFollowsTheColourModeAndFilters) {
  // Colour counts only when colorizing is on, otherwise white is expected; 51 and 102 become 0.2
  // and 0.4 when divided by 255. Draw mode 1 is the one that expects alpha mode 0. Smoothing needs
  // the linear filter on and an image that does not forbid filtering.
  struct Case {
    bool colorize;
    int drawMode;
    bool linear, noFiltering;
    std::vector<double> color;
    int alphaMode;
    bool smooth;
  } cases[] = {
      {false, 0, false, false, {1, 1, 1, 1}, 1, false},
      {true, 0, true, false, {1, 0, 0.2, 0.4}, 1, true},
      {false, 1, true, true, {1, 1, 1, 1}, 0, false},
      {false, 2, false, true, {1, 1, 1, 1}, 1, false},
  };
  for (const Case& c : cases) {
    g.SetColor(Color(255, 0, 51, 102));
    g.SetColorizeImages(c.colorize);
    g.SetDrawMode(c.drawMode);
    g.SetLinearFilter(c.linear);
    sheet->SetNoFiltering(c.noFiltering);
    // Cleared per row, so that the last setBlitColor found below belongs to this row's draw.
    picture->calls.clear();
    g.DrawImage(sheet.get(), 0, 0);
    SCOPED_TRACE(testing::Message() << "mode " << c.drawMode);
    const auto color = picture->calls.last("setBlitColor").numbers;
    ASSERT_EQ(color.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(color[i], c.color[i], 1e-6);
    EXPECT_EQ(picture->alphaMode, c.alphaMode);
    EXPECT_EQ(picture->smooth, c.smooth);
  }
}

// The source asks for 32 x 16 texels from (16, 8), but the sheet ends at (32, 16). Clamping leaves
// 16 x 8 and shrinks the destination equally instead of stretching the remainder; wrap mode 1
// passes the full rectangle on.
TEST_F(ImageTest, ClampCutsTheSourceAtTheEdgeAndRepeatDoesNot) {
  g.DrawImage(sheet.get(), 0, 0, Rect(16, 8, 32, 16));
  sheet->SetWrapMode(1);
  g.DrawImage(sheet.get(), 0, 0, Rect(16, 8, 32, 16));
  const auto quads = quadsOf(picture);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].source, corners(16, 8, 16, 8));
  EXPECT_EQ(quads[0].dest, corners(0, 0, 16, 8));
  EXPECT_EQ(quads[1].source, corners(16, 8, 32, 16));
  EXPECT_EQ(quads[1].dest, corners(0, 0, 32, 16));
  // Nothing is left of a source that starts past the edge.
  g.DrawImage(sheet.get(), 0, 0, Rect(40, 0, 8, 8));
  sheet->SetWrapMode(0);
  g.DrawImage(sheet.get(), 0, 0, Rect(40, 0, 8, 8));
  // Of the two draws from x = 40, beyond the width of 32, the repeating one adds the third quad
  // and the clamped one adds nothing.
  EXPECT_EQ(quadsOf(picture).size(), 3u);
}

TEST_F(ImageTest, StretchingAndMirroringKeepTheDestinationRectangle) {
  const Rect whole(0, 0, 32, 16);
  g.DrawImage(sheet.get(), Rect(10, 20, 32, 16), whole);
  g.DrawImage(sheet.get(), 10, 20, 64, 16);
  g.DrawImageStretched(sheet.get(), Rect(10, 20, 16, 32), whole);
  // With the mirror flag false this form must match the plain draw in quads[0].
  g.DrawImageMirror(sheet.get(), Rect(10, 20, 32, 16), whole, false);
  g.DrawImageMirror(sheet.get(), Rect(10, 20, 64, 16), whole, true);
  g.DrawImageMirror(sheet.get(), 10, 20, true);
  const auto quads = quadsOf(picture);
  ASSERT_EQ(quads.size(), 6u);
  EXPECT_EQ(quads[0].dest, corners(10, 20, 32, 16));
  EXPECT_EQ(quads[1].dest, corners(10, 20, 64, 16));
  EXPECT_EQ(quads[2].dest, corners(10, 20, 16, 32));
  EXPECT_EQ(quads[3].dest, quads[0].dest);
  // Mirrored: the source's left edge lands on the destination's right edge.
  EXPECT_EQ(quads[4].dest, (std::vector<double>{74, 20, 10, 20, 10, 36, 74, 36}));
  // Without a rectangle the image's own width applies, so the right edge is 10 + 32 = 42.
  EXPECT_EQ(quads[5].dest, (std::vector<double>{42, 20, 10, 20, 10, 36, 42, 36}));
  // Mirroring swaps the destination's x values and leaves the source corners alone, so all six
  // quads share one source.
  for (const Quad& q : quads) EXPECT_EQ(q.source, corners(0, 0, 32, 16));
}

TEST_F(ImageTest, RotationTurnsAboutTheCentreOfTheSource) {
  g.DrawImageRotated(sheet.get(), 100, 50, 90.0f);
  // Names the centre (16, 8) explicitly and must agree with the call above, which leaves it to the
  // default.
  g.DrawImageRotatedF(sheet.get(), 100.0f, 50.0f, 90.0f, 16.0f, 8.0f, nullptr);
  // About the top-left corner instead: the corner stays at (100, 50).
  g.DrawImageRotated(sheet.get(), 100, 50, 180.0f, 0, 0, nullptr);
  const auto quads = quadsOf(picture);
  ASSERT_EQ(quads.size(), 3u);
  // Counter-clockwise on the screen: the top-left corner goes to the bottom left.
  const std::vector<double> turned = {108, 74, 108, 42, 124, 42, 124, 74};
  // Half a turn about the corner sends the top right from 32 to the right of x = 100 to 32 to its
  // left, at 68.
  const std::vector<double> flipped = {100, 50, 68, 50, 68, 34, 100, 34};
  // The angles pass through floating-point sine and cosine, so the corners are compared with a
  // tolerance.
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(quads[0].dest[i], turned[i], 1e-4) << i;
    EXPECT_NEAR(quads[1].dest[i], turned[i], 1e-4) << i;
    EXPECT_NEAR(quads[2].dest[i], flipped[i], 1e-4) << i;
  }
}

TEST_F(ImageTest, ATransformMapsTheCentredCorners) {
  Plumo::Transform t;
  t.Scale(2.0f, 1.0f);
  t.Translate(5.0f, 0.0f);
  // The corners are taken about the centre of the 8 x 8 source, at -4 and 4. Scaling makes x -8
  // and 8, and the translation, applied after it, adds an unscaled 5. With the position of 10 that
  // gives x from 7 to 23 and y from 6 to 14.
  g.DrawImageTransform(sheet.get(), t, Rect(0, 0, 8, 8), 10.0f, 10.0f);
  const auto quads = quadsOf(picture);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].dest, (std::vector<double>{7, 6, 23, 6, 23, 14, 7, 14}));
}

TEST_F(ImageTest, CelsWrapIntoTheGridAndNegativeOnesDrawNothing) {
  // Four columns make cels of 8 x 16 texels. Index 5 wraps to 1 and starts at x = 8; column 6
  // wraps to 2 and starts at x = 16.
  sheet->SetNumCols(4);
  sheet->SetNumCels(4);
  // The three calls cover an index, a row and a column below zero, across the different overloads.
  g.DrawImageCel(sheet.get(), 0, 0, -1);
  g.DrawImageCel(sheet.get(), 0, 0, -1, 0);
  g.DrawImageCel(sheet.get(), Rect(0, 0, 8, 8), 0, -1);
  EXPECT_TRUE(quadsOf(picture).empty());

  g.DrawImageCel(sheet.get(), 0, 0, 5);     // cel 1
  g.DrawImageCel(sheet.get(), 0, 0, 6, 0);  // column 2
  g.DrawImageCel(sheet.get(), Rect(0, 0, 16, 32), 3, 0);
  // One cel in a 2 x 2 grid: the index is a grid position.
  sheet->SetNumCels(1);
  sheet->SetNumCols(2);
  sheet->SetNumRows(2);
  // The 2 x 2 grid has cels of 16 x 8, and index 3 is the second column of the second row, at (16,
  // 8).
  g.DrawImageCel(sheet.get(), 0, 0, 3);
  // A column count of 0 counts as 1.
  sheet->SetNumCols(0);
  g.DrawImageCel(sheet.get(), 0, 0, 1);
  const auto quads = quadsOf(picture);
  // Five calls with valid indices give four quads: the last one, made with a column count of 0,
  // adds none.
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[0].source, corners(8, 0, 8, 16));
  EXPECT_EQ(quads[1].source, corners(16, 0, 8, 16));
  EXPECT_EQ(quads[2].source, corners(24, 0, 8, 16));
  EXPECT_EQ(quads[2].dest, corners(0, 0, 16, 32));
  EXPECT_EQ(quads[3].source, corners(16, 8, 16, 8));
}

// The triangles a batch was given: per vertex x, y, u, v (texels), red, green, blue.
std::vector<std::vector<double>> trianglesOf(testsupport::RecordingBatch* batch) {
  // A recorded triangle starts with six texture numbers, a u and v for each vertex, followed by
  // seven numbers per vertex. Vertex 1 therefore has its texture position at 2 and 3 and its own
  // block from 13.
  std::vector<std::vector<double>> result;
  for (const RecordedCall& c : batch->calls.named("addTriangle3DColored")) {
    const auto& n = c.numbers;
    for (int v = 0; v < 3; ++v) {
      const int p = 6 + v * 7;
      // These two numbers are the same for every vertex, whatever alpha the caller's vertex had,
      // so they are checked here and left out of the result.
      EXPECT_EQ(n[p + 2], 0.0);
      EXPECT_EQ(n[p + 3], 1.0);
      result.push_back({n[p], n[p + 1], n[v * 2], n[v * 2 + 1], n[p + 4], n[p + 5], n[p + 6]});
    }
  }
  return result;
}

TEST_F(ImageTest, ANinePartBoxKeepsItsCornersAtSourceSize) {
  // A 30 x 30 image splits into nine parts of 10 x 10, and each part is drawn as two triangles,
  // hence 18 triangles of three vertices.
  auto box = image(30, 30);
  g.Translate(1, 2);
  // With the translation of (1, 2) the box runs from (11, 22) to (11 + 100, 22 + 50) = (111, 72).
  g.DrawImageBox(Rect(10, 20, 100, 50), box.get());
  const auto vertices = trianglesOf(g.batch());
  ASSERT_EQ(vertices.size(), 18u * 3);
  // The top-left cell: (top-left, top-right, bottom-left), (bottom-left, top-right,
  // bottom-right).
  const std::vector<std::vector<double>> firstCell = {
      {11, 22, 0, 0, 1, 1, 1},  {21, 22, 10, 0, 1, 1, 1}, {11, 32, 0, 10, 1, 1, 1},
      {11, 32, 0, 10, 1, 1, 1}, {21, 22, 10, 0, 1, 1, 1}, {21, 32, 10, 10, 1, 1, 1}};
  for (int i = 0; i < 6; ++i) {
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(vertices[i][k], firstCell[i][k], 1e-4);
  }
  // The bottom-right corner of the last cell is the destination's.
  EXPECT_NEAR(vertices.back()[0], 111, 1e-4);
  EXPECT_NEAR(vertices.back()[1], 72, 1e-4);
  EXPECT_NEAR(vertices.back()[2], 30, 1e-4);
  // All nine parts share a single batch.
  EXPECT_EQ(g.batch()->calls.count("beginBatch"), 1);
  EXPECT_EQ(g.batch()->calls.count("endBatch"), 1);

  // An empty source or an image without size draws nothing.
  g.batch()->calls.clear();
  // The first rectangle is the source, here of zero width; no batch may be begun for it.
  g.DrawImageBox(Rect(0, 0, 0, 30), Rect(0, 0, 50, 50), box.get());
  PlumoImage empty;
  g.DrawImageBox(Rect(0, 0, 30, 30), Rect(0, 0, 50, 50), &empty);
  EXPECT_TRUE(g.batch()->calls.empty());
}

TEST_F(ImageTest, TrianglesOfZeroAlphaAreSkippedExceptTheSingleTriangle) {
  const TriVertex clear[3] = {
      {0, 0, 0, 0, 0x00FFFFFF}, {10, 0, 1, 0, 0x00FFFFFF}, {0, 10, 0, 1, 0x00FFFFFF}};
  // Only the first vertex has any alpha, and just 1 of 255. That is enough to keep the triangle:
  // skipping needs zero alpha at all three vertices.
  const TriVertex tinted[3] = {
      {5, 5, 0, 0, 0x01FF0000}, {15, 5, 0.5f, 0, 0x0000FF00}, {5, 15, 0, 0.5f, 0x000000FF}};
  TriVertex list[6];
  // The clear triangle comes first, so the surviving vertices can only match if it was skipped and
  // not merely drawn in another place.
  std::copy(std::begin(clear), std::end(clear), list);
  std::copy(std::begin(tinted), std::end(tinted), list + 3);
  g.Translate(100, 100);  // not added to triangle vertices
  g.DrawTrianglesTex(sheet.get(), list, 2);
  auto vertices = trianglesOf(g.batch());
  ASSERT_EQ(vertices.size(), 3u);
  EXPECT_EQ(vertices[0], (std::vector<double>{5, 5, 0, 0, 1, 0, 0}));
  // Texture positions are fractions of the sheet: 0.5 of 32 is 16 texels, and below 0.5 of 16 is
  // 8.
  EXPECT_EQ(vertices[1], (std::vector<double>{15, 5, 16, 0, 0, 1, 0}));
  EXPECT_EQ(vertices[2], (std::vector<double>{5, 15, 0, 8, 0, 0, 1}));
  EXPECT_EQ(g.batch()->calls.named("beginBatch")[0].pictures[0], picture);

  g.batch()->calls.clear();
  // The single form makes no alpha check, so the same clear triangle is drawn.
  g.DrawTriangleTex(sheet.get(), &clear[0], &clear[1], &clear[2]);
  EXPECT_EQ(trianglesOf(g.batch()).size(), 3u);
}

TEST_F(ImageTest, ASplicedPictureTakesTrianglesAsQuadsWithTheThirdCornerRepeated) {
  // Set directly on the recording picture to force the path that draws on the picture instead of
  // through the batch.
  picture->spliced = true;
  const TriVertex t[3] = {
      {0, 0, 0, 0, 0xFFFFFFFF}, {10, 0, 1, 0, 0xFFFFFFFF}, {0, 10, 0, 1, 0xFFFFFFFF}};
  g.DrawTrianglesTex(sheet.get(), t, 1);
  EXPECT_EQ(g.batch()->calls.count("addTriangle3DColored"), 0);
  const auto quads = quadsOf(picture);
  ASSERT_EQ(quads.size(), 1u);
  // The point (0, 16) appears twice: a quad needs four corners, and repeating the third collapses
  // one side, which leaves the triangle's shape.
  EXPECT_EQ(quads[0].source, (std::vector<double>{0, 0, 32, 0, 0, 16, 0, 16}));
  EXPECT_EQ(quads[0].dest, (std::vector<double>{0, 0, 10, 0, 0, 10, 0, 10}));
}

// Three calls with growing state: the first draws nothing as edges are off, the second draws the
// left image alone, the third draws both. That makes two left quads and one right quad.
TEST_F(ImageTest, EdgeImagesAreDrawnOnlyWhenShownAndOnlyWhenSet) {
  auto left = image(40, 768);
  auto right = image(40, 768);
  app.mLeftEdgeImage = left.get();
  g.DrawEdgeImages();
  EXPECT_TRUE(quadsOf(pictureOf(left.get())).empty());
  g.SetShowEdgeImages(true);
  g.DrawEdgeImages();  // the right image is missing: skipped
  app.mRightEdgeImage = right.get();
  g.DrawEdgeImages();
  const auto leftQuads = quadsOf(pictureOf(left.get()));
  ASSERT_EQ(leftQuads.size(), 2u);
  // An image 40 wide at -24 leaves 16 pixels over the screen; the right one starts 16 pixels
  // inside the screen's right edge to match.
  EXPECT_EQ(leftQuads[0].dest, corners(-24, 0, 40, 768));
  const auto rightQuads = quadsOf(pictureOf(right.get()));
  ASSERT_EQ(rightQuads.size(), 1u);
  EXPECT_EQ(rightQuads[0].dest, corners(kGameWidth - 16, 0, 40, 768));
}

TEST_F(ImageTest, ANullImageDrawsNothing) {
  const Rect r(0, 0, 8, 8);
  Plumo::Transform t;
  const TriVertex v[3];
  // Holds one entry per overload that takes an image, so the same list can be run with null and
  // then with a real image. A new entry changes the total expected at the end.
  const std::function<void(PlumoImage*)> forms[] = {
      [&](PlumoImage* i) { g.DrawImage(i, 0, 0, 8, 8); },
      [&](PlumoImage* i) { g.DrawImage(i, r, r); },
      [&](PlumoImage* i) { g.DrawImage(i, 0, 0, r); },
      [&](PlumoImage* i) { g.DrawImage(i, 0, 0); },
      [&](PlumoImage* i) { g.DrawImageStretched(i, r, r); },
      [&](PlumoImage* i) { g.DrawImageF(i, 0.0f, 0.0f, r); },
      [&](PlumoImage* i) { g.DrawImageF(i, 0.0f, 0.0f); },
      [&](PlumoImage* i) { g.DrawImageBox(r, r, i); },
      [&](PlumoImage* i) { g.DrawImageBox(r, i); },
      [&](PlumoImage* i) { g.DrawImageCel(i, 0, 0, 0); },
      [&](PlumoImage* i) { g.DrawImageCel(i, r, 0, 0); },
      [&](PlumoImage* i) { g.DrawImageCel(i, 0, 0, 0, 0); },
      [&](PlumoImage* i) { g.DrawImageAnim(i, 0, 0, 0); },
      [&](PlumoImage* i) { g.DrawImageMirror(i, r, r, true); },
      [&](PlumoImage* i) { g.DrawImageMirror(i, 0, 0, r, true); },
      [&](PlumoImage* i) { g.DrawImageMirror(i, 0, 0, true); },
      [&](PlumoImage* i) { g.DrawImageRotated(i, 0, 0, 1.0f, 0, 0, &r); },
      [&](PlumoImage* i) { g.DrawImageRotated(i, 0, 0, 1.0f); },
      [&](PlumoImage* i) { g.DrawImageRotatedF(i, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, &r); },
      [&](PlumoImage* i) { g.DrawImageRotatedF(i, 0.0f, 0.0f, 1.0f); },
      [&](PlumoImage* i) { g.DrawImageTransform(i, t, r, 0.0f, 0.0f); },
      [&](PlumoImage* i) { g.DrawImageTransform(i, t, 0.0f, 0.0f); },
      [&](PlumoImage* i) { g.DrawTriangleTex(i, &v[0], &v[1], &v[2]); },
      [&](PlumoImage* i) { g.DrawTrianglesTex(i, v, 1); },
      [&](PlumoImage* i) { g.DrawImageMatrix(i, t.GetMatrix(), r, r, 0.0f, 0.0f); },
      [&](PlumoImage* i) { g.DrawImageMatrix(i, t.GetMatrix(), r, 0.0f, 0.0f); },
      [&](PlumoImage* i) { g.DrawImageMatrix(i, t.GetMatrix(), 0.0f, 0.0f); },
  };
  for (const auto& draw : forms) draw(nullptr);
  EXPECT_EQ(g.batch()->calls.count("addTriangle3DColored"), 0);
  // Each form does draw with an image.
  for (const auto& draw : forms) draw(sheet.get());
  // Each form makes either one quad on the picture or one batch, so the sum equals the 27 forms.
  // Nothing is cleared after the null pass, so a batch begun for a null image would also push the
  // sum too high.
  EXPECT_EQ(picture->calls.count("blitQuad") + g.batch()->calls.count("beginBatch"), 27);
}

}  // namespace

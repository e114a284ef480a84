// Lines, rectangles and polygons: the exact lines and fills the engine is given, clipped in
// software against the context's clip.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/framework/graphics/ContextFixture.h"

namespace {

using Plumo::Color;
using Plumo::Point;
using Plumo::Rect;
using testsupport::RecordedCall;

class ShapeTest : public ContextTest {
 protected:
  ShapeTest() {
    g.SetColor(Color(255, 0, 0, 255));
    pictureOf(g.mDrawImage)->calls.clear();
  }

  // Each call's first four numbers.
  std::vector<std::vector<double>> drawn(const char* name) {
    std::vector<std::vector<double>> result;
    for (const RecordedCall& c : pictureOf(g.mDrawImage)->calls.named(name))
      result.push_back({c.numbers.begin(), c.numbers.begin() + 4});
    return result;
  }

  TestGraphics g;
};

TEST_F(ShapeTest, AnOutlineReachesTheFarColumnAndRow) {
  g.DrawRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(drawn("drawLine"),
            (std::vector<std::vector<double>>{
                {0, 0, 10, 0}, {10, 0, 10, 10}, {0, 10, 10, 10}, {0, 0, 0, 10}}));
  const auto line = pictureOf(g.mDrawImage)->calls.last("drawLine").numbers;
  EXPECT_EQ(std::vector<double>(line.begin() + 4, line.end()), (std::vector<double>{1, 0, 0, 1}));
}

TEST_F(ShapeTest, LinesAreClippedInFloatsAgainstTheClip) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<std::vector<double>> lines;
  } cases[] = {
      {0, 20, 5, 30, {}},                            // wholly left of the clip
      {20, 20, 60, 40, {{20, 20, 49, 34.5}}},        // crosses the right edge: ends at x + w - 1
      {60, 40, 20, 20, {{20, 20, 49, 34.5}}},        // the same, drawn the other way
      {0, 30, 40, 30, {{10, 30, 40, 30}}},           // crosses the left edge
      {30, 0, 30, 100, {{30, 10, 30, 49}}},          // crosses the top and the bottom
      {30, 50, 30, 80, {}},                          // starts on the bottom edge
      {15, 20, 25, 30, {{15.5, 20.5, 25.5, 30.5}}},  // inside, moved by the translation
  };
  g.SetClipRect(10, 10, 40, 40);
  for (const Case& c : cases) {
    pictureOf(g.mDrawImage)->calls.clear();
    const bool translated = c.x1 == 15;
    if (translated) g.TranslateF(0.5f, 0.5f);
    g.DrawLine(c.x1, c.y1, c.x2, c.y2);
    if (translated) g.TranslateF(-0.5f, -0.5f);
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    EXPECT_EQ(drawn("drawLine"), c.lines);
  }
}

TEST_F(ShapeTest, FillsAreTranslatedTruncatedAndClipped) {
  g.SetClipRect(0, 0, 100, 100);
  g.TranslateF(2.9f, -1.5f);
  g.FillRect(10, 10, 20, 20);
  g.FillRect(Rect(95, 95, 20, 20));
  g.FillRect(500, 500, 5, 5);  // outside: a zero rectangle
  EXPECT_EQ(drawn("fillRect"),
            (std::vector<std::vector<double>>{{12, 9, 32, 29}, {97, 94, 100, 100}, {0, 0, 0, 0}}));
}

TEST_F(ShapeTest, ClearRectFillsBlackAndKeepsTheColour) {
  g.SetColor(Color(10, 20, 30, 0));
  g.FillRect(0, 0, 5, 5);  // transparent: nothing
  g.DrawRect(0, 0, 5, 5);
  g.DrawLine(0, 0, 5, 5);
  EXPECT_TRUE(pictureOf(g.mDrawImage)->calls.named("fillRect").empty());
  EXPECT_TRUE(pictureOf(g.mDrawImage)->calls.named("drawLine").empty());
  g.ClearRect(Rect(1, 2, 3, 4));
  const auto fill = pictureOf(g.mDrawImage)->calls.last("fillRect").numbers;
  EXPECT_EQ(fill, (std::vector<double>{1, 2, 4, 6, 0, 0, 0, 1}));
  EXPECT_EQ(g.GetColor(), Color(10, 20, 30, 0));
}

// The spans of a fill as row -> (left, right end) pairs.
std::map<int, std::vector<std::pair<double, double>>> spansOf(
    const std::vector<std::vector<double>>& lines) {
  std::map<int, std::vector<std::pair<double, double>>> rows;
  for (const auto& l : lines) {
    EXPECT_EQ(l[1], l[3]);
    rows[static_cast<int>(l[1])].push_back({l[0], l[2]});
  }
  return rows;
}

TEST_F(ShapeTest, PolygonsFillRowsBetweenPairsOfCrossings) {
  const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  g.PolyFill(square, 4);
  auto rows = spansOf(drawn("drawLine"));
  ASSERT_EQ(rows.size(), 10u);
  for (const auto& [row, spans] : rows) {
    EXPECT_GE(row, 0);
    EXPECT_LE(row, 9);
    EXPECT_EQ(spans, (std::vector<std::pair<double, double>>{{0, 10}}));
  }

  // Translated five pixels right, the same spans move five pixels.
  pictureOf(g.mDrawImage)->calls.clear();
  g.Translate(5, 0);
  g.PolyFill(square, 4);
  for (const auto& [row, spans] : spansOf(drawn("drawLine")))
    EXPECT_EQ(spans, (std::vector<std::pair<double, double>>{{5, 15}})) << row;
}

TEST_F(ShapeTest, ASelfCrossingPolygonFillsBothHalves) {
  const Point bowTie[] = {{0, 0}, {20, 20}, {20, 0}, {0, 20}};
  g.PolyFill(bowTie, 4);
  auto rows = spansOf(drawn("drawLine"));
  // Row 2 (centre 2.5) crosses at 0, 2.5, 17.5 and 20: pixels 0..2 and 17..19, each span
  // drawn as a line to one past its last pixel.
  EXPECT_EQ(rows[2], (std::vector<std::pair<double, double>>{{0, 3}, {17, 20}}));
  // Where the halves meet (row 9, centre 9.5, and row 10, centre 10.5) they touch.
  EXPECT_EQ(rows[9], (std::vector<std::pair<double, double>>{{0, 10}, {10, 20}}));
  for (const auto& [row, spans] : rows) EXPECT_LE(spans.size(), 2u) << row;
  EXPECT_EQ(rows.size(), 20u);
}

TEST_F(ShapeTest, APolygonTallerThanTheClipFillsOnlyTheClippedRows) {
  g.SetClipRect(0, 5, 640, 3);
  const Point tall[] = {{2, -100}, {8, -100}, {8, 300}, {2, 300}};
  g.PolyFill(tall, 4);
  auto rows = spansOf(drawn("drawLine"));
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.begin()->first, 5);
  EXPECT_EQ(rows.rbegin()->first, 7);
  for (const auto& [row, spans] : rows)
    EXPECT_EQ(spans, (std::vector<std::pair<double, double>>{{2, 8}})) << row;

  pictureOf(g.mDrawImage)->calls.clear();
  g.PolyFill(tall, 0);
  g.PolyFill(nullptr, 4);
  EXPECT_TRUE(drawn("drawLine").empty());
}

TEST_F(ShapeTest, PolygonsBlendByTheDrawModeAndTintByTheColour) {
  const Point triangle[] = {{0, 0}, {10, 0}, {0, 10}};
  struct Case {
    int mode;
    bool colorize, linear;
    int alphaMode;
    std::vector<double> color;
  } cases[] = {
      {0, false, true, 1, {1, 1, 1, 1}},
      {1, true, false, 0, {1, 0, 0, 1}},
      {2, false, false, 1, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    g.SetDrawMode(c.mode);
    g.SetColorizeImages(c.colorize);
    g.SetLinearFilter(c.linear);
    auto* picture = pictureOf(g.mDrawImage);
    picture->calls.clear();
    g.PolyFill(triangle, 3);
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(picture->calls.last("setAlphaMode").numbers[0], c.alphaMode);
    EXPECT_EQ(picture->calls.last("setBlitColor").numbers, c.color);
    EXPECT_EQ(picture->calls.named("setTextureFiltering")[0].flag(0), c.linear);
    EXPECT_FALSE(drawn("drawLine").empty());
  }
}

}  // namespace

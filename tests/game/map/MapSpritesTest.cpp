// The map's animated scenery: the fourteen sprites as built, their cells, paths, turns and
// rests, and the mirrored drawing of a cell.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/game/map/MapBuildSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace maptest {
namespace {

using Plumo::MapEnvSprite;

void steps(MapEnvSprite& sprite, int ticks) {
  for (int i = 0; i < ticks; ++i) sprite.Step();
}

TEST_F(MapBuildTest, TheFourteenSpritesAreBuiltInOrder) {
  // The sheet is 160 wide and has eight cells, so a cell is 20 by 20. The other sprites but the
  // sharks have no picture here, and their cell counts must be right all the same.
  picture("data/map/gui/map/anim/yacht/yacht_anim", 160, 20);
  picture("data/map/gui/map/anim/shark/shark", 30, 12);
  ProbeMap map;
  ASSERT_EQ(map.mEnvSprites.size(), 14u);
  struct Row {
    int cells, x, y, delay, direction, pauseLength;
    bool flip, path;
    float duration;
  };
  // The rows follow the order in which the map builds its sprites. Other tests pick sprites by
  // index, such as 8 for the dolphin, 9 for the first shark and 13 for the plane, so a change of
  // order breaks them too.
  const std::vector<Row> rows = {
      {8, 177, 137, 20, 1, 0, false, false, 0},   {7, 1408, 611, 20, 1, 0, false, false, 0},
      {7, 144, 210, 20, 1, 0, false, false, 0},   {7, 229, 44, 20, 1, 0, false, false, 0},
      {6, 1220, 628, 20, 1, 0, true, true, 1500}, {9, 1951, 543, 20, 1, 0, false, false, 0},
      {8, 291, 663, 20, 1, 0, false, false, 0},   {8, 1710, 632, 20, 1, 0, false, false, 0},
      {9, 1752, 429, 10, 1, 400, true, false, 0}, {1, 1844, 375, 20, -1, 0, true, true, 1300},
      {1, 1534, 694, 20, 1, 0, true, true, 1300}, {1, 400, 666, 20, 1, 0, true, true, 1400},
      {1, 220, 260, 20, 1, 0, true, true, 1500},  {1, 2091, 283, 20, -1, 4000, true, true, 5200}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const MapEnvSprite& s = *map.mEnvSprites[i];
    const Row& r = rows[i];
    EXPECT_EQ(s.Cells(), r.cells);
    EXPECT_EQ(s.x, r.x);
    EXPECT_EQ(s.y, r.y);
    EXPECT_EQ(s.frameDelay, r.delay);
    EXPECT_EQ(s.direction, r.direction);
    EXPECT_EQ(s.pauses, r.pauseLength > 0);
    EXPECT_EQ(s.pauseLength, r.pauseLength);
    EXPECT_EQ(s.flipAtEnd, r.flip);
    EXPECT_EQ(s.followsPath, r.path);
    EXPECT_EQ(s.duration, r.duration);
    // A sprite either has a path of two points, between which it goes back and forth, or has none
    // and stays where it is.
    EXPECT_EQ(s.path.size(), r.path ? 2u : 0u);
    EXPECT_EQ(s.frame, 0);
    EXPECT_FALSE(s.pausing);
  }
  // The sheets know their cells; the four sharks share one picture.
  EXPECT_EQ(map.mEnvSprites[0]->image.Get()->GetNumCols(), 8);
  EXPECT_EQ(map.mEnvSprites[0]->image.Get()->GetNumRows(), 1);
  EXPECT_EQ(map.mEnvSprites[9]->image.Get(), map.mEnvSprites[12]->image.Get());
  // A path's first segment runs from its second point to its first.
  const MapEnvSprite& tornado = *map.mEnvSprites[4];
  // The sprite is placed at 1220, which is the end of its first segment. Its first step therefore
  // jumps to the far end and starts the way back from there.
  EXPECT_EQ(tornado.segStartX, 1384);
  EXPECT_EQ(tornado.segEndX, 1220);
  EXPECT_EQ(tornado.pathIndex, 0);
}

// The frame returns to 0 on reaching the last cell: 8 cells show 0 to 6, and 2 cells show just 0.
// Counts of 1, 0 and -3 must also stay on 0 and not run to a negative or endless frame.
TEST(MapEnvSprite, TheLastCellIsNeverShown) {
  for (const int cells : {8, 2, 1, 0, -3}) {
    MapEnvSprite sprite;
    sprite.cells = cells;
    std::set<int> shown;
    for (int i = 0; i < 40; ++i) {
      shown.insert(sprite.frame);
      sprite.Step();
    }
    std::set<int> expected{0};
    for (int c = 1; c < cells - 1; ++c) expected.insert(c);
    EXPECT_EQ(shown, expected) << cells;
  }
}

// A duration of 1300 takes 130 steps for the 90 pixels. The first step moves less than a pixel,
// which is cut off, so x is 1934. After 65 steps it is halfway, 45 pixels on, and after 130 it
// arrives, turns and swaps the ends of its segment.
TEST_F(MapBuildTest, TheFirstSharkSwimsMirroredAndTurnsAtEachEnd) {
  ProbeMap map;
  MapEnvSprite& shark = *map.mEnvSprites[9];
  shark.Step();
  EXPECT_EQ(shark.x, 1934);
  EXPECT_EQ(shark.direction, -1);
  steps(shark, 64);
  EXPECT_EQ(shark.x, 1934 - 45);
  EXPECT_EQ(shark.y, 375);
  steps(shark, 65);
  EXPECT_EQ(shark.x, 1844);
  EXPECT_EQ(shark.direction, 1);
  EXPECT_EQ(shark.segEndX, 1934);
  steps(shark, 130);
  EXPECT_EQ(shark.x, 1934);
  EXPECT_EQ(shark.direction, -1);
  EXPECT_EQ(shark.segEndX, 1844);
}

// The way is 2391 pixels in 520 steps, about 4.6 a step, cut to 4 after the first. On arrival at
// 2091 the direction turns at once, before the rest, so the plane already faces its way back while
// it waits.
TEST_F(MapBuildTest, ThePlaneCrossesRestsAndReturnsUnmirrored) {
  ProbeMap map;
  MapEnvSprite& plane = *map.mEnvSprites[13];
  plane.Step();
  EXPECT_EQ(plane.x, -300 + 4);
  EXPECT_EQ(plane.direction, -1);
  steps(plane, 519);
  EXPECT_EQ(plane.x, 2091);
  EXPECT_EQ(plane.y, 283);
  EXPECT_EQ(plane.direction, 1);
  EXPECT_TRUE(plane.pausing);
  steps(plane, 3999);
  EXPECT_TRUE(plane.pausing);
  EXPECT_EQ(plane.x, 2091);
  // The rest is 4000 steps long, and its last step also makes the first move of the return, hence
  // the 4 pixels.
  plane.Step();
  EXPECT_FALSE(plane.pausing);
  EXPECT_EQ(plane.x, 2091 - 4);
  EXPECT_EQ(plane.direction, 1);
}

TEST_F(MapBuildTest, TheDolphinTurnsAndRestsOnItsFirstCell) {
  ProbeMap map;
  MapEnvSprite& dolphin = *map.mEnvSprites[8];
  // Eight cells shown for eleven ticks each.
  steps(dolphin, 87);
  EXPECT_EQ(dolphin.frame, 7);
  EXPECT_EQ(dolphin.direction, 1);
  dolphin.Step();
  EXPECT_EQ(dolphin.frame, 0);
  EXPECT_EQ(dolphin.direction, -1);
  EXPECT_TRUE(dolphin.pausing);
  // Frozen for the rest: no cell change, no timer.
  steps(dolphin, 399);
  EXPECT_EQ(dolphin.frame, 0);
  EXPECT_EQ(dolphin.frameTimer, 0);
  EXPECT_EQ(dolphin.x, 1752);
  // Twelve steps finish the 400 of the rest and take cell 0 through its eleven, so cell 1 is
  // showing.
  steps(dolphin, 12);
  EXPECT_FALSE(dolphin.pausing);
  EXPECT_EQ(dolphin.frame, 1);
}

TEST_F(MapBuildTest, ASpriteDrawsItsCellWithItsCornerKeptWhenMirrored) {
  picture("data/map/gui/map/anim/yacht/yacht_anim", 160, 20);
  ProbeMap map;
  MapEnvSprite& yacht = *map.mEnvSprites[0];
  yacht.frame = 3;
  for (const int direction : {1, -1}) {
    yacht.direction = direction;
    testsupport::RecordingPlumoGraphics g;
    yacht.Draw(&g, -10.0f, 5.0f);
    // The tint is set before the cell is drawn and set again after it, so the order of the calls
    // is checked as well.
    EXPECT_EQ(g.Names(), (std::vector<std::string>{"Tint", "Color", "Transform", "Tint"}));
    const auto drawn = g.Only("Transform");
    ASSERT_EQ(drawn.size(), 1u);
    // Cell 3 starts at 3 x 20 = 60 in the sheet. Mirroring leaves this source rectangle alone and
    // is done by the matrix.
    EXPECT_EQ(drawn[0].args, (std::vector<std::int32_t>{60, 0, 20, 20}));
    // Centred on the cell's middle: its top-left stays at the position.
    EXPECT_EQ(drawn[0].x, 177.0f - 10.0f + 10.0f);
    EXPECT_EQ(drawn[0].y, 137.0f + 5.0f + 10.0f);
    // A direction of -1 flips x around the cell's centre and leaves y as it is. The position is
    // the same in both directions, so the sprite does not jump sideways when it turns.
    EXPECT_EQ(drawn[0].matrix.m[0][0], static_cast<float>(direction));
    EXPECT_EQ(drawn[0].matrix.m[1][1], 1.0f);
    EXPECT_TRUE(drawn[0].tint);
    EXPECT_EQ(drawn[0].color, Plumo::Color(255, 255, 255, 255));
  }
  // Without its sheet a sprite draws nothing; a frame past the sheet neither.
  testsupport::RecordingPlumoGraphics g;
  map.mEnvSprites[1]->Draw(&g, 0.0f, 0.0f);
  // Cells 0 to 7 fill the sheet; cell 8 would start at 160, exactly at its right edge.
  yacht.frame = 8;
  yacht.Draw(&g, 0.0f, 0.0f);
  EXPECT_TRUE(g.Only("Transform").empty());
}

}  // namespace
}  // namespace maptest

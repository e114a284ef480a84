// Moving the map's view: the edge zones and arrows, dragging, and the slide to and from the
// award room.
#include <gtest/gtest.h>

#include "framework/controls/ButtonWidget.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "tests/game/map/MapBuildSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace maptest {
namespace {

class MapViewTest : public MapBuildTest {
 protected:
  void SetUp() override {
    MapBuildTest::SetUp();
    picture("data/map/gui/map/map_full", 2048, 2);
    picture("data/map/gui/map/arrow_l", 64, 128);
    picture("data/map/gui/map/arrow_r", 64, 128);
    levels().SetLevel(1);
  }
  // Frames until the condition holds; the count, at most 500.
  template <class Done>
  int framesUntil(ProbeMap& map, float dt, Done done) {
    int frames = 0;
    while (!done() && frames < 500) {
      map.UpdateF(dt);
      ++frames;
    }
    return frames;
  }
};

TEST_F(MapViewTest, EdgeZonesScrollToExactlyTheEndsAndTheArrowsFollow) {
  ProbeMap map;
  ASSERT_EQ(map.mMapOffsetX, 0.0f);
  // The arrows wait off the screen until a zone is entered.
  for (int i = 0; i < 50; ++i) map.UpdateF(1.0f);
  EXPECT_EQ(map.mLeftArrowPos.x, -64.0f);
  EXPECT_EQ(map.mRightArrowPos.x, 1024.0f);

  map.MouseMove(1000, 300);
  EXPECT_TRUE(map.mScrollLeft);
  map.UpdateF(1.0f);
  EXPECT_FLOAT_EQ(map.mMapOffsetX, -7.0f);
  EXPECT_EQ(map.mRightArrowPos.x, 1023.0f);
  framesUntil(map, 1.0f, [&] { return !map.mScrollLeft; });
  EXPECT_EQ(map.mMapOffsetX, -1024.0f);
  // At the right end the right arrow goes back out.
  for (int i = 0; i < 100; ++i) map.UpdateF(1.0f);
  EXPECT_EQ(map.mRightArrowPos.x, 1024.0f);

  map.MouseMove(20, 300);
  EXPECT_TRUE(map.mScrollRight);
  framesUntil(map, 1.666f, [&] { return !map.mScrollRight; });
  EXPECT_EQ(map.mMapOffsetX, 0.0f);
  EXPECT_TRUE(map.mLeftArrowActive);
  // Leaving the zones stops and hides.
  map.MouseMove(500, 300);
  EXPECT_FALSE(map.mScrollLeft);
  EXPECT_FALSE(map.mScrollRight);
}

TEST_F(MapViewTest, DragsClampAtBothEndsAndEndNearTheEdges) {
  ProbeMap map;
  map.mMapOffsetX = -500.0f;
  map.MouseDown(500, 300, 1);
  map.MouseDrag(500, 300);
  EXPECT_TRUE(map.mDragging);
  map.MouseDrag(600, 0);
  EXPECT_EQ(map.mMapOffsetX, -400.0f);
  map.MouseDrag(973, 0);
  EXPECT_EQ(map.mMapOffsetX, -27.0f);
  EXPECT_FALSE(map.mDragEnded);
  // Reaching 974 ends the drag after its move.
  map.MouseDrag(974, 0);
  EXPECT_EQ(map.mMapOffsetX, -26.0f);
  EXPECT_TRUE(map.mDragEnded);
  EXPECT_FALSE(map.mDragging);
  map.MouseDrag(500, 0);
  EXPECT_EQ(map.mMapOffsetX, -26.0f);
  // To the right it clamps at 0.
  map.MouseDown(500, 300, 1);
  map.MouseDrag(500, 0);
  map.MouseDrag(900, 0);
  EXPECT_EQ(map.mMapOffsetX, 0.0f);

  // A new press starts a new drag; to the left it clamps at 1024 - 2048.
  map.MouseDown(900, 300, 1);
  map.MouseDrag(900, 0);
  map.MouseDrag(100, 0);
  EXPECT_EQ(map.mMapOffsetX, -800.0f);
  map.MouseDrag(51, 0);
  EXPECT_FALSE(map.mDragEnded);
  map.MouseDrag(50, 0);
  EXPECT_EQ(map.mMapOffsetX, -850.0f);
  EXPECT_TRUE(map.mDragEnded);
  map.MouseDown(900, 300, 1);
  map.MouseDrag(900, 0);
  map.MouseDrag(400, 0);
  EXPECT_EQ(map.mMapOffsetX, -1024.0f);

  // After the drag the zones do nothing until the pointer has left them.
  map.MouseMove(1000, 300);
  EXPECT_FALSE(map.mScrollLeft);
  map.MouseMove(500, 300);
  map.MouseMove(20, 300);
  EXPECT_TRUE(map.mScrollRight);
}

TEST_F(MapViewTest, TheClickHereStepRefusesDrags) {
  testsupport::SetTutorialSteps({"MAP_FIRST_CLICK_HERE_TO_START_PLAYING"});
  ProbeMap map;
  map.mMapOffsetX = -500.0f;
  map.mTutorialScrolledBack = true;
  map.MouseDrag(500, 0);
  map.MouseDrag(600, 0);
  EXPECT_EQ(map.mMapOffsetX, -500.0f);
  EXPECT_TRUE(map.mDragEnded);
  EXPECT_FALSE(map.mDragging);
}

TEST_F(MapViewTest, EachSlidePhaseTakesFortyFramesWhateverTheStep) {
  for (float dt : {1.0f, 1.666f}) {
    SCOPED_TRACE(dt);
    ProbeMap map;
    map.mMapOffsetX = -123.75f;
    map.ButtonDepress(3);
    EXPECT_FALSE(map.mPlayButton->mVisible);
    EXPECT_EQ(framesUntil(map, dt, [&] { return map.mRoomXDone; }), 40);
    // The vertical phase begins in the frame that ends the first.
    EXPECT_EQ(framesUntil(map, dt, [&] { return map.mInAwardRoom; }), 39);
    EXPECT_EQ(map.mMapOffsetX, static_cast<float>(map.mRoomTargetX));
    EXPECT_EQ(map.mMapOffsetY, static_cast<float>(map.mRoomTargetY));
    EXPECT_TRUE(map.mBackButton->mVisible);
    // The awards button does nothing in the room.
    map.ButtonDepress(3);
    EXPECT_FALSE(map.mRoomMoving);

    map.ButtonDepress(5);
    EXPECT_EQ(framesUntil(map, dt, [&] { return !map.mLeavingAwardRoom; }), 79);
    EXPECT_EQ(map.mMapOffsetX, -123.0f);
    EXPECT_EQ(map.mMapOffsetY, 0.0f);
    EXPECT_TRUE(map.mPlayButton->mVisible);
    EXPECT_FALSE(map.mBackButton->mVisible);
  }
}

TEST_F(MapViewTest, ATrophyClickAfterAPointHoverOpensThePanelAndStartsNothing) {
  auto* map = new ProbeMap();
  show(map);
  map->mSelectedLevel = 1;
  map->mSelectedPointValid = true;
  map->ButtonDepress(3);
  framesUntil(*map, 1.0f, [&] { return map->mInAwardRoom; });
  // No zone, no point hover and no drag in the room.
  map->MouseMove(1000, 300);
  EXPECT_FALSE(map->mScrollLeft);
  map->MouseDrag(500, 0);
  EXPECT_FALSE(map->mDragging);
  map->mAwardHover = true;
  map->MouseDown(10, 10, 1);
  EXPECT_FALSE(map->mStartRequested);
  // The panel starts down.
  EXPECT_TRUE(map->GetBonusDrawer()->movingDown);
}

}  // namespace
}  // namespace maptest

/*
 * Walks a bare body along waypoint lists built by hand and checks what each call leaves behind. A
 * waypoint list and the moving flag go in, one or more Walk calls follow, and position, facing,
 * frame and remaining waypoints are read back. A reached waypoint is dropped by the Walk call that
 * starts on it, not by the one that lands there, so the tests count calls with care. The instances
 * are reset before each test, because a new body picks up the current level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "game/club/TBody.h"
#include "game/club/TGame.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/ParticleSystem.h"

namespace {

class Body : public Plumo::TBody {};

class TBodyTest : public ::testing::Test {
 protected:
  void SetUp() override { Plumo::TInstances::ResetForTests(); }
  // Appends to both coordinate lists in step, since a waypoint is one index into the two of them.
  static void Path(Body& b, std::initializer_list<std::pair<float, float>> points) {
    for (const auto& p : points) {
      b.pathX.push_back(p.first);
      b.pathY.push_back(p.second);
    }
    b.moving = true;
  }
};

TEST_F(TBodyTest, ConstructionValues) {
  Body b;
  EXPECT_EQ(b.direction, 11);
  EXPECT_EQ(b.stateLetter, 'n');
  EXPECT_EQ(b.targetId, -1);
  EXPECT_FLOAT_EQ(b.speed, 0.0f);
  EXPECT_FLOAT_EQ(b.scale, 1.0f);
  EXPECT_FALSE(b.moving);
  EXPECT_FALSE(b.keepDrawOrder);
  EXPECT_EQ(b.kind, 4);
}

TEST_F(TBodyTest, BodyOnOrNearItsOnlyWaypointSnapsAndStops) {
  // The offsets stay within twice the step: 1.5 for step 1 and 4 for step 2. Such a body snaps at
  // once and its facing is left alone.
  const struct {
    float x, y, step;
  } cases[] = {{50, 60, 1.0f}, {51.5f, 60, 1.0f}, {48.5f, 58.5f, 1.0f}, {54, 60, 2.0f}};
  for (const auto& c : cases) {
    Body b;
    b.x = c.x;
    b.y = c.y;
    b.speed = 3.0f;
    b.direction = 3;
    b.frame = 4;
    b.frameTimer = 9;
    Path(b, {{50, 60}});
    b.Walk(c.step);
    EXPECT_FLOAT_EQ(b.x, 50.0f);
    EXPECT_FLOAT_EQ(b.y, 60.0f);
    EXPECT_TRUE(b.pathX.empty());
    EXPECT_TRUE(b.pathY.empty());
    EXPECT_FALSE(b.moving);
    EXPECT_EQ(b.direction, 3);
    EXPECT_EQ(b.frame, 0);
    EXPECT_EQ(b.frameTimer, 0);
  }
  Body idle;
  idle.moving = true;
  idle.Walk(1.0f);
  EXPECT_FALSE(idle.moving);
}

TEST_F(TBodyTest, StepsAtSpeedAndLandsExactlyWhenTheSpeedIsLarger) {
  Body b;
  b.speed = 4.0f;
  Path(b, {{100, 0}, {100, 100}});
  // Speed times step is the distance: 4 * 0.5 = 2.
  b.Walk(0.5f);
  EXPECT_FLOAT_EQ(b.x, 2.0f);
  // Only 5 remain and the stride is 10, so the body must stop at 100 and not run on to 105.
  b.x = 95.0f;
  b.speed = 10.0f;
  b.Walk(1.0f);
  EXPECT_FLOAT_EQ(b.x, 100.0f);
  EXPECT_EQ(b.pathX.size(), 2u);  // the waypoint goes on the next call
  b.Walk(1.0f);
  EXPECT_EQ(b.pathX.size(), 1u);
  EXPECT_TRUE(b.moving);
}

TEST_F(TBodyTest, FacingFollowsTheCodeTableWithItsDeadZoneAndHorizontalTies) {
  const struct {
    float tx, ty;  // waypoint relative to the body at (500, 500)
    int direction;
  } cases[] = {
      {100, 0, 2},    {-100, 0, 3},    {0, 100, 0},     {0, -100, 1},  {100, -100, 2},
      {100, -150, 1}, {-100, -100, 3}, {-100, -150, 1}, {100, 150, 0}, {150, 100, 2},
      {-100, 150, 0}, {-100, 100, 3},  {10, 100, 0},    {100, 14, 2},
  };
  for (const auto& c : cases) {
    Body b;
    b.x = 500;
    b.y = 500;
    b.speed = 1.0f;
    Path(b, {{500 + c.tx, 500 + c.ty}});
    b.Walk(1.0f);
    EXPECT_EQ(b.direction, c.direction) << c.tx << "," << c.ty;
    EXPECT_EQ(b.previousDirection, c.direction);
  }
  // Inside the dead zone on both axes the facing stays.
  Body near;
  near.x = 500;
  near.y = 500;
  near.speed = 1.0f;
  near.direction = 1;
  Path(near, {{510, 490}});
  near.Walk(1.0f);
  EXPECT_EQ(near.direction, 1);
}

TEST_F(TBodyTest, TurningResetsTheFrame) {
  Body b;
  b.x = 0;
  b.y = 0;
  b.speed = 1.0f;
  Path(b, {{100, 0}});
  b.Walk(1.0f);
  b.frame = 3;
  b.frameTimer = 5;
  b.Walk(1.0f);  // same facing
  EXPECT_EQ(b.frame, 3);
  // The body stands at (2, 0), so the moved waypoint is 1 to the left, inside the dead zone, and
  // 100 down.
  b.pathX[0] = 1;
  b.pathY[0] = 100;
  b.Walk(1.0f);  // now facing down
  EXPECT_EQ(b.direction, 0);
  EXPECT_EQ(b.frame, 0);
  EXPECT_EQ(b.frameTimer, 0);
}

TEST_F(TBodyTest, WaypointAsksTheBuiltLevelToResortUnlessKeepingItsOrder) {
  TGame game(nullptr);
  // As while the level is still being built: no particle system yet.
  ParticleSystem* own = std::exchange(game.particles, nullptr);
  const int built = game.sortRequests;
  Body b;
  ASSERT_EQ(b.game, &game);
  // Three waypoints under the body give one arrival per Walk call, one for each situation tested.
  Path(b, {{0, 0}, {0, 0}, {0, 0}});
  b.Walk(1.0f);
  EXPECT_EQ(game.sortRequests, built);
  ParticleSystem particles;
  game.particles = &particles;
  b.Walk(1.0f);
  EXPECT_EQ(game.sortRequests, built + 1);
  b.keepDrawOrder = true;
  b.Walk(1.0f);
  EXPECT_EQ(game.sortRequests, built + 1);
  // The local system is destroyed before the game, so the game must not keep pointing at it.
  game.particles = own;
}

TEST_F(TBodyTest, IsNearUsesTwiceTheToleranceAndTheFirstWaypointForMinusOne) {
  Body b;
  b.x = 10;
  b.y = 10;
  EXPECT_TRUE(b.IsNear(1.0f, 12, 8));
  EXPECT_FALSE(b.IsNear(1.0f, 12.1f, 10));
  EXPECT_FALSE(b.IsNear(1.0f, -1.0f, -1.0f));  // no waypoint
  Path(b, {{11, 11}});
  // An x of -1 alone selects the waypoint, and the y of 5 is ignored: (11, 11) is 1 away, exactly
  // twice 0.5.
  EXPECT_TRUE(b.IsNear(0.5f, -1.0f, 5));
}

}  // namespace

#include <gtest/gtest.h>

#include "game/club/GameGraph.h"
#include "game/devices/robots/robotTrainer.h"
#include "tests/game/club/RegistryTestSupport.h"

using clubtest::Device;
using clubtest::RegistryTest;
using Plumo::FindCornerPoint;
using Plumo::GameGraph;
using Plumo::Point;
using Plumo::SegmentsCross;

namespace {

using Route = GameGraph::Route;

TEST(SegmentsCrossTest, OnlyProperCrossingsCount) {
  const struct {
    const char* name;
    Point p1, p2, p3, p4;
    bool cross;
  } cases[] = {
      {"x shape", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
      {"touching at an end", {0, 0}, {5, 5}, {5, 5}, {10, 0}, false},
      {"end on the other segment", {0, 5}, {5, 5}, {5, 0}, {5, 10}, false},
      {"collinear overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false},
      {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
      {"apart", {0, 0}, {1, 1}, {5, 0}, {5, 10}, false},
      {"t shape short", {0, 5}, {4, 5}, {5, 0}, {5, 10}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SegmentsCross(c.p1, c.p2, c.p3, c.p4), c.cross) << c.name;
    EXPECT_EQ(SegmentsCross(c.p3, c.p4, c.p1, c.p2), c.cross) << c.name << " swapped";
  }
}

class GraphTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    Level().deviceSystem = &mRegistry;
    mGraph.game = mGame.get();
  }
  // A blocker with the given rectangle.
  Device* Box(int x, int y, int w, int h) {
    Device* d = Place(2, static_cast<float>(x), static_cast<float>(y));
    d->width = w;
    d->height = h;
    return d;
  }
  static std::vector<const Plumo::TDevice*> Only(const Device* d) { return {d}; }

  GameGraph mGraph;
};

TEST_F(GraphTest, CornerSearchSkipsCornersBehindOnlyWhenHeadingUpOrRight) {
  Device* box = Box(50, 50, 100, 100);
  // Up and right: the corners below and to the left are skipped.
  EXPECT_EQ(FindCornerPoint({200, 0}, {100, 100}, Only(box)), Point(150, 50));
  // Down and left: all four are as near; the first wins although it lies behind.
  EXPECT_EQ(FindCornerPoint({0, 200}, {100, 100}, Only(box)), Point(50, 50));
  // Straight up with the corners level with C: the second pass, with the axis turned, finds one.
  Device* flat = Box(50, 100, 100, 50);
  EXPECT_EQ(FindCornerPoint({100, 0}, {100, 100}, Only(flat)), Point(50, 100));
  // Every corner below while heading up: none at all.
  Device* below = Box(50, 120, 100, 50);
  EXPECT_EQ(FindCornerPoint({100, 0}, {100, 100}, Only(below)), std::nullopt);
}

TEST_F(GraphTest, RoutesGoAroundBlockersOrStraight) {
  Device* a = Place(2, -128.0f, 172.0f);  // walking point (0, 300)
  Device* b = Place(2, 272.0f, 172.0f);   // walking point (400, 300)
  mGraph.Build();
  EXPECT_EQ(mGraph.GetRoute(a, b), (Route{{0, 300}, {400, 300}}));

  Device* wall = Box(150, 200, 100, 200);
  wall->walkPointX = 1000.0f;
  mGraph.Clear();
  mGraph.Build();
  // Around the wall's top, then round the destination's own box to its walking point.
  EXPECT_EQ(mGraph.GetRoute(a, b),
            (Route{{0, 300}, {150, 200}, {250, 200}, {272, 172}, {400, 172}, {400, 300}}));
  EXPECT_EQ(mGraph.GetRoute(a, a), Route{});  // no route to itself
}

TEST_F(GraphTest, RouteOfMoreThanFiftyPointsWalksStraight) {
  // A row of thin posts across the way: each costs the route a hop or two.
  const auto posts = [this](int n) {
    for (Plumo::TDevice* d : mRegistry.devices) delete d;
    mRegistry.devices.clear();
    for (int k = 0; k < n; ++k) Box(50 + 60 * k, 200, 20, 200);
    return Plumo::PlanRoute({0, 300}, {4000, 300}, mRegistry.devices);
  };
  const Route few = posts(5);
  EXPECT_GT(few.size(), 5u);
  EXPECT_LE(few.size(), GameGraph::kMaxRoutePoints);
  EXPECT_EQ(few.back(), Point(4000, 300));
  EXPECT_EQ(posts(48).size(), 50u);  // one hop per post: still within the cap
  EXPECT_EQ(posts(60), (Route{{0, 300}, {4000, 300}}));
}

TEST_F(GraphTest, LookupsOfUnknownDevicesAreEmpty) {
  Device* a = Place(2, 0.0f, 0.0f);
  mGraph.Build();
  Device late;
  EXPECT_TRUE(mGraph.GetRoute(&late, a).empty());
  EXPECT_TRUE(mGraph.GetRoute(a, &late).empty());
  EXPECT_EQ(mGraph.routes.count(&late), 1u);
  mGraph.Clear();
  EXPECT_TRUE(mGraph.routes.empty());
}

TEST_F(GraphTest, EntryAndExitRoutesPassThePseudoExit) {
  Device* exit = Place(24, 605.0f, 173.0f);
  exit->walkPointX = 605.0f;
  exit->walkPointY = 173.0f;
  Device* bike = Place(2, 100.0f, 300.0f);
  bike->spot1X = 150.0f;
  bike->spot1Y = 350.0f;
  mGraph.Build();
  Plumo::Client body;
  mGraph.AddExitRoute(&body, nullptr);
  EXPECT_TRUE(body.pathX.empty());

  mGraph.AddEntryRoute(&body, bike);
  EXPECT_EQ(body.pathX, (std::vector<float>{605.0f, 605.0f, 228.0f, 150.0f}));
  EXPECT_EQ(body.pathY, (std::vector<float>{133.0f, 173.0f, 428.0f, 350.0f}));
  body.pathX.clear();
  body.pathY.clear();
  mGraph.AddExitRoute(&body, bike);
  EXPECT_EQ(body.pathX, (std::vector<float>{228.0f, 605.0f, 605.0f}));
  EXPECT_EQ(body.pathY, (std::vector<float>{428.0f, 173.0f, 133.0f}));
}

TEST_F(GraphTest, StaffRoutesUseTheHomePointAndRobotsFlyStraight) {
  Device* place = Place(23, 0.0f, 0.0f);
  Device* bike = Place(2, 400.0f, 0.0f);
  mGraph.Build();
  Plumo::Staff member;
  member.homeX = 40.0f;
  member.homeY = 88.0f;
  member.targetDevice = place;
  place->staff = &member;
  mGraph.AddStaffRoute(&member, place, bike);
  EXPECT_EQ(member.targetDevice, bike);
  EXPECT_EQ(place->staff, nullptr);
  EXPECT_EQ(member.body.pathX, (std::vector<float>{40.0f, 528.0f}));
  EXPECT_EQ(member.body.pathY, (std::vector<float>{88.0f, 128.0f}));

  // Turned back while walking: the path restarts and the old target expects nobody.
  member.body.moving = true;
  bike->staffComing = true;
  mGraph.AddStaffRoute(&member, bike, place);
  EXPECT_FALSE(bike->staffComing);
  EXPECT_EQ(member.body.pathX, (std::vector<float>{528.0f, 128.0f, 40.0f}));

  Plumo::robotTrainer robot;
  robot.homeX = 7.0f;
  robot.homeY = 9.0f;
  mGraph.AddStaffRoute(&robot, place, bike);
  EXPECT_EQ(robot.body.pathX, (std::vector<float>{528.0f}));
  EXPECT_EQ(robot.body.pathY, (std::vector<float>{128.0f}));
  robot.body.pathX.clear();
  robot.body.pathY.clear();
  mGraph.AddStaffRoute(&robot, bike, place);
  EXPECT_EQ(robot.body.pathX, (std::vector<float>{7.0f}));
  EXPECT_EQ(robot.body.pathY, (std::vector<float>{9.0f}));
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "game/club/FlyingItem.h"
#include "game/data/TXML_params.h"
#include "game/shell/TInstances.h"

using Plumo::FlyingItem;

namespace {

class FlyingItemTest : public ::testing::Test {
 protected:
  void SetUp() override { Plumo::TInstances::ResetForTests(); }
  // Steps with dt until arrival; the step count, or -1 after limit steps.
  static int StepsToArrive(FlyingItem& item, float dt = 1.0f, int limit = 10000) {
    for (int n = 1; n <= limit; ++n)
      if (item.Update(dt)) return n;
    return -1;
  }
};

TEST_F(FlyingItemTest, DefaultsComeFromTheFlightSettings) {
  FlyingItem item;
  EXPECT_TRUE(item.active);
  EXPECT_FLOAT_EQ(item.radius, 50.0f);
  EXPECT_FLOAT_EQ(item.farSpeed, 10.0f);
  EXPECT_FLOAT_EQ(item.nearSpeed, 0.8f);
  EXPECT_EQ(item.slope, 50.0f / (10.0f - 0.8f));
  EXPECT_EQ(item.id, -1);
  EXPECT_FLOAT_EQ(item.frameCount, 100.0f);
}

TEST_F(FlyingItemTest, UnusableFlightSettingsFallBackSoThatArcFlightsStillLand) {
  struct Case {
    double r, f, n;
    bool used;
  };
  const Case cases[] = {
      {40.0, 8.0, 0.5, true},    // read settings are taken as they are
      {0.0, 0.0, 0.0, false},    // settings not read yet
      {50.0, 0.8, 0.8, false},   // no slope
      {50.0, 0.5, 0.8, false},   // a negative slope
      {0.0, 10.0, 0.8, false},   // no radius
      {50.0, 10.0, 0.0, false},  // it would never quite reach its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << ", " << c.f << ", " << c.n);
    Plumo::TXML_params settings{Plumo::TXML_params::NoLoad{}};
    settings.flightR = c.r;
    settings.flightF = c.f;
    settings.flightN = c.n;
    Plumo::TInstances::Instance().Params = &settings;
    FlyingItem item;
    Plumo::TInstances::Instance().Params = nullptr;
    EXPECT_FLOAT_EQ(item.radius, c.used ? static_cast<float>(c.r) : 50.0f);
    EXPECT_FLOAT_EQ(item.slope, c.used ? 40.0f / 7.5f : 50.0f / 9.2f);
    // The map's and the level's arc flights keep the slope.
    item.SetArc(0.02f, 1.0f, 20.0f);
    item.SetPath(512, 384, 900, 30);
    EXPECT_GT(StepsToArrive(item), 0);
    EXPECT_NEAR(item.x, 900.0f, 0.05f);
    EXPECT_NEAR(item.y, 30.0f, 0.05f);
  }
}

TEST_F(FlyingItemTest, StraightFlightKeepsFarSpeedThenSlowsAndArrivesWithinTheNearSpeed) {
  FlyingItem item;
  item.SetPath(0, 0, 100, 0);
  EXPECT_FLOAT_EQ(item.PathLength(), 100.0f);
  // Ten units a step while at least 50 away.
  const float far[] = {10, 20, 30, 40, 50};
  for (float expected : far) {
    EXPECT_FALSE(item.Update(1.0f));
    EXPECT_NEAR(item.x, expected, 1e-4f);
    EXPECT_FLOAT_EQ(item.y, 0.0f);
  }
  // Inside the radius the speed is d / k + N.
  float previousStep = 10.0f;
  float before = item.x;
  while (item.PathLength() > 0.8f) {
    const float d = item.PathLength();
    EXPECT_FALSE(item.Update(1.0f));
    const float step = item.x - before;
    EXPECT_NEAR(step, d / item.slope + 0.8f, 1e-3f);
    EXPECT_LT(step, previousStep + 1e-4f);
    previousStep = step;
    before = item.x;
  }
  EXPECT_TRUE(item.Update(1.0f));
  EXPECT_FALSE(item.active);
  EXPECT_TRUE(item.Update(1.0f));  // not active any more
  // The time step scales the move.
  FlyingItem half;
  half.SetPath(0, 0, 0, 100);
  half.Update(0.5f);
  EXPECT_NEAR(half.y, 5.0f, 1e-4f);
}

TEST_F(FlyingItemTest, SetArcKeepsTheSlopeAndSetSpeedRangeRecomputesIt) {
  FlyingItem item;
  const float k = item.slope;
  item.SetArc(0.02f, 1.0f, 20.0f);
  EXPECT_EQ(item.slope, k);
  item.SetPath(0, 0, 30, 40);  // 50 away: speed min(d, 20) / k + 0.02
  ASSERT_FALSE(item.Update(1.0f));
  EXPECT_NEAR(item.PathLength(), 50.0f - (20.0f / k + 0.02f), 1e-4f);
  ASSERT_GT(StepsToArrive(item), 0);
  // It arrives only once the remaining distance (before the last step) is at most 0.02.
  FlyingItem check;
  check.SetArc(0.02f, 1.0f, 20.0f);
  check.SetPath(0, 0, 30, 40);
  float last = check.PathLength();
  while (!check.Update(1.0f)) last = check.PathLength();
  EXPECT_LE(last, 0.02f);

  item.SetSpeedRange(1.0f, 6.0f);
  EXPECT_FLOAT_EQ(item.slope, 20.0f / 5.0f);
}

TEST_F(FlyingItemTest, CurveSetsTheOtherCoordinateOnTheQuartic) {
  struct Case {
    std::int32_t mode;
    float x0, y0, x1, y1;
    float c;  // the coefficient after the first step
  };
  const Case cases[] = {
      {FlyingItem::kCurveXLeads, 0, 0, 10, 20, 20.0f / 10000.0f},
      {FlyingItem::kCurveYLeads, 0, 0, 20, 10, 20.0f / 10000.0f},
      {FlyingItem::kCurveXLeads, 5, 5, 5, 50, 45.0f},  // Dx 0: c = Dy
      {FlyingItem::kCurveYLeads, 5, 5, 50, 5, 45.0f},  // Dy 0: c = Dx
  };
  for (const Case& c : cases) {
    FlyingItem item;
    item.curveMode = c.mode;
    item.SetPath(c.x0, c.y0, c.x1, c.y1);
    item.Update(1.0f);
    EXPECT_FLOAT_EQ(item.curveC, c.c);
    EXPECT_FLOAT_EQ(item.curveStartX, c.x0);
    EXPECT_FLOAT_EQ(item.curveStartY, c.y0);
    if (c.c == 45.0f) continue;  // no offset along the leading axis: checked below
    if (c.mode == FlyingItem::kCurveXLeads) {
      EXPECT_FLOAT_EQ(item.y, c.c * std::pow(item.x - c.x0, 4.0f) + c.y0);
    } else {
      EXPECT_FLOAT_EQ(item.x, c.c * std::pow(item.y - c.y0, 4.0f) + c.x0);
    }
  }
  // No offset along the leading axis: the item still arrives, flying straight.
  FlyingItem straight;
  straight.curveMode = FlyingItem::kCurveXLeads;
  straight.SetPath(5, 5, 5, 50);
  EXPECT_GT(StepsToArrive(straight), 0);
  EXPECT_FLOAT_EQ(straight.x, 5.0f);
  EXPECT_NEAR(straight.y, 50.0f, 0.8f);

  FlyingItem item;
  item.curveMode = FlyingItem::kCurveXLeads;
  item.SetPath(0, 0, 100, 50);
  ASSERT_GT(StepsToArrive(item), 0);
  EXPECT_NEAR(item.x, 100.0f, 1.0f);
  EXPECT_NEAR(item.y, 50.0f, 2.5f);
}

TEST_F(FlyingItemTest, AcceleratedDropReachesItsEndOnStepT) {
  FlyingItem item;
  item.accelerated = true;
  item.SetPath(0, 0, 200, 100);
  EXPECT_FALSE(item.Update(1.0f));
  EXPECT_EQ(item.accelStep, 1);
  EXPECT_FLOAT_EQ(item.incY, 1.0f);
  EXPECT_FLOAT_EQ(item.acceleration, 2.0f * 1.0f * 200.0f / 10000.0f);
  EXPECT_FLOAT_EQ(item.y, 1.0f);
  EXPECT_EQ(StepsToArrive(item), 99);  // arrives on step 100 at the latest
  EXPECT_FLOAT_EQ(item.x, 200.0f);
  EXPECT_FLOAT_EQ(item.y, 100.0f);
}

TEST_F(FlyingItemTest, AcceleratedDropWithoutHeightFliesStraight) {
  FlyingItem item;
  item.accelerated = true;
  item.SetPath(0, 40, 100, 40);
  ASSERT_FALSE(item.Update(1.0f));
  EXPECT_NEAR(item.x, 10.0f, 1e-4f);
  EXPECT_FALSE(std::isnan(item.x));
  EXPECT_GT(StepsToArrive(item), 0);
  EXPECT_NEAR(item.x, 100.0f, 0.8f);
}

TEST_F(FlyingItemTest, SpinTurnsEachStep) {
  FlyingItem item;
  item.spin = true;
  item.spinSpeed = 0.25f;
  item.SetPath(0, 0, 100, 0);
  item.Update(1.0f);
  item.Update(1.0f);
  EXPECT_FLOAT_EQ(item.spinAngle, 0.5f);
  float& px = item.PositionX();
  px = 7.0f;
  FlyingItem::PointF p;
  item.GetPosition(p);
  EXPECT_FLOAT_EQ(p.x, 7.0f);
}

}  // namespace

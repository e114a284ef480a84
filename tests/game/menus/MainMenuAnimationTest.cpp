// The main menu's sprite tables and steps without pictures: the random draws' ranges, the idle
// cycles over ticks, the opening slides at two frame factors and the logo's cels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/util/MTRand.h"
#include "game/menus/main_menu/MainMenuSlides.h"
#include "game/menus/main_menu/MainMenuSprites.h"

namespace {

using namespace GameScreens;

// The step functions are called directly on sprite lists built with a null argument, so timing and
// movement are checked without a menu. One call is one tick for the eyes, hands, shines and
// flowers; the opening slides also take a frame factor, and the logo is told whether its picture
// is there. The tests shorten the waits or keep a single sprite to reach a state quickly, then
// follow tick, angle, alpha or position. Several lists draw random times, so the global generator
// is seeded before each test to make every run repeat.
class MainMenuAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { Plumo::GetGlobalRand().SRand(1234); }
};

TEST_F(MainMenuAnimationTest, ConstructionDrawsStayInTheirRanges) {
  // The times are random, so many rounds are built to bring draws near both ends of each range.
  for (int round = 0; round < 200; ++round) {
    const EyesList eyes = MakeEyes(nullptr);
    ASSERT_EQ(eyes.size(), 5u);
    for (const auto& e : eyes) {
      EXPECT_GE(e->openTicks, 8);
      EXPECT_LE(e->openTicks, 15);
      EXPECT_GE(e->waitTicks, 150);
      // The first wait may be longer than a redrawn one, which ends at 209 in the blink test.
      EXPECT_LE(e->waitTicks, 238);
      EXPECT_FALSE(e->visible);
    }
    const HandList hands = MakeHands(nullptr);
    ASSERT_EQ(hands.size(), 2u);
    EXPECT_GE(hands[0]->startTick, 300);
    EXPECT_LE(hands[0]->startTick, 499);
    EXPECT_GE(hands[1]->startTick, 600);
    // The second hand starts 300 to 499 ticks after the first: 300 + 300 = 600 at the least and
    // 499 + 499 = 998 at the most.
    EXPECT_LE(hands[1]->startTick, 998);
    EXPECT_GT(hands[1]->startTick, hands[0]->startTick);
  }
  // These values are exact, not ranges, so one build of each list is enough.
  const ShineList shines = MakeShines(nullptr);
  ASSERT_EQ(shines.size(), 4u);
  EXPECT_EQ(shines[1]->delay, 450);
  EXPECT_EQ(shines[3]->pivotX, 31);
  const FlowerList flowers = MakeFlowers(nullptr);
  ASSERT_EQ(flowers.size(), 10u);
  EXPECT_EQ(flowers[9]->pivotX, 205);
  EXPECT_FLOAT_EQ(flowers[4]->angleStep, 0.45f);
}

TEST_F(MainMenuAnimationTest, EyesWaitBlinkAndRedraw) {
  EyesList eyes = MakeEyes(nullptr);
  // One pair of eyes is kept so that no other sprite uses draws or matters to the result.
  eyes.resize(1);
  EyesSprite& e = *eyes[0];
  e.waitTicks = 5;
  e.openTicks = 3;
  // Ticks 1..4 hidden, 5..7 shown, 8 hidden with new times.
  const bool expected[] = {false, false, false, false, true, true, true, false};
  for (int t = 0; t < 8; ++t) {
    StepEyes(eyes);
    EXPECT_EQ(e.visible, expected[t]) << "tick " << (t + 1);
  }
  // The cycle ends at waitTicks + openTicks, 5 + 3 = 8, where the count goes back to 0 and both
  // times are drawn anew.
  EXPECT_EQ(e.tick, 0);
  EXPECT_GE(e.waitTicks, 150);
  EXPECT_LE(e.waitTicks, 209);
  EXPECT_GE(e.openTicks, 8);
  EXPECT_LE(e.openTicks, 15);
}

TEST_F(MainMenuAnimationTest, HandsWaveReverseAndHandOver) {
  HandList hands = MakeHands(nullptr);
  hands[0]->startTick = 10;
  // Far beyond the loop's 1000 ticks, so the second hand stays still while the first one waves.
  hands[1]->startTick = 100000;
  float maxSeen = 0.0f;
  float minSeen = 0.0f;
  int waveTicks = 0;
  int t = 0;
  // The limit stops a wave that does not end; the ASSERT after the loop then reports it.
  while (t < 1000) {
    StepHands(hands);
    ++t;
    // A count back at 0 marks the end. The loop leaves before this tick is counted, as startTick
    // has been redrawn by then.
    if (hands[0]->tick == 0) break;  // the wave ended
    if (hands[0]->tick >= 10) ++waveTicks;
    maxSeen = std::fmax(maxSeen, hands[0]->angle);
    minSeen = std::fmin(minSeen, hands[0]->angle);
  }
  ASSERT_LT(t, 1000);
  // Reverses just past 20 degrees each way; lasts at least 80 ticks; rests near 0.
  EXPECT_GT(maxSeen, 20.0f);
  // The hand turns round only after passing 20 degrees, so it overshoots by part of a step.
  EXPECT_LT(maxSeen, 21.7f);
  EXPECT_LT(minSeen, -20.0f);
  EXPECT_GT(minSeen, -21.7f);
  EXPECT_GE(waveTicks, 80);
  EXPECT_LE(std::fabs(hands[0]->angle), 2.0f);
  EXPECT_EQ(hands[0]->direction, 1);
  // The other hand waves next, this one after it.
  EXPECT_GE(hands[1]->startTick, 300);
  // The parked 100000 has been replaced: the end of one hand's wave sets the start of both.
  EXPECT_LE(hands[1]->startTick, 599);
  // If the other hand is due at 300, this one is due between 600 and 799, which keeps the two
  // apart.
  EXPECT_GE(hands[0]->startTick, hands[1]->startTick + 300);
  EXPECT_LE(hands[0]->startTick, hands[1]->startTick + 499);
}

TEST_F(MainMenuAnimationTest, ShineRisesFallsAndRestarts) {
  ShineList shines = MakeShines(nullptr);
  shines.resize(1);
  ShineSprite& s = *shines[0];
  s.delay = 3;
  // Two steps, one short of the delay of 3, so the shine is still dark.
  for (int t = 1; t < 3; ++t) StepShines(shines);
  EXPECT_EQ(s.alpha, 0.0f);
  float peak = 0.0f;
  int ticks = 2;
  bool restarted = false;
  while (ticks < 1000) {
    StepShines(shines);
    ++ticks;
    peak = std::fmax(peak, s.alpha);
    // As with the hands, a count of 0 marks the restart.
    if (s.tick == 0) {
      restarted = true;
      break;
    }
  }
  ASSERT_TRUE(restarted);
  // Alpha climbs in steps of about 0.9 and turns at the first value not below 255: 284 steps give
  // about 255.6.
  EXPECT_GE(peak, 255.0f);
  EXPECT_LT(peak, 256.0f);
  EXPECT_EQ(s.alpha, 0.0f);
  EXPECT_EQ(s.angle, 0.0f);
  // The step is negative on the way down and must be positive again, or the next round would not
  // rise.
  EXPECT_GT(s.alphaStep, 0.0f);
  // About 255 / 0.9 ticks up and as many down.
  EXPECT_NEAR(ticks, 2 + 2 * 284, 4);

  FlowerList flowers = MakeFlowers(nullptr);
  for (int t = 0; t < 10; ++t) StepFlowers(flowers);
  // Ten ticks of -0.3 degrees; this flower turns the opposite way to one with a positive step.
  EXPECT_NEAR(flowers[1]->angle, -3.0f, 1e-4);
}

TEST_F(MainMenuAnimationTest, SlidesKeepFullSpeedThenSlowAndRidersLandExactly) {
  // The second factor is 5/3, so a pass at full speed moves 8.33 px instead of 5.
  for (float f : {1.0f, 1.6666666f}) {
    SCOPED_TRACE(f);
    struct {
      std::vector<SlideSprite> sprites = MakeOpeningSprites(nullptr);
      int passes = 0;
    } run;
    // Sprite 0 moves 5 x f per pass while more than 50 px away.
    for (int pass = 0; pass < 20; ++pass) {
      const float before = run.sprites[0].x;
      StepOpeningSprites(run.sprites, f);
      EXPECT_NEAR(before - run.sprites[0].x, 5.0f * f, 1e-3);
    }
    // Sprite 4's top-left never enters the screen; sprite 0 slows inside 50 px.
    while (run.passes < 5000) {
      const float before = run.sprites[0].x;
      StepOpeningSprites(run.sprites, f);
      // 639 is the sprite's waypoint. The distance is taken before the step, since that is what
      // decides the speed of the pass.
      if (run.sprites[0].moving && before - 639.0f < 50.0f) {
        EXPECT_LT(before - run.sprites[0].x, 5.0f * f);
      }
      ++run.passes;
      EXPECT_LT(run.sprites[4].x, 0.0f);
      EXPECT_LT(run.sprites[4].y, 0.0f);
      bool moving = false;
      for (const SlideSprite& s : run.sprites) moving = moving || s.moving;
      // The run ends when all slides rest; if one does not, the limit of 5000 passes ends it and
      // the checks below fail.
      if (!moving) break;
    }
    for (std::size_t i = 0; i < run.sprites.size(); ++i) {
      EXPECT_FALSE(run.sprites[i].moving) << i;
      // What rides on a slide is placed by this offset. It is 0 at rest even if the slide stopped
      // beside its waypoint, so riders land exactly.
      EXPECT_EQ(RideOffsetX(run.sprites[i]), 0) << i;
      EXPECT_EQ(RideOffsetY(run.sprites[i]), 0) << i;
    }
    // The last step, at the least speed times f, may pass the waypoint a little.
    EXPECT_NEAR(run.sprites[0].x, 639.0f, 1.5f);
    EXPECT_TRUE(SlideArrived(run.sprites, kSlideTitleBack));
    EXPECT_TRUE(SlideArrived(run.sprites, kSlideTitle));
  }
}

TEST_F(MainMenuAnimationTest, StoppingWithinTheLeastStepKeepsTheFraction) {
  std::vector<SlideSprite> sprites(1);
  sprites[0].x = 10.5f;
  sprites[0].pathX = {10.0f};
  sprites[0].pathY = {0.0f};
  sprites[0].speed = 5.0f;
  EXPECT_EQ(RideOffsetX(sprites[0]), 0);  // 0.5 truncates to 0
  sprites[0].x = 12.0f;
  EXPECT_EQ(RideOffsetX(sprites[0]), 2);
  // 0.3 px from the waypoint is less than the least step, so the sprite stops where it is and
  // drops the waypoint instead of jumping to 10.
  sprites[0].x = 10.3f;
  StepOpeningSprites(sprites, 1.0f);
  EXPECT_FALSE(sprites[0].moving);
  EXPECT_TRUE(sprites[0].pathX.empty());
  EXPECT_NE(sprites[0].x, 10.0f);
  // With no waypoint left there is no distance to report, whatever fraction x has kept.
  EXPECT_EQ(RideOffsetX(sprites[0]), 0);
  EXPECT_EQ(RideOffsetY(sprites[0]), 0);
}

TEST_F(MainMenuAnimationTest, AccountPanelCursor) {
  std::vector<SlideSprite> sprites = MakeOpeningSprites(nullptr);
  ASSERT_TRUE(sprites[kSlideAccountPanel].isAccountPanel);
  EXPECT_EQ(StepOpeningSprites(sprites, 1.0f), SlideCursor::kNone);
  sprites[kSlideAccountPanel].hovered = true;
  EXPECT_EQ(StepOpeningSprites(sprites, 1.0f), SlideCursor::kHand);
  // The hand is asked for on every pass while the panel is hovered, but the arrow once on leaving.
  // After that kNone leaves the pointer to others.
  EXPECT_EQ(StepOpeningSprites(sprites, 1.0f), SlideCursor::kHand);
  sprites[kSlideAccountPanel].hovered = false;
  EXPECT_EQ(StepOpeningSprites(sprites, 1.0f), SlideCursor::kArrow);
  EXPECT_EQ(StepOpeningSprites(sprites, 1.0f), SlideCursor::kNone);
}

TEST_F(MainMenuAnimationTest, LogoIntroThenLoop) {
  LogoAnimation logo;
  // The picture is there, but without started the calls are not even counted.
  for (int i = 0; i < 10; ++i) logo.Step(true);
  EXPECT_EQ(logo.frame, 0);  // not started
  EXPECT_EQ(logo.alpha, 0);
  logo.started = true;
  logo.Step(true);
  EXPECT_EQ(logo.frame, 0);
  EXPECT_EQ(logo.alpha, 0);
  // An intro cel takes two calls, so the first call after the start shows nothing and the second
  // brings cel 1 at full alpha.
  logo.Step(true);
  EXPECT_EQ(logo.frame, 1);
  EXPECT_EQ(logo.alpha, 255);
  // Cels 2..39 at two calls each, then the loop rests on 32.
  for (int i = 0; i < 2 * 38; ++i) logo.Step(true);
  EXPECT_EQ(logo.frame, 39);
  EXPECT_FALSE(logo.looping);
  // Two more calls end cel 39 and enter the loop, which goes back to cel 32 and not to the start.
  logo.Step(true);
  logo.Step(true);
  EXPECT_TRUE(logo.looping);
  EXPECT_EQ(logo.frame, 32);
  // 250 loop steps of three calls rest on 32 (the call that began the loop counted one).
  int calls = 0;
  while (logo.frame == 32 && calls < 2000) {
    logo.Step(true);
    ++calls;
  }
  EXPECT_EQ(logo.frame, 33);
  EXPECT_NEAR(calls, 3 * 250, 3);
  for (int cel = 34; cel <= 39; ++cel) {
    // Inside the loop a cel lasts three calls, against two in the intro.
    for (int i = 0; i < 3; ++i) logo.Step(true);
    EXPECT_EQ(logo.frame, cel);
  }
  for (int i = 0; i < 3; ++i) logo.Step(true);
  EXPECT_EQ(logo.frame, 32);
  // The count is back at 0, so the long rest on cel 32 begins again in full.
  EXPECT_EQ(logo.pauseTick, 0);

  LogoAnimation missing;
  missing.started = true;
  // 500 calls are far more than the roughly 80 of the intro, so a logo that moved without its
  // picture would be noticed.
  for (int i = 0; i < 500; ++i) missing.Step(false);
  EXPECT_EQ(missing.frame, 0);
  EXPECT_EQ(missing.alpha, 0);
  EXPECT_FALSE(missing.looping);
}

}  // namespace

// Frame timing kept at every present: the ring of the last eight frame times and the limiter.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "tests/engine/window/WindowTestSupport.h"

namespace windowtest {
namespace {

constexpr double kSixtyHertz = 1000.0 / 60.0;

class FrameTiming : public testing::Test {
 protected:
  TestClock clock;
  TestWindow window;
};

TEST_F(FrameTiming, AverageStartsAtSixtyHertzAndFollowsTheRing) {
  // No frame has been entered yet, so the average is the 60 Hz default.
  EXPECT_DOUBLE_EQ(window.getAverageFrameTime(), 16.666666666666668);
  window.present();
  EXPECT_DOUBLE_EQ(window.getAverageFrameTime(), kSixtyHertz) << "the first present enters 0 ms";
  clock.advance(20);
  window.present();
  // The mean covers only the frames entered so far: (0 + 20) / 2 = 10.
  EXPECT_DOUBLE_EQ(window.getAverageFrameTime(), 10.0);
  // Ten frames are more than the ring holds, so the 0 and 20 ms entries are pushed out.
  for (int i = 0; i < 10; ++i) {
    clock.advance(10);
    window.present();
  }
  EXPECT_DOUBLE_EQ(window.getAverageFrameTime(), 10.0);
  // The ring keeps eight frames: eight 30 ms frames replace every 10 ms one.
  for (int i = 0; i < 8; ++i) {
    clock.advance(30);
    window.present();
  }
  EXPECT_DOUBLE_EQ(window.getAverageFrameTime(), 30.0);
}

TEST_F(FrameTiming, LongFramesCountTwoSecondsAndBackwardClocksNothing) {
  window.present();
  // A frame of 5000 ms is entered as 2000, so one long stall can't swamp the average without
  // limit.
  clock.advance(5000);
  window.present();
  EXPECT_DOUBLE_EQ(window.getAverageFrameTime(), 1000.0) << "frames 0 and 2000";
  // A clock that runs backward enters 0 instead of a negative time, but the frame still counts: (0
  // + 2000 + 0) / 3.
  clock.advance(-50);
  window.present();
  EXPECT_DOUBLE_EQ(window.getAverageFrameTime(), 2000.0 / 3.0) << "frames 0, 2000 and 0";
}

TEST_F(FrameTiming, ResetStartsAgainWithoutAPreviousFrame) {
  window.present();
  clock.advance(40);
  window.present();
  window.resetFrameTiming();
  EXPECT_DOUBLE_EQ(window.getAverageFrameTime(), kSixtyHertz);
  // The first present after a reset has no earlier one to measure from and enters 0. Had the 100
  // ms been counted, the average would be 60 instead of 10.
  clock.advance(100);
  window.present();
  clock.advance(20);
  window.present();
  EXPECT_DOUBLE_EQ(window.getAverageFrameTime(), 10.0) << "the 100 ms before the reset is lost";
}

TEST_F(FrameTiming, LimiterKeepsTheMeanPeriodAtSixtyFramesPerSecond) {
  window.setMaxFrameRate(60);
  // A limiter that waits by reading the clock needs readings that move on, or it would never see
  // its time arrive.
  clock.setStepping(true);  // every reading is a millisecond later: frames take 1 ms
  window.present();
  std::vector<int> periods;
  std::int32_t last = clock.peekMilliseconds();
  for (int i = 0; i < 12; ++i) {
    window.present();
    const std::int32_t now = clock.peekMilliseconds();
    periods.push_back(now - last);
    last = now;
  }
  // A period of 16.67 ms can't be met in whole milliseconds, so 16 and 17 alternate as needed and
  // the remainder is carried on. Always waiting 16 would give 192 over twelve frames, always 17
  // would give 204.
  for (int period : periods) EXPECT_TRUE(period == 16 || period == 17) << period;
  EXPECT_EQ(periods[0], 16);
  EXPECT_EQ(periods[1], 17);
  EXPECT_NEAR(std::accumulate(periods.begin(), periods.end(), 0), 200, 1) << "12 x 1000 / 60";
}

TEST_F(FrameTiming, NoLimiterWithoutAFrameRate) {
  clock.setStepping(true);
  window.present();
  const std::int32_t before = clock.peekMilliseconds();
  window.present();
  // The present costs only the clock readings themselves, far below a 60 Hz period.
  EXPECT_LE(clock.peekMilliseconds() - before, 2);
}

}  // namespace
}  // namespace windowtest

// The Direct3D 8 window's frame limiter on a stepping clock, and the back-buffer lock that waits
// for each full-screen frame.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/seams/Seams.h"
#include "tests/engine/d3d8/D3D8WindowFixture.h"

namespace d3d8test {
namespace {

// Every reading of the engine's clock is a millisecond later.
class SteppingClock {
 public:
  SteppingClock() {
    platform::setClockSource([this] { return mNanoseconds += kMillisecond; });
  }
  ~SteppingClock() { platform::setClockSource({}); }

 private:
  static constexpr std::int64_t kMillisecond = 1000000;
  std::atomic<std::int64_t> mNanoseconds{0};
};

class Limiter8 : public D3D8Window {
 protected:
  void useDesktopFrequency(int frequency) {
    platform::DesktopSeam desktop;
    desktop.width = 1920;
    desktop.height = 1080;
    desktop.frequency = frequency;
    platform::setDesktop(desktop);
  }

  // The mean period in milliseconds of `frames` flips after a first one.
  static double meanPeriod(Window8& made, int frames) {
    made.flipBackBuffer(false);
    const std::int32_t first = made.mLastFrameTime;
    for (int i = 0; i < frames; ++i) made.flipBackBuffer(false);
    return static_cast<double>(made.mLastFrameTime - first) / frames;
  }
};

struct LimiterCase {
  int desktopFrequency;
  bool windowed;
  std::int32_t maxFrameRate;
  // The frames a second the limiter holds to; 0: none.
  int framesPerSecond;
};

TEST_F(Limiter8, AWindowWithoutACapKeepsToTheDesktopRate) {
  SteppingClock clock;
  const LimiterCase cases[] = {
      {75, true, 0, 75}, {75, true, 30, 30}, {75, true, -1, 0},
      {0, true, 0, 0},   {75, false, 0, 0},  {75, false, 30, 30},
  };
  for (const LimiterCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.desktopFrequency << " Hz, windowed " << c.windowed
                                    << ", cap " << c.maxFrameRate);
    useDesktopFrequency(c.desktopFrequency);
    Window8& made = make(c.windowed, c.maxFrameRate);
    EXPECT_EQ(made.mDesktopFrequency, c.desktopFrequency);
    const double period = meanPeriod(made, 30);
    if (c.framesPerSecond > 0)
      EXPECT_NEAR(period, 1000.0 / c.framesPerSecond, 1.0);
    else
      EXPECT_LT(period, 10.0) << "no cap";
    destroy();
  }
}

TEST_F(Limiter8, FullScreenLocksTheBackBufferAfterEverySuccessfulPresent) {
  for (const std::int32_t maxFrameRate : {-1, 0}) {
    SCOPED_TRACE(testing::Message() << "cap " << maxFrameRate);
    Window8& made = make(false, maxFrameRate);
    // A device made before its window came to the front is reset at the first flip.
    made.flipBackBuffer(false);
    clearCalls();
    for (int i = 0; i < 3; ++i) made.flipBackBuffer(false);
    ASSERT_EQ(recorded("Present").size(), 3u);
    const auto locks = recorded("LockRect");
    ASSERT_EQ(locks.size(), 3u);
    for (const auto& lock : locks) {
      EXPECT_EQ(lock.result, D3D_OK);
      EXPECT_EQ(lock.arguments.back(), "0x8010");
    }
    EXPECT_EQ(recorded("UnlockRect").size(), 3u);
    destroy();
  }
  Window8& windowed = make(true);
  clearCalls();
  windowed.flipBackBuffer(false);
  EXPECT_TRUE(recorded("LockRect").empty());
}

}  // namespace
}  // namespace d3d8test

// The run loop on the virtual clock: fixed steps, lag, stalls, loading and the synchronised mode.
#include <filesystem>
#include <thread>

#include "framework/app/FPSCounter.h"
#include "tests/framework/app/AppTestSupport.h"

namespace {

using apptest::RecordingApp;
using testsupport::AppHarness;
using testsupport::AppHarnessOptions;

TEST(RunLoop, ClockDrivenSecondGivesOneHundredUpdatesAndDraws) {
  AppHarness<RecordingApp> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h.app().mDrawNanoseconds = 2000000;
  h.runFor(100);  // settle
  h.app().mCalls.clear();
  const std::size_t first = h.passes().size();
  h.runFor(1000);
  EXPECT_NEAR(h.app().Count("U"), 100, 1);
  EXPECT_NEAR(h.app().Count("D"), 100, 1);
  int eights = 0;
  for (std::size_t i = first; i < h.passes().size(); ++i) eights += h.passes()[i].waited == 8;
  EXPECT_NEAR(eights, 100, 2);
}

// Never starts the loading thread, so loading never completes.
class NoLoadingApp : public RecordingApp {
 public:
  NoLoadingApp() { mStartLoadingThreadOnRun = false; }
};

TEST(RunLoop, StallIsCutTo200MillisecondsOfUpdates) {
  AppHarness<NoLoadingApp> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h.runFor(100);
  h.step();
  h.app().mCalls.clear();
  h.stall(400);
  h.step(20);
  EXPECT_EQ(h.app().Pattern(), std::string(20, 'U') + "D");
}

TEST(RunLoop, AfterLoadingTenTimePassesForceADraw) {
  AppHarness<RecordingApp> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  ASSERT_TRUE(h.finishLoading());
  h.runFor(100);
  ASSERT_TRUE(h.app().mLoadingCompleted);
  h.step();
  h.app().mCalls.clear();
  h.stall(400);
  h.step(20);
  EXPECT_EQ(h.app().Pattern(), "UUUUUUUUUDUUUUUUUUUDUUD");
}

TEST(RunLoop, ShuttingDownBeforeRunWritesNothing) {
  AppHarnessOptions options;
  options.startLoop = false;
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h.app().Shutdown();
  h.app().Run();
  EXPECT_FALSE(std::filesystem::exists(h.userFolder() + "settings_reg.xml"));
  EXPECT_FALSE(h.app().HasRunLoopEnded());
}

TEST(RunLoop, ShutdownRequestedDuringLoadingRunsNoUpdateAndWaitsForTheThread) {
  AppHarness<RecordingApp> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h.app().mHoldLoading = true;
  h.app().mShutdownRequested = true;
  h.app().mCalls.clear();
  h.runFor(50);
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.app().Count("U"), 0);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    h.app().mHoldLoading = false;
  });
  h.app().RunEnd();
  release.join();
  EXPECT_TRUE(h.app().mLoadingThreadDone.load());
}

class Synchronised : public testing::TestWithParam<int> {};

// A display reporting 0 Hz counts as 60 Hz.
TEST_P(Synchronised, At60HzUpdatesAHundredTimesASecond) {
  AppHarnessOptions options;
  options.desktopFrequency = GetParam();
  options.settingsXml =
      "<?xml version=\"1.0\"?><Properties><Boolean id=\"IsWindowed\">true</Boolean>"
      "<Boolean id=\"WaitForVSync\">true</Boolean></Properties>";
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  ASSERT_TRUE(h.app().WantsVSync());
  h.setPresentTime(1000000000 / 60);
  h.runFor(200);
  h.app().mCalls.clear();
  h.app().mStepsF.clear();
  h.runFor(1000);
  EXPECT_NEAR(h.app().Count("U"), 100, 3);
  ASSERT_FALSE(h.app().mStepsF.empty());
  for (float s : h.app().mStepsF) EXPECT_FLOAT_EQ(s, 1.6666666f);
  EXPECT_FALSE(h.app().mTimerBroken);
}

INSTANTIATE_TEST_SUITE_P(RunLoop, Synchronised, testing::Values(60, 0));

TEST(RunLoop, PresentsThatDoNotWaitBreakTheTimer) {
  AppHarnessOptions options;
  options.settingsXml =
      "<?xml version=\"1.0\"?><Properties><Boolean id=\"IsWindowed\">true</Boolean>"
      "<Boolean id=\"WaitForVSync\">true</Boolean></Properties>";
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h.setPresentTime(0);
  // Three checks of 100 updates each (catch-up updates are not counted).
  h.step(600);
  EXPECT_TRUE(h.app().mTimerBroken);
  EXPECT_FALSE(h.app().WantsVSync());
  h.app().WriteSettings();
  bool written = true;
  EXPECT_TRUE(h.app().RegistryReadBoolean(L"WaitForVSync", &written));
  EXPECT_FALSE(written);
}

// The application clock, read directly with the engine clock set by the test.
TEST(AppClock, StepsAreLimitedAndNeverGoBack) {
  AppHarnessOptions options;
  options.startLoop = false;
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  RecordingApp app;  // a fresh clock, beside the harness's application
  struct Step {
    std::int64_t engine;  // the engine reading to set
    std::uint32_t expected;
  };
  h.setClock(5000);
  EXPECT_EQ(app.GetTickCount(), 0u);  // the first reading
  const Step steps[] = {
      {5010, 10},          {5010, 10}, {5310, 260},  // +300 counts as 250
      {310, 270},                                    // 5 s back: the average step (10)
      {4294967290LL, 280},                           // before the wrap, read as a step back
      {4294967300LL, 290},                           // across the 32-bit wrap: +10
  };
  for (const Step& s : steps) {
    h.setClock(s.engine);
    EXPECT_EQ(app.GetTickCount(), s.expected) << s.engine;
  }
  Plumo::gApp = &h.app();
}

TEST(AppClock, BackwardsWithALargeAverageAddsAtMost250) {
  AppHarnessOptions options;
  options.startLoop = false;
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  RecordingApp app;
  h.setClock(10000);
  app.GetTickCount();
  h.setClock(10250);
  EXPECT_EQ(app.GetTickCount(), 250u);  // average 250
  h.setClock(5000);
  EXPECT_EQ(app.GetTickCount(), 500u);
  Plumo::gApp = &h.app();
}

TEST(Counters, FormatShowsADashDuringTheFirstSecondAndProgressIsBounded) {
  AppHarnessOptions options;
  options.startLoop = false;
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  Plumo::FPSCounter counter(L"DrawFPS");
  h.setClock(20000);
  h.app().GetTickCount();
  for (int ms = 10; ms <= 900; ms += 10) {
    h.setClock(20000 + ms);
    counter.Tick();
  }
  EXPECT_EQ(counter.Format(), L"DrawFPS: - Hz");
  for (int ms = 910; ms <= 1200; ms += 10) {
    h.setClock(20000 + ms);
    counter.Tick();
  }
  // 100 events over the 1010 ms measured.
  EXPECT_EQ(counter.Format(), L"DrawFPS:  99 Hz");

  RecordingApp& app = h.app();
  EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0f);
  app.mLoadingThreadStarted = true;
  app.mLoadingStepsTotal = 25;
  app.mLoadingStepsDone = 30;
  EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0f);
  app.mLoadingStepsDone = 5;
  EXPECT_FLOAT_EQ(app.GetLoadingThreadProgress(), 0.2f);
  app.mLoadingStepsTotal = 0;
  EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0f);
  app.mLoadingThreadStarted = false;
}

}  // namespace

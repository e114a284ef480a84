// The run loop on the virtual clock: fixed steps, lag, stalls, loading and the synchronised mode.
#include <algorithm>
#include <filesystem>
#include <thread>

#include "framework/app/FPSCounter.h"
#include "tests/framework/app/AppTestSupport.h"

namespace {

using apptest::RecordingApp;
using testsupport::AppHarness;
using testsupport::AppHarnessOptions;

constexpr char kVSyncSettings[] =
    "<?xml version=\"1.0\"?><Properties><Boolean id=\"IsWindowed\">true</Boolean>"
    "<Boolean id=\"WaitForVSync\">true</Boolean></Properties>";

// What the loop did over a stretch of passes.
struct Tally {
  int updates = 0;
  int draws = 0;
  std::int32_t waited = 0;
  double maxLag = 0;
  std::int64_t ms = 0;  // virtual time the passes took
};

Tally TallyFrom(const AppHarness<RecordingApp>& h, std::size_t first) {
  Tally t;
  for (std::size_t i = first; i < h.passes().size(); ++i) {
    const auto& p = h.passes()[i];
    t.updates += p.updates;
    t.draws += p.drew;
    t.waited += p.waited;
    t.maxLag = std::max(t.maxLag, p.lag);
  }
  return t;
}

// A present that waits may end a little past the second.
Tally RunSecond(AppHarness<RecordingApp>& h) {
  const std::size_t first = h.passes().size();
  const std::int64_t start = h.clock();
  h.runFor(1000);
  Tally t = TallyFrom(h, first);
  t.ms = h.clock() - start;
  return t;
}

struct DisplayCase {
  int reported;  // the rate the display reports; 0 is unknown
  int refresh;   // the rate a waiting present keeps; 0: presents return at once
  bool vsync;    // the "WaitForVSync" setting
};

class RunLoopDisplay : public testing::TestWithParam<DisplayCase> {};

// The game advances 100 steps a second whatever the display does, and frames come at most one
// per refresh (60 Hz when the display does not say), the rest of the time asleep.
TEST_P(RunLoopDisplay, HundredUpdatesASecondAndAtMostOneFramePerRefresh) {
  const DisplayCase c = GetParam();
  AppHarnessOptions options;
  options.desktopFrequency = c.reported;
  if (c.vsync) options.settingsXml = kVSyncSettings;
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h.app().mDrawNanoseconds = 2000000;
  h.setPresentRefresh(c.refresh);
  h.runFor(200);
  h.app().mStepsF.clear();
  const Tally t = RunSecond(h);
  // The lag at either end of the second may differ by two steps.
  EXPECT_NEAR(t.updates, t.ms / 10, 3);
  const int cap = c.reported > 0 ? c.reported : 60;
  EXPECT_LE(t.draws, cap + 1);
  EXPECT_GE(t.draws, std::min(cap, 100) * 9 / 10);
  // Presents that return at once: the loop sleeps whenever it neither updates nor draws.
  if (c.refresh == 0) {
    EXPECT_GE(t.waited, 1000 - t.draws * 2 - 20);
  }
  ASSERT_FALSE(h.app().mStepsF.empty());
  for (float s : h.app().mStepsF) ASSERT_EQ(s, 1.0f);
  EXPECT_FALSE(h.app().mTimerBroken);
}

INSTANTIATE_TEST_SUITE_P(RunLoop, RunLoopDisplay,
                         testing::Values(DisplayCase{60, 60, true}, DisplayCase{75, 75, true},
                                         DisplayCase{120, 120, true}, DisplayCase{144, 144, true},
                                         DisplayCase{0, 60, true}, DisplayCase{60, 0, true},
                                         DisplayCase{75, 0, true}, DisplayCase{120, 0, true},
                                         DisplayCase{144, 0, true}, DisplayCase{0, 0, true},
                                         DisplayCase{60, 0, false}, DisplayCase{144, 144, false}));

// Updates slower than the step owe at most 200 ms, and the game does not race once they are
// quick again.
TEST(RunLoop, SlowUpdatesOweAtMost200MillisecondsAndNoBurstFollows) {
  AppHarness<RecordingApp> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h.runFor(200);
  h.app().mUpdateNanoseconds = 15000000;
  std::size_t first = h.passes().size();
  h.runFor(5000);
  const Tally slow = TallyFrom(h, first);
  EXPECT_LE(slow.maxLag, 200.0);
  EXPECT_NEAR(slow.updates, 5000 / 15, 5);
  h.app().mUpdateNanoseconds = 2000000;
  const Tally after = RunSecond(h);
  EXPECT_LE(after.maxLag, 200.0);
  EXPECT_LE(after.updates, 100 + 20 + 1);
  EXPECT_NEAR(RunSecond(h).updates, 100, 1);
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

// During a catch-up a frame is drawn every tenth pass, but never sooner than a refresh after
// the last.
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
  EXPECT_EQ(h.app().Pattern(), "UUUUUUUUUD" + std::string(11, 'U'));
  for (int i = 0; i < 10 && !h.pass().drew; ++i) {
  }
  EXPECT_EQ(h.app().Pattern(), "UUUUUUUUUD" + std::string(11, 'U') + "UD");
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

// Counts the runs of its loading thread.
class CountingLoadApp : public RecordingApp {
 public:
  void LoadingThreadProc() override { ++mRuns; }
  std::atomic<int> mRuns{0};
};

TEST(LoadingThread, AResetLetsTheNextStartRunTheProcedureAgain) {
  AppHarnessOptions options;
  options.startLoop = false;
  AppHarness<CountingLoadApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  CountingLoadApp& app = h.app();
  app.StartLoadingThread();
  app.WaitForLoadingThread();
  app.StartLoadingThread();  // already started: nothing
  app.WaitForLoadingThread();
  EXPECT_EQ(app.mRuns.load(), 1);
  app.mLoadingCompleted = true;  // as the loop marks it once it has seen the end
  app.mStartLoadingThreadOnRun = true;

  app.ResetLoadingThread();
  EXPECT_EQ(app.mLoadingThread, nullptr);
  EXPECT_FALSE(app.mLoadingThreadStarted.load());
  EXPECT_FALSE(app.mLoadingThreadDone.load());
  EXPECT_FALSE(app.mLoadingCompleted.load());
  EXPECT_FALSE(app.mLoadingFrameLimiter);
  EXPECT_FALSE(app.mStartLoadingThreadOnRun);
  EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0f);

  app.StartLoadingThread();
  app.WaitForLoadingThread();
  EXPECT_EQ(app.mRuns.load(), 2);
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

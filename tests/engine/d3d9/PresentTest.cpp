// The Direct3D 9 window's present: scene and present order, device loss and reset, the frame
// extras, the background wait, frame timing and the frame-rate cap, on the runtime's recorder.
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/d3d9/KPixelShaderD3D9.h"
#include "engine/window/KInput.h"
#include "engine/window/KInputState.h"
#include "engine/window/KRendererFactory.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/win32/WindowHooks.h"
#include "tests/engine/d3d9/D3D9Presenter.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"
#include "tests/support/RecordingGraphic.h"

namespace d3d9test {
namespace {

using platform::d3d::d3dSeams;
using platform::d3d::RecordedCall;
using Module9 = D3DModule<Direct3D9Traits>;

// The engine's clock under the test's control; stepping, every reading is a millisecond later.
class SteppingClock {
 public:
  // The function handed over holds this object's address, so the clock must stay in place for as
  // long as it is installed.
  SteppingClock() {
    platform::setClockSource([this] {
      if (mStepping) mNanoseconds += kMillisecond;
      return mNanoseconds.load();
    });
  }
  // Dropping the source here keeps the engine from calling into a destroyed object.
  ~SteppingClock() { platform::setClockSource({}); }
  void setStepping(bool on) { mStepping = on; }
  // A negative number turns the clock back, which the frame time test uses.
  void advance(std::int64_t milliseconds) { mNanoseconds += milliseconds * kMillisecond; }

 private:
  static constexpr std::int64_t kMillisecond = 1000000;
  // Starts from the current reading, taken before the constructor's body installs the source, so
  // time does not jump when the test takes over. Atomic, because the engine may read the clock
  // from another thread.
  std::atomic<std::int64_t> mNanoseconds{platform::monotonicNanoseconds()};
  std::atomic<bool> mStepping{false};
};

class Present : public D3D9Window {
 protected:
  // A window of that shape, its calls so far forgotten.
  Presenter& make(const PresenterShape& shape = {}) {
    // The fixture's window takes ownership, and a window from an earlier call is deleted only
    // after the new one has been constructed. The returned reference is good until the next make()
    // or destroy().
    auto* presenter = new Presenter;
    window.reset(presenter);
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns a reference.
    EXPECT_TRUE(presenter->attach(shape));
    clearCalls();
    return *presenter;
  }

  // The calls that open, close, test and present scenes, in order.
  static std::vector<std::string> sceneMethods() {
    static const std::vector<std::string> kScene = {
        "BeginScene",  "EndScene", "TestCooperativeLevel",
        "Present",     "Reset",    "Clear",
        "CreateQuery", "Issue",    "GetData"};
    std::vector<std::string> found;
    // Order and repeats are kept, so a test can compare a whole flip with one list; state and draw
    // calls drop out.
    for (const std::string& method : methods())
      if (std::find(kScene.begin(), kScene.end(), method) != kScene.end()) found.push_back(method);
    return found;
  }

  // Where the first call of that method on that object (any object when empty) was recorded.
  static std::ptrdiff_t indexOf(const std::string& method, const std::string& object = "") {
    const std::vector<RecordedCall> all = calls();
    const auto found = std::find_if(all.begin(), all.end(), [&](const RecordedCall& call) {
      return call.method == method && (object.empty() || call.object == object);
    });
    // The result is -1 when no call matches, so check it before using it as an index, as the
    // wide-screen test does.
    return found == all.end() ? -1 : found - all.begin();
  }
};

struct FlushCase {
  const char* name;
  bool fullScreen;
  std::int32_t maxFrameRate;
  // The expected calls of one flip, as filtered by sceneMethods().
  std::vector<std::string> scene;
};

// A flip closes the open scene, asks for the device's state, presents, asks again and opens the
// next scene. Full screen puts an event query between the present and the second test, but not
// with a negative frame rate, which presents immediately.
TEST_F(Present, FlipEndsTestsPresentsFlushesInFullScreenAndBeginsTheNextScene) {
  const std::vector<std::string> presentOnly = {"EndScene", "TestCooperativeLevel", "Present",
                                                "TestCooperativeLevel", "BeginScene"};
  const std::vector<FlushCase> cases = {
      {"windowed", false, 0, presentOnly},
      {"full screen",
       true,
       0,
       {"EndScene", "TestCooperativeLevel", "Present", "CreateQuery", "Issue", "GetData",
        "TestCooperativeLevel", "BeginScene"}},
      {"full screen, presenting immediately", true, -1, presentOnly},
  };
  Presenter& presenter = make();
  // One window serves all cases: each flip leaves a scene open, which is why each list can begin
  // with EndScene.
  for (const FlushCase& c : cases) {
    SCOPED_TRACE(c.name);
    presenter.mFullScreen = c.fullScreen;
    // Set directly, since setMaxFrameRate() could reset the device.
    presenter.mMaxFrameRate = c.maxFrameRate;
    clearCalls();
    presenter.flipBackBuffer(true);
    EXPECT_EQ(sceneMethods(), c.scene);
    EXPECT_TRUE(presenter.mSceneOpen);
  }
}

TEST_F(Present, LostDeviceWaitsForNotResetAndIsResetOnce) {
  Presenter& presenter = make();
  constexpr DWORD kShaderTokens[] = {0xFFFF0200, 0x0000FFFF};
  KPixelShaderD3D9 shader(kShaderTokens);
  KWindowD3D9::restorePixelShaders();
  // A value other than -1, so that the check after the reset can tell that the cached state was
  // dropped.
  Module9::cachedFilter = 2;
  clearCalls();

  // One answer is used up by each TestCooperativeLevel call. The first flip closes the scene and
  // finds the device lost; the second has no scene to close and only asks again.
  d3dSeams().cooperativeScript = {D3DERR_DEVICELOST, D3DERR_DEVICELOST};
  presenter.flipBackBuffer(true);
  presenter.flipBackBuffer(true);
  EXPECT_EQ(sceneMethods(),
            (std::vector<std::string>{"EndScene", "TestCooperativeLevel", "TestCooperativeLevel"}))
      << "no present and no scene while lost";
  EXPECT_TRUE(presenter.mDeviceLost);
  EXPECT_FALSE(presenter.mSceneOpen);
  EXPECT_FALSE(log.has("D3D9: device lost, resetting"));

  clearCalls();
  d3dSeams().cooperativeScript = {D3DERR_DEVICENOTRESET};
  presenter.flipBackBuffer(true);
  // This flip has no EndScene at the start, as no scene is open. After the reset two black frames
  // are drawn and presented, then the flip goes on with its own present and opens the next scene.
  EXPECT_EQ(sceneMethods(),
            (std::vector<std::string>{"TestCooperativeLevel", "Reset", "BeginScene", "Clear",
                                      "EndScene", "Present", "BeginScene", "Clear", "EndScene",
                                      "Present", "Present", "TestCooperativeLevel", "BeginScene"}));
  EXPECT_TRUE(log.has("D3D9: device lost, resetting"));
  for (const RecordedCall& clear : calls("Clear")) EXPECT_EQ(clear.arguments.at(3), "0xFF000000");
  EXPECT_FALSE(presenter.mDeviceLost);
  EXPECT_TRUE(presenter.mSceneOpen);
  // The shader goes before the reset and comes back after it; the pictures start afresh.
  EXPECT_LT(indexOf("Release", "PixelShader#1"), indexOf("Reset"));
  // The device needs its shaders released before Reset, and they can be made again only once it
  // has succeeded.
  EXPECT_LT(indexOf("Reset"), indexOf("CreatePixelShader"));
  EXPECT_LT(indexOf("Reset"), indexOf("SetPixelShader")) << "the default states again";
  EXPECT_EQ(Module9::cachedFilter, -1);
  EXPECT_EQ(Module9::currentWindow, &presenter);
}

struct LostExtrasCase {
  const char* name;
  PresenterShape shape;
  bool cursorPicture;
};

// A flip while lost opens no scene; the frame extras of the next flip must not close or open one
// (the device would be left in a scene the window does not know of), and the reset takes over.
TEST_F(Present, FrameExtrasAfterALostFlipLeaveTheScenesToTheReset) {
  const std::vector<LostExtrasCase> cases = {
      {"wide-screen bars", kWideScreen, false},
      {"tall-screen bars", kTallScreen, false},
      {"cursor picture", {}, true},
  };
  testsupport::RecordingGraphic picture;
  picture.width = 32;
  picture.height = 20;
  for (const LostExtrasCase& c : cases) {
    SCOPED_TRACE(c.name);
    Presenter& presenter = make(c.shape);
    presenter.setCursorIndex(5);
    presenter.setCursorPicture(5, c.cursorPicture ? &picture : nullptr);
    // Lost for two flips, whatever else asks the device in between.
    d3dSeams().cooperativeScript.assign(20, D3DERR_DEVICELOST);
    presenter.flipBackBuffer(true);
    presenter.flipBackBuffer(true);
    EXPECT_TRUE(platform::d3d::recorder::faults().empty())
        << platform::d3d::recorder::faults().front().text;
    d3dSeams().cooperativeScript = {D3DERR_DEVICENOTRESET};
    // The first flip resets the device and the second runs as a normal frame; a scene opened or
    // closed twice in either would be recorded as a fault.
    presenter.flipBackBuffer(true);
    presenter.flipBackBuffer(true);
    EXPECT_TRUE(platform::d3d::recorder::faults().empty())
        << platform::d3d::recorder::faults().front().text;
    EXPECT_FALSE(presenter.mDeviceLost);
    EXPECT_TRUE(presenter.mSceneOpen);
    // The window holds a plain pointer to the picture, so it is taken back before the window goes.
    presenter.setCursorPicture(5, nullptr);
    destroy();
  }
}

// While it lives, the game window is in front whatever the desktop says.
class GameWindowInFront {
 public:
  GameWindowInFront() : mSaved(platform::localWindowHooks().foregroundWindow) {
    // The hook is a plain function pointer, so the lambda can capture nothing and has to ask for
    // the handle through a static method.
    platform::localWindowHooks().foregroundWindow = [] { return KWindow::gameWindowHandle(); };
  }
  ~GameWindowInFront() { platform::localWindowHooks().foregroundWindow = mSaved; }

 private:
  HWND (*mSaved)();
};

TEST_F(Present, CreatedWindowPresentsItsFramesAndGoesWithoutATrace) {
  // Without this the flips would be treated as running in the background, where a flip can wait
  // for the window to come to the front.
  GameWindowInFront inFront;
  ASSERT_TRUE(create());
  clearCalls();
  for (int i = 0; i < 3; ++i) window->flipBackBuffer(true);
  EXPECT_EQ(calls("Present").size(), 3u);
  EXPECT_EQ(calls("BeginScene").size(), 3u) << "each flip opens the next frame's scene";
  destroy();
}

struct ResetFailureCase {
  const char* name;
  bool fromFlip;
  std::string text;
};

// The objects come back after a failed reset, but the device stays lost, without a scene, until
// the next flip's reset succeeds.
TEST_F(Present, FailedResetIsLoggedAndLeavesTheDeviceLostUntilAResetSucceeds) {
  // Both ways into a reset must fail alike; only the name of the caller in the log line differs.
  const std::vector<ResetFailureCase> cases = {
      {"flip", true, "D3D9: Reset returned 0x88760D03 for flipBackBuffer, ERROR"},
      {"frame-rate cap", false, "D3D9: Reset returned 0x88760D03 for setMaxFrameRate, ERROR"},
  };
  Presenter& presenter = make();
  for (const ResetFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // A single failure is queued: the reset in this step uses it up, and the one in the next flip
    // succeeds.
    d3dSeams().resetFailures = {D3DERR_NOTAVAILABLE};
    if (c.fromFlip) {
      // A flip resets only a device that reports it is ready for it, so that answer is scripted.
      // The frame-rate cap needs no such answer.
      d3dSeams().cooperativeScript = {D3DERR_DEVICENOTRESET};
      presenter.flipBackBuffer(true);
    } else {
      // Switches between a negative cap and 0, because a change that keeps the sign would not
      // reset the device at all.
      presenter.setMaxFrameRate(presenter.mMaxFrameRate < 0 ? 0 : -1);
    }
    EXPECT_TRUE(log.has(c.text));
    EXPECT_TRUE(presenter.mDeviceLost);
    EXPECT_FALSE(presenter.mSceneOpen);
    // Even after the failure the window must still be registered as the current one and as the one
    // for pictures.
    EXPECT_EQ(Module9::pictureWindow, &presenter);
    EXPECT_EQ(Module9::currentWindow, &presenter);

    clearCalls();
    presenter.flipBackBuffer(true);
    // No device answer is scripted for this flip, and it still has to try the reset again, exactly
    // once.
    EXPECT_EQ(calls("Reset").size(), 1u);
    EXPECT_FALSE(presenter.mDeviceLost);
    EXPECT_TRUE(presenter.mSceneOpen);
  }
}

struct CapCase {
  std::int32_t from;
  std::int32_t to;
  bool resets;
  UINT interval;
};

// Only the sign of the cap matters to the device: below 0 it presents immediately, from 0 up it
// waits for the retrace. So 0 to -1 resets, while 30 to 60 and -1 to -2 just store the new number.
TEST_F(Present, FrameRateCapResetsOnlyWhenTheRetraceWaitChanges) {
  const std::vector<CapCase> cases = {
      {0, -1, true, D3DPRESENT_INTERVAL_IMMEDIATE}, {0, 30, false, D3DPRESENT_INTERVAL_ONE},
      {-1, 0, true, D3DPRESENT_INTERVAL_ONE},       {-1, -2, false, D3DPRESENT_INTERVAL_IMMEDIATE},
      {30, 60, false, D3DPRESENT_INTERVAL_ONE},
  };
  Presenter& presenter = make();
  for (const CapCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    presenter.mMaxFrameRate = c.from;
    // The interval is brought in line with the starting cap by hand, so that each case begins from
    // a consistent state whatever the one before left.
    Module9::presentParameters.PresentationInterval =
        c.from < 0 ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_ONE;
    clearCalls();
    presenter.setMaxFrameRate(c.to);
    EXPECT_EQ(presenter.mMaxFrameRate, c.to);
    EXPECT_EQ(Module9::presentParameters.PresentationInterval, c.interval);
    if (!c.resets) {
      EXPECT_TRUE(calls().empty());
      continue;
    }
    // The open scene is closed before the reset and a new one is opened at the end. In between,
    // two cleared frames are presented, as after a lost device, but with no cooperative level
    // test.
    EXPECT_EQ(sceneMethods(), (std::vector<std::string>{
                                  "EndScene", "Reset", "BeginScene", "Clear", "EndScene", "Present",
                                  "BeginScene", "Clear", "EndScene", "Present", "BeginScene"}));
    // The clear colour here is 0, not the opaque black that the reset from a flip uses.
    for (const RecordedCall& clear : calls("Clear")) EXPECT_EQ(clear.arguments.at(3), "0x0");
    EXPECT_TRUE(presenter.mSceneOpen);
    EXPECT_FALSE(presenter.mDeviceLost);
  }
}

TEST_F(Present, LimiterAtSixtyTakesSixteenOrSeventeenMillisecondsAFrame) {
  Presenter& presenter = make();
  SteppingClock clock;
  // The limiter waits by watching the clock, so each reading has to move time on, or the wait
  // would never end.
  clock.setStepping(true);
  presenter.setMaxFrameRate(60);
  // This flip only sets the starting point; the periods are measured from it.
  presenter.flipBackBuffer(true);
  std::vector<std::int32_t> periods;
  for (int i = 0; i < 9; ++i) {
    const std::int32_t last = presenter.mLastFrameTime;
    presenter.flipBackBuffer(true);
    periods.push_back(presenter.mLastFrameTime - last);
  }
  // A sixtieth of a second is 16.67 ms, so whole milliseconds must alternate unevenly. The nine
  // periods add up to 149 ms against an exact 150, which shows that the rounding does not pile up.
  EXPECT_EQ(periods, (std::vector<std::int32_t>{16, 17, 16, 17, 17, 16, 17, 17, 16}));
}

// The clock does not step here, so the frame times are exactly what advance() adds. A gap of 5000
// ms counts as 2000, giving (0 + 2000) / 2 = 1000, and a step back of 50 ms counts as 0, giving
// 2000 / 3. While there is nothing but a zero to average, the result is 1000 / 60.
TEST_F(Present, FrameTimesCountLongFramesAsTwoSecondsAndBackwardClocksAsNothing) {
  Presenter& presenter = make();
  SteppingClock clock;
  EXPECT_DOUBLE_EQ(presenter.getAverageFrameTime(), 16.666666666666668);
  presenter.flipBackBuffer(true);
  EXPECT_DOUBLE_EQ(presenter.getAverageFrameTime(), 16.666666666666668) << "the first frame is 0";
  clock.advance(5000);
  presenter.flipBackBuffer(true);
  EXPECT_DOUBLE_EQ(presenter.getAverageFrameTime(), 1000.0) << "frames 0 and 2000";
  clock.advance(-50);
  presenter.flipBackBuffer(true);
  EXPECT_DOUBLE_EQ(presenter.getAverageFrameTime(), 2000.0 / 3.0) << "frames 0, 2000 and 0";
}

TEST_F(Present, UnfinishedFrameQueryIsGivenUpAfterAHundredMilliseconds) {
  Presenter& presenter = make();
  SteppingClock clock;
  // The time limit is measured on this clock, so a standing clock would never reach it while the
  // query stays busy.
  clock.setStepping(true);
  // The event query is used only in full screen.
  presenter.mFullScreen = true;
  d3dSeams().queryBusyAnswers = 1000000;
  presenter.flipBackBuffer(true);
  EXPECT_TRUE(log.has("D3D9: the frame's event query did not finish in 100 ms"));
  // Each poll reads the clock at least once and so costs a millisecond or more: no more than 101
  // polls fit into the 100 ms.
  EXPECT_LE(calls("GetData").size(), 101u);
  EXPECT_TRUE(presenter.mSceneOpen);
}

struct VeilCase {
  float brightness;
  std::vector<std::string> draws;
};

// The veil's alpha is what brightness lacks to 1: 0.75 * 255 = 191.25, cut to 191, or 0xBF. The
// rectangle reaches one unit past the 1024 x 768 game on each side and is moved half a unit left
// and up, where y runs downwards from 0 to -768. At full brightness nothing is drawn.
TEST_F(Present, BrightnessBelowOneDrawsABlackVeilOverTheGame) {
  const std::vector<VeilCase> cases = {
      {1.0f, {}},
      {0.25f,
       {"[(-1.5 1.5 0 0xBF000000 0 0)(1024.5 1.5 0 0xBF000000 0 0)(-1.5 -768.5 0 0xBF000000 0 0)"
        "(1024.5 -768.5 0 0xBF000000 0 0)]"}},
  };
  Presenter& presenter = make();
  for (const VeilCase& c : cases) {
    SCOPED_TRACE(c.brightness);
    presenter.mBrightness = c.brightness;
    clearCalls();
    presenter.flipBackBuffer(true);
    std::vector<std::string> draws;
    // Argument 2 of DrawPrimitiveUP is the vertex data, which the recorder writes out as text.
    for (const RecordedCall& draw : calls("DrawPrimitiveUP")) draws.push_back(draw.arguments.at(2));
    EXPECT_EQ(draws, c.draws);
  }
}

TEST_F(Present, WideScreenBarsHoldTheSideFramesBesideTheGamePicture) {
  Presenter& presenter = make(kWideScreen);
  auto* left = new testsupport::RecordingGraphic;
  auto* right = new testsupport::RecordingGraphic;
  left->width = 300;
  right->width = 400;
  // The presenter takes ownership of both frames. The raw pointers stay usable for reading the
  // recorded calls as long as it lives.
  presenter.mLeftFrame.reset(left);
  presenter.mRightFrame.reset(right);
  for (const bool framesReady : {false, true}) {
    SCOPED_TRACE(framesReady ? "with side frames" : "without side frames");
    presenter.mSideFramesReady = framesReady;
    left->calls.clear();
    right->calls.clear();
    clearCalls();
    presenter.flipBackBuffer(true);
    // The whole back buffer, 1024 x 4 / 3 units wide and 768 high, centred on the game.
    const std::ptrdiff_t whole = indexOf("SetViewport");
    ASSERT_GE(whole, 0);
    const std::vector<RecordedCall> all = calls();
    EXPECT_EQ(all[whole].arguments.at(0), "(0 0 1920 1080 0 1)");
    std::vector<std::vector<std::string>> transforms;
    std::string nextViewport;
    // Gathers the transforms set between the full viewport and the next one, which are those of
    // the bars alone.
    for (std::size_t i = whole + 1; i < all.size() && nextViewport.empty(); ++i) {
      if (all[i].method == "SetTransform") transforms.push_back(all[i].arguments);
      if (all[i].method == "SetViewport") nextViewport = all[i].arguments.at(0);
    }
    // The first matrix is the projection, the second the view and the third the world. Its scales
    // are 2 / 1365.33 and 2 / 768. In x, half a unit is 0.000732 and half a pixel 1 / 1920 =
    // 0.000521, and the difference is the 0.000211 in the last row; y works the same way with 1 /
    // 1080 and the opposite sign.
    EXPECT_EQ(transforms, (std::vector<std::vector<std::string>>{
                              // Moved back by what half a unit exceeds half a pixel.
                              {"3",
                               "[0.00146484 0 0 0 0 0.00260417 0 0 0 0 1 0 0.000211589 "
                               "-0.000376157 0 1]"},
                              {"2", "[1 0 0 0 0 1 0 0 0 0 1 0 -682.667 384 0 1]"},
                              {"256", "[1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1]"}}));
    // At 1080 rows a 4:3 picture is 1440 wide, which leaves (1920 - 1440) / 2 = 240 columns at
    // each side.
    EXPECT_EQ(nextViewport, "(240 0 1440 1080 0 1)") << "back to the game view";
    if (!framesReady) {
      EXPECT_EQ(left->calls.count("blitQuad") + right->calls.count("blitQuad"), 0);
      continue;
    }
    // Destination x of the first corner, from the picture's pixel edges (240 and 1680, at 768 /
    // 1080 units a pixel): the left frame's 300 columns end where the game picture begins, the
    // right frame's clear 16 lie inside its right edge.
    constexpr double kUnit = 768.0 / 1080.0;
    // 240 pixels are 170.67 units, so the frame starts at -129.33: it is wider than the bar, and
    // its outer part falls off the screen.
    EXPECT_NEAR(left->calls.last("blitQuad").number(8), 240 * kUnit - 300, 1e-3);
    // 1680 pixels are 1194.67 units, so the right frame starts at 1178.67.
    EXPECT_NEAR(right->calls.last("blitQuad").number(8), 1680 * kUnit - 16, 1e-3);
  }
}

TEST_F(Present, TallScreenBarsAreClearedBlackAboveAndBelow) {
  Presenter& presenter = make(kTallScreen);
  presenter.flipBackBuffer(true);
  const std::vector<RecordedCall> clears = calls("Clear");
  ASSERT_EQ(clears.size(), 1u);
  // At 1280 columns a 4:3 picture is 960 high, so (1024 - 960) / 2 = 32 rows remain above and
  // below. Both bars go into one Clear call as two rectangles.
  EXPECT_EQ(clears[0].arguments.at(1), "[(0 0 1280 32)(0 992 1280 1024)]");
  EXPECT_EQ(clears[0].arguments.at(3), "0xFF000000");
  // The seams at the game picture's right and bottom edges are covered first.
  EXPECT_EQ(calls("DrawPrimitiveUP").size(), 2u);
}

struct CursorCase {
  const char* name;
  bool withPicture;
  bool inFront;
  int blits;
};

TEST_F(Present, CursorPictureIsDrawnCentredOnThePointerOnlyWhenThereIsOne) {
  const std::vector<CursorCase> cases = {
      {"index without a picture", false, true, 0},
      {"picture", true, true, 1},
      {"picture, window in the background", true, false, 0},
  };
  Presenter& presenter = make();
  testsupport::RecordingGraphic picture;
  picture.width = 32;
  picture.height = 20;
  // The index alone draws nothing; the first case shows that a picture has to be registered under
  // it.
  presenter.setCursorIndex(5);
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.name);
    presenter.setCursorPicture(5, c.withPicture ? &picture : nullptr);
    Presenter::setInFront(c.inFront);
    presenter.mShowCursorWhileInactive = !c.inFront;  // no wait in the background
    picture.calls.clear();
    clearCalls();
    presenter.flipBackBuffer(true);
    EXPECT_EQ(picture.calls.count("blitAlphaRect"), c.blits);
    // The pointer is at game (0, 0) without an input window: the middle at (-1, -1).
    if (c.blits) {
      // The first four numbers are the whole 32 x 20 picture. Its corner is the middle less half
      // the size: -1 - 16 = -17 and -1 - 10 = -11.
      EXPECT_EQ(picture.calls.last("blitAlphaRect").numbers,
                (std::vector<double>{0, 0, 32, 20, -17, -11, 0, 0}));
    }
    // In the game's view, where the pointer is read: the next frame's is the only one set.
    EXPECT_EQ(calls("SetViewport").size(), 1u);
  }
  // The window belongs to the fixture and outlives this local picture, so its pointer has to be
  // cleared first.
  presenter.setCursorPicture(5, nullptr);
}

// Input attached to the window, with recording pictures for its built-in cursor, while it lives.
class RecordingInput {
 public:
  explicit RecordingInput(KWindow* window) {
    // The override has to be in place before initInput(), which creates the cursor's picture
    // through the factory.
    setRendererFactoryOverride([]() -> KGraphic* { return new testsupport::RecordingGraphic; },
                               nullptr);
    initInput(window);
  }
  ~RecordingInput() {
    // Input is released while the window still exists and before the factory is put back.
    releaseInput();
    setRendererFactoryOverride(nullptr, nullptr);
  }
  testsupport::RecordingGraphic& cursor() {
    // The cast holds because the override makes nothing but RecordingGraphic objects.
    return *static_cast<testsupport::RecordingGraphic*>(inputState().cursorPicture);
  }
};

struct BuiltInCursorCase {
  const char* name;
  bool pointerOutside;
  bool inFront;
  int blits;
};

// All three conditions are tested from one window: the pointer is over the game in the last case
// too, so only the background can keep the cursor away there.
TEST_F(Present, BuiltInCursorIsDrawnWhileThePointerIsOverTheGameInFront) {
  const std::vector<BuiltInCursorCase> cases = {
      {"pointer over the game", false, true, 1},
      {"pointer over the frame", true, true, 0},
      {"window in the background", false, false, 0},
  };
  Presenter& presenter = make();
  RecordingInput input(&presenter);
  presenter.setDrawBuiltInCursor(true);
  for (const BuiltInCursorCase& c : cases) {
    SCOPED_TRACE(c.name);
    presenter.mPointerOutside = c.pointerOutside;
    Presenter::setInFront(c.inFront);
    presenter.mShowCursorWhileInactive = !c.inFront;  // no wait in the background
    input.cursor().calls.clear();
    presenter.flipBackBuffer(true);
    EXPECT_EQ(input.cursor().calls.count("blitAlphaRect"), c.blits);
  }
}

// While the cursor is still shown in the background, flips go on without waiting. The flag falls
// during flip 101, or already during the first when the loss of focus is handled elsewhere.
TEST_F(Present, BackgroundKeepsTheCursorForAGraceOfFlipsThenWaitsForTheFront) {
  for (const bool focusLossHandled : {false, true}) {
    SCOPED_TRACE(focusLossHandled ? "focus loss handled" : "plain");
    Presenter& presenter = make();
    presenter.mFocusLossHandled = focusLossHandled;
    presenter.mShowCursorWhileInactive = true;
    presenter.mInactiveFrameCount = 0;
    Presenter::setInFront(false);
    // Hidden at the start, so that the checks below prove the flips brought the system cursor
    // back.
    KMiscTools::cursorHidden = true;
    int flips = 0;
    // The limit of 200 ends the loop even if the flag never falls.
    while (presenter.mShowCursorWhileInactive && flips < 200) {
      presenter.flipBackBuffer(true);
      ++flips;
    }
    EXPECT_EQ(flips, focusLossHandled ? 1 : 101);
    EXPECT_FALSE(KMiscTools::cursorHidden);
    EXPECT_TRUE(platform::systemCursorShown());

    EXPECT_EQ(presenter.mFrameCount, focusLossHandled ? 1 : 8);
    // The next flip holds until the window is in front, and frame timing starts again.
    Presenter::bringToFrontWhenAsked();
    presenter.flipBackBuffer(true);
    // A count of 1 shows that the time spent waiting is not averaged in with the earlier frames.
    EXPECT_EQ(presenter.mFrameCount, 1);
  }
}

// The window stays in the background throughout, so the flip can return only because of the quit,
// whether it came as a posted message or as the window's own flag.
TEST_F(Present, QuitEndsTheBackgroundWait) {
  for (const bool posted : {true, false}) {
    SCOPED_TRACE(posted ? "quit posted" : "quit requested");
    Presenter& presenter = make();
    Presenter::setInFront(false);
    if (posted)
      PostQuitMessage(3);
    else
      presenter.mQuitRequested = true;
    presenter.flipBackBuffer(true);
    EXPECT_TRUE(presenter.isQuitRequested());
    int code = 0;
    // The wait notices a posted quit without using it up: it can still be taken afterwards with
    // its code 3. A quit requested through the flag posts no message.
    EXPECT_EQ(platform::takePostedQuit(&code), posted) << "the quit stays for the game's loop";
    if (posted) {
      EXPECT_EQ(code, 3);
    }
  }
}

}  // namespace
}  // namespace d3d9test

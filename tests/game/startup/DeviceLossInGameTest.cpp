// A Direct3D device lost under the running game: the game goes on updating through the loss, the
// application's render target and the drawing batches come back with the device, and the picture
// after the reset is the one before. On Direct3D 9 and 8 by a scripted loss; on Direct3D 8 in
// full screen also by another window put in front and taken away again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/graphics/KGraphic.h"
#include "engine/window/KRendererFactory.h"
#include "platform/d3d/D3DRecorder.h"
#include "platform/win32/User32.h"
#include "platform/win32/WindowHooks.h"
#include "tests/game/startup/RunningLevelSupport.h"
#include "tests/support/RunConditions.h"

namespace devicelossingame {
namespace {

using platform::d3d::d3dSeams;
using platform::d3d::ObjectKind;
using startuptest::RunningLevel;
using testsupport::TestRenderer;

struct RendererCase {
  TestRenderer renderer;
  KRendererKind kind;
};

// Render-target textures and batch buffers live in the default pool.
int defaultPool(ObjectKind kind) {
  return platform::d3d::recorder::liveObjects(kind, D3DPOOL_DEFAULT);
}

int recordedCalls(const char* method) {
  int count = 0;
  for (const platform::d3d::RecordedCall& call : platform::d3d::recorder::calls())
    count += call.method == method ? 1 : 0;
  return count;
}

// Steps until the scripted answers are all taken; false when they are not within limit updates.
bool stepThroughScript(startuptest::Harness& h, int limit) {
  for (int n = 0; n < limit && !d3dSeams().cooperativeScript.empty(); ++n) h.step();
  return d3dSeams().cooperativeScript.empty();
}

// What the level's device holds in the default pool: the render target and the batch buffers.
struct DefaultPool {
  int textures = defaultPool(ObjectKind::Texture);
  int vertexBuffers = defaultPool(ObjectKind::VertexBuffer);
  bool operator==(const DefaultPool&) const = default;
};

testsupport::AppHarnessOptions optionsFor(TestRenderer renderer) {
  testsupport::AppHarnessOptions options;
  options.renderer = renderer;
  return options;
}

// The application's render target is there and in use.
void expectRenderTarget(startuptest::Harness& h) {
  ASSERT_TRUE(h->mRenderTargetEnabled);
  ASSERT_NE(h->mRenderTargetImage, nullptr);
  ASSERT_NE(h->mRenderTargetImage->GetGraphic(), nullptr);
  EXPECT_FALSE(h->mRenderTargetImage->GetGraphic()->isRenderTargetLost());
}

class DeviceLossInGame : public testing::TestWithParam<RendererCase> {
 protected:
  void SetUp() override {
    if (testsupport::underAddressSanitizer())
      GTEST_SKIP() << "seconds of drawing under the sanitizers; the engine tests cover the loss";
  }
  void TearDown() override {
    platform::d3d::recorder::stop();
    platform::d3d::resetSeams();
  }
};

TEST_P(DeviceLossInGame, TheLevelPlaysOnAndTheSamePictureComesBackAfterTheReset) {
  RunningLevel run(optionsFor(GetParam().renderer));
  if (!run.hasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(run.started()) << run.failure();
  startuptest::Harness& h = run.harness();
  ASSERT_EQ(getRendererKind(), GetParam().kind);
  expectRenderTarget(h);
  const DefaultPool held;
  ASSERT_GT(held.textures, 0) << "the application's render target";
  ASSERT_GT(held.vertexBuffers, 0) << "the batches' buffers";

  // Lost for a few frames while the level plays, then not reset.
  {
    SCOPED_TRACE("playing");
    platform::d3d::recorder::start();
    const std::int64_t arrivals = run.arrivals();
    const std::int32_t updates = run.screenUpdates();
    d3dSeams().cooperativeScript = {D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3DERR_DEVICELOST,
                                    D3DERR_DEVICENOTRESET};
    ASSERT_TRUE(stepThroughScript(h, 100));
    h.step(8);
    EXPECT_GT(run.screenUpdates(), updates + 8);
    EXPECT_GT(run.arrivals(), arrivals) << "the level plays through the loss";
    EXPECT_EQ(recordedCalls("Reset"), 1);
    EXPECT_TRUE(platform::d3d::recorder::faults().empty())
        << platform::d3d::recorder::faults().front().object << ": "
        << platform::d3d::recorder::faults().front().text;
    EXPECT_EQ(DefaultPool(), held);
    expectRenderTarget(h);
    EXPECT_TRUE(h.passes().back().drew);
    platform::d3d::recorder::stop();
  }

  // The same loss under the held level: one picture before and after. The level's own update is
  // what moves its clients, staff and clock; held, it draws the same frame again and again while
  // the application keeps updating and presenting.
  {
    SCOPED_TRACE("held");
    run.hold(true);
    h.step(20);
    const std::vector<std::uint32_t> before = run.nextFrame();
    d3dSeams().cooperativeScript = {D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET};
    ASSERT_TRUE(stepThroughScript(h, 100));
    h.step(4);
    EXPECT_EQ(DefaultPool(), held);
    startuptest::expectSamePicture(before, run.nextFrame());
  }

  // Let go, the level plays on.
  const std::int64_t arrivals = run.arrivals();
  run.hold(false);
  h.step(40);
  EXPECT_GT(run.arrivals(), arrivals);
  EXPECT_TRUE(h.passes().back().drew);
}

INSTANTIATE_TEST_SUITE_P(
    Direct3D, DeviceLossInGame,
    testing::Values(RendererCase{TestRenderer::Direct3D9, KRendererKind::Direct3D9},
                    RendererCase{TestRenderer::Direct3D8, KRendererKind::Direct3D8}),
    [](const testing::TestParamInfo<RendererCase>& info) {
      return std::string(testsupport::rendererName(info.param.renderer));
    });

// Another window in front of the game, as far as the game can tell: GetForegroundWindow answers
// it while the flag says so, and the game window's minimising is counted.
class AnotherWindow {
 public:
  AnotherWindow() {
    platform::LocalWindowHooks& hooks = platform::localWindowHooks();
    mForeground = std::exchange(hooks.foregroundWindow, &foreground);
    mShow = std::exchange(hooks.showWindow, &showWindow);
    platformShow = mShow;
    inFront = false;
    minimised = 0;
  }
  ~AnotherWindow() {
    platform::LocalWindowHooks& hooks = platform::localWindowHooks();
    hooks.foregroundWindow = mForeground;
    hooks.showWindow = mShow;
    inFront = false;
  }
  AnotherWindow(const AnotherWindow&) = delete;
  AnotherWindow& operator=(const AnotherWindow&) = delete;

  // Whether the game waits for a message behind the other window: it has minimised at more flips
  // than it shows the system cursor for, and then not asked for the window in front for a while;
  // false when it did not within seconds.
  static bool waitUntilWaiting() {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    int asked = -1;
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(300ms);
      const int now = asks;
      if (minimised > 0 && now == asked) return true;
      asked = now;
    }
    return false;
  }

  static inline std::atomic<bool> inFront{false};
  static inline std::atomic<int> minimised{0};
  static inline std::atomic<int> asks{0};

 private:
  static HWND foreground() {
    ++asks;
    return inFront ? nullptr : KWindow::gameWindowHandle();
  }
  static BOOL showWindow(HWND window, int command) {
    if (window == KWindow::gameWindowHandle() && command == SW_MINIMIZE) ++minimised;

    return platformShow(window, command);
  }
  static inline BOOL (*platformShow)(HWND, int) = nullptr;

  HWND (*mForeground)() = nullptr;
  BOOL (*mShow)(HWND, int) = nullptr;
};

TEST(DeviceLossInGameBackground, Direct3D8FullScreenBehindAnotherWindowDrawsTheSamePictureAgain) {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP() << "seconds of drawing under the sanitizers; the engine tests cover the loss";
  testsupport::AppHarnessOptions options = optionsFor(TestRenderer::Direct3D8);
  options.settingsXml = startuptest::kFullScreenSettings;
  // The display's own size: the full-screen window covers it.
  options.desktopWidth = 1366;
  options.desktopHeight = 768;
  RunningLevel run(options);
  if (!run.hasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(run.started()) << run.failure();
  startuptest::Harness& h = run.harness();
  ASSERT_EQ(getRendererKind(), KRendererKind::Direct3D8);
  ASSERT_TRUE(h->GetWindow()->isFullScreen());
  const DefaultPool held;

  // The game pauses a level whose window loses the focus; paused already, it stays as it is. So
  // the picture is the pause menu at rest over the stopped level, taken before its sparkles
  // begin (they wait 400 updates), and the same again after the return.
  startuptest::press(h, startuptest::kSdlEscape);
  ASSERT_TRUE(startuptest::stepUntil(h, 20, [] { return startuptest::topActor() == "PauseMenu"; }));
  h.step(150);
  // The system's pointer instead of the club's picture, which the present draws into the frame:
  // where the pointer lands after the return is no part of the picture compared here.
  h->EnableCustomCursors(false);
  h.step(2);
  const std::vector<std::uint32_t> before = run.nextFrame();

  AnotherWindow other;
  platform::d3d::recorder::start();
  AnotherWindow::inFront = true;
  h.focusLost();
  // Behind the other window the game gives up its device objects, minimises, and waits for the
  // window's return; meanwhile the player brings it back.
  DefaultPool behind;
  std::string bound;
  bool waited = false;
  std::thread player([&] {
    waited = AnotherWindow::waitUntilWaiting();
    behind = DefaultPool();
    platform::d3d::DeviceSnapshot device;
    if (platform::d3d::recorder::deviceSnapshot(&device)) bound = device.streamSource;
    AnotherWindow::inFront = false;
    h.focusGained();
  });
  h.step(8);
  player.join();
  EXPECT_TRUE(waited) << "the game did not wait behind the other window";
  EXPECT_GT(AnotherWindow::minimised, 0);
  // All but the vertex buffer the device still has bound: the device lets go of it at its reset.
  EXPECT_EQ(behind.textures, 0) << "the render target is given up";
  EXPECT_EQ(behind.vertexBuffers, bound.empty() ? 0 : 1) << "the batches' buffers are given up";

  h.step(8);
  EXPECT_EQ(startuptest::topActor(), "PauseMenu");
  EXPECT_TRUE(platform::d3d::recorder::faults().empty())
      << platform::d3d::recorder::faults().front().object << ": "
      << platform::d3d::recorder::faults().front().text;
  EXPECT_EQ(DefaultPool(), held);
  expectRenderTarget(h);
  EXPECT_TRUE(h.passes().back().drew);
  startuptest::expectSamePicture(before, run.nextFrame());
}

}  // namespace
}  // namespace devicelossingame

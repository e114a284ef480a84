// A full-screen Direct3D 8 window with another window in front: it gives up its device objects
// and minimises, and comes back through the reset of the flip that finds its device not reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "engine/d3d8/KBatchD3D.h"
#include "engine/d3d8/KGraphicD3D.h"
#include "engine/d3d8/KPixelShaderD3D.h"
#include "platform/win32/User32.h"
#include "platform/win32/Window.h"
#include "tests/engine/d3d8/D3D8WindowFixture.h"
#include "tests/support/LogCapture.h"

namespace d3d8test {
namespace {

using platform::d3d::d3dSeams;

constexpr DWORD kShaderProgram[] = {0xFFFF0101, 0x0000FFFF};

using platform::d3d::ObjectKind;

// Render-target textures and batch buffers live in the default pool.
int defaultPool(ObjectKind kind) {
  return platform::d3d::recorder::liveObjects(kind, D3DPOOL_DEFAULT);
}

int defaultPoolObjects() {
  return defaultPool(ObjectKind::Texture) + defaultPool(ObjectKind::VertexBuffer);
}

// A render target, a batch buffer and a pixel shader on the window's device.
struct DeviceObjects {
  DeviceObjects() {
    EXPECT_TRUE(target.makeRenderTarget(64, 64, true, true, false));
    EXPECT_TRUE(batch.allocateBuffer(60, 1));
    KWindowD3D::restorePixelShaders();
    EXPECT_NE(shader.mShaderHandle, 0u);
  }
  KGraphicD3D target;
  KBatchD3D batch;
  KPixelShaderD3D shader{kShaderProgram};
};

class Background8 : public D3D8Window {
 protected:
  void TearDown() override {
    // A quit the window put back for the game's loop goes with the test.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    unsetenv("VANTOREL_MISSING_DLLS");
    D3D8Window::TearDown();
  }

  static bool minimised() {
    return std::find(gameWindowShows.begin(), gameWindowShows.end(), SW_MINIMIZE) !=
           gameWindowShows.end();
  }
  static int resets() { return static_cast<int>(recorded("Reset").size()); }
};

TEST_F(Background8, BehindAnotherWindowItMinimisesAndComesBackThroughOneReset) {
  // Once on the runtime's own full-screen loss, once on a script of the same answers.
  for (const bool scripted : {false, true}) {
    SCOPED_TRACE(scripted ? "scripted" : "the runtime's loss");
    Window8& made = make(false);
    {
      DeviceObjects objects;
      const int held = defaultPoolObjects();
      clearCalls();
      if (scripted)
        d3dSeams().cooperativeScript = {D3DERR_DEVICELOST, D3DERR_DEVICELOST,
                                        D3DERR_DEVICENOTRESET};
      gameInFront = false;
      for (int flip = 1; flip <= 2; ++flip) {
        made.flipBackBuffer(false);
        EXPECT_TRUE(made.mDeviceLost);
        EXPECT_TRUE(minimised());
        EXPECT_EQ(defaultPool(ObjectKind::Texture), 0);
        EXPECT_EQ(defaultPool(ObjectKind::VertexBuffer), 0);
        // The device's own back buffer stays; nothing of the application's keeps Reset away.
        EXPECT_TRUE(platform::d3d::recorder::faults().empty());
        EXPECT_EQ(objects.shader.mShaderHandle, 0u);
        EXPECT_EQ(resets(), flip) << "the background step's Reset";
      }

      gameInFront = true;
      made.flipBackBuffer(false);
      EXPECT_FALSE(made.mDeviceLost);
      EXPECT_EQ(resets(), 3);
      EXPECT_EQ(defaultPoolObjects(), held);
      EXPECT_NE(objects.shader.mShaderHandle, 0u);
      EXPECT_TRUE(objects.target.isRenderTargetLost());
      EXPECT_FALSE(objects.target.isRenderTargetLost()) << "lost once";
      EXPECT_TRUE(objects.batch.isBufferLost());

      const size_t presents = recorded("Present").size();
      made.flipBackBuffer(false);
      EXPECT_EQ(recorded("Present").size(), presents + 1);
      EXPECT_EQ(recorded("Present").back().result, D3D_OK);
    }
    destroy();
    clearCalls();
  }
}

TEST_F(Background8, WithoutFlashWindowExItStillMinimises) {
  Window8& made = make(false);
  setenv("VANTOREL_MISSING_DLLS", "user32.dll", 1);
  gameInFront = false;
  made.flipBackBuffer(false);
  EXPECT_TRUE(minimised());
  EXPECT_EQ(resets(), 1);
}

TEST_F(Background8, AWindowedWindowOnlyWaits) {
  Window8& made = make(true);
  DeviceObjects objects;
  gameInFront = false;
  made.flipBackBuffer(false);
  EXPECT_FALSE(minimised());
  EXPECT_NE(objects.shader.mShaderHandle, 0u);
  EXPECT_EQ(resets(), 0);
}

TEST_F(Background8, AQuitWhileMinimisedEndsTheWaitAndGivesUpNothingMore) {
  Window8& made = make(false);
  gameInFront = false;
  PostQuitMessage(0);
  // Minimises, then waits in the background until the quit.
  made.flipBackBuffer(true);
  EXPECT_TRUE(made.isQuitRequested());
  EXPECT_TRUE(minimised());
  EXPECT_EQ(resets(), 1);
  made.flipBackBuffer(true);
  EXPECT_TRUE(made.mDeviceLost);
  EXPECT_EQ(resets(), 1);
}

// Without a window manager the desktop may never bring the shown window to the front: the start
// and the flips go on, the window is not minimised and nothing says it waits.
TEST_F(Background8, AWindowNeverBroughtToTheFrontIsNeitherMinimisedNorWaitedFor) {
  platform::installWindowHooks();
  struct NoneInFront {
    decltype(platform::localWindowHooks().foregroundWindow) saved =
        std::exchange(platform::localWindowHooks().foregroundWindow, [] { return HWND{}; });
    ~NoneInFront() { platform::localWindowHooks().foregroundWindow = saved; }
  } desktop;
  testsupport::LogCapture log;
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 500 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) {
      std::fprintf(stderr, "never returned: the start of a window never in front\n");
      std::_Exit(1);
    }
  });
  const bool made = create(false);
  clearCalls();
  for (int i = 0; made && i < 3; ++i) window->flipBackBuffer(true);
  done = true;
  watchdog.join();
  ASSERT_TRUE(made);
  EXPECT_EQ(resets(), 0);
  EXPECT_FALSE(log.has("Window: in the background, waiting until it is in front again"));
}

}  // namespace
}  // namespace d3d8test

// A desktop that turns full screen down: the game window stays, or goes back to being, a window
// that draws, the desktop keeps its own mode, and the log says so; once full screen is granted
// again the same window takes it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/gl/KWindowGL.h"
#include "platform/seams/Seams.h"
#include "platform/win32/User32.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr const char* kFailure =
    "OpenGL: failed to switch to fullscreen, continuing in windowed mode";

class RefusedFullScreen : public testing::Test {
 protected:
  void SetUp() override {
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
    platform::DesktopSeam desktop;
    desktop.width = 1920;
    desktop.height = 1080;
    desktop.dpi = 96;
    platform::setDesktop(desktop);
    platform::setFullScreenRefused(true);
  }
  void TearDown() override {
    window.reset();
    platform::setFullScreenRefused(false);
    platform::clearDesktop();
    int code = 0;
    platform::takePostedQuit(&code);
  }
  // The window is a window again, on the desktop's own mode, and its frames are drawn.
  void expectDrawnWindow() {
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(window->getWindowWidth(), 320);
    EXPECT_EQ(window->getWindowHeight(), 240);
    window->setClearColor(0, 0, 1, 1);
    window->setWorldView(0, 0, 0, 1, true);
    unsigned char rgb[3] = {};
    glReadPixels(160, 120, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    EXPECT_EQ(rgb[2], 255);
    window->flipBackBuffer(false);
  }

  std::unique_ptr<KWindowGL> window = std::make_unique<KWindowGL>(false);
  testsupport::LogCapture log;
};

TEST_F(RefusedFullScreen, AtStartUpTheGameOpensInAWindowAndSaysSo) {
  window->setAspectCorrection(true);
  ASSERT_TRUE(window->createGameWindow(320, 240, -1, false, "Refused", 0));
  EXPECT_TRUE(log.has(kFailure));
  expectDrawnWindow();
}

TEST_F(RefusedFullScreen, ASwitchLeavesTheWindowAsItWasEachTimeUntilFullScreenIsGranted) {
  ASSERT_TRUE(window->createGameWindow(320, 240, -1, true, "Refused", 0));
  for (const bool aspect : {true, false, true}) {
    SCOPED_TRACE(aspect ? "with aspect correction" : "without");
    window->setAspectCorrection(aspect);
    log.clear();
    EXPECT_FALSE(window->toggleFullScreen(true));
    EXPECT_EQ(log.count(kFailure), 1);
    expectDrawnWindow();
  }
  platform::setFullScreenRefused(false);
  EXPECT_TRUE(window->toggleFullScreen(true));
  EXPECT_TRUE(window->isFullScreen());
  EXPECT_TRUE(window->toggleFullScreen(false));
  expectDrawnWindow();
}

}  // namespace

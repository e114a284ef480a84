// The OpenGL game window under Xvfb: creation rules, aspect correction, screen modes, desktop
// input as input records, the present with its focus-loss grace and freeze, and screenshots.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/gl/KWindowGL.h"
#include "engine/images/KImage.h"
#include "platform/seams/Seams.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/WindowInput.h"

namespace {

// Exposes the geometry inputs of the aspect correction.
class GeometryWindow : public KWindowGL {
 public:
  GeometryWindow(int gameWidth, int gameHeight) : KWindowGL(false) {
    mGameWidth = gameWidth;
    mGameHeight = gameHeight;
    mFullScreen = true;
    mAspectCorrection = true;
  }
  using KWindowGL::computeAspectCorrection;
  float offsetX() const { return static_cast<float>(mOffsetX); }
  float offsetY() const { return static_cast<float>(mOffsetY); }
};

TEST(AspectCorrection, FitsTheGameIntoTheDesktopKeepingItsShape) {
  struct Case {
    int gameW, gameH, desktopW, desktopH;
    bool letterboxed, wide;
    int windowW, windowH, offsetX, offsetY, modeW, modeH;
  } cases[] = {
      {800, 600, 1920, 1080, true, true, 1440, 1080, 240, 0, 1920, 1080},
      {800, 600, 1280, 1024, true, false, 1280, 960, 0, 32, 1280, 1024},
      {1024, 768, 1024, 768, true, true, 1024, 768, 0, 0, 1024, 768},
      {1024, 768, 2560, 1024, false, false, 1024, 768, 0, 0, 1024, 768},
  };
  for (const Case& c : cases) {
    GeometryWindow window(c.gameW, c.gameH);
    int modeW = c.gameW;
    int modeH = c.gameH;
    window.computeAspectCorrection(c.desktopW, c.desktopH, modeW, modeH);
    SCOPED_TRACE(testing::Message() << c.desktopW << "x" << c.desktopH);
    EXPECT_EQ(window.glPicturePlace().letterboxed, c.letterboxed);
    EXPECT_EQ(window.isWideScreen(), c.wide);
    EXPECT_EQ(window.getWindowWidth(), c.windowW);
    EXPECT_EQ(window.getWindowHeight(), c.windowH);
    EXPECT_EQ(window.offsetX(), c.offsetX);
    EXPECT_EQ(window.offsetY(), c.offsetY);
    EXPECT_EQ(modeW, c.modeW);
    EXPECT_EQ(modeH, c.modeH);
  }
}

std::vector<KInputEvent> gEvents;
bool recordEvent(KInputEvent& event) {
  gEvents.push_back(event);
  return true;
}
std::vector<UINT> gHookMessages;
bool hookMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) gHookMessages.push_back(static_cast<UINT>(LOWORD(wParam)));
  return true;
}

class GameWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
    gEvents.clear();
    gHookMessages.clear();
  }
  void TearDown() override {
    window.reset();
    platform::clearDesktop();
    int code = 0;
    platform::takePostedQuit(&code);
  }
  void useDesktop(int width, int height, int dpi) {
    platform::DesktopSeam desktop;
    desktop.width = width;
    desktop.height = height;
    desktop.dpi = dpi;
    platform::setDesktop(desktop);
  }
  bool open(bool windowed = true) {
    window = std::make_unique<KWindowGL>(false);
    return window->createGameWindow(320, 240, -1, windowed, "Test", 0);
  }
  testsupport::WindowInput input() const {
    return testsupport::WindowInput(window->getWindowHandle());
  }

  std::unique_ptr<KWindowGL> window;
};

TEST_F(GameWindow, SmallDesktopsMakeWindowedModeUnavailable) {
  struct Case {
    int width, height, dpi;
    bool unavailable;
  } cases[] = {{1024, 768, 96, true},
               {1366, 768, 96, true},
               {1280, 800, 96, false},
               {1350, 1000, 144, true},
               {1920, 1080, 144, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.dpi);
    useDesktop(c.width, c.height, c.dpi);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open());
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(window->isWindowedUnavailable(), c.unavailable);
    EXPECT_EQ(window->isFullScreen(), c.unavailable);
    EXPECT_EQ(boxes.find("windowed mode is not available") != std::string::npos, c.unavailable);
    if (c.unavailable) {
      // Leaving full screen is refused and nothing changes.
      EXPECT_FALSE(window->toggleFullScreen(false));
      EXPECT_TRUE(window->isFullScreen());
    }
    window.reset();
  }
}

TEST_F(GameWindow, OpensClearsPresentsAndSavesTheClearedFrame) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  EXPECT_EQ(KMiscTools::currentWindow, window.get());
  EXPECT_FALSE(window->isFullScreen());
  EXPECT_EQ(window->getGameWidth(), 320);
  window->setClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  window->setWorldView(0, 0, 0, 1, true);
  testsupport::TempFolder folder;
  const std::string file = folder.path() + "/sh\xC3\xB6t.png";
  ASSERT_TRUE(window->saveBackBuffer(file.c_str(), K_IMAGE_PNG, 0, 0));
  window->flipBackBuffer(false);
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  KImage image;
  ASSERT_TRUE(image.decode(K_IMAGE_PNG, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
  EXPECT_EQ(image.getWidth(), 320);
  EXPECT_EQ(image.getHeight(), 240);
  const auto* rgba = reinterpret_cast<const unsigned char*>(image.getPixels());
  EXPECT_EQ(rgba[0], 0);
  EXPECT_EQ(rgba[1], 255);
  EXPECT_EQ(rgba[2], 0);
  // A file that cannot be made is a failure (a regular file as the folder fails even for root).
  EXPECT_FALSE(window->saveBackBuffer((file + "/x.png").c_str(), K_IMAGE_PNG, 0, 0));
  // A link at the target is replaced, never written through.
  const std::string other = folder.write("other.txt", "kept");
  const std::string link = folder.path() + "/link.png";
  std::filesystem::create_symlink(other, link);
  ASSERT_TRUE(window->saveBackBuffer(link.c_str(), K_IMAGE_PNG, 0, 0));
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  std::ifstream kept(other);
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "kept");
}

TEST_F(GameWindow, SdlInputReachesTheCallbackAsRecordsInOrder) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  window->setEventCallback(&recordEvent);
  window->setMessageHook(&hookMessage);
  window->processEvents();
  gEvents.clear();

  const testsupport::WindowInput desktop = input();
  ASSERT_TRUE(desktop.valid());
  // Records carry the live pointer, as on the desktop: put the pointer where the clicks are.
  desktop.movePointer(50, 60);
  desktop.leftButton(true, 50, 60);
  desktop.leftButton(false, 50, 60);
  desktop.leftButton(true, 50, 60);
  desktop.keyDown(testsupport::WindowInput::Key::A);
  desktop.text("a");
  desktop.wheel(1);
  // Alt+Enter: the accelerator's command reaches the message hook and makes no record.
  desktop.keyDown(testsupport::WindowInput::Key::Return, true);
  window->processEvents();

  std::vector<std::int32_t> types;
  for (const KInputEvent& e : gEvents)
    if (e.type != K_EVENT_ACTIVATED && e.type != K_EVENT_DEACTIVATED &&
        e.type != K_EVENT_MOUSE_MOVE)
      types.push_back(e.type);
  const std::vector<std::int32_t> expected = {
      K_EVENT_MOUSE_DOWN, K_EVENT_MOUSE_UP,       K_EVENT_MOUSE_DOWN, K_EVENT_DOUBLE_CLICK,
      K_EVENT_KEY_DOWN,   K_EVENT_CHARACTER_8BIT, K_EVENT_CHARACTER,  K_EVENT_WHEEL};
  EXPECT_EQ(types, expected);
  for (const KInputEvent& e : gEvents) {
    if (e.type == K_EVENT_MOUSE_DOWN) {
      EXPECT_EQ(e.button, 1);
      EXPECT_EQ(e.x, 50);
      EXPECT_EQ(e.y, 60);
    }
    if (e.type == K_EVENT_KEY_DOWN) {
      EXPECT_EQ(e.virtualKey, 0x41);
    }
    if (e.type == K_EVENT_WHEEL) {
      EXPECT_EQ(e.wheelDelta, 120);
    }
  }
  EXPECT_EQ(gHookMessages, std::vector<UINT>{1024});
}

TEST_F(GameWindow, FocusLossKeepsPresentingForAGraceThenFreezes) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  const testsupport::WindowInput desktop = input();
  desktop.focusGained();
  window->processEvents();
  desktop.focusLost();
  window->processEvents();
  ASSERT_FALSE(window->isForegroundWindow());
  for (int i = 0; i < 101; ++i) window->flipBackBuffer(true);  // the grace
  for (int i = 0; i < 5; ++i) window->flipBackBuffer(false);   // never waits

  // Now the present waits until the window is in front again.
  std::atomic<bool> refocused{false};
  std::thread user([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    refocused = true;
    desktop.focusGained();
  });
  window->flipBackBuffer(true);
  EXPECT_TRUE(refocused);
  user.join();

  // Closing the game from the desktop ends the wait as well.
  desktop.focusLost();
  window->setFocusLossHandled(true);
  window->processEvents();
  window->setFocusLossHandled(true);
  window->flipBackBuffer(true);  // the grace ends at once
  std::thread closer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    desktop.close();
  });
  window->flipBackBuffer(true);
  closer.join();
  EXPECT_TRUE(window->isQuitRequested());
}

TEST_F(GameWindow, FullScreenOnAWideDesktopIsPillarboxedAndLeavesAgain) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  window->setAspectCorrection(true);
  ASSERT_TRUE(window->toggleFullScreen(true));
  EXPECT_TRUE(window->isFullScreen());
  EXPECT_TRUE(window->isWideScreen());
  EXPECT_EQ(window->getWindowHeight(), 1080);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  window->setBrightness(0.5f);
  window->flipBackBuffer(false);
  window->leaveFullScreen();
  EXPECT_FALSE(window->isFullScreen());
  window->flipBackBuffer(false);  // the present goes back to full screen
  EXPECT_TRUE(window->isFullScreen());
  ASSERT_TRUE(window->toggleFullScreen(false));
  EXPECT_EQ(window->getWindowWidth(), 320);
}

TEST_F(GameWindow, AccelerationProbeUsesAHiddenWindowOfItsOwn) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  HWND game = window->getWindowHandle();
  const bool accelerated = window->isAccelerated();
  EXPECT_EQ(window->isAccelerated(), accelerated);
  EXPECT_EQ(window->getWindowHandle(), game);
  EXPECT_EQ(KWindow::gameWindowHandle(), game);
  // The game window still draws.
  window->setClearColor(1, 0, 0, 1);
  window->setWorldView(0, 0, 0, 1, true);
  unsigned char rgb[3] = {};
  glReadPixels(10, 10, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  EXPECT_EQ(rgb[0], 255);
}

}  // namespace

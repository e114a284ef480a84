// The OpenGL game window under Xvfb: creation rules, aspect correction, screen modes, desktop
// input as input records, the present with its focus-loss grace and freeze, and screenshots.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"
#include "engine/images/KImage.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindowHelpers.h"
#include "platform/seams/Seams.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"
#include "tests/engine/gl/StaleBackBuffer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/WindowInput.h"

namespace {

// Exposes the geometry inputs of the aspect correction.
class GeometryWindow : public KWindowGL {
 public:
  // Sets by hand the state that the correction works from, so the arithmetic can be tested without
  // opening a window.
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
  // 800x600 on 1920x1080 grows by 1080 / 600 = 1.8 to 1440x1080, leaving (1920 - 1440) / 2 = 240
  // on each side. On 1280x1024 the width limits it: 1.6 gives 1280x960 and (1024 - 960) / 2 = 32
  // above and below. A desktop of the game's own size gives no offsets, and on 2560x1024 no
  // correction is made, so window and mode keep the game's size.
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
    // Passed by reference: they go in as the game's size and come back as the screen mode to use.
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

// Decodes a PNG file the window saved.
bool readPng(const std::string& path, KImage& image) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  return image.decode(K_IMAGE_PNG, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// The callbacks are free functions, so what they see gathers in globals, which SetUp empties for
// each test.
std::vector<KInputEvent> gEvents;
bool recordEvent(KInputEvent& event) {
  gEvents.push_back(event);
  return true;
}
std::vector<UINT> gHookMessages;
bool hookMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
  // The low word of a WM_COMMAND's wParam is the command's identifier; other messages are let
  // through unrecorded.
  if (message == WM_COMMAND) gHookMessages.push_back(static_cast<UINT>(LOWORD(wParam)));
  return true;
}

class GameWindow : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves out the test body, but TearDown still runs and must cope with a window
    // that was never made.
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
    gEvents.clear();
    gHookMessages.clear();
  }
  void TearDown() override {
    // The window goes first, while the desktop it was opened on is still in place. Taking any
    // posted quit afterwards keeps it from reaching the next test's message loop.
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
    beginWindowStart();
    // The new window is constructed before the assignment destroys the old one. Tests that open
    // several in turn therefore reset the pointer first, so that two never exist together.
    window = std::make_unique<KWindowGL>(false);
    return window->createGameWindow(320, 240, -1, windowed, "Test", 0);
  }
  testsupport::WindowInput input() const {
    return testsupport::WindowInput(window->getWindowHandle());
  }

  std::unique_ptr<KWindowGL> window;
};

// Opening windowed must succeed even where windowed mode is unavailable, by going full screen and
// saying so. The scaling counts as well as the pixels: 1350x1000 at 144 dpi is refused, while the
// smaller 1280x800 at 96 dpi is accepted.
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
    // The notice is looked for on stderr, so the capture has to begin before the window opens.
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
    // A full-screen start loses nothing there, and is not warned at every start.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open(false));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("windowed mode is not available"),
              std::string::npos);
    EXPECT_EQ(window->isWindowedUnavailable(), c.unavailable);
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
  // Saved before the flip, because the contents of a back buffer are undefined once it has been
  // swapped.
  ASSERT_TRUE(window->saveBackBuffer(file.c_str(), K_IMAGE_PNG, 0, 0));
  window->flipBackBuffer(false);
  KImage image;
  ASSERT_TRUE(readPng(file, image));
  EXPECT_EQ(image.getWidth(), 320);
  EXPECT_EQ(image.getHeight(), 240);
  const auto* rgba = reinterpret_cast<const unsigned char*>(image.getPixels());
  // The bytes are red, green, blue and alpha in memory, so the cleared green is 0, 255, 0.
  EXPECT_EQ(rgba[0], 0);
  EXPECT_EQ(rgba[1], 255);
  EXPECT_EQ(rgba[2], 0);
  // A file that cannot be made is a failure (a regular file as the folder fails even for root).
  EXPECT_FALSE(window->saveBackBuffer((file + "/x.png").c_str(), K_IMAGE_PNG, 0, 0));
  // A link at the target is replaced, never written through.
  const std::string other = folder.write("other.txt", "kept");
  const std::string link = folder.path() + "/link.png";
  // Saving over the link must leave an ordinary file under its name and the text in the file it
  // pointed to unchanged.
  std::filesystem::create_symlink(other, link);
  ASSERT_TRUE(window->saveBackBuffer(link.c_str(), K_IMAGE_PNG, 0, 0));
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  std::ifstream kept(other);
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "kept");
}

TEST_F(GameWindow, QueuedBlitsKeepTheirClipAndReachTheScreenshot) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  window->setClearColor(0, 0, 0, 1);
  window->setWorldView(0, 0, 0, 1, true);
  const std::vector<std::uint32_t> white(8 * 8, 0xFFFFFFFFu);
  KGraphicGL picture;
  ASSERT_TRUE(picture.makePictureFromPixels(white.data(), 8, 8, true, false, 0, nullptr));
  picture.blitRect(0, 0, 8, 8, 10, 10, false, false);  // before the clip: drawn whole
  // The first blit may still be queued at this point. If it were drawn with the clip set here,
  // which starts at column 200, its square at column 10 would vanish.
  window->setClipRect(true, 200, 0, 320, 240);
  picture.blitRect(0, 0, 8, 8, 50, 10, false, false);  // outside the clip
  window->setClipRect(false, 0, 0, 0, 0);
  picture.blitRect(0, 0, 8, 8, 90, 10, false, false);  // queued when the screenshot is taken
  testsupport::TempFolder folder;
  const std::string file = folder.path() + "/queued.png";
  ASSERT_TRUE(window->saveBackBuffer(file.c_str(), K_IMAGE_PNG, 0, 0));
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  KImage image;
  ASSERT_TRUE(image.decode(K_IMAGE_PNG, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
  const auto red = [&](int x, int y) { return image.getPixels()[y * 320 + x] & 0xFF; };
  // Each sample lies two pixels inside one of the 8x8 squares: the first and third must be white
  // and the clipped one black.
  EXPECT_EQ(red(12, 12), 255u);
  EXPECT_EQ(red(52, 12), 0u);
  EXPECT_EQ(red(92, 12), 255u);
}

TEST_F(GameWindow, SdlInputReachesTheCallbackAsRecordsInOrder) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  window->setEventCallback(&recordEvent);
  window->setMessageHook(&hookMessage);
  // Opening the window makes events of its own. They are handled and dropped here, so the list
  // below holds what the test sends.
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
  // Activation and pointer moves depend on how the desktop behaves and may arrive at any point, so
  // they are left out of the order check.
  for (const KInputEvent& e : gEvents)
    if (e.type != K_EVENT_ACTIVATED && e.type != K_EVENT_DEACTIVATED &&
        e.type != K_EVENT_MOUSE_MOVE)
      types.push_back(e.type);
  // The second press gives an ordinary press and then the double click, and the one typed letter
  // gives an 8-bit character record and then a character record. No second release is sent, so
  // none is expected.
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
      // One wheel notch is 120, the unit Windows uses.
      EXPECT_EQ(e.wheelDelta, 120);
    }
  }
  // The braces make a list of one element, the command 1024, so a second command from the same key
  // press would fail the check as well.
  EXPECT_EQ(gHookMessages, std::vector<UINT>{1024});
}

// Ends the test program within seconds when a wait under test never ends, instead of leaving it
// to CTest's time-out.
class HangGuard {
 public:
  explicit HangGuard(const char* what)
      : mThread([this, what] {
          std::unique_lock lock(mMutex);
          // The predicate covers the case where the destructor sets the flag before this thread
          // starts to wait, and it also filters out spurious wake-ups. Only a real five second
          // stall returns false.
          if (!mDone.wait_for(lock, std::chrono::seconds(5), [this] { return mStopped; })) {
            std::fprintf(stderr, "never returned: %s\n", what);
            // Ends the process without running destructors, since the thread under test is stuck
            // and could not be joined.
            std::_Exit(1);
          }
        }) {}
  ~HangGuard() {
    {
      // The flag is changed under the lock, so the waiting thread cannot miss it between testing
      // the flag and going to sleep.
      std::lock_guard lock(mMutex);
      mStopped = true;
    }
    mDone.notify_all();
    mThread.join();
  }

 private:
  std::mutex mMutex;
  std::condition_variable mDone;
  bool mStopped = false;
  // Must stay the last member. Members are initialised in the order of declaration, and the thread
  // uses the mutex, the condition and the flag as soon as it runs.
  std::thread mThread;
};

TEST_F(GameWindow, FocusLossKeepsPresentingForAGraceThenFreezes) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  const testsupport::WindowInput desktop = input();
  desktop.focusGained();
  window->processEvents();
  desktop.focusLost();
  window->processEvents();
  ASSERT_FALSE(window->isForegroundWindow());
  // Background presents that are allowed to wait use up the grace; the HangGuard further down
  // covers the first one expected to block.
  for (int i = 0; i < 101; ++i) window->flipBackBuffer(true);  // the grace
  for (int i = 0; i < 5; ++i) window->flipBackBuffer(false);   // never waits

  // Now the present waits until the window is in front again.
  std::atomic<bool> refocused{false};
  std::thread user([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Set before the focus returns, so a present that waited properly always finds it true.
    refocused = true;
    desktop.focusGained();
  });
  {
    HangGuard guard("the present waiting for the focus");
    window->flipBackBuffer(true);
  }
  // Checked before the join. After it the flag would be true in any case, and a present that
  // returned too early would go unnoticed.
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
  {
    HangGuard guard("the present waiting while the game is closed");
    window->flipBackBuffer(true);
  }
  closer.join();
  // The focus never came back in this part, so the quit request is what let the present return.
  EXPECT_TRUE(window->isQuitRequested());
}

// The desktop's answer to whether the game window is in front, set by the test.
struct FrontSwitch {
  // Static because the hook is a plain function pointer and its lambda can capture nothing; atomic
  // because a second thread flips it while the present is waiting.
  static inline std::atomic<bool> inFront{false};
  FrontSwitch() : saved(platform::localWindowHooks().foregroundWindow) {
    platform::installWindowHooks();
    // The hook is read again here, after installWindowHooks, so the destructor puts back the one
    // that was in place just before the exchange. The replacement answers with the game window or
    // with no window.
    saved = std::exchange(platform::localWindowHooks().foregroundWindow,
                          [] { return inFront ? KWindow::gameWindowHandle() : HWND{}; });
  }
  ~FrontSwitch() { platform::localWindowHooks().foregroundWindow = saved; }
  HWND (*saved)();
};

// Without a window manager the desktop may never bring a shown window to the front: the start and
// the presents go on. A window that has been in front and left it is waited for, and the wait is
// logged once.
TEST_F(GameWindow, ThePresentWaitsOnlyForAWindowThatLeftTheFront) {
  // Has to match the logged text, since the test counts it.
  const std::string waiting = "Window: in the background, waiting until it is in front again";
  useDesktop(1366, 768, 96);
  FrontSwitch desktop;
  FrontSwitch::inFront = false;
  testsupport::LogCapture log;
  {
    HangGuard guard("the start of a full-screen window never brought to the front");
    ASSERT_TRUE(open(false));
    for (int i = 0; i < 3; ++i) window->flipBackBuffer(true);
  }
  EXPECT_EQ(log.count(waiting), 0);

  FrontSwitch::inFront = true;
  // This present sees the window in front. That is what makes the next loss of the front one worth
  // waiting for, unlike the start above.
  window->flipBackBuffer(true);
  FrontSwitch::inFront = false;
  // The local name hides the fixture's function even within its own initialiser, so the call has
  // to go through this.
  const testsupport::WindowInput input = this->input();
  std::thread user([&input] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The answer changes before the focus event is sent, so whatever that event wakes already
    // finds the window in front.
    FrontSwitch::inFront = true;
    input.focusGained();
  });
  {
    HangGuard guard("the present waiting for the window to come back");
    window->flipBackBuffer(true);
  }
  user.join();
  window->flipBackBuffer(true);
  // One message for the whole wait, and none from the presents made while the window was in front.
  EXPECT_EQ(log.count(waiting), 1);
}

TEST_F(GameWindow, FullScreenOnAWideDesktopIsPillarboxedAndLeavesAgain) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  window->setAspectCorrection(true);
  ASSERT_TRUE(window->toggleFullScreen(true));
  EXPECT_TRUE(window->isFullScreen());
  EXPECT_TRUE(window->isWideScreen());
  EXPECT_EQ(window->getWindowHeight(), 1080);
  // The desktop keeps its own resolution; the 320x240 game is scaled up to 1440x1080 inside it.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  window->setBrightness(0.5f);
  window->flipBackBuffer(false);
  // Leaves full screen for the time being: the next present returns to it. toggleFullScreen(false)
  // is the lasting change and brings back the 320 pixel wide window.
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
  // Asking twice must give the same answer, and the checks after it make sure that the probe's own
  // window has not taken the game window's place.
  EXPECT_EQ(window->isAccelerated(), accelerated);
  EXPECT_EQ(window->getWindowHandle(), game);
  EXPECT_EQ(KWindow::gameWindowHandle(), game);
  // The game window still draws.
  window->setClearColor(1, 0, 0, 1);
  window->setWorldView(0, 0, 0, 1, true);
  unsigned char rgb[3] = {};
  // A direct read, which gives the cleared red only if the game window's context is current again
  // after the probe.
  glReadPixels(10, 10, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  EXPECT_EQ(rgb[0], 255);
}

}  // namespace

namespace {

// Colours in this part are written 0xRRGGBB, as shownPixel packs them, while the pictures take red
// in the low byte. solidPixels converts between the two.
constexpr std::uint32_t kBlackRgb = 0x000000;
constexpr std::uint32_t kWhiteRgb = 0xFFFFFF;
constexpr std::uint32_t kRedRgb = 0xFF0000;
constexpr std::uint32_t kGreenRgb = 0x00FF00;

// One pixel of what the window shows, y counted from the bottom as OpenGL does.
std::uint32_t shownPixel(int x, int y) {
  unsigned char rgb[3] = {};
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 |
         rgb[2];
}

// The whole drawable, bars included, in one colour.
void paintEverything(int width, int height, float grey) {
  // glClear obeys the scissor rectangle, so with the test left on the bars could keep their old
  // contents.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(grey, grey, grey, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Pixels of one colour, as the pictures take them (red in the low byte).
std::vector<std::uint32_t> solidPixels(int width, int height, std::uint32_t rgb) {
  // Swaps red and blue and adds full alpha: 0xFF0000 becomes 0xFF0000FF.
  const std::uint32_t pixel = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16);
  return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, pixel);
}

void writePng(const std::string& path, int width, int height, std::uint32_t rgb) {
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * width * height));
  const auto solid = solidPixels(width, height, rgb);
  std::copy(solid.begin(), solid.end(), pixels);
  KImage image;
  image.setPixels(width, height, true, pixels);
  unsigned char* bytes = nullptr;
  std::uint32_t size = 0;
  // A failed ASSERT leaves only this helper. The calling test is marked as failed but carries on
  // without the file.
  ASSERT_TRUE(image.encode(K_IMAGE_PNG, &bytes, &size));
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
}

TEST_F(GameWindow, BrightnessDarkensThePresentedPicture) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  window->setClearColor(1, 1, 1, 1);
  window->setWorldView(0, 0, 0, 1, true);
  window->setBrightness(0.5f);
  window->flipBackBuffer(false);
  const std::uint32_t centre = shownPixel(160, 120);
  // White at half brightness is about 128 in each of the three channels, so a shift in colour
  // would fail as well as a wrong level.
  for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((centre >> shift) & 255), 128, 2);
}

TEST_F(GameWindow, FullScreenShowsTheGameBetweenBlackBars) {
  // The 320x240 game becomes 1440x1080 on the first desktop, covering columns 240 to 1679, and
  // 1280x960 on the second, covering rows 32 to 991. Each case pairs a point in a bar with one
  // inside the game, for instance row 10 with row 40, and rows count from the bottom.
  struct Case {
    int desktopW, desktopH;
    int barX, barY, gameX, gameY;
  } cases[] = {
      {1920, 1080, 100, 540, 960, 540},    // pillarboxed: 240 pixels each side
      {1920, 1080, 1819, 540, 1670, 540},  // the right bar and the game's right side
      {1280, 1024, 640, 10, 640, 40},      // letterboxed: 32 pixels above and below
      {1280, 1024, 640, 1013, 640, 980},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.desktopW << "x" << c.desktopH << " at " << c.barX << "," << c.barY);
    useDesktop(c.desktopW, c.desktopH, 96);
    ASSERT_TRUE(open());
    window->setAspectCorrection(true);
    // The mode change presents once: whatever the next back buffer holds, its bars end black.
    StaleBackBuffer stale;
    stale.arm();
    ASSERT_TRUE(window->toggleFullScreen(true));
    EXPECT_EQ(stale.left(), 1);
    // White fills the game area alone, so a bar point that turns white means the clear or the
    // picture has spilled over.
    window->setClearColor(1, 1, 1, 1);
    window->setWorldView(0, 0, 0, 1, true);
    window->flipBackBuffer(false);
    EXPECT_EQ(shownPixel(c.barX, c.barY), kBlackRgb);
    EXPECT_EQ(shownPixel(c.gameX, c.gameY), kWhiteRgb);
    // Closed here so that the next case opens its window on the new desktop with no other one
    // alive.
    window.reset();
  }
}

TEST_F(GameWindow, SideFramesFillThePillarboxBars) {
  testsupport::TempFolder folder;
  // Different colours for the two sides, so exchanged frames are noticed.
  writePng(folder.path() + "/data/images/frame/left.png", 300, 240, kRedRgb);
  writePng(folder.path() + "/data/images/frame/right.png", 300, 240, kGreenRgb);
  const auto previous = std::filesystem::current_path();
  // The frame files are looked up relative to the working folder, so it points to the temporary
  // one while the archive is made and the window opens.
  std::filesystem::current_path(folder.path());
  KResource::createDefaultArchive();
  // The window makes its frame pictures through the renderer factory.
  setRendererFactoryOverride([]() -> KGraphic* { return new KGraphicGL; }, nullptr);
  useDesktop(1920, 1080, 96);
  const bool opened = open();
  // The folder and the factory are put back before the result is asserted, so a failed start
  // cannot leave either changed for later tests.
  std::filesystem::current_path(previous);
  setRendererFactoryOverride(nullptr, nullptr);
  ASSERT_TRUE(opened);
  window->setAspectCorrection(true);
  ASSERT_TRUE(window->toggleFullScreen(true));
  // White everywhere, bars included: red and green can then only come from the frame pictures, and
  // the centre shows that they do not cover the game.
  paintEverything(1920, 1080, 1.0f);
  window->flipBackBuffer(false);
  EXPECT_EQ(shownPixel(100, 540), kRedRgb);
  EXPECT_EQ(shownPixel(1820, 540), kGreenRgb);
  EXPECT_EQ(shownPixel(960, 540), kWhiteRgb);
}

TEST_F(GameWindow, TheCursorPictureFollowsThePointerAndIndexElevenDrawsNone) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  const auto red = solidPixels(8, 8, kRedRgb);
  KGraphicGL picture;
  ASSERT_TRUE(picture.makePictureFromPixels(red.data(), 8, 8, true, true, 0, nullptr));
  testsupport::WindowInput(window->getWindowHandle()).movePointer(100, 100);
  window->processEvents();
  ASSERT_TRUE(window->isMouseInWindow());
  struct Case {
    int index;
    std::uint32_t underThePointer;
  } cases[] = {{0, kRedRgb}, {K_CURSOR_NONE, kBlackRgb}};
  // Both rounds set a picture. With K_CURSOR_NONE it must stay undrawn although it is there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    window->setCursorPicture(c.index, &picture);
    window->setCursorIndex(c.index);
    // Removes the cursor drawn in the round before, which would otherwise hide a missing or an
    // unwanted one.
    paintEverything(320, 240, 0.0f);
    window->flipBackBuffer(false);
    // Centred one pixel up and left of the pointer.
    EXPECT_EQ(shownPixel(99, 240 - 1 - 99), c.underThePointer);
    // Game row 120 is row 119 from the bottom. The point lies well outside the 8x8 picture, so it
    // stays black in both rounds.
    EXPECT_EQ(shownPixel(120, 240 - 1 - 120), kBlackRgb);
    // The window lives until TearDown, longer than this local picture, so it must not be left
    // holding a pointer to it.
    window->setCursorPicture(c.index, nullptr);
  }
}

TEST_F(GameWindow, ADisplayChangeToASmallDesktopForcesFullScreenAndABigOneFreesWindowedMode) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  // Set by hand to a value that is wrong for this desktop, so the test passes only if the display
  // change works it out again.
  window->setWindowedUnavailable(true);
  PostMessageW(window->getWindowHandle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
  window->processEvents();
  EXPECT_FALSE(window->isWindowedUnavailable());
  EXPECT_FALSE(window->isFullScreen());

  useDesktop(1024, 768, 96);
  // The message carries the colour depth in wParam and the new size in lParam. The desktop is
  // switched first, so both tell the same story.
  PostMessageW(window->getWindowHandle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
  window->processEvents();
  EXPECT_TRUE(window->isWindowedUnavailable());
  EXPECT_TRUE(window->isFullScreen());
  EXPECT_FALSE(window->toggleFullScreen(false));
}

TEST_F(GameWindow, AFullScreenScreenshotIsTheGamePictureAtTheGameSize) {
  useDesktop(1920, 1080, 96);
  ASSERT_TRUE(open());
  window->setAspectCorrection(true);
  ASSERT_TRUE(window->toggleFullScreen(true));
  paintEverything(1920, 1080, 0.0f);
  window->setClearColor(0, 1, 0, 1);
  window->setWorldView(0, 0, 0, 1, true);
  testsupport::TempFolder folder;
  const std::string file = folder.path() + "/full.png";
  // The game covers 1440x1080 of the screen here, but the file must come out at the game's own
  // 320x240.
  ASSERT_TRUE(window->saveBackBuffer(file.c_str(), K_IMAGE_PNG, 0, 0));
  KImage image;
  ASSERT_TRUE(readPng(file, image));
  ASSERT_EQ(image.getWidth(), 320);
  ASSERT_EQ(image.getHeight(), 240);
  // Only the game: its corners are green, not the bars' black.
  const auto* rgba = reinterpret_cast<const unsigned char*>(image.getPixels());
  // Pixel indices of the top left, top right and bottom left corners, 320 to a row. A capture that
  // reached into the side bars would show black at one of them.
  for (const std::size_t at : {std::size_t{0}, std::size_t{319}, std::size_t{320 * 239}}) {
    EXPECT_EQ(rgba[at * 4 + 0], 0) << at;
    EXPECT_EQ(rgba[at * 4 + 1], 255) << at;
  }
}

}  // namespace

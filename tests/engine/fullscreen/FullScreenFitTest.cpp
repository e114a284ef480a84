// Full screen on desktops of every shape and size, each an Xvfb of its own: the game's whole
// 1024 x 768 frame is what the desktop shows, scaled to fit between black bars, and a pointer
// put on the desktop reaches the game at the point it covers. Each window runs in a child
// process, so that every desktop gets a fresh start of the video layer. What each desktop showed
// is left for review.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"
#include "engine/window/KInput.h"
#include "platform/seams/Seams.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FramePng.h"
#include "tests/support/VirtualDisplay.h"

namespace {

constexpr int kGameWidth = 1024;
constexpr int kGameHeight = 768;
constexpr int kMarker = 48;  // the side of each corner's square, in game pixels

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kMagenta = 0xFF00FF;

struct Desktop {
  int width, height;
};

// Where the game's frame lands on a desktop: scaled to fit, centred.
struct Fit {
  double scale;
  int x, y, width, height;

  explicit Fit(const Desktop& d)
      : scale(std::min(static_cast<double>(d.width) / kGameWidth,
                       static_cast<double>(d.height) / kGameHeight)),
        x(0),
        y(0),
        width(static_cast<int>(std::lround(kGameWidth * scale))),
        height(static_cast<int>(std::lround(kGameHeight * scale))) {
    x = (d.width - width) / 2;
    y = (d.height - height) / 2;
  }
  int desktopX(double gameX) const { return x + static_cast<int>(gameX * scale); }
  int desktopY(double gameY) const { return y + static_cast<int>(gameY * scale); }
};

// White, with a square of its own colour in each corner.
void drawCornerFrame(KWindowGL& window) {
  window.setClearColor(1, 1, 1, 1);
  window.setWorldView(0, 0, 0, 1, true);
  const float w = kGameWidth;
  const float h = kGameHeight;
  const float m = kMarker;
  KGraphicGL::fillRectBlended(0, 0, m, m, 1, 0, 0, 1);
  KGraphicGL::fillRectBlended(w - m, 0, w, m, 0, 1, 0, 1);
  KGraphicGL::fillRectBlended(0, h - m, m, h, 0, 0, 1, 1);
  KGraphicGL::fillRectBlended(w - m, h - m, w, h, 1, 1, 0, 1);
}

// Each channel within a few steps: the scaling filters edges, not the middle of a square.
bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 8)
      return false;
  return a >> 24 == b >> 24;
}

template <class Condition>
bool waitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

KInputEvent gLastMove{};
bool keepMoves(KInputEvent& event) {
  if (event.type == K_EVENT_MOUSE_MOVE) gLastMove = event;
  return true;
}

// The child's part: the game window in full screen from its start, its frame read back from the
// desktop, and the pointer. Prints what is wrong; the exit status says whether anything was.
int showFullScreen(const testsupport::VirtualDisplay& display, const Desktop& d, bool aspect,
                   bool ownPointer, const std::string& reviewFile) {
  setenv("DISPLAY", display.name().c_str(), 1);
  platform::setMessageBoxAnswer(0);  // small desktops warn that windowed mode is unavailable
  if (ownPointer) hideSystemCursor();
  KWindowGL window(false);
  window.setAspectCorrection(aspect);
  if (!window.createGameWindow(kGameWidth, kGameHeight, -1, false, "Fit", 0)) {
    std::printf("the window was not made\n");
    return 2;
  }
  window.setEventCallback(&keepMoves);
  const Fit fit(d);
  testsupport::VirtualDisplay::Picture shown;
  // The centre turns white once the present has reached the desktop.
  waitFor([&] {
    drawCornerFrame(window);
    window.flipBackBuffer(false);
    shown = display.grab();
    return shown.width == d.width && shown.height == d.height &&
           shown.at(d.width / 2, d.height / 2) == kWhite;
  });
  if (shown.width != d.width || shown.height != d.height) {
    std::printf("the desktop could not be read\n");
    return 2;
  }
  if (!reviewFile.empty()) {
    std::vector<std::uint32_t> rgba;
    for (std::uint32_t p : shown.pixels)
      rgba.push_back(0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF));
    testsupport::saveFramePng(rgba, d.width, d.height, reviewFile);
  }

  std::ostringstream wrong;
  auto expect = [&](const char* what, int x, int y, std::uint32_t colour) {
    const std::uint32_t got = shown.at(x, y);
    if (!near(got, colour))
      wrong << what << " at " << x << "," << y << " is " << std::hex << got << std::dec << "\n";
  };
  // The corners' squares, near the frame's very edges and in their middles.
  const double edge = 2.0 / fit.scale + 1;
  const double middle = kMarker / 2.0;
  const double right = kGameWidth - 1;
  const double bottom = kGameHeight - 1;
  for (double inset : {edge, middle}) {
    expect("top left", fit.desktopX(inset), fit.desktopY(inset), kRed);
    expect("top right", fit.desktopX(right - inset), fit.desktopY(inset), kGreen);
    expect("bottom left", fit.desktopX(inset), fit.desktopY(bottom - inset), kBlue);
    expect("bottom right", fit.desktopX(right - inset), fit.desktopY(bottom - inset), kYellow);
  }
  expect("the middle of the top edge", fit.desktopX(kGameWidth / 2.0), fit.desktopY(edge), kWhite);
  expect("the middle of the bottom edge", fit.desktopX(kGameWidth / 2.0),
         fit.desktopY(bottom - edge), kWhite);
  // Bars where the desktop's shape is not the game's.
  if (fit.x > 2) {
    expect("the left bar", fit.x / 2, d.height / 2, kBlack);
    expect("the right bar", d.width - 1 - fit.x / 2, d.height / 2, kBlack);
  }
  if (fit.y > 2) {
    expect("the top bar", d.width / 2, fit.y / 2, kBlack);
    expect("the bottom bar", d.width / 2, d.height - 1 - fit.y / 2, kBlack);
  }

  // The pointer on the desktop over game point (300, 200), then over (900, 700).
  for (const auto& [gameX, gameY] : {std::pair{300, 200}, std::pair{900, 700}}) {
    display.movePointer(fit.desktopX(gameX + 0.5), fit.desktopY(gameY + 0.5));
    const bool arrived = waitFor([&] {
      window.processEvents();
      return std::abs(getMouseGameX() - gameX) <= 1 && std::abs(getMouseGameY() - gameY) <= 1 &&
             std::abs(gLastMove.x - gameX) <= 1 && std::abs(gLastMove.y - gameY) <= 1;
    });
    if (!arrived)
      wrong << "the pointer over game point " << gameX << "," << gameY << " reads "
            << getMouseGameX() << "," << getMouseGameY() << " and moves to " << gLastMove.x << ","
            << gLastMove.y << "\n";
  }
  // The game's own pointer picture is drawn where the pointer is, over game point (900, 700).
  if (ownPointer) {
    constexpr int kSide = 16;
    const std::vector<std::uint32_t> magenta(kSide * kSide, 0xFFFF00FFu);
    KGraphicGL picture;
    picture.makePictureFromPixels(magenta.data(), kSide, kSide, true, true, 0, nullptr);
    window.setCursorPicture(0, &picture);
    window.setCursorIndex(0);
    window.setHideCursorOnActivate(true);
    // The picture's middle lies one pixel up and left of the pointer.
    const int x = fit.desktopX(899.5);
    const int y = fit.desktopY(699.5);
    const bool drawn = waitFor([&] {
      window.processEvents();
      drawCornerFrame(window);
      window.flipBackBuffer(false);
      shown = display.grab();
      return shown.width == d.width && near(shown.at(x, y), kMagenta);
    });
    if (!drawn)
      wrong << "the pointer's picture is not under the pointer at " << x << "," << y << ": "
            << std::hex << shown.at(x, y) << std::dec << "\n";
    window.setCursorIndex(K_CURSOR_NONE);
    window.setCursorPicture(0, nullptr);
  }
  std::printf("%s", wrong.str().c_str());
  return wrong.str().empty() ? 0 : 1;
}

TEST(FullScreenOnEveryDesktop, ShowsTheWholeFrameBetweenBarsAndMapsThePointer) {
  if (!testsupport::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
  const Desktop desktops[] = {{1024, 768},  {1280, 1024}, {1366, 768}, {1600, 1200},
                              {1920, 1080}, {2560, 1080}, {3840, 2160}};
  for (const Desktop& d : desktops) {
    testsupport::VirtualDisplay display(d.width, d.height);
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    // With the game's aspect correction and without it, as the settings and the desktop's shape
    // decide at start-up; and with the game drawing its own pointer, as it does by default.
    const struct Mode {
      bool aspect, ownPointer;
      const char* name;
    } modes[] = {{false, false, " without aspect correction"},
                 {true, false, " with aspect correction"},
                 {true, true, " with aspect correction and the game's own pointer"}};
    for (const Mode& mode : modes) {
      const std::string name = std::to_string(d.width) + "x" + std::to_string(d.height);
      SCOPED_TRACE(name + mode.name);
      std::string review;
#ifdef VANTOREL_REVIEW_DIR
      std::filesystem::create_directories(VANTOREL_REVIEW_DIR);
      if (!mode.aspect) review = std::string(VANTOREL_REVIEW_DIR) + "/" + name + ".png";
#endif
      const testsupport::ChildResult result = testsupport::runInChild(
          [&] { return showFullScreen(display, d, mode.aspect, mode.ownPointer, review); }, 60000);
      EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.output;
    }
  }
}

}  // namespace

// Full screen on desktops of every shape and size, each an Xvfb of its own, on each renderer: the
// game's whole 1024 x 768 frame is what the desktop shows, scaled to fit between black bars, a
// pointer put on the desktop reaches the game at the point it covers, one put in a bar stays on
// the picture's edge, and the game's own pointer is drawn where the player points. Each window
// runs in a child process, so that every desktop gets a fresh start of the video layer. What each
// desktop showed is left for review.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/graphics/KGraphic.h"
#include "engine/window/KInput.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "platform/d3d/D3DSeams.h"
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

// A picture of one colour, kMarker pixels square.
std::unique_ptr<KGraphic> solidSquare(std::uint32_t rgba) {
  std::unique_ptr<KGraphic> picture(createKGraphic());
  const std::vector<std::uint32_t> pixels(kMarker * kMarker, rgba);
  picture->makePictureFromPixels(pixels.data(), kMarker, kMarker, true, true, 0, nullptr);
  return picture;
}

// White, with a square of its own colour in each corner.
struct CornerFrame {
  std::unique_ptr<KGraphic> red = solidSquare(0xFF0000FFu);
  std::unique_ptr<KGraphic> green = solidSquare(0xFF00FF00u);
  std::unique_ptr<KGraphic> blue = solidSquare(0xFFFF0000u);
  std::unique_ptr<KGraphic> yellow = solidSquare(0xFF00FFFFu);

  void draw(KWindow& window) const {
    window.setClearColor(1, 1, 1, 1);
    window.setWorldView(0, 0, 0, 1, true);
    const std::int32_t right = kGameWidth - kMarker;
    const std::int32_t bottom = kGameHeight - kMarker;
    blit(*red, 0, 0);
    blit(*green, right, 0);
    blit(*blue, 0, bottom);
    blit(*yellow, right, bottom);
  }
  static void blit(KGraphic& picture, std::int32_t x, std::int32_t y) {
    picture.blitAlphaRect(0, 0, kMarker, kMarker, x, y, false, false);
  }
};

const char* rendererName(KRendererKind kind) {
  switch (kind) {
    case KRendererKind::Direct3D9:
      return "Direct3D9";
    case KRendererKind::Direct3D8:
      return "Direct3D8";
    default:
      return "OpenGL";
  }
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
int showFullScreen(const testsupport::VirtualDisplay& display, const Desktop& d, KRendererKind kind,
                   bool aspect, bool ownPointer, const std::string& reviewFile) {
  setenv("DISPLAY", display.name().c_str(), 1);
  // An empty folder, gone at once, without side-frame pictures: the bars stay black wherever the
  // test runs.
  char folder[] = "/tmp/vantorel-fit-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0 || rmdir(folder) != 0) {
    std::printf("no folder to run in\n");
    return 2;
  }
  platform::setMessageBoxAnswer(0);
  platform::d3d::setLibrariesOffered(kind == KRendererKind::Direct3D9,
                                     kind == KRendererKind::Direct3D8);
  if (ownPointer) hideSystemCursor();
  std::unique_ptr<KWindow> made(createKWindow(static_cast<std::int32_t>(kind), false));
  KWindow& window = *made;
  window.setAspectCorrection(aspect);
  if (!window.createGameWindow(kGameWidth, kGameHeight, 32, false, "Fit", 0)) {
    std::printf("the window was not made\n");
    return 2;
  }
  window.setEventCallback(&keepMoves);
  const CornerFrame corners;
  const Fit fit(d);
  testsupport::VirtualDisplay::Picture shown;
  // The centre turns white once the present has reached the desktop.
  waitFor([&] {
    corners.draw(window);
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
  // The picture's outermost columns and rows: its corners and the middles of its edges.
  const int first[] = {fit.x, fit.y};
  const int last[] = {fit.x + fit.width - 1, fit.y + fit.height - 1};
  expect("the top left corner", first[0], first[1], kRed);
  expect("the top right corner", last[0], first[1], kGreen);
  expect("the bottom left corner", first[0], last[1], kBlue);
  expect("the bottom right corner", last[0], last[1], kYellow);
  expect("the middle of the left column", first[0], fit.desktopY(kGameHeight / 2.0), kWhite);
  expect("the middle of the right column", last[0], fit.desktopY(kGameHeight / 2.0), kWhite);
  expect("the middle of the top row", fit.desktopX(kGameWidth / 2.0), first[1], kWhite);
  expect("the middle of the bottom row", fit.desktopX(kGameWidth / 2.0), last[1], kWhite);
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
  // A pointer put in a bar stays on the picture's nearest edge.
  struct Bar {
    const char* name;
    int x, y;
    int gameX, gameY;  // -1: as the move left it
  };
  const Bar bars[] = {{"left", fit.x / 2, fit.desktopY(400), 0, -1},
                      {"right", d.width - 1 - fit.x / 2, fit.desktopY(400), kGameWidth - 1, -1},
                      {"top", fit.desktopX(500), fit.y / 2, -1, 0},
                      {"bottom", fit.desktopX(500), d.height - 1 - fit.y / 2, -1, kGameHeight - 1}};
  for (const Bar& bar : bars) {
    const bool sideBar = bar.gameX >= 0;
    if (!aspect || (sideBar ? fit.x : fit.y) <= 2) continue;
    display.movePointer(bar.x, bar.y);
    const int expectedX = sideBar ? bar.gameX : 500;
    const int expectedY = sideBar ? 400 : bar.gameY;
    const bool held = waitFor([&] {
      window.processEvents();
      return std::abs(getMouseGameX() - expectedX) <= 2 &&
             std::abs(getMouseGameY() - expectedY) <= 2;
    });
    if (!held)
      wrong << "the pointer in the " << bar.name << " bar reads " << getMouseGameX() << ","
            << getMouseGameY() << " instead of the edge's " << expectedX << "," << expectedY
            << "\n";
  }
  display.movePointer(fit.desktopX(900.5), fit.desktopY(700.5));
  // The game's own pointer picture is drawn where the pointer is, over game point (900, 700).
  if (ownPointer) {
    constexpr int kSide = 16;
    const std::vector<std::uint32_t> magenta(kSide * kSide, 0xFFFF00FFu);
    std::unique_ptr<KGraphic> made(createKGraphic());
    KGraphic& picture = *made;
    picture.makePictureFromPixels(magenta.data(), kSide, kSide, true, true, 0, nullptr);
    window.setCursorPicture(0, &picture);
    window.setCursorIndex(0);
    window.setHideCursorOnActivate(true);
    // The picture's middle lies one pixel up and left of the pointer.
    const int x = fit.desktopX(899.5);
    const int y = fit.desktopY(699.5);
    const bool drawn = waitFor([&] {
      window.processEvents();
      corners.draw(window);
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

class FullScreenOnEveryDesktop : public testing::TestWithParam<KRendererKind> {};

TEST_P(FullScreenOnEveryDesktop, ShowsTheWholeFrameBetweenBarsAndMapsThePointer) {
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
      const std::string folder = std::string(VANTOREL_REVIEW_DIR) + "/" + rendererName(GetParam());
      std::filesystem::create_directories(folder);
      if (!mode.aspect) review = folder + "/" + name + ".png";
#endif
      const testsupport::ChildResult result = testsupport::runInChild(
          [&] {
            return showFullScreen(display, d, GetParam(), mode.aspect, mode.ownPointer, review);
          },
          60000);
      EXPECT_TRUE(result.exited && result.exitStatus == 0) << result.output;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, FullScreenOnEveryDesktop,
                         testing::Values(KRendererKind::OpenGL, KRendererKind::Direct3D9,
                                         KRendererKind::Direct3D8),
                         [](const testing::TestParamInfo<KRendererKind>& info) {
                           return std::string(rendererName(info.param));
                         });

}  // namespace

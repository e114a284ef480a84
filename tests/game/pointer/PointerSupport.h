// The game application in full screen on a display of the test's own, played through the X
// server's pointer and keyboard: where the game's 1024 x 768 picture lies on the desktop, a
// player who moves, clicks and types through XTest and steps the game until it has seen each
// move, and the checks that the game reads the pointer, hands it to its widgets and draws its
// pointer where the X pointer is (or, beside the picture, on the picture's nearest edge).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/window/KRendererFactory.h"
#include "game/shell/GameApp.h"
#include "tests/support/XTestDevices.h"
#include "tests/support/app/AppHarness.h"

namespace Plumo {
class Widget;
}

namespace pointertest {

using Harness = testsupport::AppHarness<Plumo::GameApp>;
using Point = testsupport::XTestDevices::Point;

constexpr int kGameWidth = 1024;
constexpr int kGameHeight = 768;
// How far, in game pixels, a reading or the drawn pointer may lie from where the X pointer maps:
// the desktop's pixels are larger or smaller than the game's, and the picture's edge rounds.
constexpr int kTolerance = 2;

struct Desktop {
  int width;
  int height;
};
// "1366x768".
std::string desktopName(const Desktop& desktop);

// Where the game's picture lies on the desktop: as large as fits with its shape kept, centred.
class Letterbox {
 public:
  explicit Letterbox(const Desktop& desktop);
  // The desktop pixel over the middle of a game pixel.
  Point desktopOf(Point game) const;
  // The game pixel under a desktop pixel; beside the picture, the nearest one on its edge.
  Point gameOf(Point desktop) const;
  bool onPicture(Point desktop) const;

  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

 private:
  double mScale = 1.0;  // desktop pixels per game pixel
};

// How the player moves: as a tablet (absolute) or as a mouse (relative, in small steps).
enum class Move { Absolute, Relative };
const char* moveName(Move move);

// The game's pointer pictures, looked for on the desktop by their shape in light and dark.
class PointerPictures {
 public:
  PointerPictures();
  struct Found {
    bool found = false;
    Point game;  // the game pixel the drawn pointer stands for
    double match = 0;
  };
  // The pointer picture nearest to where the pointer at `game` is drawn, within `reach` game
  // pixels, in a part of the desktop just grabbed.
  Found find(const testsupport::XTestDevices::Area& area, const Letterbox& box, Point game,
             int reach) const;

 private:
  struct Sample {
    int x, y;  // in the picture
    bool light;
    std::uint32_t colour;  // 0xRRGGBB
  };
  struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Sample> samples;
    int darkSamples = 0;
  };
  // The share of the picture's pixels that keep their tone with its top left at game (left,
  // top); 0 where too few of either tone show.
  double match(const Picture& picture, const testsupport::XTestDevices::Area& area,
               const Letterbox& box, int left, int top) const;

  std::vector<Picture> mPictures;
};

class XPlayer {
 public:
  XPlayer(Harness& h, const Desktop& desktop);

  bool ready() const { return mDevices.ready(); }
  const Letterbox& box() const { return mBox; }
  testsupport::XTestDevices& devices() { return mDevices; }

  // Moves the X pointer to a desktop pixel and steps until the game has seen it.
  void moveTo(Point desktop, Move how);
  // Over the middle of a game pixel, or of a widget.
  void pointAt(Point game, Move how);
  void pointAt(Plumo::Widget& widget, Move how);
  // Presses and releases the button where the pointer is, and steps until the game has had both.
  void click(int button = 1);
  // Types the text on the keyboard and steps until the game has had it.
  void type(const std::string& text);

  // Where the game should read the X pointer: under it, or on the picture's nearest edge.
  Point expected() const;
  // The game's reading, the one its widgets were last handed, and the drawn pointer (when asked)
  // all lie where the X pointer maps, each within kTolerance.
  void expectPointerWhereX(const std::string& what, bool drawn);
  // The widget is the one the pointer is over, lit.
  void expectHovered(const Plumo::Widget& widget, const std::string& what);

  // Steps until the condition holds, at most `updates` updates and 20 real seconds; false then.
  template <class Condition>
  bool stepUntil(Condition done, int updates) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int n = 0; n < updates && !mH.ended(); ++n) {
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) break;
      mH.step();
    }
    return done();
  }

 private:
  // Steps until the platform's pointer has moved from where it was, or a while of real time;
  // then one step more, for the game's widgets to be handed the move and a frame drawn.
  void settle(Point before);
  Point platformPointer() const;

  Harness& mH;
  Desktop mDesktop;
  Letterbox mBox;
  testsupport::XTestDevices mDevices;
  PointerPictures mPictures;
  // Pictures of the desktop saved for review so far.
  int mReviews = 0;
};

// The middle of a widget, in game pixels.
Point middleOf(Plumo::Widget& widget);

// The walk's process: the test program again, on the display, with the renderer and the walk's
// name in the environment, running `test` alone. Fails unless that test ran there and passed.
testing::AssertionResult runWalk(const std::string& display, testsupport::TestRenderer renderer,
                                 const std::string& test, const std::string& walk, int timeoutMs);
// The walk this process is to run (the variable runWalk sets), or empty.
std::string walkRequested();
// The renderer as VANTOREL_TEST_RENDERER names it.
const char* environmentName(testsupport::TestRenderer renderer);
// The renderer's kind as the engine reports it.
KRendererKind rendererKindOf(testsupport::TestRenderer renderer);

// The settings of a start in full screen, without waiting for the retrace.
extern const char* const kFullScreenSettings;

}  // namespace pointertest

/*
 * Drives the game through the X server and compares three views of the pointer: where the server
 * has it, what the game and its widgets read, and where its picture appears on the desktop.
 * Letterbox converts between desktop and game pixels for both the moves and the checks. XPlayer
 * sends input, then steps the harness so that the game can take it in; PointerPictures searches
 * grabbed desktop pixels for the drawn pointer. runWalk starts a test in a child process and hands
 * it the display, renderer and walk name through the environment, where walkRequested and the
 * XPlayer constructor pick them up.
 */
#include "tests/game/pointer/PointerSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <typeinfo>

#include "engine/images/KImage.h"
#include "engine/window/KInput.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/User32.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ChildTestRun.h"
#include "tests/support/FramePng.h"

namespace pointertest {

const char* const kFullScreenSettings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
    "  <Boolean id=\"IsWindowed\">false</Boolean>\n"
    "  <Boolean id=\"WaitForVSync\">false</Boolean>\n</Properties>\n";

namespace {

constexpr const char* kWalkVariable = "VANTOREL_POINTER_WALK";
// The largest step of a relative move, as a mouse moved briskly reports it.
constexpr int kMouseStep = 12;
// The pointer pictures' light and dark pixels, by their lightness (0..255)...
constexpr int kLightPixel = 170;
constexpr int kDarkPixel = 60;
// Dark pixels count from this opacity: over any background they show dark.
constexpr int kOpaqueDark = 240;
// A light pixel shows its colour within this much on each channel, a dark one at most this dark
// (filtering blends a pixel with its neighbours).
constexpr int kColourTolerance = 48;
constexpr int kMostDark = 100;
// Light and dark pixels of a pointer picture that must each show, and the share of them that must
// keep their tone.
constexpr int kLeastSamples = 8;
constexpr int kLeastLightAlone = 40;
constexpr double kLeastMatch = 0.9;

// The shift picks the byte: decoded pictures hold red at 0 and blue at 16, grabbed desktop pixels
// the other way round. Green is at 8 in both.
int channel(std::uint32_t colour, int shift) { return static_cast<int>(colour >> shift & 255); }

// The lightness of a colour whose channels lie at the shifts.
int lightness(std::uint32_t colour, int redShift, int blueShift) {
  // The weights add up to 100, so white gives exactly 255 and the result stays within 0..255.
  return (30 * channel(colour, redShift) + 59 * channel(colour, 8) +
          11 * channel(colour, blueShift)) /
         100;
}

std::string text(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

}  // namespace

std::string desktopName(const Desktop& desktop) {
  return std::to_string(desktop.width) + "x" + std::to_string(desktop.height);
}

// The smaller of the two ratios makes the picture fit both ways. On 1280x1024 they are 1.25 and
// 1.33, so the picture is 1280x960 with 32 rows free above it; on 1366x768 the scale is 1 and 171
// columns are free on the left.
Letterbox::Letterbox(const Desktop& desktop)
    : mScale(std::min(static_cast<double>(desktop.width) / kGameWidth,
                      static_cast<double>(desktop.height) / kGameHeight)) {
  width = static_cast<int>(std::floor(kGameWidth * mScale));
  height = static_cast<int>(std::floor(kGameHeight * mScale));
  left = (desktop.width - width) / 2;
  top = (desktop.height - height) / 2;
}

// Half a pixel is added before scaling to aim at the middle of the game pixel, away from the edge
// where rounding could pick its neighbour. On 1280x1024, game (10, 20) becomes desktop (13, 57),
// and gameOf turns that back into (10, 20).
Point Letterbox::desktopOf(Point game) const {
  return {left + static_cast<int>((game.x + 0.5) * mScale),
          top + static_cast<int>((game.y + 0.5) * mScale)};
}

Point Letterbox::gameOf(Point desktop) const {
  // Clamping first gives a pointer beside the picture the nearest edge: on 1366x768, desktop (100,
  // 300) is moved to x 171 and reads as game (0, 300).
  const int x = std::clamp(desktop.x, left, left + width - 1);
  const int y = std::clamp(desktop.y, top, top + height - 1);
  // The cap keeps the result within 1023 and 767 however the division rounds.
  return {std::min(static_cast<int>((x - left) / mScale), kGameWidth - 1),
          std::min(static_cast<int>((y - top) / mScale), kGameHeight - 1)};
}

bool Letterbox::onPicture(Point desktop) const {
  return desktop.x >= left && desktop.x < left + width && desktop.y >= top &&
         desktop.y < top + height;
}

const char* moveName(Move move) { return move == Move::Absolute ? "absolute" : "relative"; }

// Reduces each picture to a list of telling pixels once, so that the many trial positions in find
// compare only those. A picture that cannot be read fails the test but does not end the loop, and
// the others are still looked for.
PointerPictures::PointerPictures() {
  // The arrow, pressed or not, and the hand over what can be clicked (the text cursor, over the
  // name box alone, is not looked for).
  for (const char* name : {"pointer", "pointer_down", "dragging"}) {
    const std::string path = std::string(VANTOREL_DATA_DIR) + "/cursors/" + name + ".png";
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    KImage image;
    if (bytes.empty() ||
        !image.decode(K_IMAGE_PNG, bytes.data(), static_cast<std::uint32_t>(bytes.size()))) {
      ADD_FAILURE() << "cannot read " << path;
      continue;
    }
    Picture picture{name, image.getWidth(), image.getHeight(), {}};
    const std::uint32_t* pixels = image.getPixels();
    // Its shape: the light pixels amid light ones, whose colour filtering keeps, and the opaque
    // dark ones with no light one beside them, which stay dark (RGBA bytes, red lowest).
    const auto at = [&](int x, int y) { return pixels[y * picture.width + x]; };
    const auto light = [&](int x, int y) {
      // The bounds are tested before at() reads the pixel. Outside the picture counts as not
      // light, so a pixel on the border can never have eight light neighbours.
      return x >= 0 && y >= 0 && x < picture.width && y < picture.height && at(x, y) >> 24 == 255 &&
             lightness(at(x, y), 0, 16) >= kLightPixel;
    };
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const std::uint32_t p = at(x, y);
        // Repacked as 0xRRGGBB to match grabbed pixels: a pixel whose red, green and blue are
        // 0x12, 0x34 and 0x56 becomes 0x123456.
        const auto colour =
            static_cast<std::uint32_t>(channel(p, 0) << 16 | channel(p, 8) << 8 | channel(p, 16));
        int lightAround = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) lightAround += (dx || dy) && light(x + dx, y + dy);
        // A light sample needs all eight neighbours light and a dark one needs none, so no pixel
        // is taken as both. Pixels on the line between the tones are left out, since scaling mixes
        // them.
        if (light(x, y) && lightAround == 8) picture.samples.push_back({x, y, true, colour});
        if (p >> 24 >= kOpaqueDark && lightness(p, 0, 16) <= kDarkPixel && lightAround == 0)
          picture.samples.push_back({x, y, false, colour});
      }
    for (const Sample& sample : picture.samples) picture.darkSamples += sample.light ? 0 : 1;
    mPictures.push_back(std::move(picture));
  }
}

// Tries one position: each sample is mapped to the desktop pixel over its middle, as desktopOf
// does, and checked for its tone. The caller compares the result with kLeastMatch, so the 0 for
// too few samples is a plain rejection.
double PointerPictures::match(const Picture& picture, const testsupport::XTestDevices::Area& area,
                              const Letterbox& box, int left, int top) const {
  const double scale = static_cast<double>(box.height) / kGameHeight;
  int shown[2] = {0, 0};
  int matched = 0;
  for (const Sample& s : picture.samples) {
    const int gx = left + s.x;
    const int gy = top + s.y;
    // Parts of the pointer beyond the game's picture are not counted, so a pointer cut off at the
    // edge can still match by what remains.
    if (gx < 0 || gy < 0 || gx >= kGameWidth || gy >= kGameHeight) continue;
    const std::uint32_t pixel = area.at(box.left + static_cast<int>((gx + 0.5) * scale),
                                        box.top + static_cast<int>((gy + 0.5) * scale));
    // A pixel with something in its top byte counts neither as shown nor as missed.
    if (pixel >> 24) continue;
    ++shown[s.light ? 1 : 0];
    // A dark sample only has to stay dark, whatever its hue, while a light one must keep its
    // colour on each channel. Otherwise a plain bright background could pass for the light part.
    bool kept = lightness(pixel, 16, 0) <= kMostDark;
    if (s.light) {
      kept = true;
      for (const int shift : {0, 8, 16})
        kept =
            kept && std::abs(channel(pixel, shift) - channel(s.colour, shift)) <= kColourTolerance;
    }
    matched += kept ? 1 : 0;
  }
  // Both tones must show; a picture without a dark outline, a good part of its light.
  const bool enough =
      shown[1] >= kLeastSamples &&
      (shown[0] >= kLeastSamples || (picture.darkSamples == 0 && shown[1] >= kLeastLightAlone));
  if (!enough) return 0;
  // The check above guarantees at least eight light samples, so the divisor is not zero. With 70
  // shown, 65 matched give 0.93 and pass, 62 give 0.89 and do not.
  return static_cast<double>(matched) / (shown[0] + shown[1]);
}

// Tries each picture at every offset within reach, which for a reach of 40 is 81 x 81 positions.
// Among those that score high enough the nearest to the expected place wins, not the best score.
PointerPictures::Found PointerPictures::find(const testsupport::XTestDevices::Area& area,
                                             const Letterbox& box, Point game, int reach) const {
  Found best;
  int bestDistance = 0;
  for (const Picture& picture : mPictures) {
    // The pointer at game point p is drawn with its picture's middle one pixel up and left of p.
    const int left0 = game.x - 1 - picture.width / 2;
    const int top0 = game.y - 1 - picture.height / 2;
    for (int top = top0 - reach; top <= top0 + reach; ++top)
      for (int left = left0 - reach; left <= left0 + reach; ++left) {
        const double score = match(picture, area, box, left, top);
        if (score < kLeastMatch) continue;
        const int distance = std::abs(left - left0) + std::abs(top - top0);
        // Compared before storing, with ties left to the earlier find, so the order of the
        // pictures decides between equal distances.
        if (best.found && distance >= bestDistance) continue;
        // Undoes the offset used for left0 and top0: a picture 32 wide for game x 500 starts at
        // 483, and 483 + 1 + 16 gives 500 again.
        best = {true, {left + 1 + picture.width / 2, top + 1 + picture.height / 2}, score};
        bestDistance = distance;
      }
  }
  return best;
}

XPlayer::XPlayer(Harness& h, const Desktop& desktop)
    : mH(h), mDesktop(desktop), mBox(desktop), mDevices(std::getenv("DISPLAY")) {}

// Asks the platform layer the game runs on, not the X server as mDevices.pointer() does. The
// server may already have moved the pointer while this still gives the old place.
Point XPlayer::platformPointer() const {
  POINT p{0, 0};
  GetCursorPos(&p);
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

// Ends at the first change and does not check that the target was reached. Running out of time is
// no failure here; the expect methods find a move that did not arrive.
void XPlayer::settle(Point before) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (!mH.ended() && std::chrono::steady_clock::now() < deadline) {
    const Point now = platformPointer();
    if (now.x != before.x || now.y != before.y) break;
    mH.step();
  }
  mH.step();
}

void XPlayer::moveTo(Point desktop, Move how) {
  const Point from = mDevices.pointer();
  // With the pointer already in place no change would ever come, and settle would use up its whole
  // 1.5 seconds.
  if (from.x == desktop.x && from.y == desktop.y) {
    mH.step();
    return;
  }
  // Must be read before the move is sent, since settle recognises the move by the difference from
  // this.
  const Point before = platformPointer();
  if (how == Move::Absolute) {
    mDevices.moveTo(desktop.x, desktop.y);
  } else {
    // In a mouse's steps, again from where the server put the pointer: it may accelerate a
    // step or hold it at a barrier.
    for (int round = 0; round < 4; ++round) {
      const Point at = mDevices.pointer();
      int dx = desktop.x - at.x;
      int dy = desktop.y - at.y;
      if (dx == 0 && dy == 0) break;
      while (dx != 0 || dy != 0) {
        // Both axes advance together until each has used up its distance: (30, 5) is sent as (12,
        // 5), (12, 0) and (6, 0).
        const int sx = std::clamp(dx, -kMouseStep, kMouseStep);
        const int sy = std::clamp(dy, -kMouseStep, kMouseStep);
        mDevices.moveBy(sx, sy);
        dx -= sx;
        dy -= sy;
      }
    }
  }
  settle(before);
}

void XPlayer::pointAt(Point game, Move how) { moveTo(mBox.desktopOf(game), how); }

void XPlayer::pointAt(Plumo::Widget& widget, Move how) { pointAt(middleOf(widget), how); }

// A step follows each half of the click, so the game runs an update with the button down before
// the release is sent.
void XPlayer::click(int button) {
  mDevices.button(button, true);
  mH.step();
  mDevices.button(button, false);
  mH.step();
}

void XPlayer::type(const std::string& typed) {
  EXPECT_TRUE(mDevices.type(typed)) << "the keyboard cannot type " << typed;
  mH.step(3);
}

// Starts from where the server really has the pointer, not from where it was sent, so a move that
// fell short still gives a true expectation.
Point XPlayer::expected() const { return mBox.gameOf(mDevices.pointer()); }

// Checks the stages separately, so a failure tells whether the reading, the handing on to the
// widgets or the drawing is off. The first two are compared at once, without stepping; only the
// drawn pointer is given further frames.
void XPlayer::expectPointerWhereX(const std::string& what, bool drawn) {
  const Point x = mDevices.pointer();
  const Point e = mBox.gameOf(x);
  const Plumo::WidgetManager* widgets = mH->GetWidgetManager();
  ASSERT_NE(widgets, nullptr);
  std::ostringstream where;
  where << what << ": the X pointer at desktop " << text(x) << ", over game " << text(e);
  const Point read{getMouseGameX(), getMouseGameY()};
  const Point handed{widgets->mLastMouseX, widgets->mLastMouseY};
  EXPECT_TRUE(std::abs(read.x - e.x) <= kTolerance && std::abs(read.y - e.y) <= kTolerance)
      << where.str() << ", the game reads " << text(read);
  EXPECT_TRUE(std::abs(handed.x - e.x) <= kTolerance && std::abs(handed.y - e.y) <= kTolerance)
      << where.str() << ", the widgets are handed " << text(handed);
  if (!drawn) return;
  // The frame with the pointer reaches the display after its present: looked for a few frames.
  constexpr int kReach = 40;
  const double scale = static_cast<double>(mBox.height) / kGameHeight;
  // The grabbed square reaches past the search distance by 50 game pixels, to hold the picture's
  // own extent at the farthest offset. At scale 1.25 the margin is 112 desktop pixels and the
  // square 224 wide.
  const int margin = static_cast<int>((kReach + 50) * scale);
  const Point centre = mBox.desktopOf(e);
  PointerPictures::Found found;
  for (int frame = 0; frame < 8 && !mH.ended(); ++frame) {
    const testsupport::XTestDevices::Area area =
        mDevices.grab(centre.x - margin, centre.y - margin, 2 * margin, 2 * margin);
    found = mPictures.find(area, mBox, e, kReach);
    // The search reaches 40 game pixels but only kTolerance is accepted. The wider search lets the
    // failure below say where a misplaced pointer was drawn.
    if (found.found && std::abs(found.game.x - e.x) <= kTolerance &&
        std::abs(found.game.y - e.y) <= kTolerance)
      return;
    mH.step();
  }
  // What the desktop showed there, for review.
  const testsupport::XTestDevices::Area area =
      mDevices.grab(centre.x - margin, centre.y - margin, 2 * margin, 2 * margin);
  // Turns the grabbed 0xRRGGBB into opaque pixels with red lowest: 0x123456 becomes 0xFF563412.
  std::vector<std::uint32_t> rgba;
  for (const std::uint32_t p : area.pixels)
    rgba.push_back(0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF));
  // The counter is raised before use, so a player's first picture on 1366x768 ends in
  // 1366x768_1.png and later ones do not replace it.
  const std::string file =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/pointer") + "/" +
      desktopName(mDesktop) + "_" + std::to_string(++mReviews) + ".png";
  testsupport::saveFramePng(rgba, area.width, area.height, file);
  if (found.found) {
    ADD_FAILURE() << where.str() << ", the pointer is drawn over game " << text(found.game) << " ("
                  << file << ")";
  } else {
    ADD_FAILURE() << where.str() << ", no pointer is drawn within " << kReach
                  << " game pixels of it (" << file << ")";
  }
}

// Asks both the widget's own flag and the manager's record, which could disagree. The type name in
// the message is that of the actual object under the pointer, and the null test before it matters
// because typeid of a null object throws.
void XPlayer::expectHovered(const Plumo::Widget& widget, const std::string& what) {
  const Plumo::WidgetManager* widgets = mH->GetWidgetManager();
  ASSERT_NE(widgets, nullptr);
  const Point e = expected();
  EXPECT_TRUE(widget.mIsOver && widgets->mOverWidget == &widget)
      << what << " is not lit under the pointer over game " << text(e) << " (widgets handed "
      << text({widgets->mLastMouseX, widgets->mLastMouseY})
      << ", lit: " << (widgets->mOverWidget ? typeid(*widgets->mOverWidget).name() : "none") << ")";
}

Point middleOf(Plumo::Widget& widget) {
  const Plumo::Point at = widget.GetAbsPos();
  return {at.x + widget.mWidth / 2, at.y + widget.mHeight / 2};
}

// Platform shares the OpenGL name, and rendererKindOf groups the values the same way. The two must
// stay in step, or a walk would start one renderer and expect another.
const char* environmentName(testsupport::TestRenderer renderer) {
  switch (renderer) {
    case testsupport::TestRenderer::Direct3D9:
      return "d3d9";
    case testsupport::TestRenderer::Direct3D8:
      return "d3d8";
    case testsupport::TestRenderer::OpenGL:
    case testsupport::TestRenderer::Platform:
      break;
  }
  return "opengl";
}

KRendererKind rendererKindOf(testsupport::TestRenderer renderer) {
  switch (renderer) {
    case testsupport::TestRenderer::Direct3D9:
      return KRendererKind::Direct3D9;
    case testsupport::TestRenderer::Direct3D8:
      return KRendererKind::Direct3D8;
    case testsupport::TestRenderer::OpenGL:
    case testsupport::TestRenderer::Platform:
      break;
  }
  return KRendererKind::OpenGL;
}

// An unset variable and an empty one both give an empty string, so a caller needs only one test
// for a process without a walk.
std::string walkRequested() {
  const char* walk = std::getenv(kWalkVariable);
  return walk ? walk : "";
}

testing::AssertionResult runWalk(const std::string& display, testsupport::TestRenderer renderer,
                                 const std::string& test, const std::string& walk, int timeoutMs) {
  // The variables are set inside the child, before the test program is started again, so that it
  // inherits them and this process keeps its own environment. The final 1 replaces a value that is
  // already there, such as the DISPLAY of the user's session.
  const testsupport::ChildResult result = testsupport::runInChild(
      [&] {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("VANTOREL_TEST_RENDERER", environmentName(renderer), 1);
        setenv(kWalkVariable, walk.c_str(), 1);
        return testsupport::execTestAlone(test);
      },
      timeoutMs);
  return testsupport::ranAlone(result, test);
}

}  // namespace pointertest

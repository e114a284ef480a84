/*
 * Keeps one Xlib connection open for the object's life and sends fake input over it with XTest.
 * The input functions depend on mReady, which implies a connection, and end in flush(), so that
 * one call's input is processed before the next begins. pointer() and grab() need only the
 * connection and work without XTest.
 */
#include "tests/support/XTestDevices.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>

namespace testsupport {

XTestDevices::XTestDevices(const std::string& display) {
  mDisplay = XOpenDisplay(display.c_str());
  if (!mDisplay) return;
  int event = 0, error = 0, major = 0, minor = 0;
  // Only the presence of the extension matters; the event, error and version numbers are required
  // outputs that go unused.
  mReady = XTestQueryExtension(mDisplay, &event, &error, &major, &minor);
}

XTestDevices::~XTestDevices() {
  if (mDisplay) XCloseDisplay(mDisplay);
}

void XTestDevices::flush() const { XSync(mDisplay, False); }

XTestDevices::Point XTestDevices::pointer() const {
  Point at;
  if (!mDisplay) return at;
  Window root = 0, child = 0;
  int windowX = 0, windowY = 0;
  unsigned int buttons = 0;
  XQueryPointer(mDisplay, DefaultRootWindow(mDisplay), &root, &child, &at.x, &at.y, &windowX,
                &windowY, &buttons);
  return at;
}

void XTestDevices::moveTo(int x, int y) {
  if (!mReady) return;
  // Screen -1 means the screen the pointer is on now.
  XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime);
  flush();
}

void XTestDevices::moveBy(int dx, int dy) {
  if (!mReady) return;
  XTestFakeRelativeMotionEvent(mDisplay, dx, dy, CurrentTime);
  flush();
}

void XTestDevices::button(int number, bool down) {
  if (!mReady) return;
  XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(number), down ? True : False, CurrentTime);
  flush();
}

void XTestDevices::click(int number) {
  button(number, true);
  button(number, false);
}

bool XTestDevices::key(const std::string& keysym, bool down) {
  if (!mReady) return false;
  const KeySym symbol = XStringToKeysym(keysym.c_str());
  // Keycode 0 stands for no key, covering both an unknown name and a keysym the keyboard does not
  // map.
  const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(mDisplay, symbol);
  if (code == 0) return false;
  XTestFakeKeyEvent(mDisplay, code, down ? True : False, CurrentTime);
  flush();
  return true;
}

// Stops at the first character it cannot type, with the earlier ones already sent. "Ab" becomes
// Shift down, a down, a up, Shift up, b down, b up.
bool XTestDevices::type(const std::string& text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    std::string name;
    if (c == ' ') {
      name = "space";
    } else if (std::isalnum(u)) {
      name = std::string(1, static_cast<char>(std::tolower(u)));
    } else {
      return false;
    }
    const bool shift = std::isupper(u) != 0;
    if (shift && !key("Shift_L", true)) return false;
    const bool typed = key(name, true) && key(name, false);
    // Shift is released before a failure is reported, so it does not stay held on the server.
    if (shift) key("Shift_L", false);
    if (!typed) return false;
  }
  return true;
}

std::uint32_t XTestDevices::Area::at(int x, int y) const {
  // Screen coordinates become offsets into the area: with left at 100, x = 105 is column 5.
  x -= left;
  y -= top;
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFF000000;
  return pixels[static_cast<std::size_t>(y) * width + x];
}

XTestDevices::Area XTestDevices::grab(int left, int top, int width, int height) const {
  Area area;
  if (!mDisplay) return area;
  const int screenWidth = DisplayWidth(mDisplay, DefaultScreen(mDisplay));
  const int screenHeight = DisplayHeight(mDisplay, DefaultScreen(mDisplay));
  // The far edges are worked out before left and top are clamped, so that clipping shrinks the
  // area instead of shifting it: left -10 with width 50 gives right 40, then left 0, and a width
  // of 40.
  const int right = std::min(left + width, screenWidth);
  const int bottom = std::min(top + height, screenHeight);
  left = std::max(left, 0);
  top = std::max(top, 0);
  // A rectangle wholly off the screen, or one with no width or height, gives an empty area;
  // XGetImage would raise an X error for a zero size.
  if (right <= left || bottom <= top) return area;
  XImage* image = XGetImage(mDisplay, DefaultRootWindow(mDisplay), left, top,
                            static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  if (!image) return area;
  area.left = left;
  area.top = top;
  area.width = right - left;
  area.height = bottom - top;
  area.pixels.reserve(static_cast<std::size_t>(area.width) * area.height);
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      area.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return area;
}

}  // namespace testsupport

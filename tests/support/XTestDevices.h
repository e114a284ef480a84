// The pointer and keyboard of an X display, driven through the server's XTest extension as a
// player's devices drive them: absolute moves as a tablet, a touch screen or a virtual machine's
// pointer make them, relative moves as a mouse makes them (the server's pointer barriers hold
// those), button and key presses. Every call waits until the server has taken it in. Also reads
// where the server's pointer is and what a part of the screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Xlib's connection, kept out of the tests' headers.
struct _XDisplay;

namespace testsupport {

class XTestDevices {
 public:
  // Connects to the display (":N").
  explicit XTestDevices(const std::string& display);
  ~XTestDevices();
  XTestDevices(const XTestDevices&) = delete;
  XTestDevices& operator=(const XTestDevices&) = delete;

  // Connected, and the server offers XTest.
  bool ready() const { return mReady; }

  struct Point {
    int x = 0;
    int y = 0;
  };
  // The server's pointer on the screen.
  Point pointer() const;

  void moveTo(int x, int y);
  void moveBy(int dx, int dy);
  // Buttons as X numbers them: 1 left, 2 middle, 3 right.
  void button(int number, bool down);
  void click(int number = 1);
  // A key by its keysym's name ("Return", "BackSpace", "a"); false when the keyboard lacks it.
  bool key(const std::string& keysym, bool down);
  // Presses and releases the keys that type the text: letters (capitals with Shift), digits and
  // spaces; false when one is missing.
  bool type(const std::string& text);

  // What a rectangle of the screen shows, clipped to it: 0xRRGGBB, top row first.
  struct Area {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // At a point of the screen; 0xFF000000 outside the area.
    std::uint32_t at(int x, int y) const;
  };
  Area grab(int left, int top, int width, int height) const;

 private:
  void flush() const;

  _XDisplay* mDisplay = nullptr;
  bool mReady = false;
};

}  // namespace testsupport

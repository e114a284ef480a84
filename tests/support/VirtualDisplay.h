// An X display of a test's own: an Xvfb of the given size on a free display number, stopped when
// the object goes, and a look at the titles of the top-level windows on it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Whether Xvfb is on the PATH.
  static bool installed();

  bool running() const { return !mName.empty(); }
  // ":N", for DISPLAY; empty when the server did not start.
  const std::string& name() const { return mName; }

  bool hasWindowTitled(const std::string& title) const { return windowTitled(mName, title); }
  bool waitForWindowTitled(const std::string& title, bool shown, int timeoutMs) const {
    return waitForWindowTitled(mName, title, shown, timeoutMs);
  }

  // What the display shows: the root window's pixels, top row first, as 0xRRGGBB; empty when it
  // could not be read.
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // 0xFF000000 outside the picture.
    std::uint32_t at(int x, int y) const;
  };
  Picture grab() const { return grab(mName); }
  static Picture grab(const std::string& display);
  // Puts the pointer at a point of the display, as a player's mouse would.
  bool movePointer(int x, int y) const;
  // Presses and releases a key (an X keysym) in the top-level window with the title; false when
  // there is none.
  bool pressKey(const std::string& title, unsigned long keysym) const;

  // Whether a top-level window with this title is on the display (":N").
  static bool windowTitled(const std::string& display, const std::string& title);
  // Waits until such a window is there (shown) or gone (!shown); false on time-out.
  static bool waitForWindowTitled(const std::string& display, const std::string& title, bool shown,
                                  int timeoutMs);

 private:
  pid_t mPid = -1;
  std::string mName;
};

// Points DISPLAY at a display for the object's lifetime, then puts back what was there.
class DisplayVariable {
 public:
  explicit DisplayVariable(const std::string& name);
  ~DisplayVariable();
  DisplayVariable(const DisplayVariable&) = delete;
  DisplayVariable& operator=(const DisplayVariable&) = delete;

 private:
  std::string mPrevious;
  bool mHadPrevious = false;
};

}  // namespace testsupport

// Desktop input for a window this process made, as the platform layer receives it: queued events
// that the window's next message pump translates, so engine tests can drive a window without
// reaching into the layer's SDL records.
#pragma once

#include <cstdint>

#include "platform/win32/Win32Types.h"

namespace testsupport {

class WindowInput {
 public:
  enum class Key { A, Return };

  // Looks the window up once; make it on the thread that made the window. The push functions
  // may then be called from any thread.
  explicit WindowInput(HWND window);

  bool valid() const { return mWindowId != 0; }

  void focusGained() const;
  void focusLost() const;
  void close() const;
  // The left button at a client point.
  void leftButton(bool down, int x, int y) const;
  // A key press, with the left Alt key held when asked.
  void keyDown(Key key, bool leftAlt = false) const;
  void text(const char* utf8) const;
  // Wheel steps away from the user.
  void wheel(int steps) const;
  // Moves the desktop pointer into the window (only on the thread that made it).
  void movePointer(int x, int y) const;
  // Moves the window's client area to a desktop point behind the layer's back, as a window
  // manager does; the layer hears of it from the desktop's events (only on the making thread).
  void moveWindow(int x, int y) const;

 private:
  HWND mWindow = nullptr;
  std::uint32_t mWindowId = 0;
};

}  // namespace testsupport

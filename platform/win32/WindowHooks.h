// How user32's window calls reach the game window of this process. The window code fills these
// when it makes its window; until then only windows of other instances are known.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/Win32Types.h"

namespace platform {

struct LocalWindowHooks {
  BOOL (*isWindow)(HWND) = nullptr;
  BOOL (*setForeground)(HWND) = nullptr;
  BOOL (*isIconic)(HWND) = nullptr;
  BOOL (*showWindow)(HWND, int) = nullptr;
  // The SDL window for a message box's owner; null when it has none.
  void* (*sdlWindow)(HWND) = nullptr;
  // The desktop position of a window's client area; false for an unknown window.
  BOOL (*clientOrigin)(HWND, POINT*) = nullptr;
  // The game window when it has the input focus.
  HWND (*foregroundWindow)() = nullptr;
};

LocalWindowHooks& localWindowHooks();
// Puts the layer's own hooks in place, once; making the first window does it. A test that replaces
// a hook before any window exists calls this first, or the first window puts the layer's back.
void installWindowHooks();

// Grows each time DestroyWindow destroys one of this process's windows: a window found alive stays
// alive until this changes.
std::uint64_t windowsDestroyed();

// True when there is a display to show windows and message boxes on.
bool displayAvailable();
// SDL_VIDEODRIVER when it asks for a driver without a display (offscreen, dummy); null otherwise.
const char* askedForNoDisplay();
bool isDriverWithoutDisplay(const char* driver);
// The display the environment names, as "DISPLAY=:0" (else WAYLAND_DISPLAY's); empty for none.
std::string namedDisplay();
// Starts SDL's video subsystem on the named display; false when there is none to start, or it
// cannot be opened, with whyNot telling which display was tried and what was met. A driver
// without a display is taken only when SDL_VIDEODRIVER asks for it, and then counts as none.
bool startVideo(std::string* whyNot = nullptr);

// Input the window code feeds into the layer from SDL's events.
void setKeyDown(int virtualKey, bool down);
void releaseAllKeys();
// The pointer's last known desktop position.
void noteCursorPos(int x, int y);
// Hands a key to the low-level keyboard hooks, newest first; true when one swallowed it.
bool routeLowLevelKey(UINT message, DWORD virtualKey, DWORD scanCode);
// A quit posted with PostQuitMessage, taken once.
bool takePostedQuit(int* exitCode);
// The display counter of ShowCursor is 0 or more: a new SDL window shows the system cursor.
bool systemCursorShown();
// SetCursor(null) hides the pointer apart from the counter; the pointer shows when neither hides.
void setPointerHiddenByCursor(bool hidden);
// True while the pointer is shown over the window.
bool pointerShown();
// The logical dots per inch of the desktop.
int desktopDpi();

}  // namespace platform

// The layer's own record of each window it made, shared by the window, queue and WGL code.
// Everything here runs on the thread that makes the windows.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/win32/Window.h"

namespace platform {

struct WindowRecord {
  std::wstring className;
  WNDPROC procedure = nullptr;
  UINT classStyle = 0;
  DWORD style = 0;
  std::wstring title;
  LONG_PTR userData = 0;
  RECT outer{};  // desktop pixels, as the layer reports the desktop
  int clientWidth = 0;
  int clientHeight = 0;
  SDL_Window* sdl = nullptr;
  bool visible = false;
  // Running borderless full screen in a display mode set by ChangeDisplaySettingsW.
  bool fullScreen = false;
  // The last press that may start a double click.
  UINT lastPress = 0;
  DWORD lastPressTime = 0;
  POINT lastPressPoint{};
  HDC dc = nullptr;
};

WindowRecord* windowRecord(HWND window);
WindowRecord* windowRecordFor(Uint32 sdlWindowId);
HWND handleOf(const WindowRecord* record);
std::vector<HWND> allWindows();

// Where the client area is drawn in the SDL window's drawable, in drawable pixels: all of it,
// unless a display mode scales the client area into it with bars.
struct ClientPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int drawableWidth = 0;
  int drawableHeight = 0;
  bool resized = false;  // drawn at another size than its own, also when that fills the drawable
  bool scaled() const {
    return resized || x != 0 || y != 0 || width != drawableWidth || height != drawableHeight;
  }
};
ClientPlacement clientPlacement(const WindowRecord& record);
// SDL window points to client pixels and back.
POINT sdlToClient(const WindowRecord& record, int x, int y);
POINT clientToSdl(const WindowRecord& record, int x, int y);

// Desktop points and the set display mode's pixels, through the full-screen window that scales
// the mode onto the desktop; unchanged while no window shows a mode.
POINT desktopToMode(int x, int y);
POINT modeToDesktop(int x, int y);

// The display mode ChangeDisplaySettingsW set; false while the desktop's own mode is in use.
bool displayModeSet(int* width, int* height);
void setDisplayMode(bool set, int width, int height);
// Puts popup windows that cover the set mode into full screen and takes others out of it; false
// when the window could not go full screen and stays where it was.
bool applyDisplayMode(WindowRecord& record);

// The WGL side: the window's back buffer follows its placement; a destroyed window's buffers go.
void windowSurfaceChanged(HWND window);
void forgetWindowGl(HWND window);

// The window that has the keyboard focus, null when none of ours has it.
HWND focusWindow();
void setFocusWindow(HWND window);

// Translates SDL's pending events into posted messages.
void translatePendingEvents();
// Translates one event.
void translateEvent(const SDL_Event& event);

}  // namespace platform

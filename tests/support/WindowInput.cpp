/*
 * Turns calls into SDL events stamped with the window's SDL id and queues them for whoever next
 * reads SDL's queue. The id is taken once in the constructor, so queuing needs no window record.
 * The two move functions queue nothing themselves: they look the record up again and act on the
 * real window or pointer.
 */
#include "tests/support/WindowInput.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/win32/WindowRecords.h"

namespace testsupport {
namespace {

void push(SDL_Event event) { SDL_PushEvent(&event); }

SDL_Event windowEvent(std::uint32_t id, SDL_WindowEventID change) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = id;
  e.window.event = static_cast<Uint8>(change);
  return e;
}

}  // namespace

WindowInput::WindowInput(HWND window) : mWindow(window) {
  const platform::WindowRecord* record = platform::windowRecord(window);
  // Without a record or an SDL window the id stays 0, which valid() reports.
  if (record != nullptr && record->sdl != nullptr) mWindowId = SDL_GetWindowID(record->sdl);
}

void WindowInput::focusGained() const {
  push(windowEvent(mWindowId, SDL_WINDOWEVENT_FOCUS_GAINED));
}

void WindowInput::focusLost() const { push(windowEvent(mWindowId, SDL_WINDOWEVENT_FOCUS_LOST)); }

void WindowInput::close() const { push(windowEvent(mWindowId, SDL_WINDOWEVENT_CLOSE)); }

void WindowInput::leftButton(bool down, int x, int y) const {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = mWindowId;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  push(e);
}

void WindowInput::keyDown(Key key, bool leftAlt) const {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = mWindowId;
  e.key.state = SDL_PRESSED;
  // Scancode and keycode are both filled in, so a reader of either sees the same key.
  switch (key) {
    case Key::A:
      e.key.keysym.scancode = SDL_SCANCODE_A;
      e.key.keysym.sym = SDLK_a;
      break;
    case Key::Return:
      e.key.keysym.scancode = SDL_SCANCODE_RETURN;
      e.key.keysym.sym = SDLK_RETURN;
      break;
  }
  if (leftAlt) e.key.keysym.mod = KMOD_LALT;
  push(e);
}

void WindowInput::text(const char* utf8) const {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = mWindowId;
  // Text longer than the event's fixed buffer is cut to fit, and the copy is always
  // null-terminated.
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  push(e);
}

void WindowInput::wheel(int steps) const {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = mWindowId;
  e.wheel.y = steps;
  push(e);
}

void WindowInput::movePointer(int x, int y) const {
  const platform::WindowRecord* record = platform::windowRecord(mWindow);
  if (record != nullptr && record->sdl != nullptr) SDL_WarpMouseInWindow(record->sdl, x, y);
}

void WindowInput::moveWindow(int x, int y) const {
  const platform::WindowRecord* record = platform::windowRecord(mWindow);
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads the version from the structure, so it has to be filled in before the
  // call.
  SDL_VERSION(&info.version);
  if (record == nullptr || record->sdl == nullptr || !SDL_GetWindowWMInfo(record->sdl, &info) ||
      info.subsystem != SDL_SYSWM_X11)
    return;
  // Goes to Xlib directly on SDL's own connection, bypassing SDL_SetWindowPosition; XSync waits
  // until the server has processed the request.
  XMoveWindow(info.info.x11.display, info.info.x11.window, x, y);
  XSync(info.info.x11.display, False);
}

}  // namespace testsupport

// SDL's events turned into the window messages a window procedure expects: the pointer in
// client pixels, the buttons with double clicks for CS_DBLCLKS classes, the wheel in multiples of
// 120, keys with virtual keys, scan codes and repeat bits, text as WM_CHAR units, activation,
// closing, the pointer leaving the client area, and the desktop moving or resizing the window.
#include <SDL.h>

#include <atomic>

#include "platform/text/Utf.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowRecords.h"

namespace platform {
namespace {

// Virtual keys the translation names.
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12;
constexpr int kVkF10 = 0x79;
constexpr int kVkLeftShift = 0xA0;
constexpr int kVkRightShift = 0xA1;
constexpr int kVkLeftControl = 0xA2;
constexpr int kVkRightControl = 0xA3;
constexpr int kVkLeftMenu = 0xA4;
constexpr int kVkRightMenu = 0xA5;

// lParam bits of key messages.
constexpr LPARAM kExtendedBit = 1 << 24;
constexpr LPARAM kContextBit = 1 << 29;
constexpr LPARAM kPreviousBit = 1 << 30;
// Going through the unsigned DWORD keeps this a single bit; a signed 32-bit value would spread
// into the upper half of a wider LPARAM.
constexpr LPARAM kTransitionBit = static_cast<LPARAM>(static_cast<DWORD>(1u << 31));

// What a key event becomes in Win32 terms. A virtualKey of 0 means the key has no translation, and
// translateKey drops it.
struct KeyInfo {
  int virtualKey = 0;  // the message's key
  int stateKey = 0;    // the key whose held state changes (the side of a modifier)
  int scanCode = 0;    // set-1 scan code
  bool extended = false;
};

// Keys named by their place on the keyboard (scan code), with the keyboard's set-1 scan codes.
struct ScanEntry {
  SDL_Scancode scancode;
  int virtualKey;
  int scanCode;
  bool extended;
};

// Searched from the top by SDL scan code. Set-1 codes are not unique here: keypad 8 and the up
// arrow share 0x48 and differ in the extended flag, so that flag has to be right for a program to
// tell them apart.
constexpr ScanEntry kScanTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false},
    {SDL_SCANCODE_1, 0x31, 0x02, false},
    {SDL_SCANCODE_2, 0x32, 0x03, false},
    {SDL_SCANCODE_3, 0x33, 0x04, false},
    {SDL_SCANCODE_4, 0x34, 0x05, false},
    {SDL_SCANCODE_5, 0x35, 0x06, false},
    {SDL_SCANCODE_6, 0x36, 0x07, false},
    {SDL_SCANCODE_7, 0x37, 0x08, false},
    {SDL_SCANCODE_8, 0x38, 0x09, false},
    {SDL_SCANCODE_9, 0x39, 0x0A, false},
    {SDL_SCANCODE_0, 0x30, 0x0B, false},
    {SDL_SCANCODE_MINUS, 0xBD, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D, false},
    {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E, false},
    {SDL_SCANCODE_TAB, 0x09, 0x0F, false},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B, false},
    {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false},
    {SDL_SCANCODE_LCTRL, kVkControl, 0x1D, false},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28, false},
    {SDL_SCANCODE_GRAVE, 0xC0, 0x29, false},
    {SDL_SCANCODE_LSHIFT, kVkShift, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B, false},
    {SDL_SCANCODE_COMMA, 0xBC, 0x33, false},
    {SDL_SCANCODE_PERIOD, 0xBE, 0x34, false},
    {SDL_SCANCODE_SLASH, 0xBF, 0x35, false},
    {SDL_SCANCODE_RSHIFT, kVkShift, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37, false},
    {SDL_SCANCODE_LALT, kVkMenu, 0x38, false},
    {SDL_SCANCODE_SPACE, 0x20, 0x39, false},
    {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A, false},
    {SDL_SCANCODE_F1, 0x70, 0x3B, false},
    {SDL_SCANCODE_F2, 0x71, 0x3C, false},
    {SDL_SCANCODE_F3, 0x72, 0x3D, false},
    {SDL_SCANCODE_F4, 0x73, 0x3E, false},
    {SDL_SCANCODE_F5, 0x74, 0x3F, false},
    {SDL_SCANCODE_F6, 0x75, 0x40, false},
    {SDL_SCANCODE_F7, 0x76, 0x41, false},
    {SDL_SCANCODE_F8, 0x77, 0x42, false},
    {SDL_SCANCODE_F9, 0x78, 0x43, false},
    {SDL_SCANCODE_F10, 0x79, 0x44, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45, false},
    {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46, false},
    {SDL_SCANCODE_KP_7, 0x67, 0x47, false},
    {SDL_SCANCODE_KP_8, 0x68, 0x48, false},
    {SDL_SCANCODE_KP_9, 0x69, 0x49, false},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A, false},
    {SDL_SCANCODE_KP_4, 0x64, 0x4B, false},
    {SDL_SCANCODE_KP_5, 0x65, 0x4C, false},
    {SDL_SCANCODE_KP_6, 0x66, 0x4D, false},
    {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E, false},
    {SDL_SCANCODE_KP_1, 0x61, 0x4F, false},
    {SDL_SCANCODE_KP_2, 0x62, 0x50, false},
    {SDL_SCANCODE_KP_3, 0x63, 0x51, false},
    {SDL_SCANCODE_KP_0, 0x60, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x53, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56, false},
    {SDL_SCANCODE_F11, 0x7A, 0x57, false},
    {SDL_SCANCODE_F12, 0x7B, 0x58, false},
    {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true},
    {SDL_SCANCODE_RCTRL, kVkControl, 0x1D, true},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, true},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x37, true},
    {SDL_SCANCODE_RALT, kVkMenu, 0x38, true},
    {SDL_SCANCODE_PAUSE, 0x13, 0x45, false},
    {SDL_SCANCODE_HOME, 0x24, 0x47, true},
    {SDL_SCANCODE_UP, 0x26, 0x48, true},
    {SDL_SCANCODE_PAGEUP, 0x21, 0x49, true},
    {SDL_SCANCODE_LEFT, 0x25, 0x4B, true},
    {SDL_SCANCODE_RIGHT, 0x27, 0x4D, true},
    {SDL_SCANCODE_END, 0x23, 0x4F, true},
    {SDL_SCANCODE_DOWN, 0x28, 0x50, true},
    {SDL_SCANCODE_PAGEDOWN, 0x22, 0x51, true},
    {SDL_SCANCODE_INSERT, 0x2D, 0x52, true},
    {SDL_SCANCODE_DELETE, 0x2E, 0x53, true},
    {SDL_SCANCODE_LGUI, 0x5B, 0x5B, true},
    {SDL_SCANCODE_RGUI, 0x5C, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0x5D, true},
    {SDL_SCANCODE_CLEAR, 0x0C, 0x4C, false},
};

// Set-1 scan codes of the letter keys by their place (A..Z).
constexpr int kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The virtual key and the scan code may come from different places: on a French layout the key at
// the Q position types A, giving virtual key 0x41 with scan code 0x10. Where the layout yields no
// Latin letter, as with Cyrillic, the key's place supplies the letter.
KeyInfo keyInfo(const SDL_Keysym& key) {
  KeyInfo info;
  // Letters follow the layout, as virtual keys do; everything else is named by its place.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    info.virtualKey = 0x41 + (key.sym - SDLK_a);
  } else if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    info.virtualKey = 0x41 + (key.scancode - SDL_SCANCODE_A);
  }
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    info.scanCode = kLetterScanCodes[key.scancode - SDL_SCANCODE_A];
  // Reached with no letter found, so the table supplies key, scan code and extended flag together.
  // A key missing from the table leaves virtualKey at 0.
  if (!info.virtualKey) {
    for (const ScanEntry& entry : kScanTable) {
      if (entry.scancode != key.scancode) continue;
      info.virtualKey = entry.virtualKey;
      info.scanCode = entry.scanCode;
      info.extended = entry.extended;
      break;
    }
  }
  // The state key equals the message key except for Shift, Control and Alt, whose sides are
  // tracked apart: left Shift is sent as 0x10 but held as 0xA0.
  info.stateKey = info.virtualKey;
  switch (key.scancode) {
    case SDL_SCANCODE_LSHIFT:
      info.stateKey = kVkLeftShift;
      break;
    case SDL_SCANCODE_RSHIFT:
      info.stateKey = kVkRightShift;
      break;
    case SDL_SCANCODE_LCTRL:
      info.stateKey = kVkLeftControl;
      break;
    case SDL_SCANCODE_RCTRL:
      info.stateKey = kVkRightControl;
      break;
    case SDL_SCANCODE_LALT:
      info.stateKey = kVkLeftMenu;
      break;
    case SDL_SCANCODE_RALT:
      info.stateKey = kVkRightMenu;
      break;
    default:
      break;
  }
  return info;
}

KeyModifiers modifiersOf(Uint16 mod) {
  return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
}

Uint32 gButtons = 0;  // SDL button mask, kept from the events themselves

// Builds the MK_ flags that go with mouse messages. Buttons come from the mask passed in, while
// Shift and Control are read from SDL's modifier state at the moment of translation.
WPARAM mouseKeys(Uint32 buttons) {
  WPARAM keys = 0;
  if (buttons & SDL_BUTTON_LMASK) keys |= MK_LBUTTON;
  if (buttons & SDL_BUTTON_RMASK) keys |= MK_RBUTTON;
  if (buttons & SDL_BUTTON_MMASK) keys |= MK_MBUTTON;
  const SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) keys |= MK_SHIFT;
  if (mod & KMOD_CTRL) keys |= MK_CONTROL;
  return keys;
}

// Takes the point by value, so the caller's client coordinates survive the conversion in place.
POINT screenPoint(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

// Stamps the message with the time of translation and queues it. Modifiers travel beside the
// message and default to none; key messages are the ones that supply them.
void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, KeyModifiers mods = {}) {
  postMessage({window, message, wParam, lParam, timeGetTime(), {}}, mods);
}

// The last client position seen in a motion or button event. Wheel and leave handling use it, as
// they take no position from their own events.
POINT gLastClient{0, 0};

// The cursor position is noted in screen coordinates before the message is queued, while the
// message itself carries client coordinates.
void translateMotion(const SDL_MouseMotionEvent& motion) {
  WindowRecord* record = windowRecordFor(motion.windowID);
  if (!record) return;
  const HWND window = handleOf(record);
  const POINT client = sdlToClient(*record, motion.x, motion.y);
  gLastClient = client;
  const POINT screen = screenPoint(window, client);
  noteCursorPos(screen.x, screen.y);
  post(window, WM_MOUSEMOVE, mouseKeys(gButtons), MAKELPARAM(client.x, client.y));
}

// Handles left, right and middle; other buttons are dropped before any state changes.
void translateButton(const SDL_MouseButtonEvent& button) {
  WindowRecord* record = windowRecordFor(button.windowID);
  if (!record) return;
  UINT down = 0;
  Uint32 mask = 0;
  switch (button.button) {
    case SDL_BUTTON_LEFT:
      down = WM_LBUTTONDOWN;
      mask = SDL_BUTTON_LMASK;
      break;
    case SDL_BUTTON_RIGHT:
      down = WM_RBUTTONDOWN;
      mask = SDL_BUTTON_RMASK;
      break;
    case SDL_BUTTON_MIDDLE:
      down = WM_MBUTTONDOWN;
      mask = SDL_BUTTON_MMASK;
      break;
    default:
      return;
  }
  const HWND window = handleOf(record);
  const POINT client = sdlToClient(*record, button.x, button.y);
  gLastClient = client;
  const POINT screen = screenPoint(window, client);
  noteCursorPos(screen.x, screen.y);  // a press happens where the pointer is
  // The mask is updated before the message is built, so a press includes its own button among the
  // held ones and a release leaves it out.
  const bool pressed = button.state == SDL_PRESSED;
  if (pressed)
    gButtons |= mask;
  else
    gButtons &= ~mask;
  UINT message = pressed ? down : down + 1;  // the up message follows the down one
  const DWORD now = timeGetTime();
  if (pressed && (record->classStyle & CS_DBLCLKS)) {
    // A second press counts when it is the same button, soon enough, and within the allowed
    // distance on both axes separately. Pressing another button in between replaces lastPress and
    // so breaks the pair.
    const bool second = record->lastPress == down && now - record->lastPressTime < kDoubleClickMs &&
                        std::abs(client.x - record->lastPressPoint.x) <= kDoubleClickDistance &&
                        std::abs(client.y - record->lastPressPoint.y) <= kDoubleClickDistance;
    if (second) {
      // For the left button the three messages are 0x201 down, 0x202 up and 0x203 double click.
      message = down + 2;  // the double-click message follows the up one
      // Forgetting the press makes a third quick click an ordinary one that can start a new pair,
      // so four fast clicks give down, double, down, double.
      record->lastPress = 0;
    } else {
      record->lastPress = down;
      record->lastPressTime = now;
      record->lastPressPoint = client;
    }
  }
  post(window, message, mouseKeys(gButtons), MAKELPARAM(client.x, client.y));
}

// Purely horizontal scrolling has y equal to 0 and produces no message.
void translateWheel(const SDL_MouseWheelEvent& wheel) {
  WindowRecord* record = windowRecordFor(wheel.windowID);
  if (!record || wheel.y == 0) return;
  const HWND window = handleOf(record);
  // SDL reports a flipped wheel with its sign reversed; negating it restores the usual direction.
  // Two notches up then give 240, and one notch down gives -120.
  const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  // Unlike the other client-area mouse messages, WM_MOUSEWHEEL carries screen coordinates.
  const POINT screen = screenPoint(window, gLastClient);
  post(window, WM_MOUSEWHEEL,
       MAKEWPARAM(static_cast<int>(mouseKeys(gButtons)), notches * WHEEL_DELTA),
       MAKELPARAM(screen.x, screen.y));
}

// Updates the held-key state, offers the key to the low-level hook, then posts a message. The
// first two steps happen even when no window can be found to receive the message.
void translateKey(const SDL_KeyboardEvent& key) {
  WindowRecord* record = windowRecordFor(key.windowID);
  // An event that names no known window goes to the window holding the focus.
  if (!record) record = windowRecord(focusWindow());
  const KeyInfo info = keyInfo(key.keysym);
  if (!info.virtualKey) return;
  const bool down = key.state == SDL_PRESSED;
  // The state changes before the hook is asked, so a key the hook swallows still counts as held or
  // released.
  setKeyDown(info.stateKey, down);
  const KeyModifiers mods = modifiersOf(key.keysym.mod);
  // Alt combinations, Alt itself and F10 are system keys.
  const bool system = mods.alt || info.virtualKey == kVkMenu || info.virtualKey == kVkF10;
  const UINT message =
      system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  // A true result means the key was consumed, and no window message follows.
  if (routeLowLevelKey(message, static_cast<DWORD>(info.virtualKey),
                       static_cast<DWORD>(info.scanCode)))
    return;
  if (!record) return;
  // The low word is the repeat count, fixed at 1, and the scan code sits in bits 16 to 23.
  // Pressing the right arrow gives 0x014D0001 with the extended bit; releasing it gives
  // 0xC14D0001.
  LPARAM lParam = 1 | (static_cast<LPARAM>(info.scanCode & 0xFF) << 16);
  if (info.extended) lParam |= kExtendedBit;
  if (mods.alt) lParam |= kContextBit;
  // The key was already down before a release or an auto-repeat, and not before a first press.
  if (!down || key.repeat) lParam |= kPreviousBit;
  if (!down) lParam |= kTransitionBit;
  post(handleOf(record), message, static_cast<WPARAM>(info.virtualKey), lParam, mods);
}

// Text arrives apart from key events, already composed by the layout or input method, so WM_CHAR
// is produced here and not from key presses.
void translateText(const SDL_TextInputEvent& text) {
  WindowRecord* record = windowRecordFor(text.windowID);
  if (!record) record = windowRecord(focusWindow());
  if (!record) return;
  // One message is sent per UTF-16 unit, so a character beyond the basic plane arrives as two
  // WM_CHAR messages, high surrogate first.
  for (wchar_t unit : utf8ToUtf16(text.text))
    post(handleOf(record), WM_CHAR, static_cast<WPARAM>(unit) & 0xFFFF, 1);
}

// The desktop moved or resized a window (the user dragged it, the window manager placed it):
// the record follows, so that client points and desktop points stay true. In a display mode the
// layer owns the geometry and the desktop's full-screen placement is not the window's.
void followMove(WindowRecord& record, int clientX, int clientY) {
  if (record.fullScreen) return;
  RECT frame{0, 0, 0, 0};
  // Adjusting an empty rectangle yields the frame's offsets, {-3, -26, 3, 3} for a captioned
  // window. With the client area at (100, 100) the outer corner becomes (97, 74).
  AdjustWindowRect(&frame, record.style, FALSE);
  // The size is taken before left and top are overwritten, because a move must keep it.
  const LONG width = record.outer.right - record.outer.left;
  const LONG height = record.outer.bottom - record.outer.top;
  record.outer.left = clientX + frame.left;
  record.outer.top = clientY + frame.top;
  record.outer.right = record.outer.left + width;
  record.outer.bottom = record.outer.top + height;
  post(handleOf(&record), WM_MOVE, 0, MAKELPARAM(clientX, clientY));
}

void followSize(WindowRecord& record, int clientWidth, int clientHeight) {
  if (record.fullScreen || clientWidth <= 0 || clientHeight <= 0) return;
  // A size the record already holds is ignored, so a repeated notification does not rebuild the
  // surface or send another WM_SIZE.
  if (clientWidth == record.clientWidth && clientHeight == record.clientHeight) return;
  RECT frame{0, 0, 0, 0};
  AdjustWindowRect(&frame, record.style, FALSE);
  record.clientWidth = clientWidth;
  record.clientHeight = clientHeight;
  // The outer corner stays and the far edges follow: a captioned 800x600 client area gives an
  // 806x629 window.
  record.outer.right = record.outer.left + clientWidth + (frame.right - frame.left);
  record.outer.bottom = record.outer.top + clientHeight + (frame.bottom - frame.top);
  // The record holds the new size by now, and the surface is told before WM_SIZE is queued for the
  // window procedure.
  windowSurfaceChanged(handleOf(&record));
  post(handleOf(&record), WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientWidth, clientHeight));
}

// Events for windows without a record are dropped, which covers those still queued when a window
// goes away.
void translateWindowEvent(const SDL_WindowEvent& event) {
  WindowRecord* record = windowRecordFor(event.windowID);
  if (!record) return;
  const HWND window = handleOf(record);
  switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
      followMove(*record, event.data1, event.data2);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      followSize(*record, event.data1, event.data2);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      setFocusWindow(window);
      post(window, WM_ACTIVATE, WA_ACTIVE, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The focus is cleared just when this window still holds it; if another window gained it
      // first, that one keeps it.
      if (focusWindow() == window) setFocusWindow(nullptr);
      // Keys released while another window has the keyboard are never seen.
      releaseAllKeys();
      // Button releases can be missed in the same way, and a stale mask would make later moves
      // look like drags.
      gButtons = 0;
      post(window, WM_ACTIVATE, WA_INACTIVE, 0);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      post(window, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_LEAVE: {
      // Leaving is reported as a move over the caption at the last known position, so the window
      // procedure sees the pointer outside its client area. Non-client messages use screen
      // coordinates.
      const POINT screen = screenPoint(window, gLastClient);
      post(window, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(screen.x, screen.y));
      break;
    }
    case SDL_WINDOWEVENT_SHOWN:
      record->visible = true;
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      record->visible = false;
      break;
    default:
      break;
  }
}

// The static registers one event type on the first call, so requestRaise and translateEvent agree
// on the number. SDL returns (Uint32)-1 when no types are left.
Uint32 raiseEventType() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

// Runs while events are being translated. The record is looked up afresh because the window may
// have gone since the request was queued.
void raise(HWND window) {
  WindowRecord* record = windowRecord(window);
  if (!record || !record->sdl) return;
  // A minimized window is restored first, since raising alone does not bring it back from that
  // state.
  if (SDL_GetWindowFlags(record->sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(record->sdl);
  SDL_ShowWindow(record->sdl);
  SDL_RaiseWindow(record->sdl);
}

}  // namespace

void translateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      translateMotion(event.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      translateButton(event.button);
      break;
    case SDL_MOUSEWHEEL:
      translateWheel(event.wheel);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      translateKey(event.key);
      break;
    case SDL_TEXTINPUT:
      translateText(event.text);
      break;
    case SDL_WINDOWEVENT:
      translateWindowEvent(event.window);
      break;
    case SDL_QUIT:
      // A termination request closes every window.
      for (HWND window : allWindows()) post(window, WM_CLOSE, 0, 0);
      break;
    default:
      // The second test keeps a failed registration from being taken for a real event type.
      if (event.type == raiseEventType() && raiseEventType() != static_cast<Uint32>(-1))
        raise(static_cast<HWND>(event.user.data1));
      break;
  }
}

// Drains SDL's queue into the message queue; without video there is nothing to poll and the call
// does nothing.
void translatePendingEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) translateEvent(event);
}

// Queues the request instead of touching the window here; the SDL window calls then run on
// whichever thread translates events. The handle travels in data1 and is checked when the event is
// handled.
void requestRaise(HWND window) {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event event{};
  event.type = raiseEventType();
  event.user.data1 = window;
  SDL_PushEvent(&event);
}

}  // namespace platform

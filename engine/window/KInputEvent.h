// The input record every window hands to the application's event callback, and the two callback
// forms a window keeps.
#pragma once

#include <cstdint>

#include "platform/win32/Win32Types.h"

// Type codes of KInputEvent::type.
enum KInputEventType : std::int32_t {
  K_EVENT_NONE = 0,
  K_EVENT_MOUSE_MOVE = 1,
  K_EVENT_MOUSE_UP = 2,
  K_EVENT_MOUSE_DOWN = 3,
  K_EVENT_CHARACTER_8BIT = 5,
  K_EVENT_KEY_DOWN = 6,
  K_EVENT_KEY_UP = 7,
  K_EVENT_DOUBLE_CLICK = 8,
  K_EVENT_WHEEL = 11,
  K_EVENT_CONTEXT_MENU = 12,
  K_EVENT_ACTIVATED = 13,
  K_EVENT_DEACTIVATED = 14,
  K_EVENT_CHARACTER = 50,
  K_EVENT_TOUCH = 100,
  K_EVENT_DOUBLE_TAP = 106,
};

// Mouse buttons of KInputEvent::button.
constexpr std::int32_t K_BUTTON_LEFT = 1;
constexpr std::int32_t K_BUTTON_RIGHT = 2;
constexpr std::int32_t K_BUTTON_MIDDLE = 3;

// Touch phases of a type-100 record.
constexpr std::int32_t K_TOUCH_BEGAN = 0;
constexpr std::int32_t K_TOUCH_MOVED = 1;
constexpr std::int32_t K_TOUCH_ENDED = 2;

// The engine key code of records that carry no key.
constexpr std::int32_t K_NO_KEY = 100;

// 23 consecutive 32-bit fields; all zero unless the type fills them.
struct KInputEvent {
  std::int32_t type;
  std::int32_t x;  // pointer position in game pixels (0 in touch records)
  std::int32_t y;
  std::int32_t button;
  std::int16_t wheelDelta;  // multiples of 120
  std::uint8_t keyByte;     // scan code, low byte of the virtual key, or an 8-bit character
  std::uint8_t spare;
  std::int32_t virtualKey;
  std::uint32_t message;
  std::int32_t keyCode;  // engine key code; K_NO_KEY in every record without a key
  std::int32_t lParam;
  std::int32_t character;  // one UTF-16 unit
  std::int32_t touchPhase;
  std::int32_t touchValue1;
  std::int32_t touchValue2;
  std::int32_t touchValue3;
  std::int32_t touchX;
  std::int32_t touchY;
  std::int32_t previousTouchX;
  std::int32_t previousTouchY;
  std::int32_t reserved[5];
};
static_assert(sizeof(KInputEvent) == 92, "KInputEvent is 23 32-bit fields");

// Receives every record; false consumes the message.
using KEventCallback = bool (*)(KInputEvent& event);
// Sees every window message first; false means no record is made for it.
using KMessageHook = bool (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

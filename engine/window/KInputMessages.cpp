/*
 * Turns one window message into one or two KInputEvent records. makeInputEvent starts from a
 * zeroed record, takes type and button from a table for the nine mouse-button messages and from a
 * switch for the rest, then adds the pointer position whatever the message was. makeCharacterEvent
 * gives WM_CHAR its second, 8-bit record, which carries no pointer position.
 */
#include "engine/window/KInputMessages.h"

#include "engine/window/KInput.h"
#include "engine/window/KKeys.h"
#include "platform/win32/Messages.h"

namespace {

constexpr WPARAM kLargestEightBitCharacter = 0xFF;

struct ButtonMessage {
  UINT message;
  std::int32_t type;
  std::int32_t button;
};

constexpr ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONUP, K_EVENT_MOUSE_UP, K_BUTTON_LEFT},
    {WM_RBUTTONUP, K_EVENT_MOUSE_UP, K_BUTTON_RIGHT},
    {WM_MBUTTONUP, K_EVENT_MOUSE_UP, K_BUTTON_MIDDLE},
    {WM_LBUTTONDOWN, K_EVENT_MOUSE_DOWN, K_BUTTON_LEFT},
    {WM_RBUTTONDOWN, K_EVENT_MOUSE_DOWN, K_BUTTON_RIGHT},
    {WM_MBUTTONDOWN, K_EVENT_MOUSE_DOWN, K_BUTTON_MIDDLE},
    {WM_LBUTTONDBLCLK, K_EVENT_DOUBLE_CLICK, K_BUTTON_LEFT},
    {WM_RBUTTONDBLCLK, K_EVENT_DOUBLE_CLICK, K_BUTTON_RIGHT},
    {WM_MBUTTONDBLCLK, K_EVENT_DOUBLE_CLICK, K_BUTTON_MIDDLE},
};

// Positions travel as 16-bit values widened with their sign.
std::int32_t asShort(std::int32_t value) { return static_cast<std::int16_t>(value); }

}  // namespace

KInputEvent makeInputEvent(UINT message, WPARAM wParam, LPARAM lParam) {
  KInputEvent event{};
  // Zero is the engine code of the left arrow, so a record without a key must be marked
  // explicitly.
  event.keyCode = K_NO_KEY;
  // The switch below has no case for these messages, so the type and button set here stand.
  for (const ButtonMessage& button : kButtonMessages) {
    if (button.message == message) {
      event.type = button.type;
      event.button = button.button;
    }
  }
  switch (message) {
    case WM_MOUSEMOVE:
      event.type = K_EVENT_MOUSE_MOVE;
      break;
    case WM_MOUSEWHEEL:
      event.type = K_EVENT_WHEEL;
      // The high word is read as signed: 0xFF88 there gives -120, one notch towards the user.
      event.wheelDelta = GET_WHEEL_DELTA_WPARAM(wParam);
      setWheelDelta(event.wheelDelta);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
      event.type = message == WM_KEYDOWN ? K_EVENT_KEY_DOWN : K_EVENT_KEY_UP;
      event.virtualKey = static_cast<std::int32_t>(wParam);
      // A virtual key without an engine code replaces the marker set above with K_KEY_NONE.
      event.keyCode = virtualKeyToKeyCode(event.virtualKey);
      // Key down carries the scan code, key up the low byte of the virtual key.
      event.keyByte = message == WM_KEYDOWN ? static_cast<std::uint8_t>((lParam >> 16) & 0xFF)
                                            : static_cast<std::uint8_t>(wParam & 0xFF);
      break;
    case WM_CHAR:
      event.type = K_EVENT_CHARACTER;
      event.character = static_cast<std::int32_t>(wParam & 0xFFFF);
      break;
    case WM_CONTEXTMENU:
      event.type = K_EVENT_CONTEXT_MENU;
      break;
    case WM_ACTIVATE: {
      // The high word holds the minimised flag, so comparing all of wParam would miss a
      // deactivation that comes with minimising.
      const WORD state = LOWORD(wParam);
      if (state == WA_ACTIVE || state == WA_CLICKACTIVE)
        event.type = K_EVENT_ACTIVATED;
      else if (state == WA_INACTIVE)
        event.type = K_EVENT_DEACTIVATED;
      break;
    }
    default:
      break;
  }
  event.x = asShort(getMouseWindowX());
  event.y = asShort(getMouseWindowY());
  event.message = message;
  event.lParam = static_cast<std::int32_t>(lParam);
  return event;
}

bool makeCharacterEvent(UINT message, WPARAM wParam, KInputEvent& event) {
  // 0xE9 passes and 0x20AC is refused; on refusal the caller's event stays untouched.
  if (message != WM_CHAR || wParam > kLargestEightBitCharacter) return false;
  event = KInputEvent{};
  event.type = K_EVENT_CHARACTER_8BIT;
  event.keyByte = static_cast<std::uint8_t>(wParam);
  event.keyCode = K_NO_KEY;
  return true;
}

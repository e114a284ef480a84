// The engine's key codes, their Windows virtual keys, the reverse map and the key-state query.
#pragma once

#include <array>
#include <cstdint>

// Engine key codes 0..100; the ranges F1..F12, A..Z, 0..9 and the numeric pad run on from their
// first code.
enum KEngineKey : std::int32_t {
  K_KEY_LEFT = 0,
  K_KEY_UP = 1,
  K_KEY_DOWN = 2,
  K_KEY_RIGHT = 3,
  K_KEY_SPACE = 4,
  K_KEY_LEFT_SHIFT = 5,
  K_KEY_RIGHT_SHIFT = 6,
  K_KEY_RETURN = 7,
  K_KEY_LEFT_CONTROL = 8,
  K_KEY_RIGHT_CONTROL = 9,
  K_KEY_F1 = 10,
  K_KEY_BACKSPACE = 22,
  K_KEY_TAB = 23,
  K_KEY_ESCAPE = 24,
  K_KEY_A = 25,
  K_KEY_0 = 51,
  K_KEY_NUMPAD_0 = 61,
  K_KEY_NUMPAD_MULTIPLY = 71,
  K_KEY_NUMPAD_ADD = 72,
  K_KEY_NUMPAD_SUBTRACT = 73,
  K_KEY_NUMPAD_DECIMAL = 74,
  K_KEY_NUMPAD_DIVIDE = 75,
  K_KEY_CLEAR = 76,
  K_KEY_ALT = 77,
  K_KEY_LEFT_WINDOWS = 78,
  K_KEY_RIGHT_WINDOWS = 79,
  K_KEY_NUM_LOCK = 80,
  K_KEY_SCROLL_LOCK = 81,
  K_KEY_SEMICOLON = 82,
  K_KEY_PLUS = 83,
  K_KEY_COMMA = 84,
  K_KEY_MINUS = 85,
  K_KEY_PERIOD = 86,
  K_KEY_SLASH = 87,
  K_KEY_GRAVE = 88,
  K_KEY_LEFT_BRACKET = 89,
  K_KEY_BACKSLASH = 90,
  K_KEY_RIGHT_BRACKET = 91,
  K_KEY_QUOTE = 92,
  K_KEY_END = 93,
  K_KEY_HOME = 94,
  K_KEY_DELETE = 95,
  K_KEY_INSERT = 96,
  K_KEY_PRINT_SCREEN = 97,
  K_KEY_PAGE_UP = 98,
  K_KEY_PAGE_DOWN = 99,
  K_KEY_NONE = 100,
};

constexpr std::int32_t K_ENGINE_KEY_COUNT = 101;

// The Windows virtual key of each engine key code; -1 for K_KEY_NONE.
extern const std::array<std::int32_t, K_ENGINE_KEY_COUNT> engineKeyTable;

// Rebuilds the map from virtual keys to engine codes (later codes win, so Shift and Control map
// to their higher code).
void buildKeyMap();
// The engine code of a virtual key; K_KEY_NONE outside 0..255 and for keys without a code.
std::int32_t virtualKeyToKeyCode(std::int32_t virtualKey);
// True while the key of an engine code is held; false outside 0..100.
bool isKeyDown(std::int32_t keyCode);

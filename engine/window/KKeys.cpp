/*
 * Translates between engine key codes and Windows virtual keys. makeKeyTable computes the forward
 * table, and a 256-entry reverse map is inverted from it on the first lookup that needs it.
 * isKeyDown goes through the forward table to the system's key state.
 */
#include "engine/window/KKeys.h"

#include <array>

#include "platform/win32/User32.h"

namespace {

constexpr int kVirtualKeyCount = 256;

// A key's position is its engine code, so the order must follow KEngineKey: 10 fixed keys, 12
// function keys and 3 single ones put A at 25. An entry inserted here shifts every later code.
constexpr std::array<std::int32_t, K_ENGINE_KEY_COUNT> makeKeyTable() {
  std::array<std::int32_t, K_ENGINE_KEY_COUNT> table{};
  const std::int32_t fixed[] = {
      0x25, 0x26, 0x28, 0x27,  // arrows left, up, down, right
      0x20,                    // space
      0x10, 0x10,              // shift, twice
      0x0D,                    // return
      0x11, 0x11,              // control, twice
  };
  int code = 0;
  for (std::int32_t vk : fixed) table[code++] = vk;
  for (int i = 0; i < 12; ++i) table[code++] = 0x70 + i;  // F1..F12
  table[code++] = 0x08;                                   // backspace
  table[code++] = 0x09;                                   // tab
  table[code++] = 0x1B;                                   // escape
  for (int i = 0; i < 26; ++i) table[code++] = 0x41 + i;  // A..Z
  for (int i = 0; i < 10; ++i) table[code++] = 0x30 + i;  // 0..9
  for (int i = 0; i < 10; ++i) table[code++] = 0x60 + i;  // numeric pad 0..9
  const std::int32_t rest[] = {
      0x6A, 0x6B, 0x6D, 0x6E, 0x6F,              // pad multiply, add, subtract, decimal, divide
      0x0C, 0x12, 0x5B, 0x5C,                    // clear, alt, left and right Windows
      0x90, 0x91,                                // num lock, scroll lock
      0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0,  // ; + , - . / `
      0xDB, 0xDC, 0xDD, 0xDE,                    // [ \ ] '
      0x23, 0x24, 0x2E, 0x2D, 0x2C, 0x21, 0x22,  // end, home, delete, insert, print, pgup, pgdn
      -1,                                        // no key
  };
  for (std::int32_t vk : rest) table[code++] = vk;
  return table;
}

std::array<std::int32_t, kVirtualKeyCount>& reverseMap() {
  static std::array<std::int32_t, kVirtualKeyCount> map = [] {
    std::array<std::int32_t, kVirtualKeyCount> fresh{};
    fresh.fill(K_KEY_NONE);
    return fresh;
  }();
  return map;
}

bool& reverseMapBuilt() {
  static bool built = false;
  return built;
}

}  // namespace

const std::array<std::int32_t, K_ENGINE_KEY_COUNT> engineKeyTable = makeKeyTable();

void buildKeyMap() {
  auto& map = reverseMap();
  map.fill(K_KEY_NONE);
  for (std::int32_t code = 0; code < K_ENGINE_KEY_COUNT; ++code) {
    const std::int32_t vk = engineKeyTable[code];
    // The -1 of K_KEY_NONE is no valid index and is skipped. Virtual key 0x10 is written with 5,
    // then with 6, and keeps 6.
    if (vk >= 0 && vk < kVirtualKeyCount) map[vk] = code;
  }
  reverseMapBuilt() = true;
}

std::int32_t virtualKeyToKeyCode(std::int32_t virtualKey) {
  if (virtualKey < 0 || virtualKey >= kVirtualKeyCount) return K_KEY_NONE;
  if (!reverseMapBuilt()) buildKeyMap();
  return reverseMap()[virtualKey];
}

bool isKeyDown(std::int32_t keyCode) {
  if (keyCode < 0 || keyCode >= K_ENGINE_KEY_COUNT) return false;
  const std::int32_t vk = engineKeyTable[keyCode];
  // K_KEY_NONE passes the range check, but its -1 is not a key to query.
  if (vk < 0) return false;
  // Codes 5 and 6 share virtual key 0x10, so either Shift key makes both read as down.
  return (GetAsyncKeyState(vk) & kKeyHeldBit) != 0;
}

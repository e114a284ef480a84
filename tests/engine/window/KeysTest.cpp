// Engine key codes, their virtual keys, the reverse map and the key-state query.
#include <gtest/gtest.h>

#include "engine/window/KKeys.h"
#include "platform/win32/WindowHooks.h"

namespace {

TEST(EngineKeys, TableHoldsTheVirtualKeyOfEachCode) {
  struct Row {
    std::int32_t code;
    std::int32_t virtualKey;
  };
  // The table is indexed by engine code. K_KEY_NONE has an entry too, -1, which matches no virtual
  // key.
  const Row rows[] = {
      {K_KEY_LEFT, 0x25},
      {K_KEY_DOWN, 0x28},
      {K_KEY_RIGHT, 0x27},
      {K_KEY_RETURN, 0x0D},
      {K_KEY_F1, 0x70},
      {21, 0x7B},
      {K_KEY_ESCAPE, 0x1B},
      {K_KEY_A, 0x41},
      {50, 0x5A},
      {K_KEY_0, 0x30},
      {60, 0x39},
      {K_KEY_NUMPAD_0, 0x60},
      {70, 0x69},
      {K_KEY_NUMPAD_SUBTRACT, 0x6D},
      {K_KEY_CLEAR, 0x0C},
      {K_KEY_ALT, 0x12},
      {K_KEY_SEMICOLON, 0xBA},
      {K_KEY_QUOTE, 0xDE},
      {K_KEY_END, 0x23},
      {K_KEY_PRINT_SCREEN, 0x2C},
      {K_KEY_PAGE_DOWN, 0x22},
      {K_KEY_NONE, -1},
  };
  for (const Row& row : rows) EXPECT_EQ(engineKeyTable[row.code], row.virtualKey) << row.code;
}

TEST(EngineKeys, ReverseMapGivesTheHigherCodeOfTwins) {
  // The map is built here so that the test doesn't rely on another one having done it.
  buildKeyMap();
  EXPECT_EQ(virtualKeyToKeyCode(0x10), K_KEY_RIGHT_SHIFT);
  EXPECT_EQ(virtualKeyToKeyCode(0x11), K_KEY_RIGHT_CONTROL);
  // Every other code comes back from its own virtual key.
  for (std::int32_t code = 0; code < K_KEY_NONE; ++code) {
    // The left twins share a virtual key with the right ones, so the way back leads to the right
    // code and they can't make the round trip.
    if (code == K_KEY_LEFT_SHIFT || code == K_KEY_LEFT_CONTROL) continue;
    EXPECT_EQ(virtualKeyToKeyCode(engineKeyTable[code]), code) << code;
  }
}

TEST(EngineKeys, VirtualKeysWithoutACodeMapToNone) {
  // The first four lie outside 0 to 255 and must not index the map; the other four are in range
  // but belong to no engine code.
  for (std::int32_t vk : {300, 256, -1, -300, 0x00, 0x07, 0xFF, 0xA0})
    EXPECT_EQ(virtualKeyToKeyCode(vk), K_KEY_NONE) << vk;
}

TEST(EngineKeys, HeldShiftIsDownForBothOfItsCodes) {
  platform::releaseAllKeys();
  EXPECT_FALSE(isKeyDown(K_KEY_LEFT_SHIFT));
  // Both Shift codes look up the same virtual key 0x10, so the query can't tell the two keys
  // apart.
  platform::setKeyDown(0x10, true);
  EXPECT_TRUE(isKeyDown(K_KEY_LEFT_SHIFT));
  EXPECT_TRUE(isKeyDown(K_KEY_RIGHT_SHIFT));
  EXPECT_FALSE(isKeyDown(K_KEY_LEFT_CONTROL));
  platform::setKeyDown(0x10, false);
  EXPECT_FALSE(isKeyDown(K_KEY_RIGHT_SHIFT));

  platform::setKeyDown(0x41, true);
  EXPECT_TRUE(isKeyDown(K_KEY_A));
  platform::releaseAllKeys();
  EXPECT_FALSE(isKeyDown(K_KEY_A));
}

TEST(EngineKeys, CodesOutsideTheTableAreNeverHeld) {
  // With a key really held, a false answer can't come merely from an idle keyboard.
  platform::setKeyDown(0x10, true);
  for (std::int32_t code : {100, 101, -1, 1000}) EXPECT_FALSE(isKeyDown(code)) << code;
  platform::releaseAllKeys();
}

}  // namespace

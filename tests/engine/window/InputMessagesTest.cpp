// Window messages turned into input records.
#include <gtest/gtest.h>

#include "engine/window/KInput.h"
#include "engine/window/KInputMessages.h"
#include "engine/window/KKeys.h"
#include "platform/win32/Messages.h"
#include "platform/win32/User32.h"
#include "tests/engine/window/WindowTestSupport.h"

namespace windowtest {
namespace {

class InputMessages : public testing::Test {
 protected:
  // Without an input window the pointer reads as zero, so records don't depend on where an earlier
  // test left the cursor.
  void SetUp() override { releaseInput(); }
};

TEST_F(InputMessages, KeyDownCarriesTheScanCodeAndKeyUpTheVirtualKeyByte) {
  // The scan code lies in bits 16 to 23 of lParam and the repeat count in the low word, so the
  // value passed is 0x2A0001.
  const LPARAM scanCodeOfShift = 0x2A << 16;
  const KInputEvent down = makeInputEvent(WM_KEYDOWN, 0x10, scanCodeOfShift | 1);
  EXPECT_EQ(down.type, K_EVENT_KEY_DOWN);
  // Virtual key 0x10 stands for both Shift keys, and the reverse map answers with the higher code.
  EXPECT_EQ(down.keyCode, K_KEY_RIGHT_SHIFT);
  EXPECT_EQ(down.virtualKey, 0x10);
  EXPECT_EQ(down.keyByte, 0x2A);
  EXPECT_EQ(down.message, WM_KEYDOWN);
  EXPECT_EQ(down.lParam, scanCodeOfShift | 1);

  const KInputEvent up = makeInputEvent(WM_KEYUP, 0x41, 0x1E << 16);
  EXPECT_EQ(up.type, K_EVENT_KEY_UP);
  EXPECT_EQ(up.keyCode, K_KEY_A);
  // A release takes its byte from the virtual key, although lParam carries scan code 0x1E here as
  // well.
  EXPECT_EQ(up.keyByte, 0x41);

  // 300 lies beyond the 256 virtual keys and must give no key instead of reading past the map.
  EXPECT_EQ(makeInputEvent(WM_KEYDOWN, 300, 0).keyCode, K_KEY_NONE);
}

TEST_F(InputMessages, EightBitCharactersComeTwice) {
  KInputEvent first{};
  // The 8-bit record is made first and carries neither message nor lParam; the full character
  // record is made separately by makeInputEvent.
  ASSERT_TRUE(makeCharacterEvent(WM_CHAR, 'a', first));
  EXPECT_EQ(first.type, K_EVENT_CHARACTER_8BIT);
  EXPECT_EQ(first.keyByte, 0x61);
  EXPECT_EQ(first.keyCode, K_NO_KEY);
  EXPECT_EQ(first.message, 0u);
  EXPECT_EQ(first.lParam, 0);
  const KInputEvent second = makeInputEvent(WM_CHAR, 'a', 0x1E0001);
  EXPECT_EQ(second.type, K_EVENT_CHARACTER);
  EXPECT_EQ(second.character, 0x61);
  EXPECT_EQ(second.keyCode, K_NO_KEY);

  KInputEvent none{};
  // 0xFF is the last character that fits a byte. From 0x100 on there is no 8-bit record, and the
  // character travels only in the full one, as 0x263A does below.
  EXPECT_TRUE(makeCharacterEvent(WM_CHAR, 0xFF, none));
  EXPECT_FALSE(makeCharacterEvent(WM_CHAR, 0x100, none));
  EXPECT_FALSE(makeCharacterEvent(WM_CHAR, 0x263A, none));
  EXPECT_FALSE(makeCharacterEvent(WM_KEYDOWN, 'a', none));
  EXPECT_EQ(makeInputEvent(WM_CHAR, 0x263A, 0).character, 0x263A);
}

TEST_F(InputMessages, MouseAndWindowMessagesGiveTheirTypes) {
  struct Row {
    UINT message;
    WPARAM wParam;
    std::int32_t type;
    std::int32_t button;
  };
  // For WM_ACTIVATE only the low word of wParam decides: WA_CLICKACTIVE with 1 in the high word
  // still counts as activated. The WM_SYSKEY messages and the unknown message 0x0010 give
  // K_EVENT_NONE, yet keep their message number.
  const Row rows[] = {
      {WM_MOUSEMOVE, 0, K_EVENT_MOUSE_MOVE, 0},
      {WM_LBUTTONDOWN, 0, K_EVENT_MOUSE_DOWN, K_BUTTON_LEFT},
      {WM_RBUTTONDOWN, 0, K_EVENT_MOUSE_DOWN, K_BUTTON_RIGHT},
      {WM_MBUTTONDOWN, 0, K_EVENT_MOUSE_DOWN, K_BUTTON_MIDDLE},
      {WM_LBUTTONUP, 0, K_EVENT_MOUSE_UP, K_BUTTON_LEFT},
      {WM_RBUTTONUP, 0, K_EVENT_MOUSE_UP, K_BUTTON_RIGHT},
      {WM_MBUTTONUP, 0, K_EVENT_MOUSE_UP, K_BUTTON_MIDDLE},
      {WM_LBUTTONDBLCLK, 0, K_EVENT_DOUBLE_CLICK, K_BUTTON_LEFT},
      {WM_RBUTTONDBLCLK, 0, K_EVENT_DOUBLE_CLICK, K_BUTTON_RIGHT},
      {WM_MBUTTONDBLCLK, 0, K_EVENT_DOUBLE_CLICK, K_BUTTON_MIDDLE},
      {WM_CONTEXTMENU, 0, K_EVENT_CONTEXT_MENU, 0},
      {WM_ACTIVATE, WA_ACTIVE, K_EVENT_ACTIVATED, 0},
      {WM_ACTIVATE, WA_CLICKACTIVE | (1 << 16), K_EVENT_ACTIVATED, 0},
      {WM_ACTIVATE, WA_INACTIVE, K_EVENT_DEACTIVATED, 0},
      {WM_SYSKEYDOWN, 0x12, K_EVENT_NONE, 0},
      {WM_SYSKEYUP, 0x12, K_EVENT_NONE, 0},
      {0x0010, 0, K_EVENT_NONE, 0},
  };
  for (const Row& row : rows) {
    const KInputEvent event = makeInputEvent(row.message, row.wParam, 0x00640032);
    EXPECT_EQ(event.type, row.type) << std::hex << row.message;
    EXPECT_EQ(event.button, row.button) << std::hex << row.message;
    EXPECT_EQ(event.keyCode, K_NO_KEY) << std::hex << row.message;
    EXPECT_EQ(event.message, row.message);
  }
}

TEST_F(InputMessages, WheelDeltaIsTheHighWordAndIsKept) {
  // The cast to 16 bits keeps the sign from spreading into the upper bits: -240 becomes 0xFF10,
  // and wParam 0xFF100000. Reading the high word as signed gives -240 back.
  const auto down = static_cast<WPARAM>(static_cast<std::uint16_t>(-240)) << 16;
  const KInputEvent event = makeInputEvent(WM_MOUSEWHEEL, down, 0);
  EXPECT_EQ(event.type, K_EVENT_WHEEL);
  EXPECT_EQ(event.wheelDelta, -240);
  EXPECT_EQ(getWheelDelta(), -240);
}

TEST_F(InputMessages, RecordsCarryThePointerInGamePixels) {
  TestDesktop desktop(1366, 768);
  TestWindowHandle handle;
  TestWindow window;
  // initInput resets the mapping to scale 1 without offset, so the scale must be set after it.
  initInput(&window);
  setWindowScale(0.5f, 10, 0);
  SetCursorPos(kClientLeft + 110, kClientTop + 40);
  // The position comes from the cursor, not from lParam, which is 0 here: (110 - 10) x 0.5 = 50
  // and (40 - 0) x 0.5 = 20.
  const KInputEvent event = makeInputEvent(WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(event.x, 50);
  EXPECT_EQ(event.y, 20);
  // The window is a local, so input lets go of it before it is destroyed.
  releaseInput();
}

}  // namespace
}  // namespace windowtest

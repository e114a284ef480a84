// Keyboard state, the cursor position and the low-level keyboard hooks of the user32 stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/seams/Seams.h"
#include "platform/win32/Messages.h"
#include "platform/win32/User32.h"
#include "platform/win32/WindowHooks.h"

namespace {

// The high bit marks a held key. The cast makes this -32768, the value a SHORT result compares
// equal to; plain 0x8000 would be 32768 and never match.
constexpr SHORT kHeld = static_cast<SHORT>(0x8000);

TEST(KeyboardState, GenericModifiersAnswerForTheirSides) {
  platform::releaseAllKeys();
  struct Row {
    int side;
    int generic;
  };
  for (const Row row : {Row{0xA0, 0x10}, Row{0xA1, 0x10}, Row{0xA2, 0x11}, Row{0xA3, 0x11},
                        Row{0xA4, 0x12}, Row{0xA5, 0x12}}) {
    // Two rows share each generic key, so this also shows that the previous row's release took
    // effect.
    EXPECT_EQ(GetAsyncKeyState(row.generic), 0) << row.side;
    platform::setKeyDown(row.side, true);
    EXPECT_EQ(GetAsyncKeyState(row.generic), kHeld) << row.side;
    EXPECT_EQ(GetAsyncKeyState(row.side), kHeld) << row.side;
    platform::setKeyDown(row.side, false);
  }
  platform::setKeyDown(0x10, true);
  EXPECT_EQ(GetAsyncKeyState(0xA0), 0) << "a side is not held because the generic key is";
  platform::releaseAllKeys();
  EXPECT_EQ(GetAsyncKeyState(0x10), 0);
}

TEST(KeyboardState, KeyStateTogglesWithEveryPress) {
  platform::releaseAllKeys();
  const int capsLock = 0x14;
  // The low bit flips with each press. Its starting value is read, not assumed, since releasing
  // all keys need not reset it.
  const bool wasToggled = GetKeyState(capsLock) & 1;
  platform::setKeyDown(capsLock, true);
  EXPECT_EQ(GetKeyState(capsLock) & kHeld, kHeld);
  EXPECT_NE(GetKeyState(capsLock) & 1, wasToggled);
  platform::setKeyDown(capsLock, true);  // a repeat is not a new press
  platform::setKeyDown(capsLock, false);
  EXPECT_EQ(GetKeyState(capsLock) & kHeld, 0);
  // Starting from 0, the first press gives 1, and the repeat and the release leave it at 1; the
  // second press below brings it back to 0.
  EXPECT_NE(GetKeyState(capsLock) & 1, wasToggled);
  platform::setKeyDown(capsLock, true);
  platform::setKeyDown(capsLock, false);
  EXPECT_EQ(GetKeyState(capsLock) & 1, wasToggled);
}

TEST(KeyboardState, KeysOutsideTheTableAreNeverHeld) {
  // -1 and 256 lie just outside the range 0 to 255, so a press there must be dropped without
  // touching memory beside the table.
  for (int key : {-1, 256, 1000}) {
    platform::setKeyDown(key, true);
    EXPECT_EQ(GetAsyncKeyState(key), 0) << key;
    EXPECT_EQ(GetKeyState(key), 0) << key;
  }
}

class CursorPosition : public testing::Test {
 protected:
  void SetUp() override {
    platform::DesktopSeam seam;
    seam.width = 800;
    seam.height = 600;
    platform::setDesktop(seam);
  }
  void TearDown() override {
    platform::clearDesktop();
    // The hook table outlives the test, so the function installed by one test has to be taken out
    // again.
    platform::localWindowHooks().clientOrigin = nullptr;
  }
};

TEST_F(CursorPosition, StaysOnTheDesktop) {
  struct Case {
    int x, y, expectX, expectY;
  };
  // On an 800 by 600 desktop the last valid point is 799, 599. Each axis is clamped on its own:
  // -5, 700 becomes 0, 599.
  for (const Case c : {Case{10, 20, 10, 20}, Case{-5, 700, 0, 599}, Case{900, -1, 799, 0}}) {
    ASSERT_TRUE(SetCursorPos(c.x, c.y));
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, c.expectX);
    EXPECT_EQ(point.y, c.expectY);
  }
  // A position reported this way is what GetCursorPos returns next.
  platform::noteCursorPos(33, 44);
  POINT point{};
  GetCursorPos(&point);
  EXPECT_EQ(point.x, 33);
  EXPECT_FALSE(GetCursorPos(nullptr));
}

TEST_F(CursorPosition, ClientPointsNeedAKnownWindow) {
  const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x42));
  POINT point{50, 60};
  EXPECT_FALSE(ScreenToClient(window, &point));
  EXPECT_FALSE(ClientToScreen(window, &point));
  // Supplies the screen position of the client area's corner. With 20, 30 the point 50, 60 becomes
  // 30, 30 and then converts back to 50, 60.
  platform::localWindowHooks().clientOrigin = [](HWND handle, POINT* origin) -> BOOL {
    if (handle != reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x42))) return FALSE;
    *origin = {20, 30};
    return TRUE;
  };
  ASSERT_TRUE(ScreenToClient(window, &point));
  EXPECT_EQ(point.x, 30);
  EXPECT_EQ(point.y, 30);
  ASSERT_TRUE(ClientToScreen(window, &point));
  EXPECT_EQ(point.x, 50);
  EXPECT_EQ(point.y, 60);
  EXPECT_FALSE(ScreenToClient(nullptr, &point));
}

std::vector<std::string>& calls() {
  static std::vector<std::string> seen;
  return seen;
}
// Kept at file scope because a hook function is not given its own handle, yet has to pass it to
// CallNextHookEx.
HHOOK gFirst = nullptr;
HHOOK gSecond = nullptr;

LRESULT firstHook(int code, WPARAM message, LPARAM record) {
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(record);
  calls().push_back("first " + std::to_string(key->vkCode));
  return CallNextHookEx(gFirst, code, message, record);
}

LRESULT secondHook(int code, WPARAM message, LPARAM record) {
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(record);
  calls().push_back("second " + std::to_string(key->vkCode));
  // Returning non-zero without calling the next hook swallows the key, so the older hook never
  // sees it.
  if (key->vkCode == 0x09 && message == WM_KEYDOWN) return 1;
  return CallNextHookEx(gSecond, code, message, record);
}

TEST(LowLevelKeyboardHooks, NewestHookRunsFirstAndMaySwallow) {
  // Another hook type is refused with null, so nothing is installed that would need removing.
  EXPECT_EQ(SetWindowsHookExW(2, firstHook, nullptr, 0), nullptr) << "only WH_KEYBOARD_LL";
  gFirst = SetWindowsHookExW(WH_KEYBOARD_LL, firstHook, nullptr, 0);
  gSecond = SetWindowsHookExW(WH_KEYBOARD_LL, secondHook, nullptr, 0);
  ASSERT_NE(gFirst, nullptr);
  ASSERT_NE(gSecond, nullptr);
  calls().clear();
  EXPECT_TRUE(platform::routeLowLevelKey(WM_KEYDOWN, 0x09, 0x0F));
  EXPECT_EQ(calls(), std::vector<std::string>{"second 9"});
  calls().clear();
  // 0x41 is 65 in decimal. The newer hook passes this key on, so both record it, newest first, and
  // it is not swallowed.
  EXPECT_FALSE(platform::routeLowLevelKey(WM_KEYDOWN, 0x41, 0x1E));
  EXPECT_EQ(calls(), (std::vector<std::string>{"second 65", "first 65"}));

  EXPECT_TRUE(UnhookWindowsHookEx(gSecond));
  EXPECT_FALSE(UnhookWindowsHookEx(gSecond));
  calls().clear();
  // The same key that was swallowed before now reaches the older hook and gets through.
  EXPECT_FALSE(platform::routeLowLevelKey(WM_KEYDOWN, 0x09, 0x0F));
  EXPECT_EQ(calls(), std::vector<std::string>{"first 9"});
  // Both hooks are removed by the end, so none stays installed for later tests.
  EXPECT_TRUE(UnhookWindowsHookEx(gFirst));
  EXPECT_FALSE(platform::routeLowLevelKey(WM_KEYDOWN, 0x09, 0x0F));
}

TEST(QuitMessage, TakenOnce) {
  PostQuitMessage(3);
  int code = 0;
  ASSERT_TRUE(platform::takePostedQuit(&code));
  EXPECT_EQ(code, 3);
  // The first call consumed the request, so a quit is handled once and none is left for another
  // test.
  EXPECT_FALSE(platform::takePostedQuit(&code));
}

TEST(Foreground, NoWindowOfThisProcessWithoutTheWindowCode) {
  EXPECT_EQ(GetForegroundWindow(), nullptr);
}

}  // namespace

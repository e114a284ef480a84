// The engine services that reach the current window, and the keyboard hook of the game window.
#include <gtest/gtest.h>

#include "engine/core/KMiscTools.h"
#include "engine/window/KInput.h"
#include "engine/window/KKeyboardHook.h"
#include "platform/win32/Messages.h"
#include "platform/win32/User32.h"
#include "platform/win32/WindowHooks.h"
#include "tests/engine/window/WindowTestSupport.h"

namespace windowtest {
namespace {

// KMiscTools reaches the window through a static pointer, so TearDown clears it before the window
// member is destroyed.
class CurrentWindow : public testing::Test {
 protected:
  void SetUp() override { KMiscTools::currentWindow = &window; }
  void TearDown() override { KMiscTools::currentWindow = nullptr; }
  TestWindow window;
};

TEST_F(CurrentWindow, PauseWithPumpingProcessesTheWindowsEvents) {
  KMiscTools::pause(3, false);
  EXPECT_EQ(window.pumps, 0);
  KMiscTools::pause(3, true);
  EXPECT_GT(window.pumps, 0);
}

TEST_F(CurrentWindow, MessageBoxLeavesFullScreenAndKeepsTheCursorHidden) {
  window.mFullScreen = true;
  hideSystemCursor();
  KMiscTools::messageBox("Warning", "A message");
  // A single false entry means the window left full screen once and was not switched back by the
  // message box itself; mReturnToFullScreen keeps the wish to return.
  EXPECT_EQ(window.toggles, std::vector<bool>{false});
  EXPECT_TRUE(window.mReturnToFullScreen);
  EXPECT_TRUE(KMiscTools::cursorHidden);
  EXPECT_FALSE(platform::systemCursorShown());
  // The hidden state is shared by the whole process, so it is undone here for the tests that
  // follow.
  showSystemCursor();
}

class KeyboardHook : public testing::Test {
 protected:
  void SetUp() override {
    platform::releaseAllKeys();
    KWindow::attachGameWindow(testHandle(), &window);
    installKeyboardHook();
  }
  void TearDown() override {
    removeKeyboardHook();
    KWindow::attachGameWindow(nullptr, nullptr);
    platform::releaseAllKeys();
  }
  // True means that the hook swallowed the key, false that it let the key through.
  static bool route(UINT message, DWORD key) { return platform::routeLowLevelKey(message, key, 0); }

  TestWindow window;
};

TEST_F(KeyboardHook, InFullScreenWindowsKeyAndTabAreSwallowed) {
  window.mFullScreen = true;
  EXPECT_FALSE(route(WM_KEYDOWN, 0x09)) << "Tab alone passes";
  // The hook asks for the held state of the Windows key, so the test sets that state apart from
  // routing the message. Once Tab has been swallowed with the key held, the key's own release is
  // swallowed too, and that mark is used up by the first release.
  platform::setKeyDown(0x5B, true);
  EXPECT_FALSE(route(WM_KEYDOWN, 0x5B));
  EXPECT_TRUE(route(WM_KEYDOWN, 0x09));
  EXPECT_TRUE(route(WM_KEYUP, 0x09));
  platform::setKeyDown(0x5B, false);
  EXPECT_TRUE(route(WM_KEYUP, 0x5B)) << "the release of the used Windows key";
  EXPECT_FALSE(route(WM_KEYUP, 0x5B)) << "only once";

  platform::setKeyDown(0x5C, true);
  EXPECT_TRUE(route(WM_SYSKEYDOWN, 0x09));
  EXPECT_FALSE(route(WM_SYSKEYUP, 0x5C)) << "only WM_KEYUP of the Windows key is swallowed";
}

TEST_F(KeyboardHook, InAWindowEverythingPasses) {
  platform::setKeyDown(0x5B, true);
  EXPECT_FALSE(route(WM_KEYDOWN, 0x09));
  // Full screen alone is not enough: with no window attached the hook has nothing to ask and lets
  // Tab pass, even with the Windows key still held.
  KWindow::attachGameWindow(nullptr, nullptr);
  window.mFullScreen = true;
  EXPECT_FALSE(route(WM_KEYDOWN, 0x09)) << "no game window";
}

TEST_F(KeyboardHook, InstalledOnceAndRemoved) {
  EXPECT_TRUE(isKeyboardHookInstalled());
  // SetUp has installed the hook already, so this second call must not stack another one that a
  // single removal would leave behind.
  installKeyboardHook();
  removeKeyboardHook();
  EXPECT_FALSE(isKeyboardHookInstalled());
  // These are the conditions under which Tab would be swallowed, so its passing shows that the
  // hook is gone.
  window.mFullScreen = true;
  platform::setKeyDown(0x5B, true);
  EXPECT_FALSE(route(WM_KEYDOWN, 0x09)) << "one removal took the only hook away";
}

}  // namespace
}  // namespace windowtest

// The Direct3D 9 window's procedure on a window made by hand: the records the callback gets, the
// vetoes of the message hook and the callback, and what the window does itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/d3d9/KWindowD3D9.h"
#include "engine/window/KInput.h"
#include "engine/window/KKeyboardHook.h"
#include "platform/seams/Seams.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/Messages.h"
#include "platform/win32/User32.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"
#include "tests/support/LogCapture.h"

namespace d3d9proceduretest {
namespace {

constexpr wchar_t kClassName[] = L"ProcedureTestWindow";

// A free function receives the records, so they are kept in a global. SetUp and each round of the
// table test clear it, or the records of one case would count towards the next.
std::vector<KInputEvent> gRecords;
// The callback refuses the records of this message.
UINT gRefusedMessage = 0;
// Stores a copy before deciding, so a refused record still shows up in gRecords. Zero means that
// nothing is refused.
bool recordEvent(KInputEvent& event) {
  gRecords.push_back(event);
  return gRefusedMessage == 0 || event.message != gRefusedMessage;
}

// Zero refuses message 0, which no test here sends, so it serves as "refuse nothing".
UINT gHookRefusedMessage = 0;
bool hookMessage(HWND, UINT message, WPARAM, LPARAM) { return message != gHookRefusedMessage; }

class ProcedureWindow : public KWindowD3D9 {
 public:
  ProcedureWindow() : KWindowD3D9(false) {}

  // Gives SetUp the inherited procedure for its window class, so a message sent to the window runs
  // the code under test directly.
  static WNDPROC procedure() { return &windowProc; }
  // The window is made by the fixture and not by the engine, so the handle has to be supplied from
  // here.
  HWND getWindowHandle() override { return handle; }
  // The desktop's focus is not the test's to give.
  bool isForegroundWindow() override { return foreground; }
  // The switch itself is not under test: it records the request and, while it runs, sends the
  // display change a mode switch causes.
  bool toggleFullScreen(bool fullScreen) override {
    toggles.push_back(fullScreen);
    // SendMessageW to a window of the same thread calls the procedure before it returns, so this
    // change is handled while the outer display change is still waiting for the toggle.
    if (nestedDisplayChange) SendMessageW(handle, WM_DISPLAYCHANGE, 32, 0);
    return true;
  }

  using KWindow::mFocusLossHandled;
  using KWindow::mFullScreen;
  using KWindow::mInactive;
  using KWindow::mInactiveFrameCount;
  using KWindow::mShowCursorWhileInactive;
  using KWindowD3DBase::mClosing;

  // Null until SetUp has created the window; TearDown relies on that to know whether there is one
  // to destroy.
  HWND handle = nullptr;
  std::vector<bool> toggles;
  bool nestedDisplayChange = false;
  bool foreground = true;
};

class Procedure : public testing::Test {
 protected:
  // A skip or a failed assertion leaves SetUp early, yet TearDown still runs, so each resource it
  // takes down may be missing by then.
  void SetUp() override {
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
    useDesktop(1920, 1080);
    gRecords.clear();
    gRefusedMessage = gHookRefusedMessage = 0;

    window = std::make_unique<ProcedureWindow>();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = ProcedureWindow::procedure();
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    window->handle = CreateWindowExW(0, kClassName, L"Procedure", WS_POPUP, 0, 0, 320, 240, nullptr,
                                     nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window->handle, nullptr);
    // The object, the callback and the hook are attached after creation, so the messages
    // CreateWindowExW sends by itself leave no records behind.
    SetWindowLongPtrW(window->handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
    window->setEventCallback(&recordEvent);
    window->setMessageHook(&hookMessage);
  }

  void TearDown() override {
    if (window && window->handle) {
      // The object is detached first because DestroyWindow sends WM_DESTROY, which on an attached
      // window requests a quit and posts one, as the table test below shows.
      SetWindowLongPtrW(window->handle, GWLP_USERDATA, 0);
      DestroyWindow(window->handle);
    }
    window.reset();
    UnregisterClassW(kClassName, GetModuleHandleA(nullptr));
    // From here on the state is global and outlives the window: keyboard hook, cursor, touch,
    // posted quit, desktop size and the display change block. Whatever stayed would change the
    // outcome of the next test.
    removeKeyboardHook();
    if (KMiscTools::cursorHidden) showSystemCursor();
    endTouch();
    setTouchMode(false);
    platform::takePostedQuit(nullptr);
    platform::clearDesktop();
    D3DModule<Direct3D9Traits>::displayChangeBlock = false;
  }

  // Ends whatever gesture or delayed release a test left.
  static void endTouch() {
    KInputEvent end{};
    end.type = K_EVENT_DEACTIVATED;
    sendMouseEvent(end, nullptr);
    flushMouseEvents(1000, nullptr);
  }

  // Sets the size that the platform layer reports but sends no message; a test that wants the
  // window to react sends WM_DISPLAYCHANGE itself.
  static void useDesktop(int width, int height) {
    platform::DesktopSeam desktop;
    desktop.width = width;
    desktop.height = height;
    platform::setDesktop(desktop);
  }

  // The procedure has finished when this returns, so records and flags can be checked at once
  // without running a message loop.
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessageW(window->handle, message, wParam, lParam);
  }

  std::unique_ptr<ProcedureWindow> window;
  testsupport::LogCapture log;
};

// The part of a KInputEvent that the table compares. Message numbers and touch phases are left
// out.
struct Record {
  std::int32_t type;
  std::int32_t button;
  std::uint8_t keyByte;
  std::int32_t character;

  bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Record& r) {
  // The key byte is widened to int, as a stream would print a std::uint8_t as a character.
  return out << "{type " << r.type << ", button " << r.button << ", keyByte " << int{r.keyByte}
             << ", character " << r.character << "}";
}

std::vector<Record> received() {
  std::vector<Record> records;
  for (const KInputEvent& e : gRecords)
    records.push_back({e.type, e.button, e.keyByte, e.character});
  return records;
}

TEST_F(Procedure, MessagesGiveTheirRecordsAndTheVetoesTheirResults) {
  // A key message carries its scan code in bits 16 to 23 of lParam. In the table the key-down
  // record holds this 0x1E, while the key-up record holds the virtual key 0x41 from wParam.
  constexpr LPARAM kScanCodeA = 0x1E << 16;
  // Zero in hookRefuses or callbackRefuses means that side refuses nothing. The flag closes stands
  // for three effects that must agree: the quit request, mClosing and the posted quit.
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT hookRefuses;
    UINT callbackRefuses;
    std::vector<Record> records;
    LRESULT result;
    bool closes;
  };
  // A double click gives two records, types 3 and 8. A character up to 0xFF gives type 5 with the
  // byte and type 50 with the character; 0x100 does not fit into a byte and gives the second
  // alone. WM_CLOSE closes and returns 1 even when the hook refuses it, whereas the close command
  // closes but returns 0.
  const Case cases[] = {
      {"left double click", WM_LBUTTONDBLCLK, 0, 0, 0, 0, {{3, 1, 0, 0}, {8, 1, 0, 0}}, 0, false},
      {"right double click", WM_RBUTTONDBLCLK, 0, 0, 0, 0, {{3, 2, 0, 0}, {8, 2, 0, 0}}, 0, false},
      {"character 0x61", WM_CHAR, 0x61, 0, 0, 0, {{5, 0, 0x61, 0}, {50, 0, 0, 0x61}}, 0, false},
      {"character 0xFF", WM_CHAR, 0xFF, 0, 0, 0, {{5, 0, 0xFF, 0}, {50, 0, 0, 0xFF}}, 0, false},
      {"character 0x100", WM_CHAR, 0x100, 0, 0, 0, {{50, 0, 0, 0x100}}, 0, false},
      {"key down", WM_KEYDOWN, 0x41, kScanCodeA, 0, 0, {{6, 0, 0x1E, 0}}, 0, false},
      {"key up", WM_KEYUP, 0x41, kScanCodeA, 0, 0, {{7, 0, 0x41, 0}}, 0, false},
      // An accepted right button-up gets the default processing, which asks for a context menu;
      // a refused one is consumed.
      {"right button up", WM_RBUTTONUP, 0, 0, 0, 0, {{2, 2, 0, 0}, {12, 0, 0, 0}}, 0, false},
      {"refused right button up", WM_RBUTTONUP, 0, 0, 0, WM_RBUTTONUP, {{2, 2, 0, 0}}, 0, false},
      {"close", WM_CLOSE, 0, 0, 0, 0, {}, 1, true},
      {"close without a record", WM_CLOSE, 0, 0, WM_CLOSE, 0, {}, 1, true},
      {"destroy", WM_DESTROY, 0, 0, 0, 0, {}, 1, true},
      {"menu key", WM_SYSCOMMAND, SC_KEYMENU, 0, 0, 0, {}, 0, false},
      {"screen saver", WM_SYSCOMMAND, SC_SCREENSAVE, 0, 0, 0, {}, 0, false},
      {"monitor power", WM_SYSCOMMAND, SC_MONITORPOWER, 0, 0, 0, {}, 0, false},
      {"close command", WM_SYSCOMMAND, SC_CLOSE, 0, 0, 0, {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gRecords.clear();
    gHookRefusedMessage = c.hookRefuses;
    gRefusedMessage = c.callbackRefuses;
    // All traces of an earlier closing case are removed before sending, so the checks below speak
    // about this message alone.
    window->setQuitRequested(false);
    window->mClosing = false;
    platform::takePostedQuit(nullptr);

    EXPECT_EQ(send(c.message, c.wParam, c.lParam), c.result);
    EXPECT_EQ(received(), c.records);
    EXPECT_EQ(window->isQuitRequested(), c.closes);
    EXPECT_EQ(window->mClosing, c.closes);
    EXPECT_EQ(platform::takePostedQuit(nullptr), c.closes);
  }
}

TEST_F(Procedure, ARefusedActivationIsConsumedAfterTheActivationWork) {
  // Each field starts opposite to what activation should leave, so every check below proves a
  // change.
  window->mInactive = true;
  window->mShowCursorWhileInactive = true;
  window->setFocusLossHandled(true);
  gRefusedMessage = WM_ACTIVATE;

  EXPECT_EQ(send(WM_ACTIVATE, WA_CLICKACTIVE), 0);
  EXPECT_EQ(received(), (std::vector<Record>{{13, 0, 0, 0}}));
  EXPECT_FALSE(window->mInactive);
  EXPECT_FALSE(window->mShowCursorWhileInactive);
  EXPECT_FALSE(window->mFocusLossHandled);
  EXPECT_TRUE(isKeyboardHookInstalled());
  // Windowed with custom cursors: the system cursor goes.
  EXPECT_TRUE(KMiscTools::cursorHidden);

  // Any value but zero would do: it makes the reset to 0 visible.
  window->mInactiveFrameCount = 7;
  // The callback still refuses WM_ACTIVATE, so deactivation too must do its work before the veto
  // counts.
  EXPECT_EQ(send(WM_ACTIVATE, WA_INACTIVE), 0);
  EXPECT_TRUE(window->mInactive);
  EXPECT_TRUE(window->mShowCursorWhileInactive);
  EXPECT_EQ(window->mInactiveFrameCount, 0);
  EXPECT_FALSE(isKeyboardHookInstalled());
}

TEST_F(Procedure, TheSystemCursorShowsOverTheFrameAndGoesBackInside) {
  // Activation hides the cursor, which the rest of the test builds on.
  send(WM_ACTIVATE, WA_ACTIVE);
  ASSERT_TRUE(KMiscTools::cursorHidden);

  send(WM_NCMOUSEMOVE);
  EXPECT_TRUE(platform::systemCursorShown());
  // The flag stays set while the cursor is visible over the frame, so it does not tell what is on
  // the screen; systemCursorShown does.
  EXPECT_TRUE(KMiscTools::cursorHidden);
  EXPECT_FALSE(window->isMouseInWindow());
  send(WM_MOUSEMOVE);
  EXPECT_FALSE(platform::systemCursorShown());
  EXPECT_TRUE(window->isMouseInWindow());

  // In the background the pointer coming back inside changes nothing.
  send(WM_NCMOUSEMOVE);
  window->foreground = false;
  send(WM_MOUSEMOVE);
  EXPECT_TRUE(platform::systemCursorShown());

  // Full screen has no frame.
  window->foreground = true;
  // The last move over the frame cleared the flag, and a move in full screen must leave it false.
  window->mFullScreen = true;
  send(WM_MOUSEMOVE);
  EXPECT_FALSE(window->isMouseInWindow());
}

TEST_F(Procedure, ASmallDisplayForcesAWindowedGameIntoFullScreenOnce) {
  // The block is a static of the module and not a field of the window, which is why TearDown
  // clears it.
  bool& block = D3DModule<Direct3D9Traits>::displayChangeBlock;
  window->nestedDisplayChange = true;
  useDesktop(1024, 768);
  send(WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
  // The display change of the switch itself finds the block and only lifts it.
  EXPECT_EQ(window->toggles, std::vector<bool>{true});
  EXPECT_TRUE(window->isWindowedUnavailable());
  EXPECT_FALSE(block);
  EXPECT_EQ(log.count("TOGGLEFULLSCREEN"), 1);
  EXPECT_EQ(log.count("Change resolution and block fullscreen"), 1);

  // Without the nested change the block stays set and the next small change lifts it.
  window->nestedDisplayChange = false;
  // This change finds no block, so it toggles a second time and sets the block; the one after it
  // finds the block, lifts it and does not toggle.
  send(WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
  EXPECT_TRUE(block);
  send(WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
  EXPECT_FALSE(block);
  EXPECT_EQ(window->toggles, (std::vector<bool>{true, true}));

  // A large display frees windowed mode and leaves the block alone.
  send(WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
  ASSERT_TRUE(block);
  useDesktop(1920, 1080);
  send(WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
  EXPECT_FALSE(window->isWindowedUnavailable());
  EXPECT_TRUE(block);
  EXPECT_EQ(log.count("Unblock fullscreen"), 1);
  // Five changes were sent by the test and one by the first toggle, which makes six.
  EXPECT_EQ(log.count("DISPLAY_CHANGE"), 6);

  // In full screen a small display changes nothing.
  window->mFullScreen = true;
  useDesktop(800, 600);
  send(WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
  // Three changes found no block and toggled. This one adds no toggle, though the block left from
  // before is lifted.
  EXPECT_EQ(window->toggles.size(), 3u);
  EXPECT_FALSE(block);
}

TEST_F(Procedure, InStoredMouseModeTheProcedureKeepsTheTouchPressedFlag) {
  // The pressed flag is global, so the test starts from a finished gesture.
  endTouch();
  window->setStoredMouseMode(true);
  send(WM_LBUTTONDOWN);
  EXPECT_TRUE(isTouchPressed());
  send(WM_MOUSEMOVE);
  EXPECT_TRUE(isTouchPressed());
  send(WM_LBUTTONUP);
  EXPECT_FALSE(isTouchPressed());

  // Other kinds of records are passed over; each of the three messages must give exactly one touch
  // phase, in this order.
  std::vector<std::int32_t> phases;
  for (const KInputEvent& e : gRecords)
    if (e.type == K_EVENT_TOUCH) phases.push_back(e.touchPhase);
  EXPECT_EQ(phases, (std::vector<std::int32_t>{K_TOUCH_BEGAN, K_TOUCH_MOVED, K_TOUCH_ENDED}));
}

}  // namespace
}  // namespace d3d9proceduretest

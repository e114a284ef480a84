// The input queue: what is queued, what is dropped, and how records reach the widget manager.
#include <algorithm>

#include "engine/window/KKeys.h"
#include "engine/window/KWindow.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "tests/framework/app/AppTestSupport.h"

namespace {

using apptest::InputWidget;
using apptest::RecordingApp;
using testsupport::AppHarness;
using testsupport::AppHarnessOptions;

// The record starts zeroed, and the key code is then set to K_NO_KEY so that it doesn't pass for a
// key with code 0.
KInputEvent Record(std::int32_t type, std::int32_t x = 0, std::int32_t y = 0,
                   std::int32_t button = 0) {
  KInputEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.button = button;
  e.keyCode = K_NO_KEY;
  return e;
}

// An application without the loop, with a widget over the whole screen that has the focus.
class EventQueue : public testing::Test {
 protected:
  EventQueue() : h(Options()) {}
  static AppHarnessOptions Options() {
    AppHarnessOptions options;
    options.startLoop = false;
    return options;
  }
  void SetUp() override {
    APP_HARNESS_REQUIRE_DISPLAY(h);
    ASSERT_TRUE(h.initResult());
    widget.Resize(0, 0, 1024, 768);
    h.app().GetWidgetManager()->AddWidget(&widget);
    h.app().GetWidgetManager()->SetFocus(&widget);
  }
  void TearDown() override {
    // The widget is declared after the harness and so is destroyed first; the manager must let go
    // of it before that. The parent is null when SetUp stopped before adding it.
    if (widget.mParent) widget.mParent->RemoveWidget(&widget);
  }
  void Send(const KInputEvent& e) {
    // QueueEvent takes a pointer to a record it may change, so it gets a copy and the caller can
    // send the same record again.
    KInputEvent copy = e;
    h.app().QueueEvent(&copy);
  }
  std::vector<std::string> Dispatch() {
    // Clearing first means the result holds only what this dispatch delivered.
    widget.mLog.clear();
    h.app().ProcessDeferredEvents(0);
    return widget.mLog;
  }

  AppHarness<RecordingApp> h;
  InputWidget widget;
};

// The right button gives -1, or -2 for a double click, and the middle button gives 3. A middle
// double click delivers nothing, so six records make five entries.
TEST_F(EventQueue, ButtonsBecomeSignedClickCodes) {
  Send(Record(K_EVENT_MOUSE_DOWN, 10, 20, K_BUTTON_RIGHT));
  Send(Record(K_EVENT_DOUBLE_CLICK, 10, 20, K_BUTTON_RIGHT));
  Send(Record(K_EVENT_MOUSE_UP, 10, 20, K_BUTTON_RIGHT));
  Send(Record(K_EVENT_MOUSE_DOWN, 10, 20, K_BUTTON_MIDDLE));
  Send(Record(K_EVENT_DOUBLE_CLICK, 10, 20, K_BUTTON_MIDDLE));  // nothing beyond the press
  Send(Record(K_EVENT_MOUSE_UP, 10, 20, K_BUTTON_MIDDLE));
  const auto log = Dispatch();
  const std::vector<std::string> downs = {"Down 10,20 -1", "Down 10,20 -2", "Up 10,20 -1",
                                          "Down 10,20 3", "Up 10,20 3"};
  std::vector<std::string> seen;
  // Move entries are left out, so the comparison rests on the button entries and their order
  // alone.
  for (const auto& l : log)
    if (l.rfind("Move", 0) != 0) seen.push_back(l);
  EXPECT_EQ(seen, downs);
}

// -240 / 120 is -2, while 60 and -60 both give 0; rounding down would turn -60 into -1. A result
// of 0 still reaches the widget.
TEST_F(EventQueue, WheelDividesBy120TowardZero) {
  for (int delta : {-240, 60, -60}) {
    KInputEvent e = Record(K_EVENT_WHEEL);
    e.wheelDelta = static_cast<std::int16_t>(delta);
    Send(e);
  }
  EXPECT_EQ(Dispatch(), (std::vector<std::string>{"Wheel -2", "Wheel 0", "Wheel 0"}));
}

TEST_F(EventQueue, UntypedAndUnknownRecordsNeverDispatch) {
  for (int type : {0, 5, 106}) Send(Record(type, 5, 5, K_BUTTON_LEFT));
  // False means that no record was dispatched, so these types leave nothing behind for the
  // widgets.
  EXPECT_FALSE(h.app().ProcessDeferredEvents(0));
}

TEST_F(EventQueue, LostFocusComesBeforeQueuedRecords) {
  for (int i = 0; i < 50; ++i) Send(Record(K_EVENT_MOUSE_MOVE, i, i));
  h.app().mCalls.clear();
  // Focus loss is handled while the record is being queued, before any dispatch. The 50 moves sent
  // earlier stay queued, and each is still delivered on its own.
  Send(Record(K_EVENT_DEACTIVATED));
  EXPECT_EQ(h.app().mCalls, std::vector<std::string>{"LostFocus"});
  EXPECT_EQ(Dispatch().size(), 50u);
}

// A value of 1 leaves the following move alone. After a value of 2 the move to 9,9 arrives as "Up
// 9,9 1", a left release at the move's position and not at the press's 7,8.
TEST_F(EventQueue, TouchValueTwoTurnsTheNextRecordIntoALeftRelease) {
  KInputEvent touch = Record(K_EVENT_TOUCH);
  touch.touchValue1 = 1;
  Send(touch);
  Send(Record(K_EVENT_MOUSE_MOVE, 3, 4));
  EXPECT_EQ(Dispatch(), std::vector<std::string>{"Move 3,4"});
  touch.touchValue1 = 2;
  widget.mIsDown = false;
  Send(Record(K_EVENT_MOUSE_DOWN, 7, 8, K_BUTTON_LEFT));
  Send(touch);
  Send(Record(K_EVENT_MOUSE_MOVE, 9, 9));
  const auto log = Dispatch();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Up 9,9 1"), 1);
}

TEST_F(EventQueue, CloseRecordOnlySetsTheCloseRequest) {
  // Dispatching this record raises a request that can be withdrawn; the application does not start
  // shutting down by itself.
  h.queueEvent(Record(102));
  h.app().ProcessDeferredEvents(0);
  EXPECT_TRUE(h.app().IsCloseRequested());
  EXPECT_FALSE(h.app().IsShuttingDown());
  h.app().ClearCloseRequest();
  EXPECT_FALSE(h.app().IsCloseRequested());
}

// Two separate messages ask for the toggle, the system key-down with Enter and the command. Each
// must count once, which makes 2 in total; a message handled twice would give more.
TEST_F(EventQueue, AltEnterTogglesOnceThroughTheHook) {
  HWND window = h.app().GetWindow()->getWindowHandle();
  SendMessageW(window, WM_SYSKEYDOWN, 13, 0);
  SendMessageW(window, WM_COMMAND, (1u << 16) | 1024u, 0);
  EXPECT_EQ(h.app().mToggles, 2);
}

// The window reads the pointer through the letterbox: its records are in game pixels already, and
// the dispatch hands them on as they are, in full screen as in a window.
TEST_F(EventQueue, FullScreenPointerReachesTheWidgetsAsTheWindowReadIt) {
  // The desktop is made larger than the 1024-pixel game width so that any scaling in the dispatch
  // would show: by 1920 / 1024, an x of 600 would arrive as 1125.
  h.app().mDesktopWidth = 1920;
  h.app().mDesktopHeight = 1080;
  KWindow* window = h.app().GetWindow();
  window->setAspectCorrection(true);
  window->setHideCursorOnActivate(true);
  for (const bool fullScreen : {true, false}) {
    ASSERT_TRUE(window->toggleFullScreen(fullScreen));
    for (const int x : {0, 100, 600, 1023}) {
      Send(Record(K_EVENT_MOUSE_MOVE, x, 10));
      // The window may queue records of its own when its mode changes: look at ours, the last.
      const auto log = Dispatch();
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back(), "Move " + std::to_string(x) + ",10")
          << x << (fullScreen ? " full" : "");
    }
  }
}

// Through the window, with the loop running: Ctrl+D's key-down never reaches the widgets, its
// key-up does; D alone goes through.
TEST(EventQueueKeys, ControlDKeyDownIsDropped) {
  AppHarness<RecordingApp> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  InputWidget widget;
  widget.Resize(0, 0, 1024, 768);
  h.app().GetWidgetManager()->AddWidget(&widget);
  h.app().GetWidgetManager()->SetFocus(&widget);
  // D is the third letter after A, and the key codes of the letters follow one another.
  const std::string down = "KeyDown " + std::to_string(K_KEY_A + 3);
  const std::string up = "KeyUp " + std::to_string(K_KEY_A + 3);
  // Looks for one entry anywhere in the log, so the Control key's own entries don't disturb the
  // checks.
  auto has = [&](const std::string& entry) {
    return std::find(widget.mLog.begin(), widget.mLog.end(), entry) != widget.mLog.end();
  };

  h.keyDown(testsupport::kSdlKeyLeftControl, testsupport::kSdlModLeftControl);
  h.keyDown('d', testsupport::kSdlModLeftControl);
  // The loop runs between press and release, so the key-down is dispatched while Control is still
  // held.
  h.step(2);
  h.keyUp('d', testsupport::kSdlModLeftControl);
  h.keyUp(testsupport::kSdlKeyLeftControl);
  h.step(2);
  EXPECT_FALSE(has(down));
  EXPECT_TRUE(has(up));

  // Without this the key-up from the first half would satisfy the check below.
  widget.mLog.clear();
  h.keyDown('d');
  h.keyUp('d');
  h.step(2);
  EXPECT_TRUE(has(down));
  EXPECT_TRUE(has(up));
  // The widget is a local that is destroyed before the harness, so the manager must drop its
  // pointer first.
  h.app().GetWidgetManager()->RemoveWidget(&widget);
}

}  // namespace

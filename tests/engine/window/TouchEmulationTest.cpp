// Touch emulation: left-button input becomes touch records, the gesture is completed after the
// application accepted a record, and the release arrives 20 ms of frame time later.
#include <gtest/gtest.h>

#include <vector>

#include "engine/window/KInput.h"
#include "tests/engine/window/WindowTestSupport.h"

namespace windowtest {
namespace {

// The other fields start at zero. The key code is set by hand because 0 is itself a valid engine
// key code.
KInputEvent record(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t button) {
  KInputEvent event{};
  event.type = type;
  event.x = x;
  event.y = y;
  event.button = button;
  event.keyCode = K_NO_KEY;
  return event;
}

std::vector<std::int32_t> types(const std::vector<KInputEvent>& events) {
  std::vector<std::int32_t> out;
  for (const KInputEvent& event : events) out.push_back(event.type);
  return out;
}

class TouchEmulation : public testing::Test {
 protected:
  // The gesture state lives outside the fixture, so it is run to its end. Deactivation closes an
  // open gesture, sendMouseUpEvent completes it, and the flush without a callback uses up a
  // pending release unseen. Ten seconds on the clock then put any earlier tap outside the
  // double-tap time.
  void SetUp() override {
    // Ends whatever gesture, delayed release or tap an earlier test left.
    KInputEvent end = record(K_EVENT_DEACTIVATED, 0, 0, 0);
    sendMouseEvent(end, nullptr);
    sendMouseUpEvent(end, nullptr);
    flushMouseEvents(1000, nullptr);
    clock.advance(10000);
    received().clear();
  }

  // What the window does with one record: rewrite, send, complete when accepted.
  KInputEvent deliver(KInputEvent event) {
    // sendMouseEvent rewrites the record in place, and K_EVENT_NONE means it was dropped. The
    // touch record is stored before sendMouseUpEvent runs, so received shows the touch first and
    // the mouse records it causes after it.
    sendMouseEvent(event, recordEvent);
    if (event.type == K_EVENT_NONE) return event;
    received().push_back(event);
    sendMouseUpEvent(event, recordEvent);
    return event;
  }

  TestClock clock;
};

TEST_F(TouchEmulation, APressBecomesATouchThatBeganThenAPressAndAMove) {
  KInputEvent press = record(K_EVENT_MOUSE_DOWN, 10, 20, K_BUTTON_LEFT);
  sendMouseEvent(press, recordEvent);
  EXPECT_TRUE(received().empty());
  EXPECT_EQ(press.type, K_EVENT_TOUCH);
  EXPECT_EQ(press.touchPhase, K_TOUCH_BEGAN);
  EXPECT_EQ(press.touchX, 10);
  EXPECT_EQ(press.touchY, 20);
  // A gesture's first touch has no earlier position, which -1 marks. The position has moved to the
  // touch fields, so x and y are cleared.
  EXPECT_EQ(press.previousTouchX, -1);
  EXPECT_EQ(press.previousTouchY, -1);
  EXPECT_EQ(press.touchValue1, 1);
  EXPECT_EQ(press.touchValue2, 0);
  EXPECT_EQ(press.touchValue3, 1);
  EXPECT_EQ(press.x, 0);
  EXPECT_EQ(press.y, 0);

  // The mouse records go out only with this call, made once the touch record was accepted.
  sendMouseUpEvent(press, recordEvent);
  ASSERT_EQ(types(received()), (std::vector<std::int32_t>{K_EVENT_MOUSE_DOWN, K_EVENT_MOUSE_MOVE}));
  EXPECT_EQ(received()[0].x, 10);
  EXPECT_EQ(received()[0].y, 20);
  EXPECT_EQ(received()[0].button, K_BUTTON_LEFT);
  EXPECT_EQ(received()[1].x, 10);
}

TEST_F(TouchEmulation, DragsCarryTheirPreviousPositionAndReleaseIsDelayed) {
  deliver(record(K_EVENT_MOUSE_DOWN, 10, 20, K_BUTTON_LEFT));
  // Each touch remembers the last position: the move reports (10, 20), and the release after it
  // reports the move's x of 15.
  const KInputEvent move = deliver(record(K_EVENT_MOUSE_MOVE, 15, 25, 0));
  EXPECT_EQ(move.type, K_EVENT_TOUCH);
  EXPECT_EQ(move.touchPhase, K_TOUCH_MOVED);
  EXPECT_EQ(move.previousTouchX, 10);
  EXPECT_EQ(move.previousTouchY, 20);
  const KInputEvent release = deliver(record(K_EVENT_MOUSE_UP, 30, 40, K_BUTTON_LEFT));
  EXPECT_EQ(release.touchPhase, K_TOUCH_ENDED);
  EXPECT_EQ(release.previousTouchX, 15);

  received().clear();
  // The countdown runs on the frame time passed in, not on the clock: 20 - 15 leaves 5, and the
  // next 5 complete it.
  flushMouseEvents(15, recordEvent);
  EXPECT_TRUE(received().empty()) << "5 ms of the 20 are left";
  flushMouseEvents(5, recordEvent);
  ASSERT_EQ(types(received()), (std::vector<std::int32_t>{K_EVENT_MOUSE_UP, K_EVENT_MOUSE_MOVE}));
  EXPECT_EQ(received()[0].x, 30);
  EXPECT_EQ(received()[0].y, 40);
  // After the release the pointer is sent to (-1000, -1000), so it doesn't stay where the finger
  // was lifted.
  EXPECT_EQ(received()[1].x, -1000);
  EXPECT_EQ(received()[1].y, -1000);
  received().clear();
  flushMouseEvents(100, recordEvent);
  EXPECT_TRUE(received().empty()) << "delivered once";
}

TEST_F(TouchEmulation, SecondPressWithinHalfASecondIsADoubleTap) {
  struct Case {
    int gapMilliseconds;
    bool doubleTap;
  };
  for (const Case& c : {Case{400, true}, Case{600, false}}) {
    // Both cases share one test, so the state is reset by hand; otherwise the taps of the first
    // case would count in the second.
    SetUp();
    deliver(record(K_EVENT_MOUSE_DOWN, 10, 20, K_BUTTON_LEFT));
    deliver(record(K_EVENT_MOUSE_UP, 10, 20, K_BUTTON_LEFT));
    // Only the clock moves and nothing is flushed, so the first tap's release is still pending
    // when the second press comes.
    clock.advance(c.gapMilliseconds);
    received().clear();

    KInputEvent press = record(K_EVENT_MOUSE_DOWN, 12, 22, K_BUTTON_LEFT);
    sendMouseEvent(press, recordEvent);
    // The pending release of the first tap goes out at once.
    std::vector<std::int32_t> expected{K_EVENT_MOUSE_UP, K_EVENT_MOUSE_MOVE};
    // The double tap goes through the callback at once, before the press's own touch record is
    // delivered; the matching double click waits for sendMouseUpEvent and follows the press and
    // the move.
    if (c.doubleTap) expected.push_back(K_EVENT_DOUBLE_TAP);
    EXPECT_EQ(types(received()), expected) << c.gapMilliseconds;
    if (c.doubleTap) {
      EXPECT_EQ(received().back().touchX, 12);
      EXPECT_EQ(received().back().touchY, 22);
    }
    received().clear();
    sendMouseUpEvent(press, recordEvent);
    expected = {K_EVENT_MOUSE_DOWN, K_EVENT_MOUSE_MOVE};
    if (c.doubleTap) expected.push_back(K_EVENT_DOUBLE_CLICK);
    EXPECT_EQ(types(received()), expected) << c.gapMilliseconds;
  }
}

TEST_F(TouchEmulation, ThreeQuickPressesMakeOneDoubleTap) {
  // The presses come at 0, 100 and 200 ms. The second pairs with the first and clears the tap
  // time, so the third starts a new pair although it is only 100 ms later.
  for (int i = 0; i < 3; ++i) {
    deliver(record(K_EVENT_MOUSE_DOWN, 10, 20, K_BUTTON_LEFT));
    deliver(record(K_EVENT_MOUSE_UP, 10, 20, K_BUTTON_LEFT));
    clock.advance(100);
  }
  int taps = 0;
  for (const KInputEvent& event : received()) taps += event.type == K_EVENT_DOUBLE_TAP;
  EXPECT_EQ(taps, 1) << "the tap time is cleared by the double tap";
}

TEST_F(TouchEmulation, OtherButtonsAndMovesWithoutAPressAreDropped) {
  const KInputEvent dropped[] = {
      record(K_EVENT_MOUSE_MOVE, 5, 5, 0),
      record(K_EVENT_MOUSE_DOWN, 5, 5, K_BUTTON_RIGHT),
      record(K_EVENT_MOUSE_UP, 5, 5, K_BUTTON_RIGHT),
      record(K_EVENT_DOUBLE_CLICK, 5, 5, K_BUTTON_MIDDLE),
      record(K_EVENT_MOUSE_UP, 5, 5, K_BUTTON_LEFT),
  };
  // Each record is copied because the call rewrites it, and the type is saved first for the
  // failure message.
  for (KInputEvent event : dropped) {
    const std::int32_t type = event.type;
    sendMouseEvent(event, recordEvent);
    EXPECT_EQ(event.type, K_EVENT_NONE) << type << " button " << event.button;
  }
  EXPECT_TRUE(received().empty());

  // Records that don't come from the mouse pass through unchanged.
  KInputEvent key = record(K_EVENT_KEY_DOWN, 0, 0, 0);
  sendMouseEvent(key, recordEvent);
  EXPECT_EQ(key.type, K_EVENT_KEY_DOWN);
}

TEST_F(TouchEmulation, DeactivationEndsAGestureOrPassesOn) {
  KInputEvent deactivate = record(K_EVENT_DEACTIVATED, 3, 4, 0);
  // With no gesture open the deactivation reaches the application as it is; with one open it is
  // turned into the touch that ends it.
  sendMouseEvent(deactivate, recordEvent);
  EXPECT_EQ(deactivate.type, K_EVENT_DEACTIVATED);

  deliver(record(K_EVENT_MOUSE_DOWN, 10, 20, K_BUTTON_LEFT));
  deactivate = record(K_EVENT_DEACTIVATED, 3, 4, 0);
  sendMouseEvent(deactivate, recordEvent);
  EXPECT_EQ(deactivate.type, K_EVENT_TOUCH);
  EXPECT_EQ(deactivate.touchPhase, K_TOUCH_ENDED);
  EXPECT_EQ(deactivate.previousTouchX, 10);
  // sendMouseEvent alone has closed the gesture, so this move is dropped although sendMouseUpEvent
  // was never called.
  KInputEvent move = record(K_EVENT_MOUSE_MOVE, 5, 5, 0);
  sendMouseEvent(move, recordEvent);
  EXPECT_EQ(move.type, K_EVENT_NONE) << "the gesture has ended";
}

TEST_F(TouchEmulation, NoDelayedReleaseWithoutACallback) {
  deliver(record(K_EVENT_MOUSE_DOWN, 10, 20, K_BUTTON_LEFT));
  deliver(record(K_EVENT_MOUSE_UP, 10, 20, K_BUTTON_LEFT));
  received().clear();
  // 50 ms is more than the 20 ms delay, so the release falls due here and is lost for want of a
  // receiver; it isn't kept for the next flush.
  flushMouseEvents(50, nullptr);
  flushMouseEvents(50, recordEvent);
  EXPECT_TRUE(received().empty()) << "the countdown ended on the first flush";
}

}  // namespace
}  // namespace windowtest

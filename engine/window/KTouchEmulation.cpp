// Touch emulation: left-button mouse input becomes single-pointer touch records. The application
// sees an ordinary press, drags and a release delayed by 20 ms of frame time, after which the
// pointer leaves to (-1000, -1000), outside every widget.
#include <cstdint>

#include "engine/core/KMiscTools.h"
#include "engine/window/KInput.h"
#include "engine/window/KInputState.h"

namespace {

constexpr std::int32_t kDoubleTapMilliseconds = 500;
constexpr std::int32_t kReleaseDelayMilliseconds = 20;
constexpr std::int32_t kPointerGone = -1000;

KInputEvent makeRecord(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t button) {
  KInputEvent record{};
  record.type = type;
  record.x = x;
  record.y = y;
  record.button = button;
  // Key code 0 is the left arrow, so the zeroed record has to be marked as having no key.
  record.keyCode = K_NO_KEY;
  return record;
}

void send(KInputEvent record, KEventCallback callback) {
  if (callback) callback(record);
}

// Rewrites the mouse event in place. The position must be copied to the touch fields before x and
// y are zeroed, and the mouse type is lost, so callers test it beforehand.
void makeTouch(KInputEvent& event, std::int32_t phase, std::int32_t previousX,
               std::int32_t previousY) {
  event.touchX = event.x;
  event.touchY = event.y;
  event.type = K_EVENT_TOUCH;
  event.touchPhase = phase;
  event.touchValue1 = 1;
  event.touchValue2 = 0;
  event.touchValue3 = 1;
  event.previousTouchX = previousX;
  event.previousTouchY = previousY;
  event.x = 0;
  event.y = 0;
}

// The pointer leaves where the gesture ended.
void sendRelease(const KInputState& state, KEventCallback callback) {
  send(makeRecord(K_EVENT_MOUSE_UP, state.releaseX, state.releaseY, K_BUTTON_LEFT), callback);
  send(makeRecord(K_EVENT_MOUSE_MOVE, kPointerGone, kPointerGone, K_BUTTON_LEFT), callback);
}

void endGesture(KInputState& state) {
  state.gestureActive = false;
  state.lastTouchX = -1;
  state.lastTouchY = -1;
}

void beginGesture(KInputEvent& event, KInputState& state, KEventCallback callback) {
  // A release still waiting from the previous press goes out before the new press starts. For
  // example, a press 10 ms after a release finds the countdown running; setting it to -1 keeps
  // flushMouseEvents from sending the same release again.
  if (state.gestureActive || state.releaseCountdown != -1) {
    endGesture(state);
    state.releaseCountdown = -1;
    sendRelease(state, callback);
  }
  makeTouch(event, K_TOUCH_BEGAN, -1, -1);
  state.gestureActive = true;
  state.lastTouchX = event.touchX;
  state.lastTouchY = event.touchY;

  const auto now = static_cast<std::int32_t>(KMiscTools::getMilliseconds());
  // Unsigned subtraction keeps the interval right when the clock passes its sign change or wraps:
  // from -100 to 100 it gives 200.
  const auto sinceTap = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                                  static_cast<std::uint32_t>(state.lastTapTime));
  // Presses at 1000, 1300 and 1500 ms make one double tap, not two: the second press clears
  // lastTapTime, so the third starts a new pair. A gap of exactly 500 ms is too long.
  if (state.lastTapTime != -1 && sinceTap < kDoubleTapMilliseconds) {
    KInputEvent tap = makeRecord(K_EVENT_DOUBLE_TAP, 0, 0, 0);
    tap.touchX = event.touchX;
    tap.touchY = event.touchY;
    send(tap, callback);
    // Only counted here; sendMouseUpEvent sends the matching double click, after the mouse press
    // of this touch.
    ++state.pendingDoubleTaps;
    state.lastTapTime = -1;
  } else {
    state.lastTapTime = now;
  }
}

}  // namespace

// Converts the event in place and leaves it to the caller; the callback gets just a double tap or
// an overdue release. Mouse input that belongs to no gesture becomes K_EVENT_NONE. The converted
// event is what sendMouseUpEvent expects.
void sendMouseEvent(KInputEvent& event, KEventCallback callback) {
  KInputState& state = inputState();
  const bool leftButton = event.button == K_BUTTON_LEFT;
  switch (event.type) {
    case K_EVENT_MOUSE_DOWN:
    case K_EVENT_DOUBLE_CLICK:
      if (leftButton)
        beginGesture(event, state, callback);
      else
        event.type = K_EVENT_NONE;
      break;
    case K_EVENT_MOUSE_MOVE:
      if (state.gestureActive) {
        makeTouch(event, K_TOUCH_MOVED, state.lastTouchX, state.lastTouchY);
        state.lastTouchX = event.touchX;
        state.lastTouchY = event.touchY;
      } else {
        event.type = K_EVENT_NONE;
      }
      break;
    case K_EVENT_MOUSE_UP:
    case K_EVENT_DEACTIVATED:
      // Losing activation ends a running gesture too, since the button's release may then go to
      // another window. Without a gesture the deactivation event keeps its type, while a button
      // release is dropped.
      if (state.gestureActive && (leftButton || event.type == K_EVENT_DEACTIVATED)) {
        makeTouch(event, K_TOUCH_ENDED, state.lastTouchX, state.lastTouchY);
        // Must follow makeTouch, which still needs the last point that this clears.
        endGesture(state);
      } else if (event.type == K_EVENT_MOUSE_UP) {
        event.type = K_EVENT_NONE;
      }
      break;
    default:
      break;
  }
  if (event.type == K_EVENT_TOUCH) {
    state.storedX = event.touchX;
    state.storedY = event.touchY;
  }
}

// Turns a touch record back into mouse events. A touch beginning at (40, 30) gives a left press
// and then a move, both at (40, 30); later drags give moves.
void sendMouseUpEvent(const KInputEvent& event, KEventCallback callback) {
  KInputState& state = inputState();
  if (event.type == K_EVENT_TOUCH) {
    if (event.touchPhase == K_TOUCH_BEGAN)
      send(makeRecord(K_EVENT_MOUSE_DOWN, event.touchX, event.touchY, K_BUTTON_LEFT), callback);
    if (event.touchPhase == K_TOUCH_BEGAN || event.touchPhase == K_TOUCH_MOVED)
      send(makeRecord(K_EVENT_MOUSE_MOVE, event.touchX, event.touchY, 0), callback);
    // The end of a touch sends nothing yet: it saves the point and starts the countdown that
    // flushMouseEvents runs down.
    if (event.touchPhase == K_TOUCH_ENDED) {
      state.releaseX = event.touchX;
      state.releaseY = event.touchY;
      state.releaseCountdown = kReleaseDelayMilliseconds;
    }
  }
  // Runs for any event type and empties the count even without a callback.
  for (; state.pendingDoubleTaps > 0; --state.pendingDoubleTaps)
    send(makeRecord(K_EVENT_DOUBLE_CLICK, event.touchX, event.touchY, K_BUTTON_LEFT), callback);
}

void flushMouseEvents(std::int32_t elapsedMilliseconds, KEventCallback callback) {
  KInputState& state = inputState();
  if (state.releaseCountdown == -1) return;
  // With frames of 16 ms the countdown goes from 20 to 4, and the second call sends the release.
  // One frame of 20 ms or more sends it at once.
  if (state.releaseCountdown > elapsedMilliseconds) {
    state.releaseCountdown -= elapsedMilliseconds;
    return;
  }
  // Cleared before the callback runs, so a nested call finds no release waiting and cannot send it
  // twice.
  state.releaseCountdown = -1;
  if (callback) sendRelease(state, callback);
}

// sendMouseEvent stores the point as well but leaves touchPressed alone; here a beginning touch
// sets it, an ending one clears it and a moving one keeps it.
void storeTouchPoint(const KInputEvent& touch) {
  KInputState& state = inputState();
  state.storedX = touch.touchX;
  state.storedY = touch.touchY;
  if (touch.touchPhase == K_TOUCH_BEGAN) state.touchPressed = true;
  if (touch.touchPhase == K_TOUCH_ENDED) state.touchPressed = false;
}

bool isTouchPressed() { return inputState().touchPressed; }

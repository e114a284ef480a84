// The input event queue: records are queued from the window's message processing and dispatched
// to the widget manager by the run loop.
#include "engine/window/KKeys.h"
#include "engine/window/KWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/WidgetManager.h"

namespace Plumo {

namespace {

// Sorts incoming input records into those acted on at once and those kept in mEventQueue until the
// run loop drains it. QueueEvent copies the wanted types in, ProcessDeferredEvents takes them out
// in arrival order, and DispatchEvent turns them into widget manager calls, focus handlers or
// flags. The pointer release gate links the last two: one record raises it, and the next is
// rewritten because of it.
constexpr std::int32_t kCloseRequestEvent = 102;
// The letter D: K_KEY_A plus 3.
constexpr std::int32_t kKeyD = K_KEY_A + 3;
constexpr std::int32_t kWheelNotch = 120;
constexpr std::int32_t kReleaseGateFires = 2;

bool IsQueued(std::int32_t type) {
  switch (type) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 11:
    case 12:
    case 13:
    case 50:
    case 100:
    case 101:
    case 102:
    case 103:
      return true;
    default:
      return false;
  }
}

}  // namespace

void PlumoAppBase::QueueEvent(KInputEvent* event) {
  if (event == nullptr) return;
  // Losing focus skips the queue, so LostFocus runs ahead of records still waiting there.
  if (event->type == K_EVENT_DEACTIVATED) {
    LostFocus();
  } else if (IsQueued(event->type)) {
    mEventQueue.push_back(*event);
  }
}

bool PlumoAppBase::ProcessDeferredEvents(std::int32_t) {
  // False lets RunPass go on to the clock; true makes its next pass pump again.
  if (mEventQueue.empty()) return false;
  while (!mEventQueue.empty()) {
    // Copied out and popped before dispatch, so a handler may queue further records; this same
    // loop takes those too.
    KInputEvent event = mEventQueue.front();
    mEventQueue.pop_front();
    // Once a touch record has raised the gate to 2, the next record, whatever its type, goes out
    // as a left button release at its own x and y.
    if (mPointerReleaseGate >= kReleaseGateFires) {
      event.type = K_EVENT_MOUSE_UP;
      event.button = K_BUTTON_LEFT;
      mPointerReleaseGate = 0;
    }
    DispatchEvent(event);
  }
  return true;
}

void PlumoAppBase::DispatchEvent(const KInputEvent& event) {
  WidgetManager* m = mWidgetManager.get();
  // The window reads the pointer through the letterbox in full screen: records come in game
  // pixels on every renderer.
  const std::int32_t x = event.x;
  const std::int32_t y = event.y;
  switch (event.type) {
    case K_EVENT_MOUSE_MOVE:
      if (m) m->MouseMove(x, y);
      break;
    case K_EVENT_MOUSE_DOWN:
    case K_EVENT_DOUBLE_CLICK: {
      const bool twice = event.type == K_EVENT_DOUBLE_CLICK;
      std::int32_t code = 0;
      if (event.button == K_BUTTON_LEFT) code = twice ? 2 : 1;
      if (event.button == K_BUTTON_RIGHT) code = twice ? -2 : -1;
      // A middle double click keeps code 0 and is not sent.
      if (event.button == K_BUTTON_MIDDLE && !twice) code = 3;
      if (m && code != 0) m->MouseDown(x, y, code);
      break;
    }
    case K_EVENT_MOUSE_UP: {
      std::int32_t code = 0;
      if (event.button == K_BUTTON_LEFT) code = 1;
      if (event.button == K_BUTTON_RIGHT) code = -1;
      if (event.button == K_BUTTON_MIDDLE) code = 3;
      if (m && code != 0) m->MouseUp(x, y, code);
      break;
    }
    case K_EVENT_KEY_DOWN:
      if (DebugKeyDown(event.keyCode)) break;
      // Ctrl+D never reaches the widgets.
      if (event.keyCode == kKeyD &&
          (isKeyDown(K_KEY_LEFT_CONTROL) || isKeyDown(K_KEY_RIGHT_CONTROL))) {
        break;
      }
      if (m) m->KeyDown(event.keyCode);
      break;
    case K_EVENT_KEY_UP:
      if (m) m->KeyUp(event.keyCode);
      break;
    case K_EVENT_WHEEL:
      // Integer division drops part notches: 240 gives 2, 60 gives 0.
      if (m) m->MouseWheel(static_cast<std::int32_t>(event.wheelDelta) / kWheelNotch);
      break;
    case K_EVENT_CONTEXT_MENU:
      HandleEventType12();
      break;
    case K_EVENT_ACTIVATED:
      if (!mWindowed && m) m->MarkAllDirty();
      GotFocus();
      break;
    case K_EVENT_DEACTIVATED:
      LostFocus();
      break;
    case K_EVENT_CHARACTER:
      if (m) m->KeyChar(static_cast<char16_t>(event.character));
      break;
    case kCloseRequestEvent:
      // Only notes the request; RunPass ends on mShuttingDown or the window's quit request, not on
      // this flag.
      mCloseRequest = true;
      break;
    case K_EVENT_TOUCH:
      if (mPointerReleaseGate < kReleaseGateFires) mPointerReleaseGate = event.touchValue1;
      break;
    default:
      break;
  }
}

}  // namespace Plumo

/*
 * Converts the pointer between a window's client area and game pixels, and handles the system
 * cursor and a built-in cursor picture. The functions share one KInputState: initInput attaches
 * the window and resets the mapping, setWindowScale then supplies the real one, and releaseInput
 * detaches it. Without a window, the position getters return 0 and the drawing and moving
 * functions do nothing.
 */
#include "engine/window/KInput.h"

#include <cmath>
#include <limits>

#include "engine/core/KMiscTools.h"
#include "engine/graphics/KGraphic.h"
#include "engine/window/KBuiltInCursor.h"
#include "engine/window/KInputState.h"
#include "engine/window/KKeys.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "platform/win32/User32.h"

namespace {

// A float truncated toward zero into 32 bits; values beyond the range saturate and NaN gives 0.
std::int32_t truncateToInt(float value) {
  if (std::isnan(value)) return 0;
  constexpr float kLow = static_cast<float>(std::numeric_limits<std::int32_t>::min());
  constexpr float kHigh = 2147483520.0f;  // the largest float below 2^31
  if (value <= kLow) return std::numeric_limits<std::int32_t>::min();
  // The largest 32-bit integer would round up to 2^31 as a float and overflow the cast, so large
  // values stop at 2147483520.
  if (value >= kHigh) return static_cast<std::int32_t>(kHigh);
  return static_cast<std::int32_t>(value);
}

// The pointer in the input window's client area; false without an input window.
bool clientPointer(POINT& point) {
  KWindow* window = inputState().window;
  if (!window) return false;
  point = {0, 0};
  GetCursorPos(&point);
  ScreenToClient(window->getWindowHandle(), &point);
  return true;
}

std::int32_t toGame(float client, std::int32_t offset) {
  // Client 500 with offset 100 and scale 0.5 gives game pixel 200; setMouseGamePosition does the
  // reverse, 200 / 0.5 + 100 = 500.
  return truncateToInt((client - static_cast<float>(offset)) * inputState().scale);
}

}  // namespace

KInputState& inputState() {
  static KInputState state;
  return state;
}

void initInput(KWindow* window) {
  buildKeyMap();
  KInputState& state = inputState();
  state.window = window;
  state.scale = 1.0f;
  state.offsetX = 0;
  state.offsetY = 0;
  state.wheelDelta = 0;

  // The state owns the picture, so a repeated call replaces it; deleting null is harmless the
  // first time.
  delete state.cursorPicture;
  state.cursorPicture = createKGraphic();
  if (state.cursorPicture) {
    state.cursorPicture->setTextureFiltering(true);
    // The name only selects the PNG reader.
    state.cursorPicture->loadPictureFromMemory(".png", kBuiltInCursorPng, kBuiltInCursorPngSize,
                                               true, true, 0, 0, nullptr);
  }
}

void releaseInput() {
  KInputState& state = inputState();
  delete state.cursorPicture;
  state.cursorPicture = nullptr;
  state.window = nullptr;
}

KWindow* getInputWindow() { return inputState().window; }

std::int32_t getMouseGameX() {
  const KInputState& state = inputState();
  POINT point;
  if (!clientPointer(point)) return 0;
  // Touch mode replaces only the coordinate; an input window is still required.
  const std::int32_t x = state.touchMode ? state.storedX : point.x;
  return toGame(static_cast<float>(x), state.offsetX);
}

std::int32_t getMouseGameY() {
  const KInputState& state = inputState();
  POINT point;
  if (!clientPointer(point)) return 0;
  const std::int32_t y = state.touchMode ? state.storedY : point.y;
  return toGame(static_cast<float>(y), state.offsetY);
}

std::int32_t getMouseWindowX() {
  POINT point;
  if (!clientPointer(point)) return 0;
  // Ignores touch mode and maps the centre of the screen pixel: at scale 2 with offset 0, point 3
  // gives 7, where getMouseGameX gives 6.
  return toGame(static_cast<float>(point.x) + 0.5f, inputState().offsetX);
}

std::int32_t getMouseWindowY() {
  POINT point;
  if (!clientPointer(point)) return 0;
  return toGame(static_cast<float>(point.y) + 0.5f, inputState().offsetY);
}

void setMouseGamePosition(std::int32_t x, std::int32_t y) {
  const KInputState& state = inputState();
  // Written as !(scale > 0) so that NaN is refused along with 0 and negative scales before the
  // division.
  if (!state.window || !(state.scale > 0.0f) || !std::isfinite(state.scale)) return;
  POINT point{
      truncateToInt(static_cast<float>(x) / state.scale + static_cast<float>(state.offsetX)),
      truncateToInt(static_cast<float>(y) / state.scale + static_cast<float>(state.offsetY))};
  if (ClientToScreen(state.window->getWindowHandle(), &point)) SetCursorPos(point.x, point.y);
}

bool setWindowScale(float scale, std::int32_t offsetX, std::int32_t offsetY) {
  KInputState& state = inputState();
  const bool changed = state.scale != scale || state.offsetX != offsetX || state.offsetY != offsetY;
  state.scale = scale;
  state.offsetX = offsetX;
  state.offsetY = offsetY;
  return changed;
}

void showSystemCursor() {
  KMiscTools::cursorHidden = false;
  // ShowCursor changes a counter, and the cursor shows while it is at least 0. From -3 this takes
  // three calls.
  while (ShowCursor(TRUE) < 0) {
  }
}

void hideSystemCursor() {
  KMiscTools::cursorHidden = true;
  // Repeated showing may have raised the counter above 0, so one call may not be enough: from 2 it
  // takes three to reach -1.
  while (ShowCursor(FALSE) >= 0) {
  }
}

void drawBuiltInCursor() {
  const KInputState& state = inputState();
  if (!state.cursorPicture || !state.window) return;
  state.window->resetWorldView();
  KGraphic* picture = state.cursorPicture;
  // Drawn one pixel up and left, so the pointer lies on the picture's pixel (1, 1).
  picture->blitAlphaRect(0.0f, 0.0f, picture->getWidth(), picture->getHeight(),
                         getMouseWindowX() - 1, getMouseWindowY() - 1, false, false);
}

// Rounds down and stays a float: -1.5 gives -2.0, where truncateToInt would give -1.
float floorToInt(float value) { return std::floor(value); }

std::int16_t getWheelDelta() { return inputState().wheelDelta; }
void setWheelDelta(std::int16_t delta) { inputState().wheelDelta = delta; }
void setTouchMode(bool on) { inputState().touchMode = on; }
bool getTouchMode() { return inputState().touchMode; }

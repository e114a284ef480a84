// The input state shared by the pointer mapping and the touch emulation.
#pragma once

#include <cstdint>

class KWindow;
class KGraphic;

struct KInputState {
  KWindow* window = nullptr;
  float scale = 1.0f;
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  std::int16_t wheelDelta = 0;
  KGraphic* cursorPicture = nullptr;  // owned
  bool touchMode = false;
  bool gestureActive = false;
  // Previous point of the running gesture; -1 between gestures.
  std::int32_t lastTouchX = -1;
  std::int32_t lastTouchY = -1;
  std::int32_t storedX = 0;
  std::int32_t storedY = 0;
  bool touchPressed = false;
  // Clock reading of the press a double tap would complete; -1 for none.
  std::int32_t lastTapTime = -1;
  std::int32_t pendingDoubleTaps = 0;
  // Milliseconds until the delayed mouse release is sent; -1 when none waits.
  std::int32_t releaseCountdown = -1;
  std::int32_t releaseX = 0;
  std::int32_t releaseY = 0;
};

KInputState& inputState();

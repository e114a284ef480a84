// The tinted overlay behind a dialog: fades in to its maximum alpha, holds, and fades out to
// closed when told to. Steps on every fifth application update.
#pragma once

#include <cstdint>

#include "framework/util/Color.h"

namespace Plumo {

class Graphics;

class FadeAnim {
 public:
  enum State : std::int32_t { kOpening = 0, kClosing = 1, kClosed = 2 };

  FadeAnim(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha,
           std::int32_t step, std::int32_t maxAlpha);

  // Called on every application update; acts when the update count is a multiple of 5.
  void Update();
  // Covers the whole screen, 100 pixels beyond it on each side.
  void Draw(Graphics& g);
  void StartClosing() { state = kClosing; }
  // True while opening or closed, false while closing.
  bool IsIdle() const { return state != kClosing; }

  Color color;  // its alpha is not used for drawing
  std::int32_t state = kOpening;
  std::int32_t reserved = 0;
  std::int32_t step = 0;
  std::int32_t alpha = 0;
  std::int32_t maxAlpha = 0;

 private:
  // The widget manager's update count; 0 without an application.
  static std::int32_t UpdateCount();
};

}  // namespace Plumo

// A sparkle on a menu panel: waits, then pulses its alpha up and down by its step a tick while
// turning a degree a tick about its own point, and waits again.
#pragma once

#include <cstdint>
#include <string>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class Graphics;

// One tick of a sparkle held in any record's fields: after wait ticks the alpha moves by step
// (turning at 255) while the angle grows a degree a tick; back at 0 it rests again.
void StepSparkle(float& alpha, float& step, float& angle, std::int32_t& counter, std::int32_t wait);
// The picture turned by angle about (pivotX, pivotY), its unturned top-left corner at (x, y),
// colourised white at the truncated alpha; the colour and colourising are left as found.
void DrawSparkle(Graphics& g, PlumoImage* picture, float alpha, float angle, std::int32_t pivotX,
                 std::int32_t pivotY, float x, float y);

struct MenuShine {
  MenuShine(const std::string& picture, std::int32_t x, std::int32_t y, std::int32_t waitLength);

  // One tick.
  void Step();
  // Turned by angle about (pivotX, pivotY), its unturned top-left corner at (x, y + dy), at the
  // truncated alpha; the colour and colourising are left as they were found.
  void Draw(Graphics& g, std::int32_t dy) const;

  SharedItemRef<PlumoImage> image;
  std::int32_t x;
  std::int32_t y;
  float alpha = 0.0f;
  float step = 0.9f;
  std::int32_t waitCounter = 0;
  std::int32_t waitLength;
  float angle = 0.0f;
  std::int32_t pivotX = 31;
  std::int32_t pivotY = 21;
};

}  // namespace Plumo

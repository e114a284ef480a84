// A sparkle on a menu panel: waits, then pulses its alpha up and down by its step a tick while
// turning a degree a tick about its own point, and waits again.
#pragma once

#include <cstdint>
#include <string>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class Graphics;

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

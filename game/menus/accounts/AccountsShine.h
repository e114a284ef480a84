// A glint on the profile list's window: it rests for its period, brightens to full, turns while
// it fades out again, and rests anew.
#pragma once

#include <cstdint>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace GameScreens {

struct AccountsShine {
  Plumo::SharedItemRef<Plumo::PlumoImage> image;
  std::int32_t x = 0;
  std::int32_t y = 0;
  float alpha = 0.0f;
  float speed = 0.9f;
  std::int32_t counter = 0;
  std::int32_t period = 0;
  float angle = 0.0f;
  std::int32_t pivotX = 31;
  std::int32_t pivotY = 21;

  // One tick.
  void Step();
};

}  // namespace GameScreens

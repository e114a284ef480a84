// The invisible point at the club's door: a client sent to it stands at (x, y + 90). It draws
// nothing, counts no uses and is never a drop target.
#pragma once

#include <cstdint>

#include "game/devices/kinds/deviceServicePoint.h"

namespace gameSystem {

class devicePseudoExit : public deviceServicePoint {
 public:
  static constexpr float kSpotDrop = 90.0f;

  devicePseudoExit() = default;
  ~devicePseudoExit() override = default;

  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);
};

}  // namespace gameSystem

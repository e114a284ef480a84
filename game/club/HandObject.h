// Stand-in for a carried item (towel, juice, plate, carried staff member or client): its kind,
// its use state, its position setter and its glow and shadow pictures, as the device base uses
// them.
#pragma once

#include <cstdint>

#include "game/club/TDevice.h"

namespace Plumo {

enum HandObjectKind : std::int32_t {
  HAND_TOWEL = 1,
  HAND_JUICE = 2,
  HAND_STAFF = 3,
  HAND_CLIENT = 4,
  HAND_PLATE = 5,
};

class HandObject : public TDevice {
 public:
  ~HandObject() override = default;

  // A towel, a juice or a plate.
  bool IsInUseState() const {
    return handKind == HAND_TOWEL || handKind == HAND_JUICE || handKind == HAND_PLATE;
  }
  void SetPosition(float px, float py) {
    x = px;
    y = py;
  }

  std::int32_t handKind = 0;
  SharedItemRef<PlumoImage> glowImage;
  SharedItemRef<PlumoImage> shadowImage;
};

}  // namespace Plumo

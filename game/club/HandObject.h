// Stand-in for a carried item (towel, juice, plate, carried staff member or client): its kind,
// its use state, its position setter and its glow and shadow pictures, as the device base uses
// them, with the taken and delivered flags and the effect timer the level reads.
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

  void MarkTaken() { taken = true; }
  bool IsTaken() const { return taken; }
  void MarkDelivered() { delivered = true; }
  bool IsDelivered() const { return delivered; }
  // Sends the object on its way to the device; here it only remembers the device.
  void SendToDevice(TDevice* target) { sentTo = target; }

  std::int32_t handKind = 0;
  bool taken = false;
  bool delivered = false;
  TDevice* sentTo = nullptr;
  // How long the object's particle effect lasts, in ticks before the frame factor; -5 for ever.
  std::int32_t effectTime = -5;
  std::int32_t effectTimer = 0;
  std::int32_t effectId = -1;
  // The carried client of a kind-4 object; where the level last drew a held item.
  Client* carriedClient = nullptr;
  float offsetPositionX = 0.0f, offsetPositionY = 0.0f;
  SharedItemRef<PlumoImage> glowImage;
  SharedItemRef<PlumoImage> shadowImage;
};

}  // namespace Plumo

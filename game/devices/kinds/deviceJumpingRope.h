// The jumping rope: the client is drawn first and the rope swings over it on the device's own
// counter, one cel every second tick.
#pragma once

#include <cstdint>

#include "game/devices/kinds/deviceKinds.h"

namespace gameSystem {

class deviceJumpingRope : public deviceKindOf<5> {
 public:
  // The client at its frame, then the rope at the device's frame; no rope without the client.
  void DrawWithClient(Plumo::Graphics& g) override;
  // The carried client at cel 0, then the rope at cel 0.
  void DrawClientFront(Plumo::Graphics& g) override;
};

}  // namespace gameSystem

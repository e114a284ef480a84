// Stand-in for the repair robot: its ready flag and the call that sends it to a device.
#pragma once

#include <cstdint>

#include "game/club/Staff.h"

namespace Plumo {

class robotFixer : public Staff {
 public:
  robotFixer() {
    isRobotFixer = true;
    isRobot = true;
  }
  ~robotFixer() override = default;

  // Takes the device as its target; a null device is ignored.
  void GoRepairAt(TDevice* device) {
    if (device != nullptr) target = device;
  }

  // The robot's own pictures; nothing yet.
  void LoadAnimations(std::int32_t) {}

  bool charged = true;
  TDevice* target = nullptr;
};

}  // namespace Plumo

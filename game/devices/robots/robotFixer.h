// Stand-in for the repair robot: its ready flag and the call that sends it to a device.
#pragma once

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

  bool charged = true;
  TDevice* target = nullptr;
};

}  // namespace Plumo

// Stand-in for the training robot: its ready flag and the call that sends it to a device.
#pragma once

#include <cstdint>

#include "game/club/Staff.h"

namespace Plumo {

class robotTrainer : public Staff {
 public:
  robotTrainer() {
    isRobotTrainer = true;
    isRobot = true;
  }
  ~robotTrainer() override = default;

  // Takes the device as its target; a null device is ignored.
  void GoTrainAt(TDevice* device) {
    if (device != nullptr) target = device;
  }

  // The robot's own pictures; nothing yet.
  void LoadAnimations(std::int32_t) {}

  bool charged = true;
  TDevice* target = nullptr;
};

}  // namespace Plumo

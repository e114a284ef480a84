// The training robot: flies to a device where a client trains and stands in for a staff
// member there (the cycle runs at the staff rate) until the cycle ends.
#pragma once

#include "game/devices/robots/FlyingRobot.h"

namespace Plumo {

class robotTrainer : public FlyingRobot {
 public:
  static const Look kLook;

  robotTrainer();
  ~robotTrainer() override = default;

  // Sent to train at the device; a null device is ignored.
  void GoTrainAt(TDevice* device) { SendTo(device); }

 protected:
  // The device's staff while its cycle runs; home on the first tick the cycle has stopped.
  void WorkTick() override;
};

}  // namespace Plumo

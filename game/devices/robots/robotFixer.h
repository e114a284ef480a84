// The repair robot: flies to a broken device, hides its signs and mends it in 100 ticks.
#pragma once

#include "game/devices/robots/FlyingRobot.h"

namespace Plumo {

class robotFixer : public FlyingRobot {
 public:
  static const Look kLook;
  // Cels of the repair animation: the repair lasts kRepairCels x kWorkCelTicks ticks.
  static constexpr std::int32_t kRepairCels = 20;

  robotFixer();
  ~robotFixer() override = default;

  // Sent to repair the device; a null device is ignored.
  void GoRepairAt(TDevice* device) { SendTo(device); }

 protected:
  // Leaves the staff-call queue and hides the device's signs.
  void OnArrived() override;
  void WorkTick() override;

 private:
  void FinishRepair();
};

}  // namespace Plumo

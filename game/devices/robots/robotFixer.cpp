/*
 * Sends a robot to a device, plays the repair animation there once and then restores the device
 * and flies home. The flight and recharge come from FlyingRobot, which calls OnArrived once and
 * WorkTick on each later tick of work.
 */
#include "game/devices/robots/robotFixer.h"

#include "game/club/DeviceSystem.h"

namespace Plumo {

const FlyingRobot::Look robotFixer::kLook = {
    "data/devices/robotFixer/",
    "data/devices/sounds/robotFixer/",
    {"wake", "sleep", "move", "repair"},
    {5, 5, 5, 5},
    {6, 6, 4, 4},
    {Point(0, 0), Point(-2, 59), Point(0, 0), Point(-30, 10)},
};

robotFixer::robotFixer() : FlyingRobot(kLook) { isRobotFixer = true; }

void robotFixer::OnArrived() {
  if (DeviceSystem* registry = Registry()) registry->RemoveFromStaffQueue(target);
  // No null check is needed, since FlightTick calls this only with a target set.
  target->showSigns = false;
}

void robotFixer::WorkTick() {
  celTicks += 1;
  if (celTicks < kWorkCelTicks) return;
  celTicks = 0;
  animFrame += 1;
  if (animFrame < kRepairCels) return;
  animFrame = 0;
  FinishRepair();
}

void robotFixer::FinishRepair() {
  if (TDevice* device = target) {
    device->showSigns = true;
    device->staffComing = false;
    device->Repair();
    device->repairCalled = false;
    device->working = false;
    device->progress = 0;
    device->staff = nullptr;
  }
  // The target is cleared first; otherwise landing at home would count as another arrival.
  target = nullptr;
  ReturnHome();
}

}  // namespace Plumo

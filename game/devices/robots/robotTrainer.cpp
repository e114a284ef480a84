/*
 * Makes the robot the staff of its target for as long as the device is working, then releases the
 * device and flies home. All of this happens in WorkTick, while the base class handles the trips.
 */
#include "game/devices/robots/robotTrainer.h"

#include "game/club/DeviceSystem.h"

namespace Plumo {

const FlyingRobot::Look robotTrainer::kLook = {
    "data/devices/robotTrainer/",
    "data/devices/sounds/robotTrainer/",
    {"wake", "sleep", "move", "train"},
    {7, 9, 5, 5},
    {5, 6, 4, 4},
    {Point(0, 0), Point(2, 59), Point(0, 0), Point(10, 30)},
};

robotTrainer::robotTrainer() : FlyingRobot(kLook) { isRobotTrainer = true; }

void robotTrainer::WorkTick() {
  if (target != nullptr) {
    target->staff = this;
    if (DeviceSystem* registry = Registry()) registry->RemoveFromStaffQueue(target);
  }
  if (target != nullptr && target->working) {
    celTicks += 1;
    if (celTicks >= kWorkCelTicks) {
      celTicks = 0;
      animFrame = (animFrame + 1) % CelsOf(kWork);
    }
    // A device that is not working when the robot arrives skips this branch, so the robot turns
    // home on its first work tick.
    return;
  }
  if (target != nullptr) {
    target->staffComing = false;
    target->staff = nullptr;
    target = nullptr;
  }
  ReturnHome();
}

}  // namespace Plumo

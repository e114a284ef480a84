// The registry's per-tick step: which queued devices ask for staff, and who goes.
#include <cmath>

#include "game/club/Client.h"
#include "game/club/DeviceSystem.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/devices/robots/robotFixer.h"
#include "game/devices/robots/robotTrainer.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

// The staff index that stands for nobody.
constexpr std::size_t kNobody = 100;
// The device square's centre, from its corner.
constexpr float kHalfSquare = 64.0f;

// A broken device never passes here and only a broken one passes WantsRepair, so a device asks for
// one kind of help at a time.
bool WantsTrainer(const TDevice& device) {
  return device.client != nullptr && device.client->HasOrderFor(device.typeId) &&
         device.staff == nullptr && !device.IsBroken();
}

bool WantsRepair(const TDevice& device) {
  return device.IsBroken() && device.repairCalled && device.staff == nullptr;
}

bool Ready(const Staff* robot, bool charged) {
  return robot != nullptr && robot->available && !robot->dispatched && charged;
}

Staff_manager* LevelStaff() {
  TGame* level = TInstances::Instance().Game;
  return level != nullptr ? level->staffManager : nullptr;
}

}  // namespace

// staffComing keeps a device from being served twice while someone is on the way. The pointer must
// not be null.
bool DeviceSystem::WantsDispatch(const TDevice* device) const {
  if (device->staffComing) return false;
  return (device->trainCalled && WantsTrainer(*device)) || WantsRepair(*device);
}

// The calls are gathered before the devices tick and served after it, so a device that starts
// asking during its tick waits for the next Update. The separate list also lets a tick change
// staffQueue without upsetting a loop over it.
void DeviceSystem::Update() {
  std::vector<TDevice*> calls;
  for (TDevice* device : staffQueue)
    if (WantsDispatch(device)) calls.push_back(device);
  for (TDevice* device : devices) device->Update();
  for (TDevice* device : calls) DispatchTo(device);
}

// A charged, free robot of the fitting kind goes first; otherwise the nearest available human
// member goes. The robot branches test the device's need again, since its tick ran after the call
// was gathered.
void DeviceSystem::DispatchTo(TDevice* device) {
  Staff_manager* manager = LevelStaff();
  if (manager == nullptr) return;
  const std::vector<Staff*> staff = manager->GetStaff();
  robotTrainer* trainer = manager->robotTrainer;
  robotFixer* fixer = manager->robotFixer;
  if (WantsTrainer(*device) && trainer != nullptr && Ready(trainer, trainer->charged)) {
    AssignRobot(device, trainer);
    return;
  }
  if (WantsRepair(*device) && fixer != nullptr && Ready(fixer, fixer->charged)) {
    AssignRobot(device, fixer);
    return;
  }
  // The comparison below is strict, so a member 1024 or more away is not chosen.
  float best = kFarAway;
  std::size_t chosen = kNobody;
  for (std::size_t i = 0; i < staff.size(); ++i) {
    const Staff* member = staff[i];
    if (member == nullptr || member->dispatched || member->isRobotTrainer || member->isRobotFixer ||
        !member->available) {
      continue;
    }
    // Measured to the centre of the square: for a device at x 200 and a member at x 300, dx is 300
    // - 200 - 64 = 36.
    const float dx = member->x - device->x - kHalfSquare;
    const float dy = member->y - device->y - kHalfSquare;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < best) {
      best = distance;
      chosen = i;
    }
  }
  // staffComing stays false, so a device that remains in the queue can ask again at the next
  // Update.
  if (chosen == kNobody) return;
  Staff* member = staff[chosen];
  // Marked at once, so a later call in the same pass skips this member.
  member->sent = true;
  member->dispatched = true;
  device->staffComing = true;
  member->GoTo(member->targetDevice, device);
}

void DeviceSystem::AssignRobot(TDevice* device, Staff* robot) {
  if (device == nullptr || robot == nullptr) return;
  robot->dispatched = true;
  robot->sent = true;
  device->staffComing = true;
  if (robot->isRobotFixer) {
    if (auto* fixer = dynamic_cast<robotFixer*>(robot)) {
      fixer->GoRepairAt(device);
      return;
    }
  }
  if (robot->isRobotTrainer) {
    if (auto* trainer = dynamic_cast<robotTrainer*>(robot)) trainer->GoTrainAt(device);
  }
}

}  // namespace Plumo

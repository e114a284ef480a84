#include "game/club/DeviceSystem.h"

#include "game/club/ClubPictures.h"
#include "game/club/TDevice.h"

namespace Plumo {

DeviceSystem::DeviceSystem() : tickImage(LoadClubPicture(kTickPicture)) {}

TDevice* DeviceSystem::FindDeviceOfKind(std::int32_t typeId) const {
  for (TDevice* device : devices)
    if (device != nullptr && device->typeId == typeId) return device;
  return nullptr;
}

std::int32_t DeviceSystem::FindInStaffQueue(const TDevice* device) const {
  for (std::size_t i = 0; i < staffQueue.size(); ++i)
    if (staffQueue[i] == device) return static_cast<std::int32_t>(i);
  return -1;
}

}  // namespace Plumo

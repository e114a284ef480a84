// The registry's factory: one level entry becomes one placed device, a free place, or nothing.
#include <string>

#include "game/club/DeviceSystem.h"
#include "game/club/Staff_manager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/DeviceTypes.h"
#include "game/data/Levels_Manager.h"
#include "game/data/levelsSystem.h"
#include "game/devices/catalogue/DeviceCatalogue.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr std::int32_t kFreePlaceFirst = 16;
constexpr std::int32_t kFreePlaceLast = 18;
// The drawing layer every placed device gets.
constexpr std::int32_t kDeviceLayer = 6;

// The level record being played, or none.
const gameSystem::levelsSystem::LevelRecord* CurrentRecord() {
  try {
    return &gameSystem::levelsSystem::Instance().GetLevel(
        Levels_Manager::Instance().GetCurrentLevel() - 1);
  } catch (const gameSystem::levelsSystem::levelNotFound&) {
    return nullptr;
  }
}

// The level's staff maximum from its record, and its starting staff hired at the place.
void StaffThePlace(TDevice* place) {
  TGame* level = TInstances::Instance().Game;
  const gameSystem::levelsSystem::LevelRecord* record = CurrentRecord();
  if (level == nullptr || record == nullptr) return;
  level->staffMax = record->staffMax;
  if (level->staffManager == nullptr) return;
  for (std::int32_t i = 0; i < record->staffAtStart; ++i) {
    level->staffManager->HireStaff(place);
    level->staffCount += 1;
  }
}

}  // namespace

TDevice* DeviceSystem::CreateDevice(const std::string& name, std::int32_t x, std::int32_t y,
                                    std::int32_t sale, std::int32_t value, bool flag) {
  (void)flag;
  const std::int32_t id = DeviceTypeFromName(name);
  DeviceSoundRegistry& sounds = DeviceSoundRegistry::Instance();
  if (id >= kFreePlaceFirst && id <= kFreePlaceLast) {
    freePlaces.push_back({x, y, false});
    return nullptr;
  }
  const gameSystem::DeviceCreator create = gameSystem::FindDeviceCreator(id);
  if (create == nullptr) return nullptr;
  TDevice* device = create(id, x, y, kDeviceLayer);
  device->kind = Object::kKindDevice;
  device->typeId = id;
  device->factoryMark = TDevice::kFactoryMark;
  device->levelValue = value;
  device->showSigns = gameSystem::DeviceShowsSigns(id);
  if (gameSystem::DeviceMayBeForSale(id)) device->forSale = sale > 0;
  devices.push_back(device);
  if (const char* sound = gameSystem::DeviceWorkSound(id)) sounds.Register(device, sound);
  if (id == kTypeStaffPlace) StaffThePlace(device);
  return device;
}

}  // namespace Plumo

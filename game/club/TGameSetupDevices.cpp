// The set-up steps that fill the club floor: the HUD zone, the level's devices and the pseudo
// exit, the bonuses in the player's slots, and the list of placed types.
#include <string>

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Point.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/Staff_manager.h"
#include "game/club/TGame.h"
#include "game/club/TGameUIZone.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/data/bonusSystem.h"

namespace {

using Bonus = gameSystem::bonusSystem;

// Where the exit's device stands below the level's exit point.
constexpr std::int32_t kPseudoExitDrop = 40;
// Bonus devices: sale and value arguments.
constexpr std::int32_t kBonusSale = 5;
constexpr std::int32_t kBonusValue = 2;
// The fixed spots of the shop and the advertising robot.
constexpr std::int32_t kShopX = 666, kShopY = 30;
constexpr std::int32_t kAdvertX = 698, kAdvertY = 35;
// The extra article and shower stand this far from their neighbour.
constexpr std::int32_t kExtraSpacing = 96;

// The three slot uids of the current mode; -1 for an empty slot.
struct Slots {
  std::int32_t uid[3] = {-1, -1, -1};
};

Slots ReadSlots() {
  const Plumo::Levels_Manager& levels = Plumo::Levels_Manager::Instance();
  const wchar_t* prefix = levels.IsClassic() ? L"" : levels.IsRelax() ? L"relax_" : L"survival_";
  Slots slots;
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  for (int i = 0; i < 3; ++i)
    slots.uid[i] =
        profile.GetInteger(std::wstring(prefix) + L"bonus_slot_" + std::to_wstring(i + 1), -1);
  return slots;
}

}  // namespace

void TGame::sUI_zone::Draw(Plumo::Graphics& g) {
  g.PushState();
  DrawFrame(g, 0, 0);
  g.PopState();
}

void TGame::SetUIZone() {
  delete uiZone;
  uiZone = new sUI_zone();
  uiZone->images.push_back(Plumo::LoadClubPicture(sUI_zone::kPicture));
  uiZone->images.push_back(Plumo::LoadClubPicture(sUI_zone::kStarPicture));
  if (params != nullptr) {
    uiZone->x = static_cast<float>(params->tablo_x);
    uiZone->y = static_cast<float>(params->tablo_y);
    uiZone->width = params->tablo_wid;
    uiZone->height = params->tablo_hei;
  }
  uiZone->offsetX = 0;
  uiZone->offsetY = 0;
  uiZone->clickPriority = sUI_zone::kClickPriority;
}

void TGame::InitDeviceSystem() {
  ownDeviceSystem = std::make_unique<Plumo::DeviceSystem>();
  deviceSystem = ownDeviceSystem.get();
  if (record != nullptr) {
    for (const gameSystem::levelsSystem::LevelDeviceEntry& entry : record->devices) {
      const auto& v = entry.values;
      deviceSystem->CreateDevice(entry.name, v[0], v[1], v[2], v[4], v[3] == 1);
    }
  }
  deviceSystem->CreateDevice("PSEUDO_EXIT_DEVICE", Plumo::TruncFloat(exitX),
                             Plumo::TruncFloat(exitY + kPseudoExitDrop), 0, 0, false);
}

void TGame::InitBonusSystem() {
  if (deviceSystem == nullptr) return;
  const Slots slots = ReadSlots();
  Bonus* catalogue = nullptr;
  try {
    catalogue = &Bonus::Instance();
  } catch (const Bonus::cantLoadFile&) {
    // Start-up has already reported the file; the level goes on without bonuses.
    return;
  }
  Bonus& bonuses = *catalogue;
  bonuses.RefreshOwned();
  if (bonuses.HasBonus(Bonus::BONUS_DEVICE_UPGRADE)) {
    deviceSystem->workSpeedBonusOn = true;
    deviceSystem->workSpeedBonus = 1;
  }
  if (bonuses.HasBonus(Bonus::BONUS_DEVICE_UPGRADE_SECOND)) {
    deviceSystem->workSpeedBonusOn = true;
    deviceSystem->workSpeedBonus = 2;
  }
  const auto equipped = [&](std::int32_t kind) {
    return bonuses.IsKindInSlots(kind, slots.uid[0], slots.uid[1], slots.uid[2]);
  };
  // A bonus that needs a free place claims the first one left, or is not placed.
  const auto claim = [&](std::int32_t kind, Plumo::Point& at) {
    if (!equipped(kind) || !deviceSystem->HasFreePlace()) return false;
    at = deviceSystem->TakeFreePlace();
    return true;
  };
  const auto place = [&](const char* name, std::int32_t x, std::int32_t y) {
    deviceSystem->CreateDevice(name, x, y, kBonusSale, kBonusValue, false);
  };
  Plumo::Point at;
  if (claim(Bonus::BONUS_ROBOT_TRAINER, at) && staffManager != nullptr)
    staffManager->AddRobotTrainer(at.x, at.y);
  if (claim(Bonus::BONUS_ROBOT_FIXER, at) && staffManager != nullptr)
    staffManager->AddRobotFixer(at.x, at.y);
  if (claim(Bonus::BONUS_ENERGY_BAR, at)) place("BONUS_ENERGY_BAR", at.x, at.y);
  if (claim(Bonus::BONUS_FAN, at)) place("BONUS_FAN", at.x, at.y);
  // The shop and the advertising robot stand at fixed spots, yet use a place up.
  if (claim(Bonus::BONUS_SHOP, at)) place("BONUS_SHOP", kShopX, kShopY);
  if (claim(Bonus::BONUS_ADVERT_ROBOT, at)) place("BONUS_ADVERT_ROBOT", kAdvertX, kAdvertY);
  if (claim(Bonus::BONUS_FREEZE, at)) place("BONUS_FREEZE", at.x, at.y);
  if (claim(Bonus::BONUS_RELAX_CHAIR, at)) place("DEVICE_RELAX_CHAIR", at.x, at.y);
  // The extra article and shower stand beside one already on the floor; without one the club has
  // nowhere to put them.
  if (equipped(Bonus::BONUS_ARTICLE)) {
    if (deviceSystem->FindDeviceOfKind(Plumo::DeviceSystem::kTypeArticle) != nullptr) {
      at = deviceSystem->FindRightmostArticle();
      place("DEVICE_CLIENT_ARTICLE", at.x + kExtraSpacing, at.y);
    } else {
      Plumo::GameLog("TGame::InitBonusSystem(): no article on the floor, no extra article");
    }
  }
  if (equipped(Bonus::BONUS_SHOWER)) {
    if (deviceSystem->FindDeviceOfKind(Plumo::DeviceSystem::kTypeShower) != nullptr) {
      at = deviceSystem->FindLeftmostShower();
      place("DEVICE_SHOWER", at.x - kExtraSpacing, at.y);
    } else {
      Plumo::GameLog("TGame::InitBonusSystem(): no shower on the floor, no extra shower");
    }
  }
}

void TGame::reloadDevicesTypesList() {
  if (deviceSystem == nullptr) return;
  deviceSystem->placedTypes.clear();
  for (const Plumo::TDevice* device : deviceSystem->devices)
    deviceSystem->placedTypes.push_back(device->typeId);
}

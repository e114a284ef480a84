/*
 * Builds the room's decor for a stage and runs its door. LoadStageDecor reads the looks from the
 * profile, creates the floor, walls and street records with their pictures, and resets the door.
 * AddObjects then lends the records to a caller's list, while the manager stays their owner.
 * UpdateDoor is a small state machine driven by doorOpenRequest and counted in calls.
 */
#include "game/menus/interior/interierManager.h"

#include <algorithm>

#include "framework/util/StringUtils.h"
#include "game/club/ClubPictures.h"
#include "game/club/Object.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr const char* kFloorPictures = "data/stage_%d/floor_%d";
constexpr const char* kWallsPictures = "data/stage_%d/walls_%d";
constexpr const char* kStreetPicture = "data/stage_%d/outside_street";
constexpr const char* kDoorPicture = "data/stage_%d/door_anim";
constexpr const char* kSurvivalIcon = "data/ui/survival";
constexpr const char* kSmileDownIcon = "data/ui/smile_down";

}  // namespace

std::int32_t ClampInteriorLevel(std::int32_t value) {
  return std::clamp(value, 0, interierManager::kTopLevel);
}

// Floor and stage 3 give "Stage_3_floor"; any part other than the floor gets the walls key.
// Inter_upg_Window writes through the same function, so the format is shared.
std::wstring InteriorKey(std::int32_t part, std::int32_t stage) {
  return StrFormat(part == interierManager::kFloorPart ? L"Stage_%d_floor" : L"Stage_%d_walls",
                   stage);
}

interierManager::~interierManager() = default;

std::unique_ptr<interierManager::sUpgrade> interierManager::MakeRecord(std::int32_t part,
                                                                       const char* pattern,
                                                                       std::int32_t pictures,
                                                                       std::int32_t stage) {
  auto record = std::make_unique<sUpgrade>(this);
  record->part = part;
  // File numbers start at 1 and vector indices at 0: images[0] holds picture 1.
  for (std::int32_t n = 1; n <= pictures; ++n)
    record->images.push_back(LoadClubPicture(StrFormat(pattern, stage, n)));
  return record;
}

void interierManager::LoadStageDecor() {
  ++decorLoads;
  const Levels_Manager& levels = Levels_Manager::Instance();
  // This stage names the profile keys, while pictureStage names the picture paths. They come from
  // different calls, so do not swap them.
  const std::int32_t stage = levels.GetStageOfLevel(levels.GetCurrentLevel());
  const std::int32_t pictureStage = levels.GetStageOfLevel();
  // The profile can be edited by hand: only looks the room has are taken, and the pending
  // values repair the stored ones at the next result screen.
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::int32_t walls =
      ClampInteriorLevel(profile.GetInteger(InteriorKey(kWallsPart, stage), 0));
  const std::int32_t floor =
      ClampInteriorLevel(profile.GetInteger(InteriorKey(kFloorPart, stage), 0));
  profile.SetLevelValue(InteriorKey(kFloorPart, stage), floor);
  profile.SetLevelValue(InteriorKey(kWallsPart, stage), walls);

  // The list holds plain pointers to the records, so it is emptied before they are replaced and
  // destroyed. Floor first, walls second is the order that IsFirstUpgradeOn, IsSecondUpgradeOn and
  // the upgrade window index by.
  upgrades.clear();
  floorRecord = MakeRecord(kFloorPart, kFloorPictures, 3, pictureStage);
  floorRecord->level = floor;
  floorRecord->isOn = floor > 0;
  upgrades.push_back(floorRecord.get());
  wallsRecord = MakeRecord(kWallsPart, kWallsPictures, 3, pictureStage);
  wallsRecord->x = -1.0f;
  wallsRecord->offsetX = 0;
  wallsRecord->offsetY = 0;
  wallsRecord->width = 800;
  wallsRecord->height = 96;
  wallsRecord->level = walls;
  wallsRecord->isOn = walls > 0;
  upgrades.push_back(wallsRecord.get());

  survivalIcon = LoadClubPicture(kSurvivalIcon);
  smileDownIcon = LoadClubPicture(kSmileDownIcon);

  // Not added to upgrades, since the street has no look to choose; it reaches the caller through
  // AddObjects.
  streetRecord = std::make_unique<sUpgrade>(this);
  streetRecord->part = kStreetPart;
  streetRecord->y = -1.0f;
  streetRecord->images.push_back(LoadClubPicture(StrFormat(kStreetPicture, pictureStage)));

  doorHoldTicks = 0;
  doorHoldLimit = 100;
  doorOpenRequest = false;
  doorAnimating = false;
  doorFrame = 0;
  doorTimer = 0;
  // Calls of UpdateDoor per picture: 5 while opening, 10 while closing.
  doorFrameDelays = {5, 10};
  doorStep = 1;
  LoadDoor(pictureStage);
  doorFrameDue = false;
}

void interierManager::LoadDoor(std::int32_t stage) {
  const TXML_params* params = TInstances::Instance().Params;
  const std::size_t entries = params != nullptr ? params->interierDoorsCoords.size() : 0;
  // Stage 1 uses entry 0. Stage 0 gives -1, and the check below rejects it before the cast to an
  // unsigned index.
  const std::int64_t index = static_cast<std::int64_t>(stage) - 1;
  doorPlaced = index >= 0 && static_cast<std::size_t>(index) < entries;
  if (doorPlaced) {
    doorX = params->interierDoorsCoords[static_cast<std::size_t>(index)].x;
    doorY = params->interierDoorsCoords[static_cast<std::size_t>(index)].y;
  } else {
    doorX = doorY = 0;
    GameLog(StrFormat("interierManager: no door point for stage %d", stage));
  }
  doorImage.clear();
  doorImage.push_back(LoadClubPicture(StrFormat(kDoorPicture, stage)));
  if (PlumoImage* picture = doorImage.front().Get()) {
    picture->SetNumRows(1);
    picture->SetNumCols(kDoorCels);
    picture->SetNumCels(kDoorCels);
  }
}

void interierManager::AddObjects(std::vector<Object*>& list) {
  // Records not loaded yet are skipped. The pointers handed out become invalid at the next
  // LoadStageDecor, which replaces the records.
  for (sUpgrade* record : {floorRecord.get(), streetRecord.get(), wallsRecord.get()})
    if (record != nullptr) list.push_back(record);
}

bool interierManager::IsFirstUpgradeOn() const { return !upgrades.empty() && upgrades[0]->isOn; }

bool interierManager::IsSecondUpgradeOn() const {
  return upgrades.size() >= 2 && upgrades[1]->isOn;
}

void interierManager::UpdateDoor() {
  const std::int32_t cels = DoorCelCount();
  if (doorOpenRequest) {
    // A request lasts 100 calls and is then withdrawn here; setting it again meanwhile does not
    // restart the count.
    if (++doorHoldTicks >= doorHoldLimit) {
      doorHoldTicks = 0;
      doorOpenRequest = false;
    }
    doorAnimating = true;
    // A step of -1 means the door has fully opened or is closing. While the request lasts, it is
    // held on the last picture, and the zeroed timer never reaches the closing delay. A request
    // during closing makes it jump back to fully open.
    if (doorStep == -1) {
      doorFrame = cels - 1;
      doorTimer = 0;
    }
  }
  if (doorAnimating) {
    const std::size_t which = doorStep == 1 ? 0 : 1;
    // Without an entry for the direction the door moves one picture per call.
    const std::int32_t delay = which < doorFrameDelays.size() ? doorFrameDelays[which] : 1;
    if (++doorTimer >= delay) {
      doorTimer = 0;
      doorFrameDue = true;
    }
  }
  if (doorAnimating && doorFrameDue) {
    doorFrameDue = false;
    doorFrame += doorStep;
    // Past the last picture the direction flips but the animation stays on, so closing follows
    // once the request is gone. With 4 pictures, opening shows 1, 2, 3 at calls 5, 10, 15 and
    // flips at call 20.
    if (doorFrame >= cels) {
      doorFrame = cels - 1;
      doorStep = -doorStep;
    } else if (doorFrame < 0) {
      // Closed again: the step flips back to opening, and the door rests until the next request.
      doorFrame = 0;
      doorStep = -doorStep;
      doorAnimating = false;
    }
  }
}

}  // namespace Plumo

/*
 * Owns the level's devices and answers questions about them by walking the list in order, so among
 * equals the earlier device wins. The drop search measures a carried client's shrunken box against
 * each device square, while the exercise picks filter the list and draw from what is left. The
 * staff queue only borrows device pointers; the dispatch step reads it on each tick. Sale prices
 * climb a ladder held by the level, not by this class.
 */
#include "game/club/DeviceSystem.h"

#include <algorithm>
#include <cmath>

#include "framework/util/Random.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

// Types no client exercises on: article, relax chair, shower, the placed bonuses, free places,
// juice, towel, staff place and pseudo exit.
bool IsExerciseType(std::int32_t type) {
  // A type id not listed here counts as an exercise device, so a new type that clients do not
  // exercise on has to be added.
  switch (type) {
    case 0:
    case 7:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
      return false;
    default:
      return true;
  }
}

// A device that was never for sale is usable from the start; one for sale only once bought.
bool Usable(const TDevice& device) { return !device.forSale || device.bought; }

// The type of a random entry, kTypeNone for an empty set.
std::int32_t PickType(const std::vector<const TDevice*>& set) {
  // The draw is over devices, not types: with types 3, 3 and 5 on the floor, type 3 holds two of
  // the three entries. In an empty set no index passes the size test.
  const std::int32_t r = RandRange(static_cast<std::uint32_t>(set.size()));
  if (r >= 0 && static_cast<std::size_t>(r) < set.size())
    return set[static_cast<std::size_t>(r)]->typeId;
  return DeviceSystem::kTypeNone;
}

// Percent shrink of a carried client's box before the overlap test.
constexpr std::int32_t kShrinkWidthPercent = 30;
constexpr std::int32_t kShrinkHeightPercent = 40;
constexpr std::int32_t kDeviceSquare = 128;

}  // namespace

DeviceSystem::DeviceSystem() : tickImage(LoadClubPicture(kTickPicture)) {
  DeviceSoundRegistry::Instance();
}

DeviceSystem::~DeviceSystem() {
  // The devices go first, so their destructors run before the sound registry is stopped and
  // cleared.
  for (TDevice* device : devices) delete device;
  devices.clear();
  DeviceSoundRegistry::Instance().StopAll();
  DeviceSoundRegistry::Instance().Clear();
}

TDevice* DeviceSystem::FindDeviceOfKind(std::int32_t typeId) const {
  for (TDevice* device : devices)
    if (device != nullptr && device->typeId == typeId) return device;
  return nullptr;
}

TDevice* DeviceSystem::FindStaffPlace() const { return FindDeviceOfKind(kTypeStaffPlace); }

// A shower still working is passed over even when its client pointer is already null.
TDevice* DeviceSystem::FindFreeShower() const {
  for (TDevice* device : devices)
    if (device->typeId == kTypeShower && device->client == nullptr && !device->working)
      return device;
  return nullptr;
}

const TDevice* DeviceSystem::SelectedClientTarget() const {
  TGame* level = TInstances::Instance().Game;
  if (level == nullptr || level->clientsManager == nullptr) return nullptr;
  const Client* selected = level->clientsManager->heldClient;
  return selected != nullptr ? selected->device : nullptr;
}

// The held client's target may still have no client set, so it is excluded by pointer. With no
// such target, reserved is null and excludes nothing.
TDevice* DeviceSystem::FindFreeArticle() const {
  const TDevice* reserved = SelectedClientTarget();
  for (TDevice* device : devices)
    if (device->typeId == kTypeArticle && device->client == nullptr && device != reserved)
      return device;
  return nullptr;
}

bool DeviceSystem::HasUsableDeviceOfKind(std::int32_t typeId) const {
  for (const TDevice* device : devices)
    if (device->typeId == typeId && Usable(*device)) return true;
  return false;
}

Point DeviceSystem::FindRightmostArticle() const {
  const TDevice* best = nullptr;
  for (const TDevice* device : devices)
    if (device->typeId == kTypeArticle && (best == nullptr || device->x > best->x)) best = device;
  if (best == nullptr) return Point(0, 0);
  return Point(TruncFloat(best->x), TruncFloat(best->y));
}

Point DeviceSystem::FindLeftmostShower() const {
  const TDevice* best = nullptr;
  for (const TDevice* device : devices)
    if (device->typeId == kTypeShower && (best == nullptr || device->x < best->x)) best = device;
  if (best == nullptr) return Point(kNoShower, kNoShower);
  return Point(TruncFloat(best->x), TruncFloat(best->y));
}

bool DeviceSystem::HasFreePlace() const {
  return std::any_of(freePlaces.begin(), freePlaces.end(),
                     [](const FreePlace& place) { return !place.taken; });
}

Point DeviceSystem::TakeFreePlace() {
  for (FreePlace& place : freePlaces) {
    if (place.taken) continue;
    place.taken = true;
    return Point(place.x, place.y);
  }
  // The same answer could also be a real place at the corner, so callers that must tell the two
  // apart ask HasFreePlace first.
  return Point(0, 0);
}

void DeviceSystem::CollectDevices(std::vector<TDevice*>& out) const {
  out.insert(out.end(), devices.begin(), devices.end());
}

void DeviceSystem::ClearHighlights() {
  for (TDevice* device : devices) device->dropHighlight = false;
}

void DeviceSystem::UpdateF(float dt) {
  for (TDevice* device : devices) device->UpdateF(dt);
}

// Touching edges do not count: a rectangle from x 0 with width 10 and another starting at x 10 do
// not overlap.
bool RectsOverlap(const Rect& a, const Rect& b) {
  if (b.x + b.width <= a.x || b.y + b.height <= a.y || b.x >= a.x + a.width) return false;
  return b.y < a.y + a.height;
}

// Finds the free device, fit for this client, whose centre is nearest to the centre of the
// client's shrunken box, among those whose square the box overlaps. It also stores the unshrunken
// box in the client unless dropBoxFixed is set.
TDevice* DeviceSystem::FindDropTarget(Client* client, std::int32_t dx, std::int32_t dy) {
  if (devices.empty() || client == nullptr) return nullptr;
  if (!client->dropBoxFixed) {
    // The picture rectangle's offsets, not the client's place: the box follows the pointer.
    client->dropBox =
        Rect(client->offsetX + dx, client->offsetY + dy, client->width, client->height);
  }
  // A copy, so that the shrinking does not build up in dropBox from call to call.
  Rect box = client->dropBox;
  // A 100 x 150 box loses 30 and 60; moved by half of that, 15 and 30, it keeps its centre and
  // measures 70 x 90. The client thus has to be well over a device to hit it.
  const std::int32_t sw = (kShrinkWidthPercent * box.width) / 100;
  const std::int32_t sh = (kShrinkHeightPercent * box.height) / 100;
  box.x += sw / 2;
  box.y += sh / 2;
  box.width -= sw;
  box.height -= sh;
  const float centreX = static_cast<float>(box.x + box.width / 2);
  const float centreY = static_cast<float>(box.y + box.height / 2);

  float best = kFarAway;
  TDevice* found = nullptr;
  for (TDevice* device : devices) {
    // A relax chair needs no matching order, but like the others it must be free, unbroken, usable
    // and open to clients. A towel is refused even when the client has an order for it.
    const bool free = device->client == nullptr;
    const bool mayUse =
        free && (client->HasOrderFor(device->typeId) || device->typeId == kTypeRelaxChair);
    if (!mayUse || device->typeId == kTypeTowel || device->IsBroken() || !Usable(*device) ||
        !device->takesClients) {
      continue;
    }
    const Rect square(TruncFloat(device->x), TruncFloat(device->y), kDeviceSquare, kDeviceSquare);
    if (!RectsOverlap(box, square)) continue;
    const float ddx = centreX - static_cast<float>(square.x + kDeviceSquare / 2);
    const float ddy = centreY - static_cast<float>(square.y + kDeviceSquare / 2);
    const float distance = std::sqrt(ddx * ddx + ddy * ddy);
    if (distance < best) {
      best = distance;
      found = device;
    }
  }
  return found;
}

std::vector<const TDevice*> DeviceSystem::ExerciseDevices(std::int32_t except) const {
  std::vector<const TDevice*> out;
  for (const TDevice* device : devices)
    if (IsExerciseType(device->typeId) && Usable(*device) && device->typeId != except)
      out.push_back(device);
  return out;
}

std::int32_t DeviceSystem::PickRandomExerciseType() const { return PickType(ExerciseDevices(-1)); }

// The fallback can return t itself: if the only usable exercise devices are of type 3, asking for
// anything but 3 still gives 3.
std::int32_t DeviceSystem::PickRandomExerciseTypeExcept(std::int32_t t) const {
  const std::vector<const TDevice*> set = ExerciseDevices(t);
  if (set.empty()) return PickRandomExerciseType();
  return PickType(set);
}

// A device already waiting keeps its place and is not entered twice.
void DeviceSystem::AddToStaffQueue(TDevice* device) {
  if (FindInStaffQueue(device) == -1) staffQueue.push_back(device);
}

std::int32_t DeviceSystem::FindInStaffQueue(const TDevice* device) const {
  for (std::size_t i = 0; i < staffQueue.size(); ++i)
    if (staffQueue[i] == device) return static_cast<std::int32_t>(i);
  return -1;
}

// The others keep their order, and a device that is not queued changes nothing.
void DeviceSystem::RemoveFromStaffQueue(TDevice* device) {
  staffQueue.erase(std::remove(staffQueue.begin(), staffQueue.end(), device), staffQueue.end());
}

void DeviceSystem::RaiseSalePrices() {
  TGame* level = TInstances::Instance().Game;
  if (level == nullptr || Levels_Manager::Instance().IsClassic()) return;
  // The step rises even when the ladder is empty.
  level->devicePriceStep += 1;
  const std::vector<std::int32_t>& ladder = level->devicePriceLadder;
  if (ladder.empty()) return;
  // The rung is clamped to the ladder: with three rungs, step 1 takes index 1 and step 5 stays on
  // the last, index 2. A negative step takes index 0.
  const std::size_t rung =
      std::min(static_cast<std::size_t>(std::max(level->devicePriceStep, 0)), ladder.size() - 1);
  // Devices already bought keep the price they had.
  for (TDevice* device : devices)
    if (device->forSale && !device->bought) device->price = ladder[rung];
}

}  // namespace Plumo

// A quick player of any classic level, with the mouse alone: it buys what is for sale, hires
// staff while a hire is affordable and a slot is free, calls a trainer to every client who
// trains alone and a repair to every broken machine, carries each client who stands ready to a
// free machine its order wants, and sends it to the shower with a right click when nothing else
// is left on its order.
#include <algorithm>
#include <vector>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/Staff_manager.h"
#include "game/club/Staffs_UI_button.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/UI_folder_manager.h"
#include "game/devices/bonuses/bonusCharged.h"
#include "tests/game/playthrough/PlaythroughSupport.h"

namespace playthrough {

namespace {

// Open items other than the shower.
bool WantsMoreThanShower(const Plumo::Client& c) {
  if (!c.order) return false;
  for (const Plumo::OrderItem& item : *c.order)
    if (item.open && item.deviceType != Plumo::DeviceSystem::kTypeShower) return true;
  return false;
}

constexpr std::int32_t kJuice = 21;
constexpr std::int32_t kTowel = 22;

// The juice and towel tables make items that go to the clients who want them.
bool IsTable(const Plumo::TDevice& d) { return d.typeId == kJuice || d.typeId == kTowel; }

// A machine a carried client can use now.
bool Usable(const Plumo::TDevice& d) {
  return Free(d) && !d.IsBroken() && (!d.forSale || d.bought) && d.takesClients;
}

// Where a click acts on the device: its sign's hover rectangle, else its square.
Plumo::Rect ClickSpot(Plumo::TDevice& d) {
  return d.hoverRect.width > 0 && d.hoverRect.height > 0 ? d.hoverRect : d.GetRect();
}

}  // namespace

bool PlaythroughTest::PlayerMove(TGame& level) {
  if (level.heldObjectId != -1 || level.clientsManager->heldClient != nullptr) return false;
  std::vector<Plumo::TDevice*> devices = level.deviceSystem->devices;
  for (Plumo::TDevice* d : devices) {
    if (d == nullptr) continue;
    // A charged fan or freeze is switched on while clients are in the club.
    if (auto* bonus = dynamic_cast<gameSystem::bonusCharged*>(d);
        bonus != nullptr && bonus->charged && !bonus->working &&
        !level.clientsManager->clients.empty()) {
      ClickAt(RectOf(*d));
      return true;
    }
    if (d->forSale && !d->bought && level.money >= d->price) {
      ClickAt(ClickSpot(*d));
      return true;
    }
    if (d->IsBroken() && !d->repairCalled && d->staff == nullptr && !d->staffComing &&
        !d->working) {
      ClickAt(ClickSpot(*d));
      return true;
    }
    if (d->typeId != Plumo::DeviceSystem::kTypeShower && d->clientWorking && d->client != nullptr &&
        d->staff == nullptr && !d->staffComing && !d->trainCalled && d->working) {
      ClickAt(ClickSpot(*d));
      return true;
    }
  }
  // The money goes to a machine for sale before a hire.
  const bool saving = std::any_of(devices.begin(), devices.end(), [](const Plumo::TDevice* d) {
    return d != nullptr && d->forSale && !d->bought;
  });
  if (!saving && level.uiFolderManager != nullptr && !level.uiFolderManager->folders.empty()) {
    auto* hire =
        dynamic_cast<Plumo::Staffs_UI_button*>(level.uiFolderManager->folders.front().get());
    const gameSystem::levelsSystem::LevelRecord* record = level.GetRecord();
    const std::size_t staff =
        level.staffManager != nullptr ? level.staffManager->GetStaff().size() : 0;
    if (hire != nullptr && record != nullptr && hire->canAfford && !hire->hireStarted &&
        !hire->working && static_cast<std::int32_t>(staff) < record->staffMax) {
      ClickAt(RectOf(*hire));
      return true;
    }
  }
  for (Plumo::TDevice* table : devices) {
    if (table == nullptr || !IsTable(*table)) continue;
    const std::int32_t kind = table->typeId == kJuice ? Plumo::HAND_JUICE : Plumo::HAND_TOWEL;
    Plumo::Client* wanting = level.clientsManager->FindClientForHandObject(kind);
    if (wanting == nullptr || wanting->device == nullptr) continue;
    if (table->handObjectId != -1) {
      // A right click on the item lying there sends it to the client who wants it.
      if (Plumo::HandObject* item = level.FindHandObjectById(table->handObjectId)) {
        if (!item->IsInUseState()) continue;
        ClickAt(RectOf(*item), 2);
        return true;
      }
    } else if (!table->working && !level.IsDeviceTargeted(table)) {
      // The order sign starts the making.
      ClickAt(ClickSpot(*table));
      return true;
    }
  }
  for (Plumo::Client* c : std::vector<Plumo::Client*>(level.clientsManager->clients)) {
    if (c == nullptr || !Ready(level, *c)) continue;
    for (Plumo::TDevice* d : devices) {
      if (d == nullptr || d == c->device || IsTable(*d) || !Usable(*d) ||
          !c->HasOrderFor(d->typeId))
        continue;
      if (d->typeId == Plumo::DeviceSystem::kTypeShower) continue;
      ClickAt(RectOf(*c));
      if (level.clientsManager->heldClient != c) {
        ADD_FAILURE() << "client " << c->id << " was not picked";
        return false;
      }
      ClickAt(RectOf(*d));
      return true;
    }
    if (c->WantsShower() && !WantsMoreThanShower(*c)) {
      Plumo::TDevice* shower = level.deviceSystem->FindFreeShower();
      if (shower == nullptr || !Free(*shower)) continue;
      ClickAt(RectOf(*c), 2);
      return true;
    }
  }
  return false;
}

}  // namespace playthrough

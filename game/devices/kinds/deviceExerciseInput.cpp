// The exercise devices' clicks: what the player carries is sent, refused or handed over; an
// empty hand calls staff or buys the device.
#include "game/club/Client.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/devices/kinds/CarriedClient.h"
#include "game/devices/kinds/deviceExercise.h"

namespace gameSystem {

namespace {

// Where a delivered item is put away.
constexpr float kAwayX = -100.0f;
constexpr float kAwayY = -100.0f;
// The sale task's parameter of a juice and of a towel.
constexpr std::int32_t kJuiceSale = 0;
constexpr std::int32_t kTowelSale = 1;

}  // namespace

void deviceExercise::MouseEnter() {
  if ((IsBroken() && !staffComing) || client != nullptr || (forSale && !bought)) hovered = true;
}

void deviceExercise::MouseLeave() { hovered = false; }

void deviceExercise::CancelStaffCall() {
  Plumo::DeviceSystem* registry = Registry();
  if (!hovered || registry == nullptr || registry->FindInStaffQueue(this) == -1) return;
  registry->RemoveFromStaffQueue(this);
  if (IsBroken()) repairCalled = false;
}

void deviceExercise::MouseDown() {
  if (game == nullptr) return;
  if (game->heldObjectId != -1) {
    DropHeldObject();
  } else if (hovered) {
    ClickEmptyHanded();
  }
}

void deviceExercise::DropHeldObject() {
  const std::int32_t kind = game->GetHandObjectKindById(game->heldObjectId);
  if (kind == Plumo::HAND_STAFF) {
    if (staff == nullptr && !staffComing) {
      game->SendClientToDevice(this);
      game->clickConsumed = 1;
    }
    return;
  }
  if (kind == Plumo::HAND_CLIENT) {
    if (client == nullptr) {
      Plumo::Client* held = CarriedClient(*this);
      if (!IsBroken() && (!forSale || bought) && held != nullptr && held->HasOrderFor(typeId)) {
        game->SendClientToDeviceSecondSpot(this);
      } else {
        game->PlayActionSound();
      }
    } else if (!working) {
      client->HandleClick();
    }
    return;
  }
  Plumo::HandObject* item = game->FindHandObjectById(game->heldObjectId);
  if (client == nullptr || item == nullptr || !item->IsInUseState() ||
      !client->WantsHandObject(kind)) {
    return;
  }
  client->ServeHandObject(kind);
  if (game->taskList != nullptr)
    game->taskList->AddSellProgress(kind == Plumo::HAND_JUICE ? kJuiceSale : kTowelSale, 1);
  item->SetPosition(kAwayX, kAwayY);
  game->heldObjectId = -1;
  game->clickConsumed = 1;
  item->MarkDelivered();
  item->MarkTaken();
}

void deviceExercise::ClickEmptyHanded() {
  Plumo::DeviceSystem* registry = Registry();
  if (IsBroken() && !repairCalled && !staffComing && !working) {
    repairCalled = true;
    game->clickConsumed = 1;
    if (registry != nullptr) registry->AddToStaffQueue(this);
  } else if (staff == nullptr && client != nullptr && working && !staffComing) {
    trainCalled = true;
    if (registry != nullptr) registry->AddToStaffQueue(this);
  } else if (forSale && !bought) {
    if (game->money >= price) {
      forSale = false;
      SetBought(true);
      OnBought();
    } else {
      game->PlayActionSound();
    }
  }
}

}  // namespace gameSystem

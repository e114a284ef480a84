// The exercise devices' clicks: what the player carries is sent, refused or handed over; an
// empty hand calls staff or buys the device.
#include "game/club/Client.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/devices/kinds/CarriedClient.h"
#include "game/devices/kinds/deviceExercise.h"

namespace gameSystem {

// Hover is set only when the device is broken with no staff on the way, holds a client, or is
// still for sale. An empty-handed click and CancelStaffCall both need it; a click with something
// in the hand does not.
void deviceExercise::MouseEnter() {
  if ((IsBroken() && !staffComing) || client != nullptr || (forSale && !bought)) hovered = true;
}

void deviceExercise::MouseLeave() { hovered = false; }

void deviceExercise::CancelStaffCall() {
  Plumo::DeviceSystem* registry = Registry();
  if (!hovered || registry == nullptr || registry->FindInStaffQueue(this) == -1) return;
  registry->RemoveFromStaffQueue(this);
  // With repairCalled cleared, the next empty-handed click can queue the repair again.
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
    // One staff member at a time: if one is present or on the way, the click sends nobody.
    if (staff == nullptr && !staffComing) {
      game->SendClientToDevice(this);
      game->clickConsumed = 1;
    }
    return;
  }
  if (kind == Plumo::HAND_CLIENT) {
    if (client == nullptr) {
      Plumo::Client* held = CarriedClient(*this);
      // The null check must stay ahead of HasOrderFor, which is called through held.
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
  // A towel or a juice for the client at the device.
  game->HandOverAtDevice(this);
}

void deviceExercise::ClickEmptyHanded() {
  Plumo::DeviceSystem* registry = Registry();
  // A broken device comes first. Once its repair is called, this test fails and the click falls
  // through to the training and purchase branches.
  if (IsBroken() && !repairCalled && !staffComing && !working) {
    repairCalled = true;
    game->clickConsumed = 1;
    if (registry != nullptr) registry->AddToStaffQueue(this);
  } else if (staff == nullptr && client != nullptr && working && !staffComing) {
    trainCalled = true;
    if (registry != nullptr) registry->AddToStaffQueue(this);
  } else if (forSale && !bought) {
    // Money equal to the price is enough.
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

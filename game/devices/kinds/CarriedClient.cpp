/*
 * Answers what the player carries by asking the device's level, and treats a missing level as
 * empty hands.
 */
#include "game/devices/kinds/CarriedClient.h"

#include "game/club/ClientsManager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"

namespace gameSystem {

Plumo::Client* CarriedClient(const Plumo::TDevice& device) {
  const TGame* level = device.game;
  return level != nullptr && level->clientsManager != nullptr ? level->clientsManager->heldClient
                                                              : nullptr;
}

bool Carries(const Plumo::TDevice& device, std::int32_t handKind) {
  TGame* level = device.game;
  // An id of -1 means nothing is held, so it is ruled out before the kind is looked up.
  return level != nullptr && level->heldObjectId != -1 &&
         level->GetHandObjectKindById(level->heldObjectId) == handKind;
}

}  // namespace gameSystem

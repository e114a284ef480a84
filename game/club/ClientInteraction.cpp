// The player's hand on a client: hovering it, picking it up, dropping the carried client on its
// device or swapping the two on a relax chair, and handing it the carried towel, juice or energy
// bar.
#include "framework/app/PlumoAppBase.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/devices/bonuses/bonusEnergyBar.h"

namespace Plumo {

namespace {

constexpr int kHandCursor = 1;

// The client is at a device it has not used yet and can use now.
bool WantsItsDevice(const Client& client) {
  return client.device != nullptr && client.HasOrderFor(client.device->typeId) &&
         !client.device->IsBroken();
}

// The placed energy bar table whose plate the cursor carries; none otherwise.
gameSystem::bonusEnergyBar* CarriedPlateTable(const TGame& level) {
  if (level.heldObjectId == -1 || level.deviceSystem == nullptr ||
      level.GetHandObjectKindById(level.heldObjectId) != HAND_PLATE)
    return nullptr;
  return dynamic_cast<gameSystem::bonusEnergyBar*>(
      level.deviceSystem->FindDeviceOfKind(gameSystem::bonusEnergyBar::kTypeId));
}

// The cursor carries the client (hidden meanwhile); at a device it still wants, it goes to the
// second spot there.
void PickUp(Client& client, TGame& level) {
  client.visible = false;
  TGame::UpdateCursor(&level, 0);
  level.heldObjectId = level.CreateHandObject(HAND_CLIENT, client.clientType);
  if (level.clientsManager != nullptr) level.clientsManager->heldClient = &client;
  level.pickedUpThisClick = 1;
  if (HandObject* carrier = level.FindHandObjectById(level.heldObjectId))
    carrier->carriedClient = &client;
  if (WantsItsDevice(client)) level.SendClientToDeviceSecondSpot(client.device);
}

void Unhover(Client& client) {
  ClientsManager* manager = client.Manager();
  if (manager == nullptr || manager->hoveredClient != &client) return;
  client.highlight = false;
  manager->hoveredClient = nullptr;
}

}  // namespace

void Client::HandleClick() {
  if (game == nullptr) return;
  TGame& level = *game;
  if (level.IsClientInTransit(this)) return;
  if (level.deviceSystem != nullptr) level.deviceSystem->ClearHighlights();
  if (gameSystem::bonusEnergyBar* table = CarriedPlateTable(level)) {
    level.clickConsumed = 1;
    table->ServeClient(this);
    RenewMoodPicture();
    return;
  }
  if (locked) return;
  if (level.heldObjectId == -1) {
    PickUp(*this, level);
    return;
  }
  HandObject* held = level.FindHandObjectById(level.heldObjectId);
  if (held == nullptr) return;
  if (held->handKind == HAND_CLIENT) {
    Client* other = held->carriedClient;
    if (other == nullptr || device == nullptr) return;
    ClientsManager* manager = level.clientsManager;
    if (WantsItsDevice(*this)) {
      if (device->client == this) device->client = nullptr;
      TDevice* noted = other->device;
      level.SendClientToDevice(device);
      device = noted != nullptr && noted->typeId != kSeat ? noted : nullptr;
      PickUp(*this, level);
      return;
    }
    if (device->typeId != kRelaxChair) return;
    TDevice* chair = device;
    TDevice* from = other->device;
    if (chair == from || (from != nullptr && from->typeId == kSeat)) {
      level.clickConsumed = 1;
      if (manager != nullptr) manager->heldClient = other;
      level.SendClientToDeviceSecondSpot(chair == from ? chair : from);
      return;
    }
    device = from;
    other->device = chair;
    if (from != nullptr) from->client = this;
    if (manager != nullptr) manager->heldClient = other;
    level.SendClientToDeviceSecondSpot(chair);
    chair->client = other;
    PickUp(*this, level);
    return;
  }
  if (held->handKind == HAND_TOWEL || held->handKind == HAND_JUICE) {
    if (!(WantsHandObject(HAND_JUICE) || WantsHandObject(HAND_TOWEL)) || device == nullptr) return;
    Unhover(*this);
    level.SendClientToDeviceSecondSpot(device);
  }
}

bool Client::MouseOver(std::int32_t px, std::int32_t py) {
  if (locked) return false;
  float left = 0.0f, top = 0.0f;
  FootToTopLeft(left, top);
  const std::int32_t rx = TruncFloat(left + static_cast<float>(offsetX));
  const std::int32_t ry = TruncFloat(top + static_cast<float>(offsetY));
  if (px < rx || px >= rx + width || py < ry || py >= ry + height) return false;
  if (game == nullptr || game->heldObjectId == -1) {
    if (gApp != nullptr) gApp->SetCursor(kHandCursor);
    return true;
  }
  const HandObject* held = game->FindHandObjectById(game->heldObjectId);
  if (held == nullptr || !held->IsInUseState() || !WantsHandObject(held->handKind)) return false;
  highlight = true;
  return true;
}

}  // namespace Plumo

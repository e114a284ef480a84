// Stand-ins until the level's input lands: a carried client is put on the device at once, a
// carried item is reserved by it, and the cursor is emptied.
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/HandObject.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"

namespace {

void Land(TGame& level, Plumo::TDevice* device, bool secondSpot) {
  if (device == nullptr) return;
  Plumo::HandObject* item = level.FindHandObjectById(level.heldObjectId);
  Plumo::Client* carried =
      level.clientsManager != nullptr ? level.clientsManager->heldClient : nullptr;
  if (carried != nullptr && (item == nullptr || item->handKind == Plumo::HAND_CLIENT)) {
    if (secondSpot) {
      carried->SetTargetDeviceSecondSpot(device);
    } else {
      carried->SetTargetDevice(device);
    }
    device->client = carried;
    carried->visible = true;
    carried->landed = true;
    level.clientsManager->heldClient = nullptr;
    if (item != nullptr) {
      item->MarkTaken();
      item->MarkDelivered();
    }
  } else if (item != nullptr && item->IsInUseState()) {
    device->Reserve(item->instanceId);
  }
  level.heldObjectId = -1;
}

}  // namespace

void TGame::SendClientToDevice(Plumo::TDevice* device) { Land(*this, device, false); }

void TGame::SendClientToDeviceSecondSpot(Plumo::TDevice* device) { Land(*this, device, true); }

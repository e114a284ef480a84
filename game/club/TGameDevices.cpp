// Where carried things go: the flights of a carried client or item to a device, the hand-over of
// an item to a client, the slide of a picked-up item towards the pointer, and the making of hand
// objects.
#include <cmath>
#include <string>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/FlyingItem.h"
#include "game/club/HandObject.h"
#include "game/club/Staff_manager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/TXML_params.h"

namespace {

// A carried client's flight starts this far up and left of the pointer.
constexpr float kClientGrab = 30.0f;

// The picture rectangle of the client type's standing animation; empty without one.
Plumo::TXML_params::Rect StandRect(const Plumo::TXML_params* params, std::int32_t clientType) {
  // Missing params, a missing "stand" animation and a type outside the rect list all give the
  // default rectangle, so callers need no check of their own.
  const Plumo::TXML_params::ClientAnim* stand = params ? params->ClientAnimation("stand") : nullptr;
  if (stand == nullptr || clientType < 0 ||
      static_cast<std::size_t>(clientType) >= stand->rect.size())
    return {};
  return stand->rect[static_cast<std::size_t>(clientType)];
}

// Where a carried client lands at the device's first spot.
Plumo::FlyingItem::PointF FirstSpotLanding(const Plumo::TDevice& device,
                                           const Plumo::TXML_params::Rect& p) {
  // The flight moves a picture's top left corner, so the bottom middle of the standing figure is
  // taken off the spot. With spot1X 300, workOffsetX 5 and a rectangle of x 10, w 40, the flight
  // ends at 300 + 5 - 30 = 275.
  return {
      device.spot1X + static_cast<float>(device.workOffsetX) - static_cast<float>(p.x + p.w / 2),
      device.spot1Y + static_cast<float>(device.workOffsetY) - static_cast<float>(p.y + p.h)};
}

// Starts the flight of the held client or item to the device.
void Launch(TGame& level, Plumo::TDevice* device, bool secondSpot) {
  const float cx = static_cast<float>(level.CursorX());
  const float cy = static_cast<float>(level.CursorY());
  Plumo::HandObject* held = level.FindHandObjectById(level.heldObjectId);
  if (held == nullptr) return;
  device->targeted = true;
  if (held->kind == Plumo::Object::kKindClient) {
    if (level.clientsManager == nullptr) return;
    Plumo::Client* client = level.clientsManager->heldClient;
    // The manager lets go of the client here; from now on the transfer made below carries it.
    level.clientsManager->heldClient = nullptr;
    if (client == nullptr) return;
    // A client moved from another device frees that one. Dropped back on the device it already
    // has, it keeps its place there.
    if (client->device != nullptr && client->device != device) client->device->client = nullptr;
    client->dropBox = Plumo::Rect();
    client->dropBoxFixed = false;
    client->visible = false;
    if (secondSpot) {
      client->SetTargetDeviceSecondSpot(device);
    } else {
      client->SetTargetDevice(device);
    }
    device->clientWorking = false;
    client->landed = false;
    client->locked = true;
    const Plumo::TXML_params::Rect p = StandRect(level.params, client->clientType);
    Plumo::FlyingItem::PointF end = FirstSpotLanding(*device, p);
    // Only the relax chair keeps the first-spot landing for a second-spot flight; other devices
    // give their own point for this client.
    if (secondSpot && device->typeId != Plumo::Client::kRelaxChair) {
      const Plumo::Point point = device->GetClientPoint(client);
      end = {static_cast<float>(point.x), static_cast<float>(point.y)};
    }
    auto* item = new Plumo::FlyingItem();
    // A second-spot flight starts right at the pointer, a first-spot one kClientGrab up and left
    // of it: pointer (400, 300) starts at (370, 270).
    if (secondSpot) {
      item->SetPath(cx, cy, end.x, end.y);
    } else {
      item->SetPath(cx - kClientGrab, cy - kClientGrab, end.x, end.y);
    }
    // The transfer must copy heldObjectId before the next statement empties the hand. The list
    // owns the transfer, and the transfer owns its flying item.
    level.transfers.push_back(new TGame::FlyingTransfer{Plumo::Object::kKindClient, device,
                                                        level.heldObjectId, item, 0, client});
    level.heldObjectId = -1;
    return;
  }
  if (held->kind != Plumo::Object::kKindItem) return;
  const float halfW = static_cast<float>(held->width / 2);
  const float halfH = static_cast<float>(held->height / 2);
  Plumo::Client* at = device->client;
  // By default an item lands on the device's plate; the cases below replace this end point.
  float endX = device->x + static_cast<float>(device->plateOffsetX);
  float endY = device->y + static_cast<float>(device->plateOffsetY);
  // The second spot ignores the plate: the item goes to spot1, shifted right and up by half the
  // size of the client there, if there is one.
  if (secondSpot) {
    endX = device->spot1X;
    endY = device->spot1Y;
    if (at != nullptr) {
      endX += static_cast<float>(at->width / 2);
      endY -= static_cast<float>(at->height / 2);
    }
  } else if (device->takesClients && at != nullptr) {
    // The item's middle is to meet the client's middle, so half the item's size comes off. With a
    // left edge of 200, offsetX 4, a client 50 wide and an item 20 wide, endX is 200 + 4 + 25 - 10
    // = 219.
    float left = 0.0f, top = 0.0f;
    at->FootToTopLeft(left, top);
    endX = static_cast<float>(Plumo::TruncFloat(left) + at->offsetX + at->width / 2) - halfW;
    endY = static_cast<float>(Plumo::TruncFloat(top) + at->offsetY + at->height / 2) - halfH;
  }
  auto* item = new Plumo::FlyingItem();
  item->SetPath(cx - halfW, cy - halfH, endX, endY);
  level.transfers.push_back(new TGame::FlyingTransfer{Plumo::Object::kKindItem, device,
                                                      level.heldObjectId, item, 0, nullptr});
  level.heldObjectId = -1;
}

}  // namespace

void TGame::SendClientToDevice(Plumo::TDevice* device) {
  if (device == nullptr) return;
  if (deviceSystem != nullptr) deviceSystem->ClearHighlights();
  Launch(*this, device, false);
}

void TGame::SendClientToDeviceSecondSpot(Plumo::TDevice* device) {
  // Cleared before the null check, so here a drop on no device still removes the highlights;
  // SendClientToDevice leaves them in that case.
  if (deviceSystem != nullptr) deviceSystem->ClearHighlights();
  if (device == nullptr) return;
  Launch(*this, device, true);
}

void TGame::HandOver(Plumo::HandObject* item, Plumo::Client* client) {
  if (item == nullptr) return;
  const std::int32_t sale = Plumo::SaleTaskOf(item->handKind);
  // A null client or a kind without a sale task (a negative result) is neither served nor counted,
  // yet the item is still put away below.
  if (client != nullptr && sale >= 0) {
    client->ServeHandObject(item->handKind);
    if (taskList != nullptr) taskList->AddSellProgress(sale, 1);
  }
  // A table still naming the item would wait for it for the rest of the level.
  if (deviceSystem != nullptr) {
    for (Plumo::TDevice* holder : deviceSystem->devices)
      if (holder != nullptr && holder->handObjectId == item->instanceId) holder->handObjectId = -1;
  }
  // The holder is checked apart from the list, which may be missing or not contain it. Comparing
  // ids keeps a holder that has since taken another item from losing that one.
  if (item->holder != nullptr && item->holder->handObjectId == item->instanceId)
    item->holder->handObjectId = -1;
  // Only the item being handed over leaves the hand; a different carried item stays.
  if (heldObjectId == item->instanceId) heldObjectId = -1;
  // The object is not deleted here: it stays in handObjects, off screen and marked.
  item->SetPosition(Plumo::HandObject::kOffScreen, Plumo::HandObject::kOffScreen);
  item->MarkTaken();
  item->MarkDelivered();
}

bool TGame::HandOverAtDevice(Plumo::TDevice* device) {
  Plumo::Client* at = device != nullptr ? device->client : nullptr;
  Plumo::HandObject* item = FindHandObjectById(heldObjectId);
  if (at == nullptr || item == nullptr || !item->IsInUseState()) return false;
  // Refused as a click on that client is: it leaves anyway.
  if (!at->WantsHandObject(item->handKind) || at->OutOfPatience()) return false;
  // Unlike Launch this makes no transfer: the client is served at once, and HandOver empties
  // heldObjectId because this is the held item.
  HandOver(item, at);
  clickConsumed = 1;
  return true;
}

void TGame::PlanHandObjectPath(float x, float y, std::int32_t id) {
  const Plumo::HandObject* item = FindHandObjectById(id);
  if (item == nullptr) return;
  handPathX.clear();
  handPathY.clear();
  handPathTargetX.clear();
  handPathTargetY.clear();
  const float sx = item->x;
  const float sy = item->y;
  // The target is a top left corner that puts the picture's bottom middle on (x, y). For x 300,
  // offsetX 2 and width 40 it is 278.
  const float tx = x - static_cast<float>(item->offsetX + item->width / 2);
  const float ty = y - static_cast<float>(item->offsetY + item->height);
  const float lift = params != nullptr ? static_cast<float>(params->handPathOffset1) : 6.0f;
  const std::int32_t delay = params != nullptr ? params->handPathOffset0 : 0;
  for (int k = 0; k < 3; ++k) {
    handPathX.push_back(sx);
    // Three points stacked upwards: with sy 100 and lift 6 they start at 100, 94 and 88. The
    // targets are stacked alike, so one shared step suits all three.
    handPathY.push_back(sy - static_cast<float>(k) * lift);
    handPathTargetX.push_back(tx);
    handPathTargetY.push_back(ty - static_cast<float>(k) * lift);
    handPathStarted.push_back(0);
    handPathCounters.push_back(0);
  }
  for (int k = 3; k >= 1; --k) handPathDelays.push_back(k * delay);
  const float d = std::sqrt((sy - ty) * (sy - ty) + (sx - tx) * (sx - tx));
  const float speed = params != nullptr ? params->handSpeed : 4.0f;
  // Start and target may coincide, and dividing by a zero distance would put NaN into the step;
  // the points then get no movement.
  if (d != 0.0f && !std::isnan(d)) {
    // Direction of length 1 times the speed: a way of (30, 40) has d 50, so speed 4 gives a step
    // of (2.4, 3.2).
    handPathDx = (tx - sx) / d * speed;
    handPathDy = (ty - sy) / d * speed;
  } else {
    handPathDx = 0.0f;
    handPathDy = 0.0f;
  }
}

std::int32_t TGame::CreateHandObject(std::int32_t kind, std::int32_t parameter) {
  if (kind < Plumo::HAND_TOWEL || kind > Plumo::HAND_PLATE) return -1;
  // Refused before anything is allocated, so a -1 result leaves the level's list unchanged.
  if ((kind == Plumo::HAND_TOWEL || kind == Plumo::HAND_JUICE) && parameter == -1) return -1;
  auto* item = new Plumo::HandObject();
  item->Init(kind, parameter);
  if (kind == Plumo::HAND_STAFF) {
    const std::int32_t set = staffManager != nullptr ? staffManager->lookSet : 1;
    static constexpr const char* kStaffFolders[] = {"staff_man", "staff_female", "staff_blonde"};
    std::string stand, glow;
    if (parameter >= 0 && parameter < 3) {
      // Parameter 1 with look set 2 gives "data/staff_female_2/". Parameter 3 below uses the
      // hero's pictures, which have no set number.
      const std::string folder =
          "data/" + std::string(kStaffFolders[parameter]) + "_" + std::to_string(set) + "/";
      stand = folder + "b_stand";
      glow = folder + "b_stand_glow";
    } else if (parameter == 3) {
      stand = "data/hero/stand";
      glow = "data/hero/b_stand_glow";
    }
    // Any other staff parameter leaves both paths empty, and the item keeps whatever pictures Init
    // gave it.
    if (!stand.empty()) {
      item->images.clear();
      item->images.push_back(Plumo::LoadClubPicture(stand));
      item->glowImage = Plumo::LoadClubPicture(glow);
    }
  }
  // From here the level's list owns the item; callers keep only its id.
  handObjects.push_back(item);
  return item->instanceId;
}

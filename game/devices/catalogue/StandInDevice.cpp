/*
 * Runs a simple device through its use: StartUse opens a cycle for a waiting client, Update steps
 * it and settles the result, and MouseDown buys the device or calls staff. The flag working and
 * the counter progress carry the cycle between these calls. At the end of a cycle one order item
 * of the client is closed and the level's task list is credited.
 */
#include "game/devices/catalogue/StandInDevice.h"

#include "game/club/Client.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"

namespace gameSystem {

namespace {

constexpr std::int32_t kTypeArticle = 0;
constexpr std::int32_t kTypeRelaxChair = 7;
constexpr std::int32_t kTypeStaffPlace = 23;
constexpr std::int32_t kTypePseudoExit = 24;

// Closes the first open item of that type, as the client's own finish will.
void CloseOrderItem(Plumo::Client& who, std::int32_t type) {
  if (!who.order) return;
  for (Plumo::OrderItem& item : *who.order) {
    // One use closes one item: a client with two open items of the same type needs two cycles.
    if (item.open && item.deviceType == type) {
      item.open = false;
      return;
    }
  }
}

}  // namespace

StandInDevice::StandInDevice(std::int32_t type, std::int32_t px, std::int32_t py) {
  typeId = type;
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  width = kSize;
  height = kSize;
  walkPointX = x + kSize;
  walkPointY = y + kSize;
  spot1X = x - 16.0f;
  spot1Y = y + 120.0f;
  spot2X = x + 64.0f;
  spot2Y = y + 64.0f;
  workLength = kWorkLength;
  clickPriority = kLayer;
  // Types 0 and 7 get false here, every other type true; types 23 and 24 are the ones that take no
  // clients.
  notSeat = !(type == kTypeArticle || type == kTypeRelaxChair);
  takesClients = !(type == kTypeStaffPlace || type == kTypePseudoExit);
}

void StandInDevice::StartUse() {
  // The test of working keeps a repeated call from setting a running cycle back to 0.
  if (client == nullptr || working || IsBroken() || !client->HasOrderFor(typeId)) return;
  working = true;
  progress = 0;
}

void StandInDevice::Update() {
  if (!working) return;
  if (!WorkStep()) return;
  // Read before CountUse, so the finish below goes to the client that was linked when the cycle
  // ended.
  Plumo::Client* who = client;
  CountUse();
  if (who != nullptr) {
    who->patienceRunning = true;
    CloseOrderItem(*who, typeId);
  }
  if (game != nullptr && game->taskList != nullptr) game->taskList->AddTrainProgress(typeId, 1);
  trainCalled = false;
}

void StandInDevice::MouseDown() {
  Plumo::DeviceSystem* registry = Registry();
  // An unsold device takes no other click: it returns below even when the money is short. Money
  // equal to the price is enough, so 500 buys a device at 500.
  if (forSale && !bought) {
    if (game != nullptr && game->money >= price) {
      SetBought(true);
      OnBought();
    }
    return;
  }
  if (registry == nullptr) return;
  // Broken comes first, so a click on a broken device asks for repair and not for help with
  // training.
  if (IsBroken()) {
    repairCalled = true;
    registry->AddToStaffQueue(this);
  } else if (client != nullptr && working && staff == nullptr) {
    trainCalled = true;
    registry->AddToStaffQueue(this);
  }
}

void StandInDevice::CancelStaffCall() {
  repairCalled = false;
  trainCalled = false;
  if (Plumo::DeviceSystem* registry = Registry()) registry->RemoveFromStaffQueue(this);
}

}  // namespace gameSystem

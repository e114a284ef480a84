// The client's side of a device's work: a finished item with its pay, the closing shower, the
// leave with the money flight, the towel or juice request, and the device spots.
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/menus/interior/interierManager.h"

namespace Plumo {

namespace {

constexpr std::int32_t kPayPerUse = 15;
// Paid on top with the second interior upgrade.
constexpr std::int32_t kUpgradePay = 5;

}  // namespace

void Client::FinishDeviceUse(std::int32_t deviceType) {
  if (order) {
    for (auto item = order->begin(); item != order->end(); ++item) {
      if (!item->open || item->deviceType != deviceType) continue;
      lastFinishedType = deviceType;
      order->erase(item);
      if (deviceType != kShower && deviceType != kJuice && deviceType != kTowel) {
        if (device != nullptr) device->CountUse();
        payment += kPayPerUse;
        if (game != nullptr && game->interiorManager != nullptr &&
            game->interiorManager->IsSecondUpgradeOn())
          payment += kUpgradePay;
      }
      break;
    }
  }
  const bool empty = !order || order->empty();
  if (!showerAdded && (wantsJuice || wantsTowel)) {
    // The wish is asked after the next finished device, the last one too; the shower follows
    // the served item.
    RequestHandObject();
  } else if (empty && !showerAdded) {
    showerAdded = true;
    if (!order) order = std::make_unique<Order>();
    order->push_back(OrderItem::FromType(kShower));
  } else if (empty) {
    if (device != nullptr && device->client == this) device->client = nullptr;
    if (!leavesWithoutPay && game != nullptr) {
      float left = 0.0f, top = 0.0f;
      FootToTopLeft(left, top);
      game->SpawnMoneyFlyer(left, top, payment);
      if (game->taskList != nullptr) game->taskList->AddProgress(TASK_SERVE, 1);
    }
    Route('x');
  }
  if ((deviceType == kJuice || deviceType == kTowel) && order) {
    for (OrderItem& item : *order) item.open = true;
  }
}

void Client::SetTargetDevice(TDevice* target) {
  if (target == nullptr) return;
  x = static_cast<float>(target->workOffsetX) + target->spot1X;
  y = static_cast<float>(target->workOffsetY) + target->spot1Y;
  device = target;
}

void Client::SetTargetDeviceSecondSpot(TDevice* target) {
  if (target == nullptr) return;
  x = static_cast<float>(target->workOffsetX) + target->spot2X;
  y = static_cast<float>(target->workOffsetY) + target->spot2Y;
  device = target;
}

void Client::ServeHandObject(std::int32_t handKind) {
  if (handKind == 0) return;
  if (handKind == 1 || handKind == 2) {
    RenewMoodPicture();
    FinishDeviceUse(handKind == 1 ? kTowel : kJuice);
  }
  ClientsManager* manager = Manager();
  if (manager != nullptr && manager->hoveredClient == this) {
    highlight = false;
    manager->hoveredClient = nullptr;
  }
  PlayVoice(kVoiceThankful);
}

}  // namespace Plumo

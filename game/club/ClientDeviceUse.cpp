// Stand-in for the client's side of a device's work until the client interaction lands: the
// finished item leaves the order (the device counts the use, the client earns its pay), the
// shower closes every order, an empty order pays at once and lets the device go.
#include "game/club/Client.h"
#include "game/club/HandObject.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"

namespace Plumo {

namespace {

constexpr std::int32_t kPayPerUse = 15;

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
      }
      break;
    }
  }
  const bool empty = !order || order->empty();
  if (empty && !showerAdded) {
    showerAdded = true;
    if (!order) order = std::make_unique<Order>();
    order->push_back(OrderItem::FromType(kShower));
  } else if (empty) {
    if (device != nullptr && device->client == this) device->client = nullptr;
    if (!leavesWithoutPay && game != nullptr) {
      game->AddMoney(payment);
      if (game->taskList != nullptr) game->taskList->AddProgress(TASK_SERVE, 1);
    }
  } else if (!showerAdded && (wantsJuice || wantsTowel)) {
    RequestHandObject();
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
  if (handKind == HAND_TOWEL) FinishDeviceUse(kTowel);
  if (handKind == HAND_JUICE) FinishDeviceUse(kJuice);
}

void Client::HandleClick() {}

}  // namespace Plumo

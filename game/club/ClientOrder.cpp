// The client's order: the intake at the reception seat and the towel or juice it asks for.
#include <algorithm>

#include "framework/util/Random.h"
#include "game/club/Client.h"
#include "game/club/ClientTutorialSteps.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

// Up to minute 5 the answer is 1, from 6 to 15 it is 1 or 2 by the first draw, and from 16 on it
// starts at 3 and the draws can lower it. Draws of 40 and 50 give 2 items at minute 20 (40 < 51)
// but 3 at minute 30 (40 >= 31).
std::int32_t SurvivalItemCount(std::int32_t minutes, std::int32_t firstDraw,
                               std::int32_t secondDraw) {
  std::int32_t n = 1;
  if (minutes > 5) n = 2;
  if (minutes > 15) n = 3;
  if (n == 2) return firstDraw < 31 ? 1 : 2;
  if (n == 3) {
    const bool late = minutes >= 30;
    if (firstDraw < (late ? 31 : 51)) n = 2;
    // Tested last so that it overrides the first draw: at minute 20, draws of 80 and 15 give 1,
    // not 3.
    if (secondDraw <= (late ? 10 : 20)) n = 1;
  }
  return n;
}

// Items beyond the limit are dropped silently, since the bubble has no points for more. The order
// must already exist.
void Client::AppendItemLimited(const OrderItem& item) {
  if (order->size() < OrderItem::kMaxItems) order->push_back(item);
}

// In classic mode the client takes the manager's next template, fitted to the devices that can be
// used; other modes draw a random order. Both paths leave a new order with arrivalDone, orderTaken
// and showOrder set.
void Client::TakeOrder() {
  if (!Levels_Manager::Instance().IsClassic()) {
    TakeRandomOrder();
    return;
  }
  ClientsManager* manager = Manager();
  // Stays empty without a manager or without orders; the substitute further down then fills the
  // order.
  Order pattern;
  if (manager != nullptr) {
    const std::int32_t index = manager->GetOrderIndex();
    if (index >= 0 && index < static_cast<std::int32_t>(manager->orders.size()))
      pattern = manager->orders[static_cast<std::size_t>(index)];
    // The turn moves on even when a tutorial step below ignores the template, so that client still
    // uses one up.
    manager->AdvanceOrderIndex();
  }
  order = std::make_unique<Order>();
  arrivalDone = true;
  gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
  const std::string step = lesson.GetCurrentStepName();
  const bool active = lesson.IsActive();
  if (active && (step == clientsteps::kSecondWait || step == clientsteps::kSecondTraining)) {
    order->push_back(OrderItem::FromName("DEVICE_WALKING_TRACK"));
    order->push_back(OrderItem::FromName("DEVICE_WALKING_TRACK"));
    wantsJuice = wantsTowel = false;
    if (step == clientsteps::kSecondTraining) {
      tutorialMarker = true;
      // The step that asks for the trainer stays until the player has called her.
      if (manager != nullptr)
        manager->secondLessonOrder = true;
      else
        lesson.NextStep();
    }
  } else {
    DeviceSystem* registry = Devices();
    // Towel and juice entries only note a wish, which RequestHandObject later turns into an item.
    // An unusable device is replaced only while the order is empty: an unusable hammer before a
    // bike gives a random exercise and the bike, while after the bike it is dropped.
    for (const OrderItem& item : pattern) {
      if (item.deviceType == OrderItem::kNoDevice) {
        if (item.handObjectKind == 2) wantsJuice = true;
        if (item.handObjectKind == 1) wantsTowel = true;
      } else if (registry && registry->HasUsableDeviceOfKind(item.deviceType)) {
        OrderItem copy = item;
        copy.open = true;
        AppendItemLimited(copy);
      } else if (order->empty()) {
        std::int32_t t = registry ? registry->PickRandomExerciseTypeExcept(item.deviceType)
                                  : OrderItem::kNoDevice;
        // When the excluded type is the only exercise to be had, the pick is repeated without the
        // exclusion.
        if (t == OrderItem::kNoDevice && registry) t = registry->PickRandomExerciseType();
        if (t != OrderItem::kNoDevice) order->push_back(OrderItem::FromType(t));
      }
    }
    // Also true for an empty template. If the template did name devices, the loop has already
    // tried for a substitute, so an order still empty goes straight to the shower.
    const bool noDevices = std::none_of(pattern.begin(), pattern.end(), [](const OrderItem& item) {
      return item.deviceType != OrderItem::kNoDevice;
    });
    if (order->empty() && noDevices && registry) {
      // A template without devices (or no orders at all) gets a substitute too.
      const std::int32_t t = registry->PickRandomExerciseType();
      if (t != OrderItem::kNoDevice) order->push_back(OrderItem::FromType(t));
    }
    if (order->empty()) {
      // Nothing the floor offers: the shower alone.
      showerAdded = true;
      order->push_back(OrderItem::FromType(kShower));
    }
  }
  orderTaken = true;
  showOrder = true;
  if (!lesson.IsWindowUp() && game) game->SetTimerRunning(true);
}

void Client::TakeRandomOrder() {
  wantsJuice = wantsTowel = false;
  order = std::make_unique<Order>();
  // elapsed counts hundredths of a second here: 36000 / 100 / 60 gives 6 minutes.
  const std::int32_t minutes = game ? game->elapsed / 100 / 60 : 0;
  // A draw of 100 lies above each limit in SurvivalItemCount, so a draw that is not made never
  // lowers the count.
  std::int32_t firstDraw = 100;
  std::int32_t secondDraw = 100;
  if (minutes > 5) firstDraw = RandRange(100);
  if (minutes > 15) secondDraw = RandRange(100);
  const std::int32_t count = SurvivalItemCount(minutes, firstDraw, secondDraw);
  DeviceSystem* registry = Devices();
  // Each pick avoids only the type directly before it, so bike, rope, bike is possible. The same
  // type comes twice in a row only when no other is offered.
  for (std::int32_t i = 0; i < count && registry; ++i) {
    std::int32_t t = order->empty()
                         ? registry->PickRandomExerciseType()
                         : registry->PickRandomExerciseTypeExcept(order->back().deviceType);
    if (t == OrderItem::kNoDevice && !order->empty()) t = registry->PickRandomExerciseType();
    if (t != OrderItem::kNoDevice) order->push_back(OrderItem::FromType(t));
  }
  // Only an order of two or more items can bring a wish, and the towel is considered only when no
  // juice device is found.
  if (RandRange(100) < 26 && order->size() >= 2 && registry) {
    if (registry->FindDeviceOfKind(kJuice)) {
      wantsJuice = true;
    } else if (registry->FindDeviceOfKind(kTowel)) {
      wantsTowel = true;
    }
  }
  arrivalDone = true;
  orderTaken = true;
  showOrder = true;
  if (game) game->SetTimerRunning(true);
}

// Closes what is left of the order and asks for one hand object. The towel comes first; a juice
// wish stays noted for another call. The item is added past AppendItemLimited, which is harmless
// for the bubble because the closed items no longer count.
void Client::RequestHandObject() {
  if (!order) order = std::make_unique<Order>();
  for (OrderItem& item : *order) item.open = false;
  if (!wantsTowel && !wantsJuice) return;
  order->push_back(OrderItem::FromType(wantsTowel ? kTowel : kJuice));
  // Tickets rise with each request, and FindClientForHandObject serves the lowest first.
  if (ClientsManager* manager = Manager()) handObjectTicket = manager->handObjectTicket++;
  if (wantsTowel) {
    wantsTowel = false;
    return;
  }
  wantsJuice = false;
  gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
  if (Levels_Manager::Instance().GetCurrentLevel() != 3 || lesson.IsDone(clientsteps::kThirdGroup))
    return;
  lesson.listener = game;
  lesson.GoToStep(clientsteps::kJuicePopup);
  if (game) {
    game->SetTimerRunning(false);
    game->OnTutorialMessage("dropClientFromCursor");
    game->OnTutorialMessage("dropJuiceFromCursor");
    game->juiceTutorialClient = this;
  }
  lesson.SendMessage("Showing");
}

}  // namespace Plumo

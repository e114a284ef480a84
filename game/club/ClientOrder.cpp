// The client's order: the intake at the reception seat and the towel or juice it asks for.
#include "framework/util/Random.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/data/tutorial.h"

namespace Plumo {

namespace {

constexpr const char* kThirdTutorial = "GAME_THIRD_TUTORIAL";
constexpr const char* kJuicePopupStep = "GAME_THIRD_TUTORIAL_JUICE_INFORMATION_POPUP";

}  // namespace

std::int32_t SurvivalItemCount(std::int32_t minutes, std::int32_t firstDraw,
                               std::int32_t secondDraw) {
  std::int32_t n = 1;
  if (minutes > 5) n = 2;
  if (minutes > 15) n = 3;
  if (n == 2) return firstDraw < 31 ? 1 : 2;
  if (n == 3) {
    const bool late = minutes >= 30;
    if (firstDraw < (late ? 31 : 51)) n = 2;
    if (secondDraw <= (late ? 10 : 20)) n = 1;
  }
  return n;
}

void Client::RequestHandObject() {
  if (!order) order = std::make_unique<Order>();
  for (OrderItem& item : *order) item.open = false;
  if (!wantsTowel && !wantsJuice) return;
  order->push_back(OrderItem::FromType(wantsTowel ? kTowel : kJuice));
  if (ClientsManager* manager = Manager()) handObjectTicket = manager->handObjectTicket++;
  if (wantsTowel) {
    wantsTowel = false;
    return;
  }
  wantsJuice = false;
  gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
  if (Levels_Manager::Instance().GetCurrentLevel() != 3 || lesson.IsDone(kThirdTutorial)) return;
  lesson.listener = game;
  lesson.GoToStep(kJuicePopupStep);
  if (game) {
    game->SetTimerRunning(false);
    game->OnTutorialMessage("dropClientFromCursor");
    game->OnTutorialMessage("dropJuiceFromCursor");
    game->juiceTutorialClient = this;
  }
  lesson.SendMessage("Showing");
}

}  // namespace Plumo

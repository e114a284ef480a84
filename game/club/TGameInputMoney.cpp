// Money the level earns: the counter with its tutorial hook, and the coins that carry a payment
// to it.
#include "game/club/ClubPictures.h"
#include "game/club/FlyingItem.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/club/UI_folder_manager.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace {

// The fifth tutorial waits in this step until the club has the money for a device.
constexpr const char* kMoneyStep = "GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT";

constexpr const char* kCoinPicture = "data/game_bonuses/money";
constexpr std::int32_t kCoinRows = 2;
constexpr std::int32_t kCoinColumns = 5;
// Only 5 of the 10 places in the grid count as cels.
constexpr std::int32_t kCoinCels = 5;
constexpr std::int32_t kCoinEmitter = 6;
constexpr float kCoinOffsetX = 35.0f;
constexpr float kCoinOffsetY = 25.0f;

}  // namespace

void TGame::AddMoney(std::int32_t amount) {
  money += amount;
  // moneyEarned is a second total kept outside classic mode; money changes in every mode.
  if (!Plumo::Levels_Manager::Instance().IsClassic()) moneyEarned += amount;
  if (taskList != nullptr) taskList->RestartProgressAnimation(Plumo::TASK_MONEY);
  if (uiFolderManager != nullptr) uiFolderManager->NotifyMoneyChanged();
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  if (money < kLessonMoney || !tutorial.TeachesCurrentLevel() ||
      tutorial.GetCurrentStepName() != kMoneyStep) {
    return;
  }
  // Both drop messages go out before the step changes, so the next one does not begin with
  // something still on the cursor.
  OnTutorialMessage("dropClientFromCursor");
  OnTutorialMessage("dropJuiceFromCursor");
  tutorial.listener = this;
  // Once the step has moved on, the name test above fails, and later payments do not advance the
  // lesson again.
  tutorial.NextStep();
  tutorial.SendMessage("Showing");
}

// Leaves money untouched: the amount only travels in the MoneyFlyer record. A payment at (100,
// 200) starts its coin at (135, 225).
void TGame::SpawnMoneyFlyer(float x, float y, std::int32_t amount) {
  const float startX = x + kCoinOffsetX;
  const float startY = y + kCoinOffsetY;
  // Without parameters the coin flies to (0, 0).
  const float endX = params != nullptr ? static_cast<float>(params->pyroMoney.x) : 0.0f;
  const float endY = params != nullptr ? static_cast<float>(params->pyroMoney.y) : 0.0f;
  auto* item = new Plumo::FlyingItem();
  item->SetArc(0.02f, 1.0f, 20.0f);
  item->SetPath(startX, startY, endX, endY);
  item->startX = startX;
  item->startY = startY;
  std::int32_t effectId = -1;
  if (particles != nullptr) {
    Plumo::SharedItemRef<Plumo::PlumoImage> coin = Plumo::LoadClubPicture(kCoinPicture);
    if (Plumo::PlumoImage* picture = coin.Get()) {
      picture->SetNumRows(kCoinRows);
      picture->SetNumCols(kCoinColumns);
      picture->SetNumCels(kCoinCels);
    }
    particles->SetImage(coin);
    // The emitter is given the addresses of the item's x and y so that it can follow the flight;
    // the item must therefore outlive it. With no particle system effectId stays -1, and the flyer
    // is still recorded.
    effectId = particles->SpawnEmitter(kCoinEmitter, &item->x, &item->y, true);
  }
  moneyFlyers.push_back(MoneyFlyer{item, 0, effectId, amount});
}

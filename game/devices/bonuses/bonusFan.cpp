#include "game/devices/bonuses/bonusFan.h"

#include <algorithm>

#include "game/club/ClubPictures.h"
#include "game/club/TGame.h"
#include "game/devices/bonuses/BonusPictures.h"
#include "game/tutorial/tutorial.h"

namespace gameSystem {

namespace {

constexpr bonusCharged::Kind kFan = {5, 8, 2000, 1000, 43, 34.0f, 20.0f, 500};
// The second tutorial holds the charge at this share of what is needed.
constexpr std::int32_t kTutorialHoldPercent = 50;

}  // namespace

bonusFan::bonusFan() : bonusCharged(kFan) {}

bonusFan::~bonusFan() = default;

void bonusFan::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  fanImage = Plumo::LoadClubSheet(kSheetPicture, kFan.columns, kFan.rows);
  LoadCharged(px, py, layer);
  workOffsetX = kSheetDx;
  workOffsetY = kSheetDy;
}

void bonusFan::OnCharged() {
  tutorial& lesson = tutorial::Instance();
  if (!lesson.TeachesCurrentLevel() || lesson.GetCurrentStepName() != kChargeStep) return;
  ShowChargeStep();
}

void bonusFan::ShowChargeStep() {
  tutorial& lesson = tutorial::Instance();
  if (game != nullptr) {
    game->OnTutorialMessage("dropClientFromCursor");
    game->OnTutorialMessage("dropJuiceFromCursor");
    // The level that shows the step answers it.
    lesson.listener = game;
  }
  lesson.SendMessage("Showing");
}

void bonusFan::AfterUpdate() {
  const tutorial& lesson = tutorial::Instance();
  if (!lesson.TeachesCurrentLevel()) return;
  if (lesson.GetCurrentStepName() == kChargeStep) {
    // The lesson can reach its step with the fan already full: the step shows then, once the
    // window before it has gone.
    if (charged && !working && lesson.GetDrawer() != nullptr && !lesson.IsDrawerShown())
      ShowChargeStep();
    return;
  }
  if (!charged && lesson.GetCurrentStepGroup() == kSecondTutorial)
    charge = std::min(charge, chargeNeeded * kTutorialHoldPercent / 100);
}

}  // namespace gameSystem

// The map's progress animations: the two counters. The fog, people, relax unlock, intro and
// wreath steps are stand-ins with empty bodies until they are built.
#include <algorithm>

#include "game/map/Map.h"

namespace Plumo {

namespace {

// Whether a count from `from` has reached or passed `to`.
bool Reached(float value, std::int32_t from, std::int32_t to) {
  return from <= to ? value >= static_cast<float>(to) : value <= static_cast<float>(to);
}

}  // namespace

void Map::StepRelaxMoneyCounter() {
  mRelaxMoneyCounter += static_cast<float>(mRelaxMoneyTarget - mRelaxMoneyFrom) / 100.0f;
  mRelaxMoneyShown = static_cast<std::int32_t>(mRelaxMoneyCounter);
  if (Reached(mRelaxMoneyCounter, mRelaxMoneyFrom, mRelaxMoneyTarget)) {
    mRelaxMoneyShown = mRelaxMoneyTarget;
    mRelaxMoneyCounting = false;
  }
}

void Map::StepStarCounter() {
  const std::int32_t steps = std::max(mStarCounterSteps, 1);
  mStarsCounter += static_cast<float>(mStarsTotal - mStarsFrom) / static_cast<float>(steps);
  mStarsShown = static_cast<std::int32_t>(mStarsCounter);
  if (mNewBonusExpected) {
    for (const auto& icon : mBonusIcons) {
      if (icon->mExpected && icon->mStarsCost <= mStarsShown) icon->mAffordable = true;
    }
  }
  if (mStarsShown > mStarsLastShown) {
    mStarsLastShown = mStarsShown;
    AddFlyingStar();
  }
  if (Reached(mStarsCounter, mStarsFrom, mStarsTotal)) {
    mStarsShown = mStarsTotal;
    mStarCounterRunning = false;
  }
}

void Map::StepRelaxUnlock(std::int32_t) {}

void Map::StepStageIntro() {}

void Map::StepFogAndHumans() {}

void Map::StepIntroDelay() {}

void Map::StepWreathFade() {}

}  // namespace Plumo

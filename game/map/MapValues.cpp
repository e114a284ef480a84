// The map's progress values: records and point states, relax stages and bonus ownership.
#include <algorithm>

#include "framework/util/StringUtils.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/map/Map.h"
#include "game/shell/ScreenRect.h"

namespace Plumo {

// Moves progress between the profile and the map's own state. The loading methods fill records,
// point states and relax stages through MapProgress, while bonus ownership is read straight from
// the profile. UnlockRelaxStage goes the other way: it stores the unlock and the reduced money,
// saves, and then adjusts the counter and the stage's scenery to match.
void Map::LoadLevelRecords() {
  // The cast assigns only the MapLevelRecords part of the map and leaves its other members alone.
  static_cast<MapLevelRecords&>(*this) = MapProgress::LoadLevelRecords(
      GamePlay::Profile::Instance(), Levels_Manager::Instance().GetLevel(), GetStagePointCount());
}

void Map::LoadPointsValues() {
  // The records come first, so the map handed on below already holds those of the current level.
  LoadLevelRecords();
  MapProgress::ApplyPointsValues(GamePlay::Profile::Instance(),
                                 Levels_Manager::Instance().GetLevel(), *this, *this);
}

void Map::LoadRelaxStageStates() {
  MapProgress::LoadRelaxStageStates(GamePlay::Profile::Instance(), *this);
}

void Map::UnlockRelaxStage(std::int32_t k) {
  if (k == -1) return;
  // The smallest of the four counts, so that k is a valid index in each of these lists.
  const std::int32_t stages = std::min(
      {GetStagePointCount(), GetRelaxStageCostCount(), GetStageCount(), GetStageHumanListCount()});
  if (k < 0 || k >= stages) {
    GameLog("Map: relax stage " + std::to_string(k) + " cannot be unlocked");
    return;
  }
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  // While this is not -1, Update keeps calling StepRelaxUnlock for the stage in relax mode.
  mRelaxStageToUnlock = k;
  profile.SetBool(MapProgress::NumberKey(L"relax_", k), true);
  // The profile's total is what counts; while the counter runs that is its target.
  const std::int32_t cost = GetRelaxStageCost(k);
  const std::int32_t total = mRelaxMoneyCounting ? mRelaxMoneyTarget : mRelaxMoneyShown;
  profile.SetInteger(L"relaxTotalMoney", total - cost);
  if (!profile.SaveUser()) GameLog("Map: the profile could not be saved after a relax unlock");
  mRelaxMoneyShown -= cost;
  mRelaxMoneyCounter -= static_cast<float>(cost);
  if (mRelaxMoneyCounting) {
    // Start and target drop by the same amount, so the distance left to count is unchanged: 100 to
    // 500 with a cost of 80 becomes 20 to 420.
    mRelaxMoneyFrom -= cost;
    mRelaxMoneyTarget -= cost;
  }
  if (k > 0) GetStagePoint(k)->mState = 1;
  for (std::int32_t f = 0; f < GetWarFogCount(k); ++f) GetWarFogPiece(k, f)->mLifting = true;
  for (std::int32_t h = 0; h < GetStageHumanCount(k); ++h) GetStageHuman(k, h)->mTurning = true;

  for (std::int32_t i = 0; i < GetStagePointCount(); ++i) {
    if (GetStagePoint(i)->mState < 1) return;
  }
  // Every stage is open: the relax bonus is awarded, unless it is never awarded.
  for (const auto& icon : mBonusIcons) {
    if (icon->mUid == kRelaxBonusUid && icon->mAdditional) return;
  }
  HighlightAwardedIcon(kRelaxBonusUid);
}

void Map::RefreshBonusOwnership() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  for (const auto& icon : mBonusIcons) {
    // A missing key reads as -1, so only a stored 1 counts as owned.
    icon->mOwned = profile.GetInteger(MapProgress::LevelKey(L"Bonus_", icon->mUid), -1) == 1;
    icon->mRefX = -1;
    icon->mRefY = -1;
  }
}

void Map::PrepareBonusState() {
  RefreshBonusOwnership();
  mFlyersActive = false;
  const Rect screen = GameTheater::ScreenRect();
  mStarFlightTarget.x = static_cast<float>(screen.width) * 0.5f - 12.0f;
  mStarFlightTarget.y = static_cast<float>(screen.height) * 0.5f;
}

}  // namespace Plumo

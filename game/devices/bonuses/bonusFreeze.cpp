/*
 * Sets up the freeze on the shared charging cycle, with its own 12-cel sheet and counts.
 */
#include "game/devices/bonuses/bonusFreeze.h"

#include "game/club/ClubPictures.h"
#include "game/devices/bonuses/BonusPictures.h"

namespace gameSystem {

namespace {

constexpr bonusCharged::Kind kFreeze = {6, 2, 2500, 2000, 42, 54.0f, 50.0f, 9999};

}  // namespace

bonusFreeze::bonusFreeze() : bonusCharged(kFreeze) {}

bonusFreeze::~bonusFreeze() = default;

void bonusFreeze::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  workPicture = Plumo::LoadClubSheet(kSheetPicture, kFreeze.columns, kFreeze.rows);
  freezeImage = workPicture;
  LoadCharged(px, py, layer);
  // SheetX and SheetY read these fields, not workOffsetX and workOffsetY as the fan does.
  sheetDx = kSheetDx;
  sheetDy = kSheetDy;
}

}  // namespace gameSystem

// The information window's hovers and placement: level points, the star counter, locked relax
// stages and award-room icons, and the rule that restarts or glides the window.
#include <cmath>
#include <cstdint>

#include "framework/app/PlumoAppBase.h"
#include "game/club/ClubPictures.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/map/Map.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/TweenEffect.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

// The window opens left of its target from x 512 on, and above it from y 384 down.
constexpr std::int32_t kHalfWidth = 512;
constexpr std::int32_t kHalfHeight = 384;

}  // namespace

// Refills the timer and clears its flag. HidePopup raises the flag without touching the value, so
// the delay stored here is what remains when the window is let go.
void Map::HoldPopup() {
  mInfoTimerOn = false;
  mInfoTimer = mInfoHideDelay;
}

void Map::HidePopup() {
  mInfoTimerOn = true;
  mPopupVisible = false;
}

// Has to run before placement, which takes the window size from the tween's picture. Without a
// tween the picture is dropped.
void Map::SetInfoPicture(const MapImage& image) {
  if (mInfoTween) mInfoTween->mImage = image;
}

void Map::ShowPointInfo(std::int32_t x, std::int32_t y) {
  Levels_Manager& levels = Levels_Manager::Instance();
  const std::int32_t count = GetStagePointCount();
  // Eight points a stage: at stage 2 of a 40-point list the first 16 are searched. Stage 0, or a
  // product at or past the end, searches the whole list.
  std::int32_t m = 8 * levels.GetStageOfLevel(levels.GetLevel());
  if (m == 0 || m >= count) m = count;
  PlumoImage* hitBox = mPointImage.Get();
  const std::int32_t w = hitBox != nullptr ? hitBox->GetWidth() : 0;
  const std::int32_t h = hitBox != nullptr ? hitBox->GetHeight() : 0;
  mHoverPoint = -1;
  const MapStagePoint* hit = nullptr;
  for (std::int32_t i = 0; i < m; ++i) {
    const MapStagePoint* point = GetStagePoint(i);
    const Rect box(screenshared::Trunc(mMapOffsetX) + point->mX,
                   screenshared::Trunc(mMapOffsetY) + point->mY, w, h);
    // Points in state 0 cannot be hovered. Where boxes overlap the lowest index wins, as the loop
    // stops at its first hit.
    if (!box.Contains(x, y) || point->mState == 0) continue;
    hit = point;
    mHoverPoint = i;
    // Points count from 0 and levels from 1, so point 4 selects level 5. MouseDown uses this
    // selection without testing the position again.
    mSelectedLevel = i + 1;
    mSelectedPointValid = true;
    screenshared::SetCursor(screenshared::kHandCursor);
    break;
  }
  // A miss clears the selection too, otherwise a click on bare map would start the point hovered
  // last.
  if (hit == nullptr) {
    mSelectedPointValid = false;
    mSelectedLevel = -1;
    HidePopup();
    screenshared::SetCursor(screenshared::kNormalCursor);
    return;
  }
  const std::int32_t i = mHoverPoint;
  HoldPopup();
  mInfoKind = 'P';
  mInfoItem = i;
  if (!mStartRequested) mPopupVisible = true;
  if (mInfoImages.size() < 2) {
    SetInfoPicture(LoadClubPicture("data/map/gui/map/info_lvl"));
  } else {
    SetInfoPicture(mInfoImages[levels.IsClassic() ? 0 : 1]);
  }
  // The placement needs the picture set above, and the restart rule needs the target set by the
  // placement.
  PlaceByPointRule(hit->mX, hit->mY, x, y);
  ApplyRestartRule();
  mInfoAnchorX = screenshared::Trunc(static_cast<float>(hit->mX + 18) + mMapOffsetX);
  mInfoAnchorY = hit->mY + 21;

  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  mInfoPointLevel = i + 1;
  mInfoPointTime = profile.GetInteger(MapProgress::LevelKey(L"Time_", i + 1), -1);
  mInfoPointServed = profile.GetInteger(MapProgress::LevelKey(L"ServedBran_", i + 1), -1);
  mInfoPointSmiles = profile.GetInteger(MapProgress::LevelKey(L"SmilesNum_", i + 1), 0);
  mLevelRecord = hit->mRecord;
  mLevelRecordHolder = hit->mRecordHolder;
  mInfoPointSmilesTotal = hit->mSmilesLimit;
}

// The mouse picks the side and the point gives the position. With both at 600, 500, no map offset
// and a 300 by 200 window, x is 600 - 80 + 36 - 300 = 256, y is 500 - 200 - 80 = 220 and the
// corner is -2.
void Map::PlaceByPointRule(std::int32_t px, std::int32_t py, std::int32_t mouseX,
                           std::int32_t mouseY) {
  PlumoImage* window = mInfoTween ? mInfoTween->mImage.Get() : nullptr;
  const std::int32_t ww = window != nullptr ? window->GetWidth() : 0;
  const std::int32_t hw = window != nullptr ? window->GetHeight() : 0;
  const bool left = mouseX >= kHalfWidth;
  const bool above = mouseY >= kHalfHeight;
  // A negative corner means the marker leaves from the window's right edge; 1 is its top and 2 its
  // bottom. DrawInfoMarker switches on these four values.
  mInfoCorner = (above ? 2 : 1) * (left ? -1 : 1);
  const float x = static_cast<float>(px) + mMapOffsetX;
  mInfoX = left ? screenshared::Trunc(x - 80.0f + 36.0f - static_cast<float>(ww))
                : screenshared::Trunc(x + 80.0f);
  mInfoY = above ? py - hw - 80 : py + 80;
}

// The limit itself counts as far: with a limit of 60, offsets of 36 and 48 give exactly 60.
// Widening before the subtraction keeps the differences from overflowing.
bool Map::IsInfoFarFromTarget() const {
  if (!mInfoTween) return false;
  const std::int64_t dx = std::int64_t{mInfoTween->mX} - mInfoX;
  const std::int64_t dy = std::int64_t{mInfoTween->mY} - mInfoY;
  const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  return distance >= static_cast<double>(mInfoNearDistance);
}

// Moves the tween straight to its target when that is far or the kind has changed; otherwise the
// tween stays where it is and only the target has moved. Callers set kind and target first.
void Map::ApplyRestartRule() {
  bool restart = IsInfoFarFromTarget();
  if (mInfoKind != mInfoLastKind) {
    mInfoLastKind = mInfoKind;
    restart = true;
  }
  if (!restart || !mInfoTween) return;
  mInfoTween->mX = mInfoX;
  mInfoTween->mY = mInfoY;
  mInfoShown = false;
}

void Map::ShowStarInfo() {
  mInfoX = 520;
  mInfoY = 60;
  // With the tween already on the target the restart rule measures a distance of 0, so it is a
  // change of kind that restarts this window.
  if (mInfoTween) {
    mInfoTween->mX = mInfoX;
    mInfoTween->mY = mInfoY;
  }
  mInfoTimer = mInfoHideDelay;
  mInfoAnchorX = 900;
  mInfoAnchorY = 21;
  mInfoTimerOn = false;
  mInfoKind = 'Z';
  mPopupVisible = true;
  mInfoCorner = -1;
  if (!mInfoImages.empty()) SetInfoPicture(mInfoImages[0]);
  ApplyRestartRule();
}

void Map::ShowRelaxStageInfo(std::int32_t stage, std::int32_t x, std::int32_t y) {
  mInfoItem = stage;
  HoldPopup();
  mInfoKind = 'R';
  mPopupVisible = true;
  if (mInfoImages.size() > 1) SetInfoPicture(mInfoImages[1]);
  const Point at = GetStageBlockerCoords(stage);
  PlaceByPointRule(at.x, at.y, x, y);
  ApplyRestartRule();
  mInfoAnchorX = screenshared::Trunc(mMapOffsetX) + at.x;
  mInfoAnchorY = at.y;
}

void Map::ShowBonusInfo(std::int32_t k) { ShowBonusWindow(k, true); }

void Map::ShowOwnedBonusInfo(std::int32_t k) { ShowBonusWindow(k, false); }

void Map::ShowBonusWindow(std::int32_t k, bool inactive) {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  if (tutorial.IsActive() && tutorial.GetCurrentStepGroup() == "MAP_SECOND_TUTORIAL") return;
  if (k < 0 || k >= static_cast<std::int32_t>(mBonusIcons.size())) return;
  mInfoBonusInactive = inactive;
  // The award opens it without a hover that would have named the kind.
  mInfoKind = 'B';
  HoldPopup();
  // Another icon shows the window afresh, while the same icon again leaves mInfoShown alone.
  if (k != mInfoLastIcon) {
    mInfoLastIcon = k;
    mInfoShown = false;
  }
  mPopupVisible = true;
  mInfoItem = k;
  SetInfoPicture(LoadClubPicture("data/map/gui/map/info_bonus"));
  const BonusIcon& icon = *mBonusIcons[static_cast<std::size_t>(k)];
  PlumoImage* picture = icon.mImage.Get();
  const std::int32_t cx = icon.mMapX + (picture != nullptr ? picture->GetWidth() / 2 : 0);
  const std::int32_t cy = icon.mMapY + (picture != nullptr ? picture->GetHeight() / 2 : 0);
  PlumoImage* window = mInfoTween ? mInfoTween->mImage.Get() : nullptr;
  const std::int32_t ww = window != nullptr ? window->GetWidth() : 0;
  const std::int32_t hw = window != nullptr ? window->GetHeight() : 0;
  // The icon's centre picks the side here, not the mouse, because the window can open without a
  // hover.
  const bool left = cx >= kHalfWidth;
  const bool above = cy >= kHalfHeight;
  mInfoCorner = (above ? 2 : 1) * (left ? -1 : 1);
  mInfoX = left ? cx - ww - 80 : cx + 80;
  mInfoY = above ? cy - hw - 80 : cy + 80;
  if (mInfoTween) {
    mInfoTween->mX = mInfoX;
    mInfoTween->mY = mInfoY;
  }
  mInfoAnchorX = cx;
  mInfoAnchorY = cy;
}

}  // namespace Plumo

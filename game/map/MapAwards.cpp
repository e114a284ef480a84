// The award room: the bonus the visit awards, the flights and lights of its award sequence,
// the hover over its trophies and the reveal overlay.
#include <algorithm>
#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/club/FlyingItem.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/map/Map.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

constexpr std::int32_t kBonusEmitter = 7;
constexpr std::int32_t kHighlightEmitter = 9;
constexpr std::int32_t kHighlightLifetime = 400;
// The tag of the flight from the screen centre to the awarded trophy.
constexpr std::int32_t kRevealTag = -5;
// The light's turn has ended.
constexpr float kTurnEnded = -100.0f;
// The big picture's size on its trophy in classic mode.
constexpr float kClassicTrophyScale = 0.36f;

float Clamp01(float value) { return std::min(std::max(value, 0.0f), 1.0f); }

}  // namespace

Map::PointF Map::ScreenCentre() {
  const Rect screen = GameTheater::ScreenRect();
  return {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f};
}

// Arrival is measured by the path still left: a flight 200 long with 50 to go gives 1 - 50 / 200 =
// 0.75. A landed flight, or one of zero length, counts as 1, which also avoids a division by zero.
float Map::BonusFlyer::Progress() const {
  if (!flying || length <= 0.0f) return 1.0f;
  return Clamp01(1.0f - item->PathLength() / length);
}

// The halves are whole-number divisions, so a width of 75 adds 37.
Map::PointF Map::IconCentre(const BonusIcon& icon) {
  return {static_cast<float>(icon.mMapX + icon.mOffsetX + icon.mWidth / 2),
          static_cast<float>(icon.mMapY + icon.mOffsetY + icon.mHeight / 2)};
}

Map::BonusIcon* Map::AwardedIcon() const {
  if (mHighlightBonusIcon < 0 ||
      mHighlightBonusIcon >= static_cast<std::int32_t>(mBonusIcons.size()))
    return nullptr;
  return mBonusIcons[static_cast<std::size_t>(mHighlightBonusIcon)].get();
}

// The pointer leads into mFlyers, so a later LaunchFlyer may invalidate it by growing the vector.
Map::BonusFlyer* Map::FindFlyer(std::int32_t tag) {
  for (BonusFlyer& flyer : mFlyers) {
    if (flyer.tag == tag) return &flyer;
  }
  return nullptr;
}

void Map::LaunchFlyer(std::int32_t tag, PointF to) {
  const PointF from = ScreenCentre();
  BonusFlyer flyer;
  flyer.item = std::make_unique<FlyingItem>();
  flyer.item->curveMode = FlyingItem::kCurveXLeads;
  flyer.item->SetArc(0.02f, 1.0f, 20.0f);
  flyer.item->SetPath(from.x, from.y, to.x, to.y);
  flyer.tag = tag;
  // Taken before the first Update, while the whole path is still ahead; Progress divides by it.
  flyer.length = flyer.item->PathLength();
  // The emitter is given the addresses of the item's position. The item lives on the heap, so they
  // stay valid when the flyer is moved into the vector or the vector grows.
  if (mParticles)
    flyer.effectId = mParticles->SpawnEmitter(kBonusEmitter, &flyer.item->PositionX(),
                                              &flyer.item->PositionY(), false);
  mFlyers.push_back(std::move(flyer));
}

// The order matters: awards come first, so mAwardState is already raised when the stale lock is
// checked, and the flights move before StepBonusReveal reads mFlyersActive.
void Map::StepBonusFlyers(float dt) {
  for (std::size_t i = 0; i < mBonusIcons.size(); ++i) {
    const BonusIcon& icon = *mBonusIcons[i];
    if (!icon.mAdditional && !icon.mOwned && icon.mExpected && icon.mAffordable)
      AcquireBonus(static_cast<std::int32_t>(i));
  }
  ReleaseStaleAwardLock();
  mFlyersActive = false;
  for (BonusFlyer& flyer : mFlyers) {
    // Update returns true on landing. Landed flyers stay in the list, where DrawBigPicture still
    // looks them up.
    flyer.flying = !flyer.item->Update(dt);
    if (flyer.flying) mFlyersActive = true;
  }
  StepBonusReveal(dt);
}

// Only state 0 qualifies, since a running sequence drops the lock itself in state 9. In classic
// mode the lock also holds while the star counter runs. One icon that StepBonusFlyers could still
// award is enough to keep it.
void Map::ReleaseStaleAwardLock() {
  if (!mNewBonusExpected || mAwardState != 0) return;
  if (Levels_Manager::Instance().IsClassic() && mStarCounterRunning) return;
  for (const auto& icon : mBonusIcons) {
    if (icon->mExpected && icon->mAffordable && !icon->mOwned && !icon->mAdditional) return;
  }
  GameLog("Map: no bonus is left to award; the map is unlocked");
  mNewBonusExpected = false;
  EnableButtons();
}

void Map::AcquireBonus(std::int32_t i) {
  if (i < 0 || i >= static_cast<std::int32_t>(mBonusIcons.size())) return;
  if (!mLeaving) {
    if (TAudio* audio = TInstances::Instance().Audio)
      audio->PlaySample(SoundIds::Map_Bonus_take, true);
  }
  BonusIcon& icon = *mBonusIcons[static_cast<std::size_t>(i)];
  // Ownership is set before SaveOwnedBonuses, which writes owned icons alone. It also stops
  // StepBonusFlyers from awarding this icon again on the next step.
  icon.mOwned = true;
  icon.mExpected = true;
  // The icon index doubles as the flight's tag; DrawBigPicture finds the flight again through
  // mHighlightBonusIcon.
  LaunchFlyer(i, mStarFlightTarget);
  mAwardState += 1;
  mWreathFading = true;
  mHighlightBonusIcon = i;
  SaveOwnedBonuses();
  gameSystem::bonusSystem& bonuses = gameSystem::bonusSystem::Instance();
  bonuses.RefreshOwned();
  bonuses.MarkNextToBuy(mStarsTotal, 0);
}

// An icon that is not owned leaves its key untouched rather than writing 0. A failed save is
// logged and the award goes on.
void Map::SaveOwnedBonuses() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  for (const auto& icon : mBonusIcons) {
    if (icon->mOwned) profile.SetInteger(MapProgress::LevelKey(L"Bonus_", icon->mUid), 1);
  }
  if (!profile.SaveUser()) GameLog("Map: the profile could not be saved after an award");
  profile.ResetLevelValues();
}

// Counts calls up to FrameFactor times mLightBigPeriod: with a factor of 2 and a period of 1,
// every second call returns true. States 1 and 3 share the counter.
bool Map::LightPeriod() {
  ++mLightBigTicks;
  const float period = TInstances::Instance().FrameFactor * static_cast<float>(mLightBigPeriod);
  if (static_cast<float>(mLightBigTicks) < period) return false;
  mLightBigTicks = 0;
  return true;
}

// A call handles one state and moves on by at most one, up to the final 10; states 0 and 10 do
// nothing. The time argument is unused, so the pace follows the number of calls.
void Map::StepBonusReveal(float) {
  BonusIcon* icon = AwardedIcon();
  switch (mAwardState) {
    case 1: {
      // Testing the flight first keeps the period counter still until the picture has landed.
      if (mFlyersActive || !LightPeriod()) return;
      // With the header's initial values the light grows by 0.07 a step and reaches 1 on the 15th.
      // It is held there while the angle falls by 0.02 a step to the minimum, then grows again to
      // 6. The angle holds kTurnEnded by then, which selects the second limit and lets the state
      // advance.
      mLightBigScale += mLightBigStep;
      const bool turned = mLightBigAngle == kTurnEnded;
      const float limit = turned ? mLightBigSecondMax : mLightBigFirstMax;
      if (mLightBigScale < limit) return;
      mLightBigScale = limit;
      if (turned) {
        mAwardState = 2;
        return;
      }
      mLightBigAngle += mLightBigAngleStep;
      if (mLightBigAngle <= mLightBigMinAngle) mLightBigAngle = kTurnEnded;
      return;
    }
    case 2:
      mAwardState = 3;
      mSilentClick = true;
      // Runs the awards button's handler as if it were pressed; mSilentClick is raised for this
      // call alone.
      ButtonDepress(screenshared::kAwardsButtonId);
      mSilentClick = false;
      if (DaisyTalkingSystem* daisy = TInstances::Instance().Daisy) daisy->PlayMapNewBonus();
      return;
    case 3:
      if (mWreathAlpha != 0) mWreathFading = true;
      if (!LightPeriod()) return;
      mLightBigScale -= mLightBigStep;
      if (mLightBigScale <= 0.0f) mAwardState = 4;
      return;
    case 4:
      // Without an awarded icon the flight ends where it starts. The next call moves it before
      // state 5 tests mFlyersActive, so the small light waits for the landing.
      LaunchFlyer(kRevealTag, icon != nullptr ? IconCentre(*icon) : ScreenCentre());
      mAwardState = 5;
      return;
    case 5:
      if (mFlyersActive) return;
      mLightSmallScale += mLightSmallStep;
      if (mLightSmallScale >= mLightSmallMax) {
        // Flipping the sign lets state 6 shrink the light with the same addition.
        mLightSmallStep = -mLightSmallStep;
        mAwardState = 6;
      }
      return;
    case 6:
      if (mFlyersActive) return;
      mLightSmallScale += mLightSmallStep;
      if (mLightSmallScale < 0.0f) {
        mLightSmallScale = 0.0f;
        mAwardState = 7;
      }
      return;
    case 7:
      if (icon != nullptr && mParticles) {
        const PointF at = IconCentre(*icon);
        mHighlightEffectId = mParticles->SpawnAt(kHighlightEmitter, at.x, at.y, kHighlightLifetime);
        icon->mEffectIds.push_back(mHighlightEffectId);
      }
      mAwardState = 8;
      return;
    case 8: {
      gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
      if (tutorial.IsActive() && !tutorial.IsDone("MAP_SECOND_TUTORIAL")) {
        StartSecondTutorial();
      } else {
        ShowOwnedBonusInfo(mHighlightBonusIcon);
      }
      mAwardState = 9;
      return;
    }
    case 9:
      // The lock ends one step after the tutorial or the window was started, and state 10 then
      // leaves the sequence at rest.
      EnableButtons();
      mAwardState = 10;
      mNewBonusExpected = false;
      return;
    default:
      return;
  }
}

void Map::HoverAwardRoom(std::int32_t x, std::int32_t y) {
  if (!mInAwardRoom || (mInfoKind != 'N' && mInfoKind != 'B')) return;
  mInfoKind = 'B';
  // The last icon hit is remembered in mAwardHoverRect. With three icons and the pointer newly
  // over the second, the first pass clears the hover, the second stores its rectangle and sets it,
  // and the third keeps it set but zeroes the ticks, because the pointer is outside that icon yet
  // inside the stored rectangle.
  for (const auto& icon : mBonusIcons) {
    const Rect rect = BonusIconRect(*icon);
    if (rect.Contains(x, y)) mAwardHoverRect = rect;
    if (mAwardHoverRect.Contains(x, y)) {
      mAwardHover = true;
      if (!rect.Contains(x, y)) mAwardHoverTicks = 0;
    } else {
      mAwardHover = false;
    }
  }
  if (!mAwardHover) mInfoTimerOn = true;
}

// The first hop grows from 0 to 1. The flight to the trophy shrinks in classic mode from 1 to
// 0.36, so halfway it is 1 - 0.64 * 0.5 = 0.68; in other modes it stays at full size.
float Map::RevealScale(const BonusFlyer& flyer) const {
  if (flyer.tag != kRevealTag) return flyer.Progress();
  if (!Levels_Manager::Instance().IsClassic()) return 1.0f;
  return 1.0f + (kClassicTrophyScale - 1.0f) * flyer.Progress();
}

void Map::DrawBigPicture(Graphics* g, const BonusIcon& icon) {
  std::int32_t tag = mAwardState <= 2 ? mHighlightBonusIcon : kRevealTag;
  BonusFlyer* flyer = FindFlyer(tag);
  PointF at = mAwardState <= 2 ? mStarFlightTarget : ScreenCentre();
  if (mAwardState > 2 && flyer == nullptr) at.x -= 12.0f;
  float scale = 1.0f;
  if (flyer != nullptr) {
    // A landed hop falls back to mStarFlightTarget at full size, while the trophy flight keeps its
    // own position and scale after landing.
    if (flyer->flying || tag == kRevealTag) {
      at = {flyer->item->PositionX(), flyer->item->PositionY()};
      scale = RevealScale(*flyer);
    }
    // The trailing effect is removed once, as its id then becomes -1. This comes before the
    // picture check, so the effect ends even when the big picture is missing.
    if (!flyer->flying && flyer->effectId != -1) {
      if (mParticles) mParticles->RemoveEffect(flyer->effectId);
      flyer->effectId = -1;
    }
  }
  if (icon.mBigImage.Get() == nullptr) return;
  Transform transform;
  transform.Scale(scale, scale);
  g->DrawImageTransform(icon.mBigImage.Get(), transform, at.x, at.y);
}

void Map::DrawBonusReveal(Graphics* g) {
  const PointF centre = ScreenCentre();
  PlumoImage* light = mLightBigImage.Get();
  if (light != nullptr && mAwardState >= 1 && mAwardState <= 3) {
    // The scaled light shows before and after the turn; during the turn two unscaled copies rotate
    // in opposite directions instead.
    if (mLightBigAngle == 0.0f || mLightBigAngle == kTurnEnded) {
      Transform transform;
      transform.Scale(mLightBigScale, mLightBigScale);
      g->DrawImageTransform(light, transform, centre.x, centre.y);
    }
    if (mAwardState <= 2 && mLightBigAngle != 0.0f) {
      for (const float angle : {mLightBigAngle, -mLightBigAngle}) {
        Transform transform;
        transform.RotateRad(angle);
        g->DrawImageTransform(light, transform, centre.x, centre.y);
      }
    }
  }
  if (mWreathAlpha > 0 && mWreathImage.Get() != nullptr) {
    // Colorizing carries the wreath's alpha and is switched off again so that the images drawn
    // next are not tinted.
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, mWreathAlpha));
    g->DrawImage(mWreathImage.Get(), mWreathX, mWreathY);
    g->SetColorizeImages(false);
  }
  const BonusIcon* icon = AwardedIcon();
  if (icon == nullptr) return;
  if (mAwardState >= 1 && mAwardState <= 5) DrawBigPicture(g, *icon);
  PlumoImage* small = mLightSmallImage.Get();
  // The scale is still 0 while the trophy flight is under way, so the light appears on the trophy
  // only after the landing.
  if (mAwardState >= 5 && small != nullptr) {
    const PointF at = IconCentre(*icon);
    Transform transform;
    transform.Scale(mLightSmallScale, mLightSmallScale);
    g->DrawImageTransform(small, transform, at.x, at.y);
  }
}

}  // namespace Plumo

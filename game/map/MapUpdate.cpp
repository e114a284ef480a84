// The map's two clocks: the fixed tick and the drawn frame, each calling its steps in order,
// and the information window's opening, closing and glide.
#include <cmath>

#include "game/club/FlyingItem.h"
#include "game/data/Levels_Manager.h"
#include "game/map/Map.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

// Resting ticks on an award-room icon before its window opens.
constexpr std::int32_t kAwardHoverTicks = 50;
// Star counter steps left when a level start hurries it.
constexpr std::int32_t kHurriedSteps = 20;

bool TutorialAt(std::initializer_list<const char*> steps) {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  if (!tutorial.IsActive()) return false;
  const std::string current = tutorial.GetCurrentStepName();
  for (const char* step : steps) {
    if (current == step) return true;
  }
  return false;
}

}  // namespace

void Map::Update() {
  Widget::Update();
  Levels_Manager& levels = Levels_Manager::Instance();
  const bool classic = levels.IsClassic();
  if (mRelaxMoneyCounting) StepRelaxMoneyCounter();
  if (levels.IsRelax() && mRelaxStageToUnlock != -1) StepRelaxUnlock(mRelaxStageToUnlock);
  StepEnvSprites();
  if (DaisyTalkingSystem* daisy = TInstances::Instance().Daisy) {
    if (daisy->IsEnabled()) daisy->Update();
  }
  if (!mTutorialScrolledBack && TutorialAt({"MAP_FIRST_THIS_IS_YOUR_STARS"}))
    mTutorialStarsShown = true;
  if (gameSystem::tutorial::Instance().IsActive() && mTutorialStarsShown) {
    RemovePointMarker();
    StepTutorialScrollBack();
  }
  if (mInfoTimerOn) {
    if (mInAwardRoom) {
      ++mInfoTimer;
      if (static_cast<float>(mInfoTimer) >=
          TInstances::Instance().FrameFactor * static_cast<float>(mInfoHideDelay))
        mPopupVisible = false;
    } else if (mLeavingAwardRoom) {
      ++mInfoTimer;
      if (mInfoTimer >= mInfoHideDelay) mPopupVisible = false;
    }
  }
  if (mParticles) mParticles->Update();
  if (mIntroRunning) StepStageIntro();
  if (classic && mStarCounterRunning) {
    ++mStarCounterWait;
    if (mStarCounterWait > mStarCounterDelay) StepStarCounter();
  }
  if (mStartRequested) {
    mStartRequested = false;
    if (!mStarCounterRunning || !classic) {
      StartLevel();
    } else {
      // The level starts on the first tick after the counter has finished.
      mStarCounterSteps = kHurriedSteps;
      mStarCounterWait = mStarCounterDelay;
      mStartRequested = true;
    }
  }
  if (classic && !mIntroDelayDone) StepIntroDelay();
  if (classic && mWreathFading) StepWreathFade();
  StepAwardHover();
  StepFlyingStars();
}

void Map::StepAwardHover() {
  mAwardHoverTicks = mAwardHover ? mAwardHoverTicks + 1 : 0;
  if (!mInAwardRoom || mAwardHoverTicks <= kAwardHoverTicks) return;
  for (std::size_t i = 0; i < mBonusIcons.size(); ++i) {
    const BonusIcon& icon = *mBonusIcons[i];
    if (BonusIconRect(icon) != mAwardHoverRect) continue;
    if (icon.mOwned) {
      ShowOwnedBonusInfo(static_cast<std::int32_t>(i));
    } else {
      ShowBonusInfo(static_cast<std::int32_t>(i));
    }
  }
}

Rect Map::BonusIconRect(const BonusIcon& icon) const {
  if (icon.mOwned)
    return Rect(icon.mMapX + icon.mOffsetX, icon.mMapY + icon.mOffsetY, icon.mWidth, icon.mHeight);
  return Rect(icon.mShadowX + icon.mShadowOffsetX, icon.mShadowY + icon.mShadowOffsetY,
              icon.mInactiveWidth, icon.mInactiveHeight);
}

void Map::UpdateF(float dt) {
  MarkDirty();
  StepArrows();
  if (Levels_Manager::Instance().IsClassic()) StepFogAndHumans();
  StepRoomSlide();
  GlideInfoWindow(dt);
  StepInfoWindow(dt);
  StepArrowScroll(dt);
  StepBonusFlyers(dt);
  if (mParticles) mParticles->Tick(dt);
}

void Map::GlideInfoWindow(float dt) {
  if (!mDirectionFlyer || !mInfoTween) return;
  // The flyer keeps its fraction of a pixel while the window stays where it put it; whole
  // pixels alone would stall the slow last steps short of the target.
  FlyingItem::PointF from;
  mDirectionFlyer->GetPosition(from);
  if (std::lround(from.x) != mInfoTween->mX || std::lround(from.y) != mInfoTween->mY) {
    from.x = static_cast<float>(mInfoTween->mX);
    from.y = static_cast<float>(mInfoTween->mY);
  }
  mDirectionFlyer->SetPath(from.x, from.y, static_cast<float>(mInfoX), static_cast<float>(mInfoY));
  mDirectionFlyer->Update(dt);
  FlyingItem::PointF at;
  mDirectionFlyer->GetPosition(at);
  mInfoTween->mX = static_cast<std::int32_t>(std::lround(at.x));
  mInfoTween->mY = static_cast<std::int32_t>(std::lround(at.y));
}

void Map::StepInfoWindow(float dt) {
  if (!mInfoTween) return;
  if (mInfoShown) mInfoTween->Update(dt);
  if (mPopupVisible) {
    // The first tutorial's opening steps show no opening animation.
    const bool quiet = TutorialAt({"MAP_FIRST_HELLO", "MAP_FIRST_THIS_IS_YOUR_STARS",
                                   "MAP_FIRST_CLICK_HERE_TO_START_PLAYING"});
    if (!quiet && !mInfoShown) mInfoTween->SetPreset1();
    mInfoShown = true;
  } else {
    mInfoTween->Stop();
  }
  if (mInfoTween->mClosed) {
    mInfoShown = false;
    mInfoKind = 'N';
  }
}

bool Map::TutorialLocksClicks() const {
  if (TutorialAt({"MAP_FIRST_HELLO", "MAP_FIRST_THIS_IS_YOUR_STARS"})) return true;
  return !mTutorialScrolledBack && TutorialAt({"MAP_FIRST_CLICK_HERE_TO_START_PLAYING"});
}

}  // namespace Plumo

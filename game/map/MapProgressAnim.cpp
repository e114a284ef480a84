// The map's progress animations: the relax-money and star counters, the fog lifting over the
// reached stages and their people turning happy, a relax stage's unlock, the new stage's intro
// and the wreath's fade.
#include <algorithm>

#include "game/data/Levels_Manager.h"
#include "game/map/Map.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr float kHumanFadeIn = 1.2f;
constexpr float kHumanFadeOut = 3.0f;
constexpr float kFogFade = 1.2f;
constexpr float kHumanFullAlpha = 255.0f;
// A stage whose fog has this many invisible pieces is clear.
constexpr std::int32_t kClearStagePieces = 3;

// Float steps may fall this short of a whole total.
constexpr float kCountSlack = 1e-3f;

// Whether a count from `from` has reached or passed `to`.
bool Reached(float value, std::int32_t from, std::int32_t to) {
  const float target = static_cast<float>(to);
  return from <= to ? value >= target - kCountSlack : value <= target + kCountSlack;
}

// A turning person: fades up to happy, then down until settled.
void StepHuman(MapStageHuman& human) {
  if (!human.mHappy) {
    human.mAlpha += kHumanFadeIn;
    if (human.mAlpha >= kHumanFullAlpha) {
      human.mAlpha = kHumanFullAlpha;
      human.mHappy = true;
    }
  } else if (!human.mSettled) {
    human.mAlpha -= kHumanFadeOut;
    if (human.mAlpha <= 0.0f) {
      human.mAlpha = 0.0f;
      human.mSettled = true;
    }
  }
}

// A lifting piece fades; true when it became invisible in this call.
bool StepFogPiece(MapWarFogPiece& piece) {
  if (!piece.mVisible || !piece.mLifting) return false;
  piece.mAlpha -= kFogFade;
  if (piece.mAlpha > 0.0f) return false;
  piece.mAlpha = 0.0f;
  piece.mVisible = false;
  return true;
}

// A turning person under one of the stage's fog pieces; others are never stepped.
bool Steps(const MapStageHuman& human, std::int32_t pieces) {
  return human.mTurning && human.mWarFogIndex >= 0 && human.mWarFogIndex < pieces;
}

}  // namespace

void Map::StepRelaxMoneyCounter() {
  mRelaxMoneyCounter += static_cast<float>(mRelaxMoneyTarget - mRelaxMoneyFrom) / 100.0f;
  const bool done = Reached(mRelaxMoneyCounter, mRelaxMoneyFrom, mRelaxMoneyTarget);
  if (done) mRelaxMoneyCounter = static_cast<float>(mRelaxMoneyTarget);
  mRelaxMoneyShown = static_cast<std::int32_t>(mRelaxMoneyCounter);
  if (done) mRelaxMoneyCounting = false;
}

void Map::StepStarCounter() {
  const std::int32_t steps = std::max(mStarCounterSteps, 1);
  mStarsCounter += static_cast<float>(mStarsTotal - mStarsFrom) / static_cast<float>(steps);
  const bool done = Reached(mStarsCounter, mStarsFrom, mStarsTotal);
  // The last step lands on the total, so that its star flies too.
  if (done) mStarsCounter = static_cast<float>(mStarsTotal);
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
  if (done) mStarCounterRunning = false;
}

bool Map::ProgressBlocked() const {
  return mInAwardRoom || mRoomMoving || mLeavingAwardRoom || mNewBonusExpected;
}

void Map::StepStageHumans(std::int32_t stage) {
  const std::int32_t pieces = GetWarFogCount(stage);
  for (std::int32_t h = 0; h < GetStageHumanCount(stage); ++h) {
    MapStageHuman* human = GetStageHuman(stage, h);
    if (Steps(*human, pieces)) StepHuman(*human);
  }
}

void Map::LiftStageFog(std::int32_t stage, bool& cleared) {
  if (stage < 0 || stage >= GetStageCount() || cleared) return;
  const bool blocked = ProgressBlocked();
  std::int32_t invisible = 0;
  for (std::int32_t k = 0; k < GetWarFogCount(stage); ++k) {
    MapWarFogPiece* piece = GetWarFogPiece(stage, k);
    if (!piece->mVisible) {
      ++invisible;
    } else if (!blocked && StepFogPiece(*piece)) {
      cleared = true;
    }
  }
  if (invisible == kClearStagePieces) cleared = true;
}

void Map::StepFogAndHumans() {
  Levels_Manager& levels = Levels_Manager::Instance();
  const std::int32_t stage = levels.GetStageOfLevel(levels.GetLevel());
  if (!ProgressBlocked()) {
    for (std::int32_t s = 0; s < GetStageHumanListCount(); ++s) StepStageHumans(s);
  }
  LiftStageFog(stage - 1, mStageFogCleared);
  if (stage != 1) LiftStageFog(stage - 2, mPrevStageFogCleared);
}

void Map::StepRelaxUnlock(std::int32_t stage) {
  if (ProgressBlocked()) return;
  StepStageHumans(stage);
  bool done = true;
  for (std::int32_t k = 0; k < GetWarFogCount(stage); ++k) {
    MapWarFogPiece* piece = GetWarFogPiece(stage, k);
    StepFogPiece(*piece);
    done = done && !piece->mVisible;
  }
  for (std::int32_t h = 0; h < GetStageHumanCount(stage); ++h) {
    const MapStageHuman* human = GetStageHuman(stage, h);
    done = done && (!Steps(*human, GetWarFogCount(stage)) || human->mSettled);
  }
  if (done) mRelaxStageToUnlock = -1;
}

void Map::StepStageIntro() {
  if (!mIntroSoundPlayed) {
    TInstances& instances = TInstances::Instance();
    if (instances.Audio != nullptr) instances.Audio->PlaySample(SoundIds::Map_New_Stage, true);
    if (instances.Daisy != nullptr) instances.Daisy->PlayMapNewStage();
    mIntroSoundPlayed = true;
  }
  ++mIntroTicks;
  for (double& time : mIntroTimes) {
    if (time != -1.0 && time * 100.0 <= static_cast<double>(mIntroTicks)) time = -1.0;
  }
}

void Map::StepIntroDelay() {
  ++mIntroDelayTicks;
  const float wait = TInstances::Instance().FrameFactor * static_cast<float>(mIntroDelay);
  if (static_cast<float>(mIntroDelayTicks) <= wait) return;
  mIntroDelayDone = true;
  if (Levels_Manager::Instance().IsStageFirstLevel()) mIntroRunning = true;
}

void Map::StepWreathFade() {
  mWreathAlpha += mWreathAlphaStep;
  if (mWreathAlpha >= 256) {
    mWreathAlpha = 255;
  } else if (mWreathAlpha < 0) {
    mWreathAlpha = 0;
  } else {
    return;
  }
  mWreathAlphaStep = -mWreathAlphaStep;
  mWreathFading = false;
}

}  // namespace Plumo

/*
 * Charges a device by one step per update and, after a click on a full one, runs its working
 * period and then charges it again. Update drives the cycle: animation first, then the work count,
 * then the charge, then the particle effect once work and full charge coincide. MouseDown only
 * raises the working flag and the sound, while EndWork stops sound and effect and empties the
 * charge. Draw borrows the base's progress fields to show either count on one scale.
 */
#include "game/devices/bonuses/bonusCharged.h"

#include "game/club/TGame.h"
#include "game/devices/bonuses/BonusPictures.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/ParticleSystem.h"

namespace gameSystem {

namespace {

constexpr std::int32_t kStartProgress = 1;

}  // namespace

bonusCharged::bonusCharged(const Kind& kind) : mKind(kind) {}

bonusCharged::~bonusCharged() = default;

void bonusCharged::LoadCharged(std::int32_t px, std::int32_t py, std::int32_t layer) {
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  clickPriority = layer;
  PlaceBonusSpots(*this, kSize, kSize);
  animFrame = 0;
  windDown = false;
  animDelay = kFrameDelay;
  working = false;
  progress = kStartProgress;
  workLength = mKind.workLength;
  charged = false;
  chargeNeeded = mKind.chargeNeeded;
  charge = 1;
  takesClients = false;
  effectOn = false;
  fxId = -1;
}

void bonusCharged::MouseDown() {
  // A click already counts at charge == chargeNeeded, one update before charged is set; the effect
  // and IsWorking wait for charged.
  if (working || charge < chargeNeeded) return;
  working = true;
  if (!workSoundOn) {
    DeviceSoundRegistry::Instance().Start(this);
    workSoundOn = true;
  }
}

void bonusCharged::Update() {
  AnimStep();
  if (WorkStep()) EndWork();
  if (!charged) {
    charge += 1;
    // The charge must pass chargeNeeded: from 1 with 2000 needed, the 2000th uninterrupted step
    // gives 2001 and completes it.
    if (charge > chargeNeeded) {
      charged = true;
      pulseOn = true;
      OnCharged();
    }
  }
  if (working && !effectOn && charged && game != nullptr && game->particles != nullptr) {
    fxId = game->particles->SpawnAt(
        mKind.emitter, x + static_cast<float>(workOffsetX) + mKind.effectDx,
        y + static_cast<float>(workOffsetY) + mKind.effectDy, mKind.effectLifetime);
    effectOn = true;
  }
  AfterUpdate();
}

void bonusCharged::EndWork() {
  windDown = true;
  // Update runs its charge step after this call, so the same tick already raises the charge to 2.
  charge = 1;
  charged = false;
  if (workSoundOn) {
    DeviceSoundRegistry::Instance().Stop(this);
    workSoundOn = false;
  }
  if (effectOn) {
    if (fxId != -1 && game != nullptr && game->particles != nullptr) game->particles->Kill(fxId);
    effectOn = false;
    fxId = -1;
  }
}

void bonusCharged::AnimStep() {
  PulseStep();
  if (working) {
    AdvanceFrame(false);
  } else if (windDown) {
    AdvanceFrame(true);
  }
}

void bonusCharged::AdvanceFrame(bool winding) {
  animTicks += 1;
  // Widened before it multiplies, as every frame delay of the floor.
  const double factor = static_cast<double>(Plumo::TInstances::Instance().FrameFactor);
  if (static_cast<double>(animTicks) <= factor * animDelay) return;
  animTicks = 0;
  animFrame = (animFrame + 1) % (mKind.columns * mKind.rows);
  // Only the wrap to cel 0 ends the wind-down, so the sheet never stops in mid-cycle.
  if (winding && animFrame == 0) windDown = false;
}

void bonusCharged::DrawBack(Plumo::Graphics& g) {
  DrawCel(g, Sheet(), Plumo::TruncFloat(x) + SheetX(), Plumo::TruncFloat(y) + SheetY(), animFrame);
}

void bonusCharged::Draw(Plumo::Graphics& g) {
  DrawBack(g);
  // DrawProgress takes no values here, so the fields are overwritten for the call and must be
  // restored, or drawing would alter the work count.
  const std::int32_t keptProgress = progress;
  const std::int32_t keptLength = workLength;
  if (working) {
    progress = workLength - progress;
  } else {
    progress = charge;
    workLength = chargeNeeded;
  }
  DrawProgress(g, kProgressBar, 0, 1.0f);
  DrawBonusPulse(g);
  progress = keptProgress;
  workLength = keptLength;
}

}  // namespace gameSystem

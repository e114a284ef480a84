/*
 * Runs the life of one club device: it is priced and bought, works tick by tick, wears out with
 * use and is repaired. WorkStep is the centre: it advances progress by a step that depends on
 * staff, a running fan and the registry's bonus, and returns true on the tick the work ends.
 * CountUse raises useCount, and the device is broken once that reaches wearLimit, until Repair
 * clears the count and draws a new limit. Flash and smoke live in the device's own optional
 * particle system, the fan's effect in the level's.
 */
#include "game/club/TDevice.h"

#include <algorithm>

#include "framework/util/Random.h"
#include "game/club/Client.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/Staff.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/ParticleSystem.h"

namespace Plumo {

namespace {

// Level ticks per minute, and the minutes of the long wear limits.
constexpr std::int32_t kTicksPerMinute = 6000;
constexpr std::int32_t kLongWearMinutes = 8;
// Ticks before the end of a worn-out device's work at which its glow starts.
constexpr std::int32_t kBlinkLead = 90;
constexpr std::int32_t kPulseRedStep = 5;

std::int32_t ShortWearLimit() { return 5 + RandRange(3); }
std::int32_t LongWearLimit() { return 10 + RandRange(5); }

}  // namespace

TDevice::TDevice()
    : scaleBackImage(LoadClubPicture(kScaleBackPicture)),
      scaleImage(LoadClubPicture(kScalePicture)),
      progressImage(LoadClubPicture(kProgressPicture)),
      buttonScaleImage(LoadClubPicture(kButtonScalePicture)),
      brokenSign(LoadClubPicture(kBrokenSignPicture)),
      brokenSignHover(LoadClubPicture(kBrokenSignHoverPicture)),
      wantStaffSign(LoadClubPicture(kWantStaffPicture)),
      wantStaffSignHover(LoadClubPicture(kWantStaffHoverPicture)),
      buySign(LoadClubPicture(kBuySignPicture)),
      buySignHover(LoadClubPicture(kBuySignHoverPicture)),
      buySignGray(LoadClubPicture(kBuySignGrayPicture)),
      buySignGrayHover(LoadClubPicture(kBuySignGrayHoverPicture)) {
  // The indicator's grid comes from the settings; a grid below 1 x 1 leaves no cel to draw.
  const std::int64_t columns = params ? params->progressScaleCol : 8;
  const std::int64_t rows = params ? params->progressScaleRow : 8;
  // The product is taken in 64 bits so that it can be checked against the 32-bit limit before it
  // is narrowed. The default 8 x 8 gives a last cel of 63; a refused grid leaves progressLastCel
  // at -1, at which DrawIndicator draws nothing.
  if (columns >= 1 && rows >= 1 && columns * rows <= 0x7FFFFFFF) {
    progressLastCel = static_cast<std::int32_t>(columns * rows - 1);
    if (PlumoImage* picture = progressImage.Get()) {
      picture->SetNumCols(static_cast<std::int32_t>(columns));
      picture->SetNumRows(static_cast<std::int32_t>(rows));
      picture->SetNumCels(progressLastCel + 1);
    }
  }
  // The first limit depends on the mode alone; the later ones from DrawWearLimit also look at the
  // time played.
  const bool classic = Levels_Manager::Instance().IsClassic();
  wearLimit = classic ? ShortWearLimit() : LongWearLimit();
  if (classic || game == nullptr) {
    price = kClassicPrice;
  } else {
    price = game->devicePrice == -1 ? kNoLevelPrice : game->devicePrice;
  }
}

// The pure virtual destructor still needs a body for derived classes to call, and the unique_ptr
// can delete a ParticleSystem only where that type is complete, as it is here and not in the
// header.
TDevice::~TDevice() = default;

bool TDevice::IsEarly() {
  const Levels_Manager& levels = Levels_Manager::Instance();
  return levels.IsClassic() && levels.GetCurrentLevel() < kFirstBreakingLevel;
}

DeviceSystem* TDevice::Registry() const { return game ? game->deviceSystem : nullptr; }

void TDevice::ResortDrawOrder() {
  if (game != nullptr) game->SortStaticObjects();
}

// A device that wants no particles keeps a null pointer; it still wears out, but PuffBreak and
// StartSmoke then do nothing.
void TDevice::CreateParticleSystem() {
  if (!particlesWanted) return;
  particles = std::make_unique<ParticleSystem>();
  particles->Init();
}

void TDevice::UpdateParticles() {
  if (particles) particles->Update();
}

void TDevice::UpdateParticlesDelta(float step) {
  if (particles) particles->Tick(step);
}

void TDevice::DrawParticles(Graphics& g) {
  if (particles) particles->Render(&g);
}

void TDevice::SetBought(bool value) {
  bought = value;
  if (!value) return;
  // The price is paid before the registry raises the sale prices, so this purchase costs what was
  // asked when it was made.
  if (game != nullptr) game->SpendMoney(price);
  if (!Levels_Manager::Instance().IsClassic()) {
    if (DeviceSystem* registry = Registry()) registry->RaiseSalePrices();
  }
}

// Early levels count uses too but break nothing. With a wearLimit of 5 the fifth use breaks the
// device; further uses would flash again, while the smoke starts just once.
void TDevice::CountUse() {
  if (!wears) return;
  useCount += 1;
  if (IsEarly()) return;
  if (useCount >= wearLimit) {
    PuffBreak();
    StartSmoke();
  }
}

void TDevice::PuffBreak() {
  if (!particles) return;
  particles->SpawnAt(kBreakFlashEmitter, static_cast<float>(workOffsetX) + smokeX,
                     static_cast<float>(workOffsetY) + smokeY, kBreakFlashLifetime);
}

void TDevice::StartSmoke() {
  // A second start would overwrite smokeEffectId, and Repair could then no longer remove the first
  // smoke.
  if (smokeOn || !particles) return;
  smokeEffectId = particles->SpawnAt(kSmokeEmitter, static_cast<float>(workOffsetX) + smokeX,
                                     static_cast<float>(workOffsetY) + smokeY, kLongLifetime);
  smokeOn = true;
}

bool TDevice::IsBroken() const {
  if (IsEarly()) return false;
  return useCount >= wearLimit;
}

// Whole minutes are compared: 47999 ticks give 7, which still counts as early, and 48000 give 8,
// which does not. Without a level the elapsed time is taken as 0.
std::int32_t TDevice::DrawWearLimit() const {
  const std::int32_t elapsed = game ? game->elapsed : 0;
  const bool early = elapsed / kTicksPerMinute < kLongWearMinutes;
  return !Levels_Manager::Instance().IsClassic() && early ? LongWearLimit() : ShortWearLimit();
}

void TDevice::Repair() {
  useCount = 0;
  if (smokeOn && particles) {
    particles->RemoveEffect(smokeEffectId);
    smokeOn = false;
    smokeEffectId = -1;
  }
  if (game != nullptr && game->taskList != nullptr) game->taskList->AddProgress(TASK_REPAIR, 1);
  wearLimit = DrawWearLimit();
}

void TDevice::StartFanEffect() {
  if (effectOn || game == nullptr || game->particles == nullptr) return;
  fanEffectId =
      game->particles->SpawnAt(kFanEffectEmitter, static_cast<float>(workOffsetX) + fanEffectX,
                               static_cast<float>(workOffsetY) + fanEffectY, kLongLifetime);
  effectOn = true;
}

// The flag and the id are cleared even when the level's particle system is gone, so a later
// StartFanEffect can begin afresh.
void TDevice::StopFanEffect() {
  if (!effectOn) return;
  if (game != nullptr && game->particles != nullptr) game->particles->Kill(fanEffectId);
  effectOn = false;
  fanEffectId = -1;
}

bool TDevice::WorkStep() {
  // The red value moves by 5 a tick and turns on the tick after it reaches 255. The wait flag is
  // cleared here and set again below if the client still waits on an idle device.
  if (client != nullptr) {
    if (pulseRed >= 255 || pulseRed < 0) pulseDirection = -pulseDirection;
    pulseRed += kPulseRedStep * pulseDirection;
    waitPulse = false;
  }
  if (!working) {
    if (client != nullptr) {
      waitTicks += 1;
      waitPulse = true;
    } else {
      waitTicks = 0;
    }
    return false;
  }
  DeviceSystem* registry = Registry();
  std::int32_t step = registry && registry->workSpeedBonusOn ? registry->workSpeedBonus : 0;
  TDevice* fan = registry ? registry->FindDeviceOfKind(kTypeFan) : nullptr;
  const bool fanCounts = takesClients && fan != nullptr && fan->IsWorking();
  // Without a bonus the step is 1 alone, 2 with a fan, 3 with staff and 4 with both; the
  // registry's bonus is added on top.
  if (staff == nullptr) {
    step += fanCounts ? 2 : 1;
  } else {
    step += fanCounts ? 4 : 3;
    staff->idleTicks = 0;
  }
  progress += step;
  // The glow starts when about 90 ticks of work remain at the present step: with a workLength of
  // 1000 and a step of 3, from a progress of 730. blinkDone keeps it to one glow per work.
  if (!IsEarly() && IsBroken() && working && progress >= workLength - step * kBlinkLead &&
      !blinkDone) {
    StartBlink();
  }
  if (client != nullptr) client->patienceRunning = false;
  // The end lies strictly past workLength, so a length of 100 at step 1 takes 101 ticks. The
  // client's patience, held off during the work, runs again from here.
  if (progress > workLength) {
    blinkDone = false;
    blinking = false;
    ResortDrawOrder();
    working = false;
    progress = 0;
    if (client != nullptr) client->patienceRunning = true;
    return true;
  }
  // Held work starts over each tick. It goes back to 1, not 0, because DrawProgress draws nothing
  // at 0.
  if (holdWork) progress = 1;
  return false;
}

void TDevice::StartBlink() {
  if (blinking) return;
  blinking = true;
  blinkDone = true;
  blinkAlpha = 0;
  blinkHold = 0;
  blinkSpeed = 5;
}

// From StartBlink's values the glow reaches 255 on the 51st step and holds there until the 60th.
// The speed then turns from 5 to -7, and the alpha falls from 254 until it drops below 1, which
// takes 37 more steps. WorkStep cuts the glow off if the work ends sooner.
void TDevice::BlinkStep() {
  if (!blinking) return;
  blinkAlpha += blinkSpeed;
  if (blinkAlpha > 254) {
    blinkHold += 1;
    blinkAlpha = 255;
  }
  if (blinkHold > 9 && blinkSpeed > 0) {
    blinkSpeed = -(blinkSpeed + 2);
    blinkAlpha = 254;
  }
  if (blinkSpeed < 0 && blinkAlpha < 1) blinking = false;
}

void TDevice::PulseStep() {
  if (!pulseOn) return;
  pulseScale += pulseStep;
  if (pulseScale >= pulseEnd) {
    pulseOn = false;
    pulseScale = 1.0f;
    return;
  }
  // The extra 0.1 makes the fade run ahead of the growth: with pulseEnd at 2, a scale of 1.03
  // gives t = 0.13 and an alpha of 222.
  float t = pulseScale - 1.0f + 0.1f;
  if (t <= 0.0f) t = 0.1f;
  // Past a scale of 1.9 the formula goes below 0: fully transparent.
  pulseAlpha = std::max(0, 255 - TruncFloat(255.0f * t / (pulseEnd - 1.0f)));
}

// A null client gives the bare work position, without a personal offset.
Point TDevice::GetClientPoint(Client* who) const {
  const std::int32_t dx = who ? who->GetDeviceOffsetX(typeId) : 0;
  const std::int32_t dy = who ? who->GetDeviceOffsetY(typeId) : 0;
  return Point(TruncFloat(x) + workOffsetX + dx, TruncFloat(y) + workOffsetY + dy);
}

void TDevice::OnBought() {
  TInstances& registry = TInstances::Instance();
  if (registry.Audio != nullptr) registry.Audio->PlaySample(SoundIds::Money_fly, true);
  if (registry.Daisy != nullptr) registry.Daisy->PlayBuyDevice();
}

}  // namespace Plumo

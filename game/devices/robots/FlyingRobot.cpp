/*
 * Drives a flying staff member through waking, flight, work, flight home and rest. SendTo starts
 * the trip, Update advances the current state once per tick, and FlightTick uses target to tell an
 * arrival at a device from a landing at home. A derived robot does its work in WorkTick, and must
 * clear target before it calls ReturnHome. LoadAnimations has to run before the first trip, with
 * homeX and homeY already set.
 */
#include "game/devices/robots/FlyingRobot.h"

#include <algorithm>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/sound/SoundManager.h"
#include "game/club/ClubPictures.h"

namespace Plumo {

namespace {

constexpr std::int32_t kSoundVolume = 100;

SoundManager* Sounds() { return gApp ? gApp->GetSoundManager() : nullptr; }

std::int32_t LoadSound(const std::string& path) {
  SoundManager* sounds = Sounds();
  if (sounds == nullptr) return -1;
  const std::int32_t id =
      sounds->AutoLoadSample(std::wstring(path.begin(), path.end()), kSoundVolume);
  // Each kept sample is matched by a ReleaseSample in the destructor.
  if (id >= 0) sounds->KeepSample(static_cast<std::uint32_t>(id));
  return id;
}

std::int32_t WidthOf(const SharedItemRef<PlumoImage>& ref) {
  return ref.Get() ? ref.Get()->GetWidth() : 0;
}

std::int32_t HeightOf(const SharedItemRef<PlumoImage>& ref) {
  return ref.Get() ? ref.Get()->GetHeight() : 0;
}

Point Whole(float px, float py) { return Point(TruncFloat(px), TruncFloat(py)); }

}  // namespace

FlyingRobot::FlyingRobot(const Look& look) : mLook(look) { isRobot = true; }

FlyingRobot::~FlyingRobot() {
  // The application or its sound manager may already be gone, in which case there is nothing to
  // release to.
  if (SoundManager* sounds = Sounds()) {
    for (std::int32_t id : {wakeSound, restSound, flightSound, workSound})
      if (id >= 0) sounds->ReleaseSample(static_cast<std::uint32_t>(id));
  }
}

std::int32_t FlyingRobot::CelsOf(std::int32_t which) const {
  // The result is at least 1 even for a state out of range, so callers can divide by it or
  // subtract 1.
  if (which < 0 || which >= kStates) return 1;
  return std::max(mLook.columns[which], 1) * std::max(mLook.rows[which], 1);
}

void FlyingRobot::LoadAnimations(std::int32_t) {
  charged = true;
  typeId = kTypeId;
  wakeSound = restSound = flightSound = workSound = -1;
  const std::string folder = mLook.pictureFolder;
  landingImage = LoadClubPicture(folder + "landing");
  for (std::int32_t i = 0; i < kStates; ++i) {
    sheets[i] = LoadClubPicture(folder + mLook.sheetNames[i]);
    if (PlumoImage* sheet = sheets[i].Get()) {
      sheet->SetNumCols(std::max(mLook.columns[i], 1));
      sheet->SetNumRows(std::max(mLook.rows[i], 1));
      sheet->SetNumCels(CelsOf(i));
    }
  }
  const std::string sounds = mLook.soundFolder;
  wakeSound = LoadSound(sounds + "wake");
  restSound = LoadSound(sounds + "sleep");
  flightSound = LoadSound(sounds + "move");
  workSound = LoadSound(sounds + "work");
  rechargeTicks = 1;
  rechargeDuration = kRechargeDuration;
  charged = true;
  state = kRest;
  // The robot starts on the last cel of the landing animation, so it sits still instead of playing
  // a landing at load time.
  animFrame = CelsOf(kRest) - 1;
  celTicks = 0;
  celDelay = 1;
  target = nullptr;
  position = flightFrom = flightTo = Whole(homeX, homeY);
  barX = homeX - static_cast<float>(WidthOf(scaleBackImage) / 2);
  barY = homeY - static_cast<float>(HeightOf(scaleBackImage) / 2) + static_cast<float>(kBarDrop);
  flightFraction = 0.0f;
  flightTravelled = 0.0f;
  flightLength = kFlightLength;
}

void FlyingRobot::Play(std::int32_t sample) {
  SoundManager* sounds = Sounds();
  if (sounds != nullptr && sample >= 0) sounds->PlaySample(static_cast<std::uint32_t>(sample));
}

void FlyingRobot::SendTo(TDevice* device) {
  // Neither charged nor the current state is checked here, so the caller must decide whether the
  // robot may leave.
  if (device == nullptr) return;
  target = device;
  state = kWake;
  Play(wakeSound);
  // The destination is read once: a device whose walk point changes during the trip is not
  // followed.
  flightTo = Whole(device->walkPointX, device->walkPointY);
  flightFrom = position;
  flightFraction = 0.0f;
  flightTravelled = 0.0f;
  animFrame = 0;
}

void FlyingRobot::StepCel() {
  celTicks += 1;
  // With celDelay at 1 the cel changes on each call, so a wake sheet of 5 by 6 cels lasts 30
  // ticks.
  if (celTicks < celDelay) return;
  celTicks = 0;
  animFrame += 1;
}

void FlyingRobot::Update() {
  switch (state) {
    case kWake:
      StepCel();
      if (animFrame >= CelsOf(kWake)) {
        animFrame = 0;
        state = kFlight;
        Play(flightSound);
      }
      break;
    case kRest:
      // The landing animation plays to its last cel before recharging begins.
      if (animFrame < CelsOf(kRest) - 1) {
        StepCel();
      } else if (!charged) {
        rechargeTicks += 1;
        // Counting starts at 1 and must pass the duration, so 2000 takes exactly 2000 ticks.
        if (rechargeTicks > rechargeDuration) charged = true;
      }
      break;
    case kFlight:
      FlightTick();
      break;
    case kWork:
      WorkTick();
      break;
    default:
      break;
  }
}

void FlyingRobot::FlightTick() {
  StepCel();
  if (animFrame >= CelsOf(kFlight)) animFrame = 0;
  if (flightFraction < 1.0f) {
    // The fraction grows by 10 / 200 per tick, so a trip takes 20 ticks whatever its distance.
    // From x 100 to x 300 the robot is at 200 after ten ticks.
    flightTravelled += kFlightStep;
    flightFraction = flightTravelled / flightLength;
    position.x =
        flightFrom.x + TruncFloat(flightFraction * static_cast<float>(flightTo.x - flightFrom.x));
    position.y =
        flightFrom.y + TruncFloat(flightFraction * static_cast<float>(flightTo.y - flightFrom.y));
  }
  if (flightFraction < 1.0f) return;
  flightFraction = 0.0f;
  flightTravelled = 0.0f;
  animFrame = 0;
  position = flightTo;
  // A target left set means a device was reached; ReturnHome flies with none, so that trip ends in
  // rest.
  if (target != nullptr) {
    state = kWork;
    Play(workSound);
    OnArrived();
  } else {
    state = kRest;
    Play(restSound);
    animFrame = 0;
  }
}

void FlyingRobot::ReturnHome() {
  SoundManager* sounds = Sounds();
  if (sounds != nullptr && workSound >= 0 &&
      sounds->IsSamplePlaying(static_cast<std::uint32_t>(workSound))) {
    sounds->StopSample(static_cast<std::uint32_t>(workSound));
  }
  state = kFlight;
  Play(flightSound);
  flightTo = Whole(homeX, homeY);
  flightFrom = position;
  // The robot counts as available from the moment it turns home, while charged stays false until
  // the recharge on the pad is over.
  SetAvailable(true);
  charged = false;
  rechargeTicks = 1;
  flightFraction = 0.0f;
  dispatched = false;
  animFrame = 0;
  flightTravelled = 0.0f;
}

void FlyingRobot::Draw(Graphics& g) {
  PlumoImage* pad = landingImage.Get();
  if (pad != nullptr) {
    g.DrawImage(pad, TruncFloat(homeX) - pad->GetWidth() / 2,
                TruncFloat(homeY) - pad->GetHeight() / 2);
  }
  // The state indexes the arrays below, so it is kept between 0 and 3.
  const std::int32_t which = std::clamp(state, 0, kStates - 1);
  if (PlumoImage* sheet = sheets[which].Get()) {
    const std::int32_t cw = sheet->GetWidth() / std::max(mLook.columns[which], 1);
    const std::int32_t ch = sheet->GetHeight() / std::max(mLook.rows[which], 1);
    const Point offset = mLook.offsets[which];
    // The position marks the bottom centre of the cel. At (400, 300) an 80 by 100 cel is drawn
    // from (360, 200), before the offset for the state is added.
    DrawCel(g, sheet, position.x - cw / 2 + offset.x, position.y - ch + offset.y, animFrame);
  }
  if (state == kRest && !charged) {
    progress = rechargeTicks;
    workLength = rechargeDuration;
    DrawRechargeBar(g);
  }
}

void FlyingRobot::DrawRechargeBar(Graphics& g) {
  // The device bar draws only for a device with a client; the robot has none, so it draws the
  // same two pictures itself.
  if (progress <= 0 || workLength <= 0) return;
  const float share = static_cast<float>(progress) / static_cast<float>(workLength);
  // After 500 of 2000 ticks a bar 100 wide is filled to 25. The inner max keeps the upper limit
  // from falling below 0, which std::clamp does not allow.
  const std::int32_t fill =
      std::clamp(TruncFloat(share * static_cast<float>(barWidth)), 0, std::max(barWidth, 0));
  const std::int32_t bx = TruncFloat(barX);
  const std::int32_t by = TruncFloat(barY);
  g.DrawImage(scaleBackImage.Get(), bx, by);
  g.DrawImage(scaleImage.Get(), bx + barInsetX, by + barInsetY,
              Rect(barInsetX, barInsetY, fill, barHeight));
}

}  // namespace Plumo

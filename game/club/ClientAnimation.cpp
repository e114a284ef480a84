// The client's animation: which picture a client shows by state, facing, mood and device, how
// long each cel lasts, and the step that advances the cels.
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/TDevice.h"
#include "game/data/TXML_params.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

constexpr std::int32_t kImpatientDelay = 5;
constexpr std::int32_t kDeviceDelay = 2;

}  // namespace

void Client::RenewMoodPicture() {
  if (moodTween) moodTween->mImage = GetMoodImage(true);
}

// The code is chosen by priority: the device, the walk, the end of the thinking, then the mood.
// The call is not a pure query: it records the mood in lastMood, renews the mood face and may
// start a voice. On the walk and on devices other than a seat the mood is not recorded, so the
// face catches up later.
std::int32_t Client::GetAnimState() {
  const std::int32_t mood = clientMoodLevel();
  // A device with notSeat unset counts without clientWorking. thinkingDone holds the device
  // animation back until the thinking has played to its end.
  if (device != nullptr && orderTaken && (device->clientWorking || !device->notSeat) &&
      !device->IsBroken() && thinkingDone) {
    if (device->typeId == kSeat && mood != lastMood) {
      lastMood = mood;
      RenewMoodPicture();
    }
    return kAnimDevice;
  }
  // The facing is returned as the animation code, so kDown to kLeft must equal kAnimWalkDown to
  // kAnimWalkLeft, 0 to 3.
  if (direction >= kDown && direction <= kLeft) return direction;
  if (direction != kStanding) return kAnimNone;
  // OnArrivalAnimationEnd has cleared arrived, but the closing cels are still to play;
  // thinkingShown keeps out a client that has not begun to think.
  if (!thinkingDone && !arrived && thinkingShown) return kAnimThinkingEnd;
  std::int32_t code = kAnimStand;
  if (mood == kContent || mood == kDelighted) {
    if (arrived) {
      code = kAnimThinking;
      thinkingShown = true;
    }
  } else if (mood == kImpatient) {
    // A standing animation that runs is not interrupted.
    if (!(lastMood == kContent && animating)) {
      code = kAnimImpatient;
      if (lastMood == kContent) PlayVoice(kVoiceLosePatience);
    }
  } else {
    code = kAnimFury;
    if (lastMood == kImpatient) PlayVoice(kVoiceLosePatience);
  }
  if (lastMood != mood) {
    lastMood = mood;
    RenewMoodPicture();
  }
  return code;
}

const char* Client::AnimName(std::int32_t code) const {
  switch (code) {
    case kAnimWalkDown:
      return "walkS";
    case kAnimWalkUp:
      return "walkN";
    case kAnimWalkRight:
    case kAnimWalkLeft:
      return "walkE";
    case kAnimFury:
      return "fury";
    case kAnimStand:
    case kAnimImpatient:
      return "stand";
    case kAnimThinking:
      return "stand_thinking";
    case kAnimThinkingEnd:
      return "stand_thinking_end";
    case kAnimDevice: {
      const std::int32_t type = device ? device->typeId : kSeat;
      if (type == kShower) return "stand";
      if (type == kJuice) return nullptr;
      const char* name = DeviceAnimName(type);
      return name ? name : "sit";
    }
    default:
      return nullptr;
  }
}

// Besides finding the picture, this sets the cel grid, offsets, size and mirror flag that belong
// to it. Without a picture it returns before touching them, so AnimationStep goes on with the
// previous grid.
PlumoImage* Client::GetStateImage(std::int32_t code) {
  PlumoImage* picture = nullptr;
  switch (code) {
    case kAnimWalkDown:
      picture = animImages[kWalkDownImage].Get();
      break;
    case kAnimWalkUp:
      picture = animImages[kWalkUpImage].Get();
      break;
    case kAnimWalkRight:
    case kAnimWalkLeft:
      picture = animImages[kWalkRightImage].Get();
      break;
    case kAnimFury:
      picture = furyImage.Get();
      break;
    case kAnimStand:
    case kAnimImpatient:
      picture = animImages[kStandImage].Get();
      break;
    case kAnimThinking:
      picture = standThinkingImage.Get();
      break;
    case kAnimThinkingEnd:
      picture = standThinkingEndImage.Get();
      break;
    case kAnimDevice: {
      const std::int32_t type = device ? device->typeId : kSeat;
      const char* name = AnimName(code);
      if (name == nullptr) break;
      if (type == kShower) {
        picture = animImages[kStandImage].Get();
      } else if (std::string(name) == "sit") {
        picture = sitImage.Get();
      } else {
        const auto found = deviceAnimImages.find(type);
        if (found != deviceAnimImages.end()) picture = found->second.Get();
      }
      // Asking for the picture is what marks a seat as working, even when sitImage is empty.
      if (type == kSeat && device != nullptr) device->clientWorking = true;
      break;
    }
    default:
      break;
  }
  if (picture == nullptr) return nullptr;
  cellRows = picture->GetNumRows();
  cellCols = picture->GetNumCols();
  const char* name = AnimName(code);
  const TXML_params::ClientAnim* anim = params && name ? params->ClientAnimation(name) : nullptr;
  const TXML_params::Rect rect =
      anim ? TypeValue(anim->rect, TXML_params::Rect{}) : TXML_params::Rect{};
  offsetX = rect.x;
  offsetY = rect.y;
  width = rect.w;
  height = rect.h;
  // The walk to the left is the right walk's picture mirrored.
  if (code == kAnimWalkLeft) mirrorNextFrame = true;
  return picture;
}

// Impatience shares the "stand" section with calm standing, so its own delay is fixed here. A
// missing table entry gives 0, which means a new cel at each counted step.
std::int32_t Client::GetAnimDelay(std::int32_t code) const {
  if (code == kAnimImpatient) return kImpatientDelay;
  if (code == kAnimDevice) return kDeviceDelay;
  const char* name = AnimName(code);
  const TXML_params::ClientAnim* anim = params && name ? params->ClientAnimation(name) : nullptr;
  return anim ? TypeValue(anim->delay, 0) : 0;
}

void Client::AnimationStep(float dt) {
  const std::int32_t code = GetAnimState();
  const bool standing = code == kAnimFury || code == kAnimStand || code == kAnimImpatient;
  if (!standing) {
    animating = true;
  } else if (!animating) {
    // The pause between two plays of a standing animation.
    standPauseCounter += 1;
    // With an animCounter of 10, the eleventh step of the pause starts the next play.
    if (standPauseCounter > animCounter) {
      standPauseCounter = 0;
      animating = true;
    }
  }
  std::int32_t delay = GetAnimDelay(code);
  if (device != nullptr && device->typeId == kJuice && device->clientWorking) delay *= 2;
  if (!animating) return;
  frameTimer += 1;
  // With a FrameFactor of 1.6666666, a device delay of 2 gives a bound of 3.33, so the cel changes
  // on every fourth step; doubled for juice it is 6.67, every seventh.
  if (static_cast<float>(frameTimer) <=
      TInstances::Instance().FrameFactor * static_cast<float>(delay)) {
    return;
  }
  frameTimer = 0;
  if (code == kAnimThinkingEnd && !thinkingDone) {
    const std::int32_t previous = frame;
    frame += 1;
    PlumoImage* end = standThinkingEndImage.Get();
    const std::int32_t lastCel = end ? end->GetNumRows() * end->GetNumCols() - 1 : 0;
    // The closing animation plays once and does not wrap. Its end starts the patience and unlocks
    // the client for clicks. Without a picture lastCel is 0, so the first cel change already ends
    // it.
    if (static_cast<float>(previous) + dt >= static_cast<float>(lastCel)) {
      thinkingDone = true;
      patienceRunning = true;
      locked = false;
    }
    return;
  }
  frame += 1;
  if (frame >= cellRows * cellCols) {
    frame = 0;
    animating = false;
    // Runs at the end of each full play, whatever the animation; arrived decides whether it has
    // any effect.
    OnArrivalAnimationEnd();
  }
}

}  // namespace Plumo

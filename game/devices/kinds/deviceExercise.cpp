/*
 * Drives the cycle that the exercise kinds share, for training as well as for repair. Each Update
 * tries to seat a waiting client, steps the work and, when a cycle ends, settles the repair, the
 * exercise and the staff in that order, then looks for a repair to start and adjusts the fan
 * effect. Both uses share working and progress, so they cannot overlap; clientWorking marks
 * training, while a broken device with repairCalled set marks a repair. LoadKind must have run
 * first, as it gives the sheet, the spots and the cycle length.
 */
#include "game/devices/kinds/deviceExercise.h"

#include <algorithm>

#include "game/club/Client.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/Staff.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/devices/kinds/CarriedClient.h"
#include "game/devices/robots/robotFixer.h"
#include "game/shell/TInstances.h"

namespace gameSystem {

namespace {

std::int32_t WidthOf(const Plumo::SharedItemRef<Plumo::PlumoImage>& ref) {
  Plumo::PlumoImage* picture = ref.Get();
  return picture ? picture->GetWidth() : 0;
}

std::int32_t HeightOf(const Plumo::SharedItemRef<Plumo::PlumoImage>& ref) {
  Plumo::PlumoImage* picture = ref.Get();
  return picture ? picture->GetHeight() : 0;
}

}  // namespace

deviceExercise::deviceExercise() { client = nullptr; }

deviceExercise::~deviceExercise() = default;

std::int32_t deviceExercise::PictureX() const { return Plumo::TruncFloat(x) + workOffsetX; }

std::int32_t deviceExercise::PictureY() const { return Plumo::TruncFloat(y) + workOffsetY; }

void deviceExercise::LoadKind(std::int32_t px, std::int32_t py, std::int32_t layer,
                              const KindLayout& layout) {
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  clickPriority = layer;
  workPicture = Plumo::LoadClubSheet(layout.workPicture, layout.columns, layout.rows);
  brokenPicture = Plumo::LoadClubSheet(layout.brokenPicture, 1, 1);
  idlePicture = Plumo::LoadClubSheet(layout.idlePicture, 1, 1);
  // Kept at 1 or more because AnimStep divides by it; a 5 x 4 sheet gives 20.
  sheetCels = std::max(layout.columns, 1) * std::max(layout.rows, 1);
  animates = layout.animates;
  // Without an idle picture DrawBack falls back to cel 0 of the work sheet.
  hasRestPicture = layout.idlePicture != nullptr;
  offsetX = 0;
  offsetY = 0;
  width = kSize;
  height = kSize;
  workLength = kWorkLength;
  workOffsetX = layout.workOffsetX;
  workOffsetY = layout.workOffsetY;
  depthBias = layout.depthBias;
  spot1X = x + layout.spot1.dx;
  spot1Y = y + layout.spot1.dy;
  spot2X = x + layout.spot2.dx;
  spot2Y = y + layout.spot2.dy;
  fanEffectX = x + layout.effect.dx;
  fanEffectY = y + layout.effect.dy;
  smokeX = x + layout.smoke.dx;
  smokeY = y + layout.smoke.dy;
  walkPointX = x + layout.walkPoint.dx;
  walkPointY = y + layout.walkPoint.dy;
  // The sign and the bar background must already be loaded here: a missing picture counts as size
  // 0, which leaves bar and sign uncentred and the hover rectangle empty.
  const std::int32_t signWidth = WidthOf(brokenSign);
  const std::int32_t signHeight = HeightOf(brokenSign);
  // The half is an integer, so a background 31 wide moves the bar 15 to the left.
  barX =
      x + layout.bar.dx - static_cast<float>(layout.barCentred ? WidthOf(scaleBackImage) / 2 : 0);
  barY =
      y + layout.bar.dy - static_cast<float>(layout.barCentred ? HeightOf(scaleBackImage) / 2 : 0);
  signX = x + layout.sign.dx - static_cast<float>(layout.signCentred ? signWidth / 2 : 0);
  signY = y + layout.sign.dy - static_cast<float>(layout.signCentred ? signHeight / 2 : 0);
  // Relative to the device, not the level: a spot1 offset of (-26, 110) gives (-26, 46).
  plateOffsetX = Plumo::TruncFloat(spot1X - x);
  plateOffsetY = Plumo::TruncFloat(spot1Y - y - 64.0f);
  hoverRect =
      Plumo::Rect(Plumo::TruncFloat(signX), Plumo::TruncFloat(signY), signWidth, signHeight);
  SetParticlesWanted(true);
  CreateParticleSystem();
  cellsA = {{1, 0}, {0, 1}};
  cellsB = {{2, 1}, {1, 2}};
}

void deviceExercise::StartUse() {
  // Update calls this on every tick, so each condition must turn a repeated call away without
  // touching the running cycle. A client still in the player's hand or not yet landed has to wait.
  if (client == nullptr || client == CarriedClient(*this) || working ||
      !client->HasOrderFor(typeId) || IsBroken() || !client->landed) {
    return;
  }
  progress = 0;
  working = true;
  client->locked = true;
  // The device draws the client's pose itself while training, so the client must not appear a
  // second time.
  client->visible = false;
  // A client that has just finished this same type keeps its frame, so one cycle runs into the
  // next without a jump.
  if (client->lastFinishedType != typeId) {
    client->frame = 0;
    client->frameTimer = 0;
    animFrame = 0;
    animTicks = 0;
  }
  clientWorking = true;
  // Staff already at the device is reserved for this cycle, so it is not free for another call.
  if (staff != nullptr) {
    staff->SetAvailable(false);
    staff->ClearStaffLinks();
  }
  if (!workSoundOn) {
    DeviceSoundRegistry::Instance().Start(this);
    workSoundOn = true;
  }
}

void deviceExercise::Update() {
  BlinkStep();
  UpdateParticles();
  AnimStep();
  StartUse();
  if (WorkStep()) {
    OnCycleEnded();
    if (IsBroken() && repairCalled) EndRepair();
    if (clientWorking) EndExercise();
    if (staff != nullptr) ReleaseStaff();
  }
  // Comes after the cycle's end, so a repair that was waiting for working to clear can begin in
  // the same tick.
  StartRepair();
  UpdateFanEffect();
}

void deviceExercise::AnimStep() {
  if (!animates) return;
  animTicks += 1;
  const float delay = Plumo::TInstances::Instance().FrameFactor * static_cast<float>(animDelay);
  // The count must exceed the delay: with a delay of 1 the cel changes on every second tick. On a
  // sheet of 20 cels, 19 is followed by 0.
  if (static_cast<float>(animTicks) <= delay) return;
  animTicks = 0;
  animFrame = (animFrame + 1) % std::max(sheetCels, 1);
}

void deviceExercise::UpdateF(float dt) { UpdateParticlesDelta(dt); }

void deviceExercise::EndRepair() {
  repairCalled = false;
  Repair();
  working = false;
  progress = 0;
  if (Plumo::DeviceSystem* registry = Registry()) registry->RemoveFromStaffQueue(this);
  trainCalled = false;
}

void deviceExercise::EndExercise() {
  // A client gone in the middle of the cycle leaves nobody to train: the sign goes too.
  clientWorking = false;
  if (Plumo::Client* who = client) {
    who->locked = false;
    who->visible = true;
    who->FinishDeviceUse(typeId);
    // The link is compared again after FinishDeviceUse, so a client no longer tied to this device
    // is not sent to one of its spots.
    if (client == who && who->HasOrderFor(typeId) && !IsBroken()) {
      who->SetTargetDeviceSecondSpot(this);
      StartUse();
    } else {
      if (client == who) who->SetTargetDevice(this);
      who->frame = 0;
      who->frameTimer = 0;
      animFrame = 0;
      animTicks = 0;
      // Nobody is left to help, so a pending trainer call is withdrawn along with its sign.
      if (Plumo::DeviceSystem* registry = Registry()) registry->RemoveFromStaffQueue(this);
      trainCalled = false;
    }
  }
  // Credited even when the client left in the middle of the cycle.
  if (game != nullptr && game->taskList != nullptr) game->taskList->AddTrainProgress(typeId, 1);
  working = false;
  if (workSoundOn) {
    DeviceSoundRegistry::Instance().Stop(this);
    workSoundOn = false;
  }
}

void deviceExercise::ReleaseStaff() {
  // The caller must have checked staff. The member stays reserved while the client still has an
  // open item of this type, unless the device is broken and the member is unavailable; otherwise
  // it is freed for other calls.
  staff->ClearStaffLinks();
  if (client == nullptr || !client->HasOrderFor(typeId) || (IsBroken() && !staff->available)) {
    staff->SetAvailable(true);
    staff->dispatched = false;
  }
}

void deviceExercise::StartRepair() {
  // The test of working keeps a repair from cutting into a training cycle and from restarting
  // itself on each tick.
  if (!IsBroken() || !repairCalled || staff == nullptr || working) return;
  Plumo::DeviceSystem* registry = Registry();
  working = true;
  progress = 0;
  staff->SetAvailable(false);
  if (registry != nullptr) registry->RemoveFromStaffQueue(this);
  // Other staff leave here with working set, and their repair runs as a normal cycle until
  // EndRepair.
  if (dynamic_cast<Plumo::robotFixer*>(staff) == nullptr) return;
  // The repair robot mends on the spot.
  repairCalled = false;
  Repair();
  working = false;
  progress = 0;
  staff->SetAvailable(true);
}

void deviceExercise::UpdateFanEffect() {
  Plumo::DeviceSystem* registry = Registry();
  Plumo::TDevice* fan = registry ? registry->FindDeviceOfKind(kTypeFan) : nullptr;
  if (fan == nullptr) return;
  const bool fanWorks = fan->IsWorking();
  // Starting needs a client, a running cycle and a working fan, but stopping needs only the fan or
  // the cycle to end. The effectOn flag makes each switch happen once and not on every tick.
  if (!effectOn && client != nullptr && working && fanWorks) {
    StartFanEffect();
  } else if (effectOn && (!fanWorks || !working)) {
    StopFanEffect();
  }
}

}  // namespace gameSystem

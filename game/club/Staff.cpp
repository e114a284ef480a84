/*
 * Runs a staff member's trips between devices, the idle time there and the way back to the staff
 * place. GoTo requests a route, UpdateF walks it and steps the animation, and Update notices the
 * end of the walk, sends idle staff home and applies the freeze device's effect. GetAnimState
 * derives the state from movement and the target device, and SetAnimation turns it into picture,
 * grid and rectangle, so UpdateF and Draw call the two in that order. Robot trainers and fixers
 * leave Update, UpdateF and Draw at once.
 */
#include "game/club/Staff.h"

#include <string>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Random.h"
#include "framework/util/StringUtils.h"
#include "game/club/Client.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/GameGraph.h"
#include "game/club/Staff_manager.h"
#include "game/club/TGame.h"
#include "game/data/TXML_params.h"
#include "game/devices/robots/robotFixer.h"
#include "game/devices/robots/robotTrainer.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/ParticleSystem.h"

namespace Plumo {

namespace {

// Rows of the staff tables, in the order of TXML_params::kStaffAnimNames.
enum Anim : std::int32_t {
  kStandAnim,
  kWalkDownAnim,
  kWalkUpAnim,
  kWalkSideAnim,
  kWinAnim,
  kTrainAnim,
  kFixAnim
};

constexpr std::int32_t kFreezeBoostPercent = 10;  // percent
// Work left, workLength minus progress, below which the train and fix animations play on to their
// last frames.
constexpr std::int32_t kWorkNearEnd = 100;

}  // namespace

Staff::Staff() { typeId = kNoDeviceType; }

Staff::~Staff() {
  // The emitter was given the addresses of effectX and effectY, which disappear with this object,
  // so it has to go first.
  if (freezeEffectId != -1 && game != nullptr && game->particles != nullptr)
    game->particles->RemoveEffect(freezeEffectId);
}

// A look not chosen yet (-1) or beyond the tables reads row 0.
std::size_t Staff::TableLook() const {
  return look >= 0 && look < static_cast<std::int32_t>(TXML_params::kStaffLooks)
             ? static_cast<std::size_t>(look)
             : 0;
}

float Staff::BaseSpeed() const {
  if (params == nullptr || params->staffSpeeds.empty()) return 0.0f;
  return static_cast<float>(params->staffSpeeds.front());
}

// Without a table row for this look the rectangle stays as it was.
void Staff::SetLookRect(std::int32_t anim) {
  if (params == nullptr) return;
  const auto& rects = params->staffRects[static_cast<std::size_t>(anim)];
  const std::size_t row = TableLook();
  if (row >= rects.size()) return;
  offsetX = rects[row].x;
  offsetY = rects[row].y;
  width = rects[row].w;
  height = rects[row].h;
}

void Staff::Init(std::int32_t id, TDevice* place) {
  available = true;
  sent = false;
  visible = true;
  kind = kKindStaff;
  instanceId = id;
  handObjectId = -1;
  effectOn = false;
  freezeEffectId = -1;
  idleTicks = 0;
  idleLimit = kIdleLimit;
  dispatched = false;
  body.speed = BaseSpeed();
  body.stateLetter = 'n';
  body.moving = false;
  body.direction = kStand;
  body.frame = 0;
  body.frameTimer = 0;
  atDevice = false;
  animActive = false;
  standDelay = 0;
  if (params != nullptr) scale = static_cast<float>(params->staffScale);
  // -1 asks for a look: the manager deals one, or kLookMan stands in without a manager. A look set
  // beforehand is kept.
  if (look == -1) {
    Staff_manager* manager = game != nullptr ? game->staffManager : nullptr;
    look = manager != nullptr ? manager->TakeRandomLook() : kLookMan;
  }
  // Has to follow the choice of look, which selects folder and table row, and to precede
  // SetAnimation, which reads the grid from the loaded picture.
  LoadLook(game != nullptr && game->staffManager != nullptr ? game->staffManager->lookSet : 1);
  if (!isRobot) SetAnimation(kStand);
  targetDevice = place;
  PlaceAtHome(place);
  animPause = false;
  animCounter = 0;
  nearEnd = false;
  mirrored = false;
}

void Staff::PlaceAtHome(TDevice* place) {
  if (place == nullptr) return;
  // At the staff place each member has a spot of its own in homeX and homeY; at another device the
  // walk point is used.
  if (place->typeId == DeviceSystem::kTypeStaffPlace) {
    x = homeX;
    y = homeY;
  } else {
    x = place->walkPointX;
    y = place->walkPointY;
  }
  body.x = x;
  body.y = y;
  // One above the place while standing there; GoTo puts it one below the target for the walk.
  clickPriority = place->clickPriority + 1;
}

// Breaks off a walk by clearing the path, then stands the member at its current targetDevice.
// Look, idle count and freeze effect are left as they are.
void Staff::ResetToPlace() {
  clickable = true;
  body.stateLetter = 'n';
  body.moving = false;
  body.direction = kStand;
  body.pathX.clear();
  body.pathY.clear();
  if (game != nullptr && game->staffManager != nullptr) LoadLook(game->staffManager->lookSet);
  if (!isRobot) SetAnimation(kStand);
  PlaceAtHome(targetDevice);
}

void Staff::LoadLook(std::int32_t lookSet) {
  // Robots load their pictures through their own class; the flag and the cast must both agree,
  // otherwise nothing is loaded.
  if (isRobotTrainer) {
    if (auto* trainer = dynamic_cast<robotTrainer*>(this)) trainer->LoadAnimations(look);
    return;
  }
  if (isRobotFixer) {
    if (auto* fixer = dynamic_cast<robotFixer*>(this)) fixer->LoadAnimations(look);
    return;
  }
  // The hero has one fixed folder whatever the set; for the others set 2 gives
  // data/staff_blonde_2/ or data/staff_man_2/.
  std::string folder;
  if (isHero)
    folder = kHeroFolder;
  else
    folder = look == kLookBlonde ? StrFormat("data/staff_blonde_%d/", lookSet)
                                 : StrFormat("data/staff_man_%d/", lookSet);
  // The order has to match kStaffAnimNames and the Anim rows, since one index a selects the
  // member, the file name and the cel table.
  SharedItemRef<PlumoImage>* pictures[] = {&standPicture,    &walkDownPicture, &walkUpPicture,
                                           &walkSidePicture, &winPicture,      &trainPicture,
                                           &fixPicture};
  for (std::size_t a = 0; a < TXML_params::kStaffAnims; ++a) {
    *pictures[a] = LoadClubPicture(folder + TXML_params::kStaffAnimNames[a]);
    PlumoImage* picture = pictures[a]->Get();
    if (picture == nullptr || params == nullptr) continue;
    const auto& cels = params->staffCels[a];
    if (TableLook() >= cels.size()) continue;
    // In this table x holds the rows and y the columns. The grid is stored in the picture, where
    // SetAnimation and HasCel read it back.
    picture->SetNumRows(cels[TableLook()].x);
    picture->SetNumCols(cels[TableLook()].y);
  }
}

void Staff::GoTo(TDevice* from, TDevice* to) {
  if (to == nullptr) return;
  clickPriority = to->clickPriority - 1;
  if (game != nullptr && game->gameGraph != nullptr) game->gameGraph->AddStaffRoute(this, from, to);
  body.moving = true;
  // Update recognises an arrival by moving and atDevice both being false, so atDevice must be
  // cleared for a new trip. GoTo itself sets neither dispatched nor targetDevice.
  atDevice = false;
  body.frame = 0;
  body.frameTimer = 0;
}

void Staff::ReturnToPlace() {
  // Restarting the count keeps Update from asking again on the next tick, even when no staff place
  // is found.
  idleTicks = 0;
  TDevice* place = game != nullptr && game->deviceSystem != nullptr
                       ? game->deviceSystem->FindStaffPlace()
                       : nullptr;
  if (place != nullptr) GoTo(targetDevice, place);
}

void Staff::SetAvailable(bool value) {
  available = value;
  if (!value || !isRobot) return;
  // Becoming available uses up a robot's charge; the cast that does not fit the object gives null
  // and is skipped.
  if (auto* trainer = dynamic_cast<robotTrainer*>(this)) trainer->charged = false;
  if (auto* fixer = dynamic_cast<robotFixer*>(this)) fixer->charged = false;
}

void Staff::ResetAnimation() {
  body.frame = 0;
  nearEnd = false;
  animPause = false;
}

Rect Staff::GetRect() { return Rect(TruncFloat(x), TruncFloat(y), width, height); }

void Staff::Update() {
  if (isRobotFixer || isRobotTrainer) return;
  // ArriveAtDevice clears dispatched, so this runs once per trip.
  if (dispatched && !body.moving && !atDevice) ArriveAtDevice();
  TDevice* device = targetDevice;
  if (available && device != nullptr && device->typeId != DeviceSystem::kTypeStaffPlace &&
      !device->trainCalled && !device->repairCalled) {
    // Counts ticks at a device that calls for neither training nor repair. With a limit of 100 the
    // 101st such tick sends the member home. A closed door holds it back while the count goes on,
    // so it can leave as soon as the door opens.
    const std::int32_t before = idleTicks++;
    const bool doorClosed = game != nullptr && game->doorClosed;
    if (before >= idleLimit && !doorClosed) ReturnToPlace();
  }
  // The same corner Draw starts from, renewed before UpdateFreeze because a new emitter takes the
  // addresses of these two fields. With x 200 and width 51 it is 175.
  effectX = x - static_cast<float>(width / 2);
  effectY = y - static_cast<float>(height);
  UpdateFreeze();
}

void Staff::ArriveAtDevice() {
  atDevice = true;
  TDevice* device = targetDevice;
  if (device != nullptr) {
    device->OnStaffArrived(instanceId);
    if (game != nullptr && game->deviceSystem != nullptr)
      game->deviceSystem->RemoveFromStaffQueue(device);
    device->staff = this;
    device->staffComing = false;
  }
  sent = false;
  // The member becomes busy when the client there has an order for this device and the device is
  // working and unbroken. Otherwise it stays available and the idle count can run.
  if (device != nullptr && device->client != nullptr &&
      device->client->HasOrderFor(device->typeId) && device->working && !device->IsBroken()) {
    available = false;
  }
  dispatched = false;
}

void Staff::UpdateFreeze() {
  const float base = BaseSpeed();
  TDevice* freeze = game != nullptr && game->deviceSystem != nullptr
                        ? game->deviceSystem->FindDeviceOfKind(kTypeFreeze)
                        : nullptr;
  ParticleSystem* effects = game != nullptr ? game->particles : nullptr;
  if (freeze != nullptr && freeze->IsWorking()) {
    // effectOn allows one emitter at a time. The speed-up below applies even without a particle
    // system.
    if (!effectOn && effects != nullptr) {
      freezeEffectId = effects->SpawnEmitter(kFreezeEmitter, &effectX, &effectY, false);
      effectOn = true;
    }
    // Computed from the base speed on each call, so the boost does not build up: a base of 50
    // stays at 55.
    body.speed = base + base * static_cast<float>(kFreezeBoostPercent) / 100.0f;
    return;
  }
  // Reached on every tick without a working freeze device; resetting the id to -1 keeps the
  // removal from being repeated.
  if (freezeEffectId != -1 && effects != nullptr) effects->RemoveEffect(freezeEffectId);
  freezeEffectId = -1;
  effectOn = false;
  body.speed = base;
}

std::int32_t Staff::GetAnimState() const {
  const TDevice* device = targetDevice;
  // Work at the device counts only for a member that stands still, and a client in training comes
  // before a repair.
  if (!body.moving && device != nullptr) {
    if (device->client != nullptr && device->clientWorking) return kTrain;
    if (device->working && device->repairCalled) return kFix;
  }
  switch (body.direction) {
    // The direction itself is returned as the state, so the kWalk values in SetAnimation's table
    // must equal these TBody directions.
    case TBody::kDown:
    case TBody::kUp:
    case TBody::kRight:
    case TBody::kLeft:
      return body.direction;
    case kStand:
      // A member on its way to a device does not join the winning pose.
      return game != nullptr && game->won && !dispatched ? kWin : kStand;
    default:
      return kNothing;
  }
}

void Staff::SetAnimation(std::int32_t state) {
  struct Entry {
    std::int32_t state;
    // A pointer to member lets one static table serve all staff objects.
    SharedItemRef<PlumoImage> Staff::*picture;
    std::int32_t anim;
    // False for win, train and fix: they keep the last stand or walk rectangle, from which Draw
    // works out the corner.
    bool lookRect;
  };
  static constexpr Entry kTable[] = {{kWalkDown, &Staff::walkDownPicture, kWalkDownAnim, true},
                                     {kWalkUp, &Staff::walkUpPicture, kWalkUpAnim, true},
                                     {kWalkRight, &Staff::walkSidePicture, kWalkSideAnim, true},
                                     {kWalkLeft, &Staff::walkSidePicture, kWalkSideAnim, true},
                                     {kWin, &Staff::winPicture, kWinAnim, false},
                                     {kStand, &Staff::standPicture, kStandAnim, true},
                                     {kTrain, &Staff::trainPicture, kTrainAnim, false},
                                     {kFix, &Staff::fixPicture, kFixAnim, false}};
  for (const Entry& entry : kTable) {
    if (entry.state != state) continue;
    // Borrowed from the picture member, so it has to be fetched again after LoadLook replaces the
    // pictures.
    currentPicture = (this->*entry.picture).Get();
    celRows = currentPicture != nullptr ? currentPicture->GetNumRows() : 1;
    celColumns = currentPicture != nullptr ? currentPicture->GetNumCols() : 1;
    if (entry.lookRect) SetLookRect(entry.anim);
    // Left and right share the side picture. The flag is set here for the left and cleared at the
    // end of Draw.
    if (state == kWalkLeft) mirrored = true;
    return;
  }
  currentPicture = nullptr;
  celRows = 1;
  celColumns = 1;
  offsetX = offsetY = width = height = 0;
}

void Staff::UpdateF(float step) {
  if (isRobotFixer || isRobotTrainer) return;
  const std::int32_t state = GetAnimState();
  SetAnimation(state);
  // Slow states wait twice as long: with factor 1 a frame lasts three ticks instead of two.
  const bool slow = state == kWin || state == kStand || state == kTrain || state == kFix;
  const float mul = slow ? 2.0f : 1.0f;
  if (state == kStand) {
    // StepFrame clears animActive after the last frame, so a standing member rests until the 11th
    // tick before the next round. A won level skips this rest through the test below.
    if (!animActive && ++standDelay > 10) {
      animActive = true;
      standDelay = 0;
    }
  } else {
    animActive = true;
  }
  const bool won = game != nullptr && game->won;
  if (animActive || won) {
    body.frameTimer += 1;
    const float factor = TInstances::Instance().FrameFactor;
    if (static_cast<float>(body.frameTimer) > factor * mul) {
      body.frameTimer = 0;
      StepFrame(state);
    }
  }
  if (!body.moving) {
    body.direction = kStand;
  } else {
    // x and y are the leading position: they go into body before Walk and come back after it, so a
    // change made to them between ticks is not lost.
    body.x = x;
    body.y = y;
    body.Walk(step);
    x = body.x;
    y = body.y;
  }
}

void Staff::StepFrame(std::int32_t state) {
  std::int32_t& frame = body.frame;
  const TDevice* device = targetDevice;
  const bool workNearEnd =
      device != nullptr && device->workLength - device->progress < kWorkNearEnd;
  switch (state) {
    case kTrain:
      // Training stops at frame 24 until the work is nearly done, then runs on to the end.
      if (frame == 24 && !nearEnd) animPause = true;
      if (workNearEnd && !nearEnd) {
        nearEnd = true;
        animPause = false;
      }
      animCounter += 1;
      // Frames advance on every second step, and on every step once the end is near.
      if (!animPause && (animCounter % 2 == 0 || nearEnd)) frame += 1;
      if (frame >= CelCount()) {
        nearEnd = false;
        animCounter = 0;
      }
      break;
    case kFix:
      // The end is taken up only after frame 18: if work runs low at frame 15, the loop plays on
      // to 19 first.
      if (frame > 18 && workNearEnd && !nearEnd) {
        nearEnd = true;
        animPause = false;
      }
      // Repeats the stretch from 10 to 25 while work remains; with nearEnd set, frame 25 is passed
      // and the last frames play.
      if (frame == 25 && !nearEnd) frame = 10;
      animCounter += 1;
      if (animCounter % 2 == 0 || nearEnd) frame += 1;
      break;
    case kStand:
      if (animPause) {
        const std::int32_t before = animCounter++;
        // Frame 0 is held for a random time: the threshold is drawn again on each step between 40
        // and 79, so the pause lasts at least 40 steps and has to end once the count reaches 79.
        if (before >= 40 + RandRange(40)) {
          animPause = false;
          frame += 1;
        }
      } else if (frame == 0) {
        animPause = true;
        animCounter = 0;
      } else if (frame == 29 || frame == 30) {
        // These two frames move on only at an even count, which slows the motion here.
        if (++animCounter % 2 == 0) frame += 1;
      } else {
        frame += 1;
      }
      break;
    default:
      // Walking and winning clear both flags, so a pause left from work or standing does not carry
      // over.
      frame += 1;
      nearEnd = false;
      animPause = false;
      break;
  }
  // Also catches a frame left over from a picture with more cels. Clearing animActive starts the
  // rest between standing rounds; UpdateF sets it again for the other states.
  if (frame >= CelCount()) {
    frame = 0;
    animActive = false;
  }
}

void Staff::Draw(Graphics& g) {
  if (!visible) return;
  if (isRobotFixer || isRobotTrainer) return;
  g.PushState();
  const std::int32_t state = GetAnimState();
  // Worked out again because the device or the movement may have changed since UpdateF.
  SetAnimation(state);
  // Facing up without moving is drawn as nothing, and the animation is rewound to start from frame
  // 0.
  if (state == kNothing || (state == kWalkUp && !body.moving)) {
    body.frame = 0;
    body.frameTimer = 0;
    animActive = true;
    standDelay = 0;
  } else if (HasCel(currentPicture, body.frame)) {
    // HasCel has confirmed at least one column, so the division holds: frame 7 in 5 columns is
    // column 2, row 1.
    const Rect src = currentPicture->GetCelRect(body.frame % celColumns, body.frame / celColumns);
    Transform transform;
    transform.Scale(scale, scale);
    if (mirrored) transform.Scale(-1.0f, 1.0f);
    // (x, y) is the foot point, so the corner lies half the width to the left and the full height
    // above; half the scaled cel is then added to reach the middle.
    const float left = x - static_cast<float>(width / 2);
    const float top = y - static_cast<float>(height);
    g.DrawImageTransform(currentPicture, transform, src,
                         left + static_cast<float>(src.width) * scale / 2.0f,
                         top + static_cast<float>(src.height) * scale / 2.0f);
  }
  mirrored = false;
  g.PopState();
}

}  // namespace Plumo

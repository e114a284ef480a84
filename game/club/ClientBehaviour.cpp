// The client's life: the tick with its patience and states, the frame with its walk, leaving,
// paying in smiles and its voices.
#include "framework/util/Random.h"
#include "game/club/Client.h"
#include "game/club/ClientTutorialSteps.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/FlyingItem.h"
#include "game/club/GameGraph.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/menus/interior/interierManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

constexpr std::int32_t kWaitStep = 2;
// The client locks 150 points before its limit: with a limit of 1000, from a wait of 850 on.
constexpr std::int32_t kLockLead = 150;
constexpr std::int32_t kStrollTestPeriod = 10;
// 100 tests, one every 10 ticks, make about 1000 ticks of strolling before the client tries the
// door.
constexpr std::int32_t kStrollLimit = 100;
constexpr std::int32_t kSlowPatienceLevels = 5;
constexpr std::int32_t kAngrySmileEmitter = 6;
constexpr float kAngrySmileTargetX = 950.0f;
constexpr float kAngrySmileTargetY = 0.0f;

bool InMode(GameMode mode) {
  return Levels_Manager::Instance().GetMode() == static_cast<std::int32_t>(mode);
}

}  // namespace

// One tick: patience first, then the step of the current state, then the stroll decision, smiles
// and voice cooldowns. The state steps run only while the body stands, so each of them can take
// the end of the last walk for granted.
void Client::clientUpdate(std::int32_t) {
  if (state == kGone) return;
  gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
  if (lesson.IsActive() && tutorialMarker) {
    markerTimer += 1;
    if (markerTimer >= markerPeriod) {
      markerAlpha += markerStep;
      markerTimer = 0;
      // The marker pulses: with a step of 5 every 2 ticks, it takes 102 ticks from 0 to 255 and
      // then turns back.
      if (markerAlpha >= 255 || markerAlpha <= 0) markerStep = -markerStep;
    }
  }
  WaitStep();
  // A client whose device is working for it stays until the work ends, even past its limit.
  if (wait >= patienceLimit && !DeviceWorksForMe()) {
    if (device != nullptr && device->client == this) device->client = nullptr;
    patienceRunning = false;
    leavingAngry = true;
    Route('x');
    // One point below the limit keeps this branch from firing again on the next tick, while
    // OutOfPatience still holds and the client stays locked.
    wait = patienceLimit - 1;
    PlayVoice(kVoiceMeh);
  }
  if (OutOfPatience()) locked = true;
  if (pendingTransition && transitionReady) {
    // The settling starts a tick after StepLeavingThroughClub has set the flags, when an angry
    // smile is already in flight and can be waited for.
    smilesSettling = true;
    pendingTransition = false;
    transitionReady = true;
  }
  if (!moving) {
    switch (state) {
      case kAtDoor:
        StepWaitingAtDoor();
        break;
      case kInClub:
        if (!arrivalDone) StepGoingToDevice();
        break;
      case kStrolling:
        StepStrolling();
        break;
      case kWalkingOut:
        StepLeavingToStreet();
        break;
      case kWalkingIn:
        StepEntering();
        break;
      case kWalkingAway:
        state = kGone;
        break;
      case kLeavingClub:
        StepLeavingThroughClub();
        break;
      default:
        break;
    }
  }
  // Unlike the state steps, this also runs during a walk, so it can break off a stroll halfway.
  StrollDecision();
  if (smilesSettling) SettleSurvivalSmiles();
  for (auto& [kind, ticks] : voiceCooldowns) {
    if (ticks > 0) ticks -= 1;
    if (ticks < 0) ticks = 0;
  }
}

bool Client::OutOfPatience() const { return wait + kLockLead >= patienceLimit; }

// Patience stands still while the client is carried, in transit or behind a tutorial window. The
// slow rate counts only even ticks: a wait of 1000 points then takes about 1000 ticks instead of
// 500.
void Client::WaitStep() {
  if (!patienceRunning) return;
  const ClientsManager* manager = Manager();
  if (manager != nullptr && manager->heldClient == this) return;
  if (game != nullptr && game->IsClientInTransit(this)) return;
  if (gameSystem::tutorial::Instance().IsWindowUp()) return;
  const bool classic = InMode(GameMode::Classic);
  const bool upgraded = game && game->interiorManager && game->interiorManager->IsFirstUpgradeOn();
  const bool slow =
      classic && (Levels_Manager::Instance().GetCurrentLevel() < kSlowPatienceLevels || upgraded);
  const std::int32_t tick = game ? game->tickCount : 0;
  if (!slow || tick % 2 == 0) wait += kWaitStep;
}

bool Client::DeviceWorksForMe() const {
  return device != nullptr && device->working && device->client == this;
}

void Client::OpenDoor() {
  if (game && game->interiorManager) game->interiorManager->doorOpenRequest = true;
}

void Client::AddDoorPoint(bool entering) {
  if (game == nullptr) return;
  const TGame::PointF& point = entering ? game->secondDoorPoint : game->firstDoorPoint;
  pathX.push_back(point.x);
  pathY.push_back(point.y);
}

// Both targets lie outside the street, so the client walks out of view. For a width of 1024 and
// draws from 0 to 51, x is 1173 to 1224 on the right or -200 to -149 on the left.
void Client::AddStreetWaypoint(float yBase) {
  const float width = StreetWidth();
  const float targetX =
      RandRange(2) != 0 ? width + 200.0f - RandFloat(51.0f) : RandFloat(51.0f) - 200.0f;
  pathX.push_back(targetX);
  pathY.push_back(RandFloat(10.0f) + yBase);
}

void Client::StrollDecision() {
  if (state != kStrolling || game == nullptr || game->tickCount % kStrollTestPeriod != 0) return;
  strollCounter += 1;
  if (strollCounter < kStrollLimit) return;
  // entranceWait is shared by all clients of the game: while one waits at the door, the others
  // keep strolling.
  if (!game->entranceWait) {
    // The rest of the stroll is dropped, or the client would first walk to its old target.
    pathX.clear();
    pathY.clear();
    if (game->doorClosed) {
      state = kWalkingAway;
      AddStreetWaypoint(50.0f);
    } else {
      state = kWalkingIn;
      // The client counts as present from here on. Each way out takes it off once: StepEntering at
      // a closed door, StepLeavingThroughClub, or Route from the door.
      if (ClientsManager* manager = Manager()) manager->clientsPresent += 1;
      AddDoorPoint(true);
    }
    moving = true;
  }
  // Held at the limit, the counter passes again at the next test, 10 ticks later.
  strollCounter = kStrollLimit;
}

void Client::StepWaitingAtDoor() {
  OpenDoor();
  DeviceSystem* registry = Devices();
  if (TDevice* seat = registry ? registry->FindFreeArticle() : nullptr) {
    if (game) game->entranceWait = 0;
    GoToDevice(seat);
    return;
  }
  doorWaitCounter += 1;
  // 1.6666666 x 300 is 499.99998: the client gives up at 500.
  if (static_cast<double>(doorWaitCounter) >
      static_cast<double>(TInstances::Instance().FrameFactor) * doorWaitLimit) {
    Route('x');
    if (game) game->entranceWait = 0;
    // Route has just added the door point and set moving. Both are undone, so the next tick's
    // StepLeavingToStreet sends the client from the door straight to the street.
    pathX.clear();
    pathY.clear();
    moving = false;
  }
}

void Client::StepGoingToDevice() {
  if (device == nullptr || !IsNear(1.0f, device->spot1X, device->spot1Y)) return;
  // From now on GetAnimState can show the thinking, and the end of its play takes the order. Until
  // arrivalDone is set this step repeats each tick; the voice's cooldown keeps it from being
  // spoken each time.
  arrived = true;
  PlayVoice(kVoiceDecide);
}

void Client::StepStrolling() {
  const float width = StreetWidth();
  const float middle = static_cast<float>(static_cast<std::int32_t>(width) / 2);
  if (middle == x) return;
  // The target is the far side: with a middle of 512, a client at -150 heads right and one at 1200
  // heads left, so it paces to and fro until StrollDecision ends it.
  const float targetX = middle > x ? width + 200.0f - RandFloat(51.0f) : RandFloat(51.0f) - 200.0f;
  pathX.push_back(targetX);
  pathY.push_back(RandFloat(10.0f) + 40.0f);
  moving = true;
}

void Client::StepLeavingToStreet() {
  state = kWalkingAway;
  OpenDoor();
  AddStreetWaypoint(50.0f);
  moving = true;
}

void Client::StepEntering() {
  ClientsManager* manager = Manager();
  if (game && game->doorClosed) {
    state = kWalkingOut;
    if (manager) manager->clientsPresent -= 1;
    // moving is not set here; StepLeavingToStreet adds the street waypoint behind this door point.
    AddDoorPoint(false);
    return;
  }
  DeviceSystem* registry = Devices();
  if (TDevice* seat = registry ? registry->FindFreeArticle() : nullptr) {
    GoToDevice(seat);
    OpenDoor();
    return;
  }
  // The state must be kAtDoor before Route is called, since Route takes the short way out only
  // from that state.
  state = kAtDoor;
  moving = false;
  if (game && game->entranceWait) {
    Route('x');
  } else if (game) {
    game->entranceWait = 1;
  }
  OpenDoor();
}

void Client::StepLeavingThroughClub() {
  // The exit counts as reached once y is no greater than exitY. smilesPending keeps the step from
  // running while a survival payment is still open.
  if (game == nullptr || y > game->exitY || smilesPending) return;
  const bool survival = InMode(GameMode::Survival);
  if (survival) {
    // In survival the payment waits for SettleSurvivalSmiles, so a lost smile is counted only
    // after the angry one has landed; classic pays at once.
    smilesPending = true;
    pendingTransition = true;
    transitionReady = true;
  } else if (InMode(GameMode::Classic)) {
    PaySmiles();
  }
  state = kWalkingOut;
  if (ClientsManager* manager = Manager()) manager->clientsPresent -= 1;
  AddDoorPoint(false);
  if (survival) LaunchAngrySmile();
}

// Sends the client away; the letter is ignored. From the door it only steps back out, from
// anywhere else it walks through the club and StepLeavingThroughClub takes over at the exit.
void Client::Route(char) {
  if (state != kAtDoor) {
    state = kLeavingClub;
    if (device != nullptr && game && game->gameGraph) {
      game->gameGraph->AddExitRoute(this, device);
    } else if (game) {
      // Without a device (carried, swapped out) the client walks straight to the exit.
      pathX.push_back(game->exitX);
      pathY.push_back(game->exitY);
    }
    // The device is freed only if it still belongs to this client; another may have taken it over.
    if (device != nullptr && device->client == this) device->client = nullptr;
    visible = true;
    pendingTransition = true;
    transitionReady = true;
    if (!InMode(GameMode::Survival)) smilesPending = false;
  } else {
    state = kWalkingOut;
    if (ClientsManager* manager = Manager()) manager->clientsPresent -= 1;
    AddDoorPoint(false);
  }
  moving = true;
  // Cleared last, because the exit route and the release above still need the device.
  device = nullptr;
}

void Client::GoToDevice(TDevice* target) {
  state = kInClub;
  if (game && game->gameGraph && target) game->gameGraph->AddEntryRoute(this, target);
  // The device is claimed before the walk begins, not on arrival. A null target still puts the
  // client in the club, but without a device.
  if (target) target->client = this;
  device = target;
  moving = true;
  stateLetter = 'n';
  targetId = 1;
  PlayVoice(kVoiceGreet);
}

void Client::UpdateF(float dt) {
  if (state == kGone) return;
  if (order && !iconTweens.empty()) {
    iconTweens.front()->Update(dt);
    // The icons appear one after another: each tween moves only once the one before it has
    // finished.
    for (std::size_t i = 1; i < iconTweens.size(); ++i)
      if (iconTweens[i - 1]->IsFinished()) iconTweens[i]->Update(dt);
  }
  AnimationStep(dt);
  for (std::size_t i = 0; i < flyingSmiles.size();) {
    FlyingSmile& smile = flyingSmiles[i];
    const bool landed = smile.item->Update(dt);
    smile.alive = !landed;
    if (!landed) {
      ++i;
      continue;
    }
    // The effect goes before the item, because its emitter was given the addresses of the item's x
    // and y.
    if (game && game->particles) game->particles->RemoveEffect(smile.effectId);
    flyingSmiles.erase(flyingSmiles.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (!moving) {
    if (!orderTaken) direction = kStanding;
    // A new facing ends the running play, so a standing animation begins with its pause.
    if (direction != previousDirection) animating = false;
    previousDirection = direction;
  }
  Walk(dt);
  // Taken after Walk, so that the scale fits the new foot position.
  scale = ClientDepthScale(y);
}

// The bonus is paid whatever the mood, and the mood then adds 2, 1 or -1; an impatient client
// changes nothing more. A bonus of 3 from a delighted client gives 5.
void Client::PaySmiles() {
  if (game == nullptr) return;
  ClientsManager* manager = Manager();
  if (bonusSmiles > 0) game->AddSmiles(bonusSmiles);
  switch (clientMoodLevel()) {
    case kDelighted:
      if (manager) manager->Audio().PlaySound(SoundIds::Smile);
      game->AddSmiles(2);
      break;
    case kContent:
      if (manager) manager->Audio().PlaySound(SoundIds::Smile);
      game->AddSmiles(1);
      break;
    case kAngry:
      if (manager) manager->Audio().PlaySound(SoundIds::Anti_smile);
      game->LoseSmiles(1);
      break;
    default:
      break;
  }
}

void Client::SettleSurvivalSmiles() {
  // smilesSettling stays set while a smile is in flight, so clientUpdate tries again each tick
  // until the last one has landed.
  if (!InMode(GameMode::Survival) || !flyingSmiles.empty()) return;
  smilesSettling = false;
  if (!smilesPending) return;
  smilesPending = false;
  PaySmiles();
}

void Client::LaunchAngrySmile() {
  if (clientMoodLevel() != kAngry) return;
  const float startX = static_cast<float>((moodTween ? moodTween->mX : 0) + 18);
  const float startY = static_cast<float>((moodTween ? moodTween->mY : 0) + 31);
  FlyingSmile smile;
  // The item lives on the heap, so the coordinates handed to the emitter keep their addresses when
  // the smile moves into the vector or the vector grows.
  smile.item = std::make_unique<FlyingItem>();
  smile.item->SetArc(0.02f, 1.0f, 20.0f);
  smile.item->SetPath(startX, startY, kAngrySmileTargetX, kAngrySmileTargetY);
  smile.item->id = -1;
  smile.item->startX = startX;
  smile.item->startY = startY;
  if (game && game->particles) {
    game->particles->SetImage(LoadClubPicture(kAngrySmilePicture));
    smile.effectId =
        game->particles->SpawnEmitter(kAngrySmileEmitter, &smile.item->x, &smile.item->y, true);
  }
  flyingSmiles.push_back(std::move(smile));
}

void Client::DropFlyingSmiles() {
  for (FlyingSmile& smile : flyingSmiles)
    if (game && game->particles) game->particles->RemoveEffect(smile.effectId);
  flyingSmiles.clear();
}

void Client::PlayVoice(std::int32_t kind) {
  // A kind not heard before gets a cooldown of 0 from the map and so may play. After that it is
  // mute for 300 ticks, counted down in clientUpdate.
  if (voiceCooldowns[kind] > 0) return;
  if (ClientsManager* manager = Manager()) manager->PlayVoice(clientType, kind);
  voiceCooldowns[kind] = kVoiceCooldown;
}

void Client::OnArrivalAnimationEnd() {
  if (!arrived) return;
  // Makes this a single event per arrival, though AnimationStep calls it after every full play; it
  // also lets GetAnimState go on to the end of the thinking.
  arrived = false;
  gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
  const std::string step = lesson.GetCurrentStepName();
  const bool active = lesson.IsActive();
  if ((active && (step == clientsteps::kFirstWait || step == clientsteps::kThirdWait)) ||
      step == clientsteps::kSecondTraining || step == clientsteps::kSecondWait) {
    if (ClientsManager* manager = Manager()) manager->tutorialArrival = true;
  }
  const std::int32_t level = Levels_Manager::Instance().GetCurrentLevel();
  if (active && ((step == clientsteps::kSecondWait && level == 2) ||
                 (step == clientsteps::kFirstWait && level == 1)))
    tutorialMarker = true;
  TakeOrder();
}

}  // namespace Plumo

// The level's tick and frame: the state machine's stop point, the cursor, the hand objects and
// their path, the door, the banners, the trophy, the closed sign, transfers and money flyers.
#include <cmath>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "game/club/Client.h"
#include "game/club/ClientTutorialSteps.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/FlyingItem.h"
#include "game/club/HandObject.h"
#include "game/club/PassersManager.h"
#include "game/club/Staff_manager.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/club/UI_folder_manager.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/menus/interior/interierManager.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/NormalizeVector2.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameCenter.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace {

constexpr std::int32_t kWinEmitter = 4;
constexpr float kWinScale = 2.0f;
constexpr char kWinParticleMode = 102;
// At this frame rate or below, the win particles are left out.
constexpr std::int32_t kSmoothFrameRate = 30;
constexpr std::int32_t kWalkingTrackKind = 10;

// Tick limits are multiplied by this before they are compared. With a factor of 2, a duration of
// 30 is passed on tick 61 where the test is "greater than".
float FrameFactor() { return Plumo::TInstances::Instance().FrameFactor; }

}  // namespace

// The level's logic tick. The part above the stopped test goes on after the level has ended, so
// the result screen, HUD and particles still work; everything below it freezes.
void TGame::Update() {
  Plumo::TInstances& registry = Plumo::TInstances::Instance();
  if (owner != nullptr) tickCount = owner->GetTickCounter();
  if (record == nullptr) {
    RefuseWithoutRecord();
    return;
  }
  if (registry.GameCenter != nullptr) registry.GameCenter->Tick();
  if (registry.Daisy != nullptr && registry.Daisy->IsEnabled()) registry.Daisy->Update();
  // This has to come before the stopped test, because the letters it waits for are set together
  // with stopped.
  ShowResult();
  if (uiFolderManager != nullptr) uiFolderManager->Update();
  if (owner != nullptr && owner->GetMenuButton() != nullptr)
    owner->GetMenuButton()->SetVisible(resultScreen == nullptr);
  if (particles != nullptr) particles->Update();
  if (stopped) return;

  // The door can stop the level during this call. The rest of the tick still runs, and ShowResult
  // reacts on the next one.
  CloseDoor();
  UpdateCursorChoice();
  SweepHandObjects();
  if (clientsManager != nullptr) clientsManager->Update();
  if (deviceSystem != nullptr) deviceSystem->Update();
  if (taskList != nullptr) taskList->Update();
  if (staffManager != nullptr) staffManager->Update();
  if (smileArrowActive) {
    ++smileArrowCounter;
    if (static_cast<float>(smileArrowCounter) >
        FrameFactor() * static_cast<float>(smileArrowDuration)) {
      smileArrowCounter = 0;
      smileArrow = 'n';
      smileArrowActive = 0;
    }
  }
  if (passersManager != nullptr) passersManager->Update();
  UpdateHandPath();
  if (interiorManager != nullptr) interiorManager->UpdateDoor();
  // With a clickCooldown of 5 the sixth tick makes the click ready again.
  if (!clickReady) {
    if (++clickCooldownCounter > clickCooldown) {
      clickCooldownCounter = 0;
      clickReady = 1;
    }
  }
  if (trophyTween != nullptr && trophyTween->mFinished) {
    // When the gold trophy has gone, the same tween is loaded with the next picture and waits in
    // stage 2 until CloseDoor moves it to 3. The end of that animation leads to stage 4, where
    // nothing more is lost.
    if (trophyStage == 1) {
      trophyTween->mImage = Plumo::LoadClubPicture("data/ui/trophy_master");
      trophyTween->SetPreset4();
      trophyStage = 2;
    } else {
      trophyStage = 4;
    }
  }
  UpdateHandObjectTimers();
  UpdateTutorialWait();
}

// Moves the tutorial on when the event its current step waits for has happened. The clients
// manager raises a flag for the event, and the flag is lowered before NextStep so that one event
// advances one step.
void TGame::UpdateTutorialWait() {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  const std::string step = tutorial.GetCurrentStepName();
  const bool waiting = (tutorial.IsActive() && (step == "GAME_FIRST_TUTORIAL_WAIT_CUSTOMER" ||
                                                step == "GameWaitForCustomerThirdTutor")) ||
                       step == "GAME_SECOND_TUTORIAL_WAIT_CUSTOMER";
  if (clientsManager == nullptr) return;
  if (step == Plumo::clientsteps::kSecondTraining && tutorial.IsActive() &&
      clientsManager->secondLessonOrder && !WalkingTrainerToCall()) {
    clientsManager->secondLessonOrder = false;
    tutorial.NextStep();
    return;
  }
  if (!waiting || !clientsManager->tutorialArrival) return;
  clientsManager->tutorialArrival = false;
  tutorial.NextStep();
}

// True only while the track is in working order, no trainer is called, on the way or present, and
// a client there still has an order for it.
bool TGame::WalkingTrainerToCall() const {
  Plumo::TDevice* track =
      deviceSystem != nullptr ? deviceSystem->FindDeviceOfKind(kWalkingTrackKind) : nullptr;
  if (track == nullptr || track->trainCalled || track->staffComing || track->staff != nullptr)
    return false;
  // Her client still trains there, so the waving sign can still be clicked.
  return track->client != nullptr && track->client->HasOrderFor(track->typeId) &&
         !track->IsBroken();
}

void TGame::RefuseWithoutRecord() {
  // Update comes here on each tick without a record, so the flag keeps the log line and the
  // closing of the level to one time.
  if (refusedLogged) return;
  refusedLogged = 1;
  Plumo::GameLog("TGame: no record for level " +
                 std::to_string(Plumo::Levels_Manager::Instance().GetCurrentLevel()));
  GameTheater::Stage::Instance().CloseTopActor(kBackToMap, 0);
}

void TGame::UpdateCursorChoice() {
  // Hovering shows the normal cursor even with something in hand. cursorChanged remembers that a
  // different choice was made, so the normal cursor is set once and not on each tick.
  if (heldObjectId == -1 || hoverActive) {
    if (cursorChanged) {
      if (Plumo::gApp != nullptr) Plumo::gApp->SetCursor(kNormalCursor);
      cursorChanged = 0;
    }
  } else if (!won) {
    cursorChanged = 1;
    if (Plumo::gApp != nullptr) Plumo::gApp->SetCursor(kDragCursor);
  } else if (stopped) {
    cursorChanged = 1;
    if (Plumo::gApp != nullptr) Plumo::gApp->SetCursor(kNormalCursor);
  }
}

void TGame::SweepHandObjects() {
  // Any taken and delivered object goes, one per tick.
  for (auto it = handObjects.begin(); it != handObjects.end(); ++it) {
    if (*it == nullptr) {
      // The erase invalidates the iterator of the loop, so the function has to return right after
      // it.
      handObjects.erase(it);
      return;
    }
    if ((*it)->IsTaken() && (*it)->IsDelivered()) {
      // A glass the player held and a client took at its table leaves the hand empty.
      if ((*it)->instanceId == heldObjectId) heldObjectId = -1;
      delete *it;
      handObjects.erase(it);
      SortStaticObjects();
      return;
    }
  }
}

// Moves the points of the hand's path towards their targets. Entry i of each list describes the
// same point, and the first index that is missing from one of the lists ends the work.
void TGame::UpdateHandPath() {
  const float speed = params != nullptr ? params->handSpeed : 4.0f;
  for (std::size_t i = 0; i < handPathTargetX.size(); ++i) {
    if (i >= handPathX.size() || i >= handPathY.size() || i >= handPathTargetY.size() ||
        i >= handPathStarted.size() || i >= handPathCounters.size() || i >= handPathDelays.size())
      return;
    ++handPathCounters[i];
    // Each point has its own delay, so they can set off one after another although they share one
    // step.
    if (static_cast<float>(handPathCounters[i]) >
        FrameFactor() * static_cast<float>(handPathDelays[i]))
      handPathStarted[i] = 1;
    if (!handPathStarted[i]) continue;
    handPathX[i] += handPathDx;
    handPathY[i] += handPathDy;
    // A point snaps to its target when both axes are within one step. At speed 4, distances of 3
    // and 4 snap, while 3 and 5 move on. Without this it could step over the target and never
    // match it.
    if (std::fabs(handPathX[i] - handPathTargetX[i]) <= speed &&
        std::fabs(handPathY[i] - handPathTargetY[i]) <= speed) {
      handPathX[i] = handPathTargetX[i];
      handPathY[i] = handPathTargetY[i];
      // The arrival of the last point ends the whole path, whatever the earlier ones have reached.
      // The positions themselves are kept; the emptied target list ends the loop.
      if (i + 1 == handPathTargetX.size()) {
        handPathTargetX.clear();
        handPathTargetY.clear();
        handPathStarted.clear();
        handPathCounters.clear();
        handPathDelays.clear();
        handPathDx = 0.0f;
        handPathDy = 0.0f;
      }
    }
  }
}

void TGame::UpdateHandObjectTimers() {
  for (Plumo::HandObject* item : handObjects) {
    // An effectTime of -5 exempts the item from the timer, so its effect is not removed here.
    if (item == nullptr || !item->IsInUseState() || item->effectTime == -5) continue;
    ++item->effectTimer;
    if (static_cast<float>(item->effectTimer) >=
        FrameFactor() * static_cast<float>(item->effectTime)) {
      item->effectTimer = 0;
      if (particles != nullptr) particles->RemoveEffect(item->effectId);
      item->effectId = -1;
    }
  }
}

void TGame::SpawnWinParticles(float dt) {
  (void)dt;
  if (bannerParticlesSpawned) return;
  // Set before the conditions below are tested, so there is one attempt per win even if it spawns
  // nothing.
  bannerParticlesSpawned = 1;
  if (Plumo::gApp == nullptr || Plumo::gApp->GetFrameRate() <= kSmoothFrameRate) return;
  if (particles == nullptr || bannerTween == nullptr) return;
  Plumo::PlumoImage* picture = bannerTween->mImage.Get();
  // The horizontal middle of the banner: at x 100 with a picture 300 wide this is 250. Without a
  // picture the left edge is used.
  const float x =
      static_cast<float>(bannerTween->mX) + (picture ? picture->GetWidth() / 2.0f : 0.0f);
  const float y = static_cast<float>(bannerTween->mY);
  particles->SpawnScaled(kWinEmitter, x, y + 75.0f, x, y + 450.0f, kWinScale, kWinParticleMode);
}

// The frame's share of the work, moved by dt. Both banners are handled before the stopped test, so
// they can play to their end while the floor stands still.
void TGame::UpdateF(float dt) {
  if (uiFolderManager != nullptr) uiFolderManager->UpdateF(dt);
  if (startBannerActive && bannerTween != nullptr) {
    bannerTween->Update(dt);
    // Finishing and closing are separate steps: the start banner is told to stop first, and only
    // once it is closed does the same tween become the win banner. MouseDown ignores presses until
    // then.
    if (bannerTween->mFinished) bannerTween->Stop();
    if (bannerTween->mClosed) {
      startBannerActive = 0;
      bannerTween->mImage = Plumo::LoadClubPicture("data/gfx/level_complete");
      bannerTween->SetPreset10();
    }
  }
  if (Plumo::Levels_Manager::Instance().IsClassic() && won && bannerTween != nullptr) {
    SpawnWinParticles(dt);
    bannerTween->Update(dt);
    // LevelWin waits for this before it counts the delay of a classic level.
    if (bannerTween->mFinished) bannerDone = 1;
  }
  if (stopped) return;

  if (particles != nullptr) particles->Tick(dt);
  if (clientsManager != nullptr) clientsManager->UpdateF(dt);
  if (deviceSystem != nullptr) deviceSystem->UpdateF(dt);
  if (staffManager != nullptr) staffManager->UpdateF(dt);
  if (passersManager != nullptr) passersManager->UpdateF(dt);
  if (trophyStage == 1 || trophyStage == 3) {
    if (trophyTween != nullptr) trophyTween->Update(dt);
  }
  UpdateClosedSign(dt);

  // Arrived transfers are only noted here and removed in the next loop, because erasing from the
  // list would break the iteration over it.
  for (FlyingTransfer* transfer : transfers) {
    if (transfer->item == nullptr || transfer->item->Update(dt)) {
      ArriveTransfer(transfer);
      finishedTransfers.push_back(transfer);
    }
  }
  for (FlyingTransfer* done : finishedTransfers) {
    for (auto it = transfers.begin(); it != transfers.end(); ++it) {
      if (*it != done) continue;
      transfers.erase(it);
      break;
    }
    // The transfer owns its flying picture, so both are deleted once the list no longer refers to
    // them.
    delete done->item;
    delete done;
  }
  finishedTransfers.clear();
  UpdateMoneyFlyers(dt);
  SortBodies(true);
  SortStaticObjects();
}

// Moves the sign towards its target, more slowly as it gets near, and snaps it into place at the
// end. closedSignTime must differ from closedSignMinStep, since their difference is a divisor.
void TGame::UpdateClosedSign(float dt) {
  if (!closedSignFalling) return;
  const float dx = closedSignTarget.x - closedSignPos.x;
  const float dy = closedSignTarget.y - closedSignPos.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  const Vector2f direction = NormalizeVector2({dx, dy});
  closedSignSpeed = closedSignMaxSpeed / (closedSignTime - closedSignMinStep);
  // With a maximum of 100, a time of 2.5 and a minimum step of 0.5 the divisor is 50. A distance
  // of 200 then gives 100 / 50 + 0.5 = 2.5, and one of 25 gives 1.0. The added minimum keeps the
  // sign moving close to the target.
  const float s = std::fmin(d, closedSignMaxSpeed) / closedSignSpeed + closedSignMinStep;
  closedSignPos.x += dt * s * direction.x;
  closedSignPos.y += dt * s * direction.y;
  if (d <= closedSignMinStep) {
    closedSignFalling = 0;
    closedSignPos = closedSignTarget;
  }
}

// Money is credited when its flyer lands, not when it sets off. After an erase the next flyer
// moves into the same index, so i advances only past those still flying.
void TGame::UpdateMoneyFlyers(float dt) {
  for (std::size_t i = 0; i < moneyFlyers.size();) {
    MoneyFlyer& flyer = moneyFlyers[i];
    // A flyer without a picture counts as landed, and its amount is still paid.
    flyer.alive = flyer.item != nullptr && !flyer.item->Update(dt);
    if (flyer.alive) {
      ++i;
      continue;
    }
    if (particles != nullptr) particles->RemoveEffect(flyer.effectId);
    delete flyer.item;
    // Copied out first, because the erase ends the life of the entry that flyer refers to.
    const std::int32_t amount = flyer.amount;
    moneyFlyers.erase(moneyFlyers.begin() + static_cast<std::ptrdiff_t>(i));
    if (audio != nullptr) audio->PlaySample(SoundIds::Money_fly, true);
    AddMoney(amount);
  }
}

// Settles what a finished flight brought: a client takes its place at the device, an item goes to
// the client or to a table. The transfer itself is left for UpdateF to delete.
void TGame::ArriveTransfer(FlyingTransfer* transfer) {
  Plumo::TDevice* device = transfer->device;
  Plumo::HandObject* item = FindHandObjectById(transfer->handObjectId);
  if (transfer->kind == Plumo::Object::kKindClient) {
    Plumo::Client* client = transfer->client;
    if (device != nullptr) {
      device->targeted = false;
      device->client = client;
    }
    // Only device types 7 and 0 release the held client here, and only if it is the one that has
    // just landed.
    const bool seat = device != nullptr && (device->typeId == 7 || device->typeId == 0);
    if (seat && clientsManager != nullptr && clientsManager->heldClient == client)
      clientsManager->heldClient = nullptr;
    if (client != nullptr) {
      // Points left from an earlier walk are dropped, so they cannot lead the client away from its
      // new device.
      client->pathX.clear();
      client->pathY.clear();
      client->locked = false;
      client->device = device;
      client->landed = true;
      // Hidden while carried and flying; a device that draws its client hides it again.
      client->visible = true;
    }
    // Use starts only after the device and the client have been linked to each other.
    if (device != nullptr) device->StartUse();
    if (item != nullptr) {
      // Both marks are needed, since SweepHandObjects deletes only an object that is taken and
      // delivered.
      item->MarkTaken();
      item->MarkDelivered();
    }
    if (deviceSystem != nullptr) deviceSystem->ClearHighlights();
    return;
  }
  if (transfer->kind != Plumo::Object::kKindItem) return;
  if (device != nullptr) device->targeted = false;
  // A vanished object, or one handed over on its way, counts as arrived, so the transfer ends.
  if (item == nullptr || item->IsTaken()) return;
  if (audio != nullptr) audio->PlaySample(SoundIds::SimpleFood_put, true);
  // Only a towel or a juice is the client's; the plate going home to its table is not sold.
  Plumo::Client* at = device != nullptr ? device->client : nullptr;
  if (at != nullptr && at->WantsHandObject(item->handKind)) {
    HandOver(item, at);
  } else if (device != nullptr) {
    // Nobody took it: it lies on the table that made it again, never on another. A table that
    // made the next item meanwhile is not given this one.
    Plumo::TDevice* home = item->holder != nullptr ? item->holder : device;
    // The device it landed on reserves the item without further tests. A different home table must
    // be idle and have no item of its own; otherwise the item is left unreserved.
    if (home == device || (home->handObjectId == -1 && !home->working))
      home->Reserve(item->instanceId);
  }
}

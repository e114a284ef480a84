/*
 * Runs one staff hire from click to new member. Activate fixes the price and marks the button as
 * working; OnWorkDone later has the manager create the member and raises the level's counts.
 * RefreshState derives the pulse, affordability and lock from the level's money and free slots.
 * The slot is used up only in OnWorkDone, so during the hiring time it still counts as free.
 */
#include "game/club/Staffs_UI_button.h"

#include "game/club/ClubPictures.h"
#include "game/club/Staff_manager.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/TXML_params.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/DefaultText.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

// Null without a level or before it has a manager, so each caller checks the result.
Staff_manager* Staffs_UI_button::Manager() const {
  return game != nullptr ? game->staffManager : nullptr;
}

std::int32_t Staffs_UI_button::GetPrice() {
  if (working) return paidPrice;
  const Staff_manager* manager = Manager();
  return manager != nullptr ? manager->GetHirePrice() : -1;
}

void Staffs_UI_button::Init(std::int32_t folderIndex) {
  instanceId = folderIndex;
  canAfford = false;
  if (params != nullptr) {
    // Seconds become ticks: a delay of 3 gives a work length of 300.
    workLength = params->staffBttn_delay * kTicksPerSecond;
    x = static_cast<float>(params->staffBttn_x);
    y = static_cast<float>(params->staffBttn_y);
    offsetX = params->staffBttnPic.x;
    offsetY = params->staffBttnPic.y;
    width = params->staffBttnPic.w;
    height = params->staffBttnPic.h;
    clickPriority = params->staffBttn_priority;
    barInsetX = params->uiBttnScalePic.x;
    barInsetY = params->uiBttnScalePic.y;
    barWidth = params->uiBttnScalePic.w;
    barHeight = params->uiBttnScalePic.h;
  }
  images.clear();
  for (const char* picture :
       {kNormalPicture, kDisabledPicture, kDisabledPicture, kAttentionPicture})
    images.push_back(LoadClubPicture(picture));
  buttonScaleImage = LoadClubPicture(kScalePicture);
  locked = false;
  // Both flags are cleared before the refresh below, which would otherwise take an old unfinished
  // hire as pending and complete it.
  hireStarted = false;
  hireFinished = false;
  Update();
  RefreshState();
}

void Staffs_UI_button::RemovePulseEffect() {
  if (pulseEffectId != -1 && game != nullptr && game->particles != nullptr)
    game->particles->RemoveEffect(pulseEffectId);
  // -1 stands for no effect, so a repeated call removes nothing; the id is forgotten even when the
  // particle system is gone.
  pulseEffectId = -1;
  effectOn = false;
}

void Staffs_UI_button::RefreshState() {
  const Staff_manager* manager = Manager();
  const std::int32_t freeSlots = manager != nullptr ? manager->FreeStaffSlots() : 0;
  // While working, one free slot belongs to the hire in progress, so another hire needs two: with
  // a maximum of 5 and a count of 3, one is left over.
  const bool pulse = (canAfford && freeSlots > 0 && !working) || (working && freeSlots > 1);
  SetPulse(pulse);
  // The attached effect goes during a hire even if the pulse itself stays on.
  if (!pulse || working) RemovePulseEffect();
  canAfford = game != nullptr && game->money >= GetPrice();
  if (hireStarted && !hireFinished) OnWorkDone();
  locked = freeSlots <= 0;
}

void Staffs_UI_button::Activate() {
  Staff_manager* manager = Manager();
  if (manager == nullptr || game == nullptr) return;
  if (manager->FreeStaffSlots() <= 0) {
    game->BlinkFirstButton();
    if (TAudio* audio = TInstances::Instance().Audio)
      audio->PlaySample(SoundIds::Money_not_enough, true);
    ShowInfo(kMessageX, kMessageY, DefaultText(L"IDS_UI_BUTTON_ERR_MESSAGE_MORE_STAFF"));
    return;
  }
  // Must precede the next three lines: once working is set, GetPrice returns paidPrice itself, and
  // the raised index and step select the following hire's price.
  paidPrice = GetPrice();
  working = true;
  manager->hireIndex += 1;
  game->staffPriceStep += 1;
}

void Staffs_UI_button::OnWorkDone() {
  hireStarted = true;
  TInstances& registry = TInstances::Instance();
  if (registry.Audio != nullptr) registry.Audio->PlaySample(SoundIds::New_staff, true);
  if (Staff_manager* manager = Manager()) manager->HireAtStaffPlace();
  if (game != nullptr) {
    game->staffCount += 1;
    game->hireCount += 1;
    if (game->taskList != nullptr) game->taskList->RestartProgressAnimation(TASK_STAFF);
  }
  if (registry.Daisy != nullptr) registry.Daisy->PlayNewMember();
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  // The step name is compared so that a hire made during another tutorial step does not advance
  // it.
  if (tutorial.IsActive() && tutorial.GetCurrentStepName() == kTutorialStep) tutorial.NextStep();
  hireFinished = true;
  hireStarted = false;
  hireFinished = false;
}

}  // namespace Plumo

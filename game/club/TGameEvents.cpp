// The level's answers to the world around the floor: Escape and focus loss, the closing of the
// actors it showed, the tutorial start, the interior window's close, the cursor and sounds, and
// the small look-ups and drawings of carried objects that other parts call.
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/Client.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/Task_dialog.h"
#include "game/data/Levels_Manager.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/menus/PauseMenu.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"

namespace {

// Handles what interrupts and resumes play, and draws the hand objects the player carries. Most
// paths meet in the stopped flag: Pause sets it, OnActorClosed clears it when play goes on and
// sets it when the level is being left. pauseMenu and resultScreen tell which screen is up, and
// while either is set neither Pause nor Resume changes the flag. StartLevelTutorial runs when the
// intro closes, or from OnInteriorUpgraded when the interior offer has put it off. The look-ups
// scan transfers, the list of things in flight, and the drawing methods place pictures relative to
// the first point of the hand path.
struct LevelTutorial {
  std::int32_t level;
  const char* group;
  const char* firstStep;
};

// Looked up by level number, and the first match is used. A level without a row, such as 3, starts
// no tutorial.
constexpr LevelTutorial kLevelTutorials[] = {
    {1, "GAME_FIRST_TUTORIAL", "GAME_FIRST_TUTORIAL_WAIT_CUSTOMER"},
    {2, "GAME_SECOND_TUTORIAL", "GAME_SECOND_TUTORIAL_BONUS_PRESENT"},
    {4, "GAME_FOURTH_TUTORIAL", "GAME_FOURTH_TUTORIAL_STAFF_PLACE_INFORMATION"},
    {5, "GAME_FIFTH_TUTORIAL", "GAME_FIFTH_TUTORIAL_THIS_TASK_NEED_MONEY"},
};

// The level whose tutorial opens with the fan from the first award, and where it starts when
// the fan is not placed.
constexpr std::int32_t kFanLessonLevel = 2;
constexpr const char* kFanLessonWithoutFan = "GAME_SECOND_TUTORIAL_WAIT_CUSTOMER";

void SetAppCursor(std::int32_t cursor) {
  if (Plumo::gApp != nullptr) Plumo::gApp->SetCursor(cursor);
}

}  // namespace

// Two windows are told apart by name and return early, whatever their result. For the others the
// result code decides, and a code with no case here changes nothing beyond the focus.
void TGame::OnActorClosed(std::wstring name, std::int32_t result) {
  // Comes before the early returns, so the level widget gets the focus back whichever window has
  // closed.
  if (owner != nullptr && owner->mManager != nullptr) owner->mManager->SetFocus(owner);
  if (name == L"Award Window") {
    // In state 'c' the level stays stopped even after the award window has gone.
    if (stateLetter != 'c') stopped = 0;
    return;
  }
  if (name == L"Tutorial") return;
  Plumo::Levels_Manager& levels = Plumo::Levels_Manager::Instance();
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  switch (result) {
    case kIntroClosed:
      if (audio != nullptr) {
        audio->PauseAllSounds(false);
        audio->ResetAppAudio();
      }
      if (owner != nullptr) owner->PlayLevelMusic();
      stopped = 0;
      startBannerActive = 1;
      resultScreen = nullptr;
      pauseMenu = nullptr;
      // Cleared just before the offer, so only a value set while OfferInteriorUpgrade runs can
      // hold the tutorial back. A replay makes no offer and goes straight on to the tutorial.
      tutorialDeferred = 0;
      if (!levels.IsReplay()) OfferInteriorUpgrade();
      if (!tutorialDeferred) StartLevelTutorial();
      if (Plumo::TInstances::Instance().Daisy != nullptr)
        Plumo::TInstances::Instance().Daisy->PlayGameplayStart();
      break;
    case kPauseResumed:
      if (audio != nullptr) audio->PauseAllSounds(false);
      DeviceSoundRegistry::Instance().RestoreVolume();
      if (audio != nullptr) audio->ResetAppAudio();
      stopped = 0;
      resultScreen = nullptr;
      pauseMenu = nullptr;
      break;
    case kPauseRestart:
      // The survival time is saved and the relax progress reset before the shared replay steps
      // below close the level.
      if (levels.IsSurvival()) SaveSurvivalTime();
      if (levels.IsRelax()) ResetRelaxProgress();
      [[fallthrough]];
    case kReplay:
      StopLevelAudio();
      stage.CloseTopActor(kRestart, 0);
      // Queued for deletion at the end of the pass; it must not run until then.
      stopped = 1;
      break;
    // Closes the level as replay does, but with its own code and without calling StopLevelAudio
    // here.
    case kGoOn:
      stage.CloseTopActor(kGoOn, 0);
      stopped = 1;
      break;
    default:
      break;
  }
  // Stands after the switch, so closing this window lets the level run on whatever its result was.
  if (name == L"TAddStaffWindow") stopped = 0;
}

void TGame::KeyUp(std::int32_t key) {
  if (key == kEscapeKey) Pause(0);
}

// While hoverActive is set, UpdateHover does not turn a hand cursor back into the normal one.
void TGame::MouseEnter() {
  hoverActive = true;
  if (audio != nullptr) audio->PlaySample(SoundIds::Button_Over, true);
}

void TGame::MouseLeave() { hoverActive = false; }

// Only reason 0 pauses. The other tests keep a second Escape from putting a new menu over the open
// one and losing the pointer to it, and keep the pause out while an interior offer is pending.
void TGame::Pause(std::int32_t reason) {
  if (reason != 0 || pauseMenu != nullptr || resultScreen != nullptr || interiorOfferLevel) return;
  cursorChanged = 1;
  SetAppCursor(kNormalCursor);
  if (audio != nullptr) {
    audio->PlaySample(SoundIds::Button_Click, true);
    audio->PauseAllSounds(true);
  }
  DeviceSoundRegistry::Instance().MuteAll();
  stateLetter = 'p';
  stopped = 1;
  pauseMenu = new Plumo::PauseMenu();
  GameTheater::Stage::Instance().ShowActor(L"PauseMenu", pauseMenu, owner, false, 0);
  // The task dialog gets its OK press only after pauseMenu is set. Should it answer by calling
  // Resume, that call sees the menu and leaves the level stopped.
  if (owner != nullptr && owner->GetTaskDialog() != nullptr)
    owner->GetTaskDialog()->ButtonDepress(Plumo::Task_dialog::kOkButtonId);
}

void TGame::PauseOnFocusLost() {
  if (pauseMenu != nullptr) pauseMenu->Resume();
}

// The task dialog is dropped in every case, but the level moves again only when neither the result
// screen nor the pause menu is up.
void TGame::Resume() {
  if (resultScreen == nullptr && pauseMenu == nullptr) stopped = 0;
  if (owner != nullptr) owner->SetTaskDialog(nullptr);
}

void TGame::OnInteriorUpgraded() {
  Plumo::WidgetManager* manager =
      Plumo::gApp != nullptr ? Plumo::gApp->GetWidgetManager() : nullptr;
  // The owner's manager stands in when the application has none to give.
  if (manager == nullptr && owner != nullptr) manager = owner->mManager;
  if (manager != nullptr && owner != nullptr) manager->SetFocus(owner);
  stopped = 0;
  // Pause refuses to work while this is set, so clearing it also makes Escape work again.
  interiorOfferLevel = 0;
  interiorOfferShown = 0;
  interiorUpgradeDone = 1;
  StartLevelTutorial();
}

void TGame::StartLevelTutorial() {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  if (!tutorial.IsActive()) return;
  const std::int32_t level = Plumo::Levels_Manager::Instance().GetCurrentLevel();
  for (const LevelTutorial& part : kLevelTutorials) {
    if (part.level != level) continue;
    // A group that is already done is not started again, so a second call for the same level does
    // no harm to the player's progress.
    if (tutorial.IsDone(part.group)) return;
    // Set before the step changes and the message goes out, so that this level is already the
    // listener when they happen.
    tutorial.listener = this;
    // The fan's present is shown only when the fan stands in the club.
    const bool noFan = level == kFanLessonLevel &&
                       (deviceSystem == nullptr ||
                        deviceSystem->FindDeviceOfKind(Plumo::TDevice::kTypeFan) == nullptr);
    // On level 2 a missing device system counts as a missing fan, and the lesson then begins at
    // the waiting step.
    tutorial.GoToStep(noFan ? kFanLessonWithoutFan : part.firstStep);
    tutorial.SendMessage("Showing");
    return;
  }
}

void TGame::StopLevelAudio() {
  if (audio != nullptr) {
    audio->ResetAppAudio();
    audio->FadeOutMusic();
    audio->StopAllSounds();
  }
  // Device sounds are stopped through their own registry, so this runs even when the level has no
  // audio object.
  DeviceSoundRegistry::Instance().StopAll();
  Plumo::TInstances::Instance().MenuAudioFlag = 0;
}

// Modes other than 0 and 1 leave the cursor alone but still mark it as changed. The level may be
// null; the cursor is then set without the mark.
void TGame::UpdateCursor(TGame* level, std::int32_t mode) {
  if (level != nullptr) level->cursorChanged = 1;
  if (mode == 0) SetAppCursor(kDragCursor);
  if (mode == 1) SetAppCursor(kNormalCursor);
}

// Serves as the general refusal sound too: BlinkButton and a right click that cannot send a client
// to the shower both use it.
void TGame::PlayActionSound() {
  if (audio != nullptr) audio->PlaySample(SoundIds::Money_not_enough, true);
}

void TGame::PlayFoodFlySound() {
  if (audio != nullptr) audio->PlaySample(SoundIds::Food_fly, true);
}

void TGame::BlinkFirstButton() { BlinkButton(0); }

void TGame::BlinkButton(std::int32_t index) {
  StartButtonBlink(index);
  PlayActionSound();
}

// The first device holding this id becomes the source and is reserved. When none holds it,
// staffSourceDevice keeps its former value.
void TGame::SelectHandObjectHolder(std::int32_t id) {
  if (deviceSystem == nullptr) return;
  for (Plumo::TDevice* device : deviceSystem->devices) {
    if (device == nullptr || device->handObjectId != id) continue;
    staffSourceDevice = device;
    device->Reserve(id);
    return;
  }
}

// Compares plain pointers, so pass a real device: null would match a transfer that has none. The
// same goes for the client look-up below.
bool TGame::IsDeviceTargeted(const Plumo::TDevice* device) const {
  for (const FlyingTransfer* transfer : transfers)
    if (transfer->device == device) return true;
  return false;
}

bool TGame::IsClientInTransit(const Plumo::Client* client) const {
  for (const FlyingTransfer* transfer : transfers)
    if (transfer->client == client) return true;
  return false;
}

// -1 stands for no object and is also what heldObjectId holds when the hand is empty. Without the
// first test an empty hand would report -1 as away.
bool TGame::IsHandObjectAway(std::int32_t id) const {
  return id != -1 && (heldObjectId == id || IsHandObjectInFlight(id));
}

bool TGame::IsHandObjectInFlight(std::int32_t id) const {
  if (id == -1) return false;
  for (const FlyingTransfer* transfer : transfers)
    if (transfer->handObjectId == id) return true;
  return false;
}

// The item must not be null; the callers test it first. x and y are offsets from the first path
// point: a path starting at (300, 200) with the offset (40, -10) draws at (340, 190).
void TGame::DrawCarriedPicture(Plumo::Graphics* g, Plumo::HandObject* item, std::int32_t x,
                               std::int32_t y) {
  Plumo::PlumoImage* picture = item->images.empty() ? nullptr : item->images.front().Get();
  if (g == nullptr || picture == nullptr) return;
  const float pathX = handPathX.empty() ? 0.0f : handPathX.front();
  const float pathY = handPathY.empty() ? 0.0f : handPathY.front();
  g->SetColor(Plumo::Color(255, 255, 255, 255));
  g->DrawImageCel(picture, static_cast<std::int32_t>(pathX) + x,
                  static_cast<std::int32_t>(pathY) + y, item->animFrame);
}

void TGame::DrawHeldHandObject(Plumo::Graphics* g, std::int32_t id) {
  Plumo::HandObject* item = FindHandObjectById(id);
  if (g == nullptr || item == nullptr || !item->IsInUseState()) return;
  // Takes the same pointer position as DrawOverlay, then subtracts the grab offset so that the
  // item does not jump to the pointer when picked up.
  const std::int32_t x = (buttonLetter == 'n' ? moveX : dragX) - grabOffsetX;
  const std::int32_t y = (buttonLetter == 'n' ? moveY : dragY) - grabOffsetY;
  if (item->handKind == Plumo::HAND_PLATE) {
    // A plate is shown as energy bars centred on that position: 60 by 40 at (400, 300) puts their
    // corner at (370, 280).
    DrawEnergyBars(g, x - item->width / 2, y - item->height / 2);
    return;
  }
  // The hand path runs in club coordinates, from the item's place to below the pointer where it
  // was picked up; the picture keeps the path's offset from that place, so it follows the pointer.
  const bool before = g->SetColorizeImages(true);
  // With carryOrigin at (200, 150) and the position at (260, 170) the offset is (60, 20), which
  // DrawCarriedPicture adds to the first path point.
  DrawCarriedPicture(g, item, x - Plumo::TruncFloat(carryOrigin.x),
                     y - Plumo::TruncFloat(carryOrigin.y));
  g->SetColorizeImages(before);
}

// DrawOverlay passes the flight position less the first path point, and that point is added back
// here, so the item appears where its flight has brought it, to within the rounding.
void TGame::DrawHandObjectOnPath(Plumo::Graphics* g, std::int32_t id, std::int32_t dx,
                                 std::int32_t dy) {
  Plumo::HandObject* item = FindHandObjectById(id);
  if (item == nullptr || !item->IsInUseState()) return;
  if (item->handKind == Plumo::HAND_PLATE) {
    const float pathX = handPathX.empty() ? 0.0f : handPathX.front();
    const float pathY = handPathY.empty() ? 0.0f : handPathY.front();
    DrawEnergyBars(g, static_cast<std::int32_t>(pathX) + dx, static_cast<std::int32_t>(pathY) + dy);
    return;
  }
  DrawCarriedPicture(g, item, dx, dy);
}

// Has no branch for plates, so here a plate is drawn by its picture and not as energy bars.
void TGame::DrawHandObjectPicture(Plumo::Graphics* g, std::int32_t id, std::int32_t dx,
                                  std::int32_t dy) {
  Plumo::HandObject* item = FindHandObjectById(id);
  if (item == nullptr || !item->IsInUseState()) return;
  DrawCarriedPicture(g, item, dx, dy);
}

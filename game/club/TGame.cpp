#include "game/club/TGame.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/HandObject.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/menus/PauseMenu.h"
#include "game/shell/Stage.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"

TGame::TGame(Plumo::TGameWidget* owner) : owner(owner) {
  Plumo::TInstances::Instance().Game = this;
}

TGame::~TGame() {
  Plumo::TInstances& registry = Plumo::TInstances::Instance();
  if (registry.Game == this) registry.Game = nullptr;
}

void TGame::OnActorClosed(std::wstring name, std::int32_t result) {
  (void)name;
  if (owner != nullptr && owner->mManager != nullptr) owner->mManager->SetFocus(owner);
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  switch (result) {
    case kIntroClosed:
      stopped = 0;
      resultScreen = nullptr;
      pauseMenu = nullptr;
      if (owner != nullptr) owner->PlayLevelMusic();
      break;
    case kPauseResumed:
      stopped = 0;
      resultScreen = nullptr;
      pauseMenu = nullptr;
      break;
    case kPauseRestart:
      if (Plumo::Levels_Manager::Instance().IsSurvival()) SaveSurvivalTime();
      if (Plumo::Levels_Manager::Instance().IsRelax()) SaveRelaxTotals();
      [[fallthrough]];
    case kReplay:
      stage.CloseTopActor(9, 0);
      // The game manager has queued this level for deletion, not deleted it.
      stopped = 1;
      break;
    case kGoOn:
      stage.CloseTopActor(7, 0);
      stopped = 1;
      break;
    default:
      break;
  }
}

void TGame::Update() {}
void TGame::UpdateF(float dt) { (void)dt; }
void TGame::Draw(Plumo::Graphics* g) { (void)g; }
void TGame::DrawOverlay(Plumo::Graphics* g) { (void)g; }
void TGame::KeyDown(std::int32_t key) { (void)key; }

void TGame::KeyUp(std::int32_t key) {
  if (key == kEscapeKey) Pause(0);
}

void TGame::MouseEnter() { hoverActive = true; }
void TGame::MouseLeave() { hoverActive = false; }

void TGame::Pause(std::int32_t reason) {
  if (reason != 0 || pauseMenu != nullptr || resultScreen != nullptr) return;
  stateLetter = 'p';
  stopped = 1;
  pauseMenu = new Plumo::PauseMenu();
  GameTheater::Stage::Instance().ShowActor(L"PauseMenu", pauseMenu, owner, false, 0);
}

void TGame::MouseDown(std::int32_t x, std::int32_t y, std::int32_t button) {
  (void)x, (void)y, (void)button;
}
void TGame::MouseUp(std::int32_t x, std::int32_t y, std::int32_t button) {
  (void)x, (void)y, (void)button;
}
void TGame::MouseMove(std::int32_t x, std::int32_t y) { (void)x, (void)y; }
void TGame::MouseDrag(std::int32_t x, std::int32_t y) { (void)x, (void)y; }

void TGame::SaveSurvivalTime() {
  if (!Plumo::Levels_Manager::Instance().IsSurvival()) return;
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::wstring key =
      L"survivalLevelTime_" + std::to_wstring(Plumo::Levels_Manager::Instance().GetLevel());
  if (profile.GetInteger(key, -1) < elapsed) profile.SetInteger(key, elapsed);
}

void TGame::SaveRelaxTotals() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::int32_t total = profile.GetInteger(L"relaxTotalMoney", 0);
  profile.SetInteger(L"relaxLastTotalMoney", total);
  profile.SetInteger(L"relaxTotalMoney", total + money);
}

void TGame::Resume() {
  if (pauseMenu == nullptr) stopped = 0;
  if (owner != nullptr) owner->SetTaskDialog(nullptr);
}

void TGame::PauseOnFocusLost() {
  if (pauseMenu != nullptr) pauseMenu->Resume();
}

void TGame::SpendMoney(std::int32_t amount) {
  money -= amount;
  if (money < 0) money = 0;
}

Plumo::HandObject* TGame::FindHandObjectById(std::int32_t id) const {
  for (Plumo::HandObject* item : handObjects)
    if (item != nullptr && item->instanceId == id) return item;
  return nullptr;
}

void TGame::UpdateCursor(TGame* level, std::int32_t mode) {
  constexpr int kDragCursor = 11;
  constexpr int kNormalCursor = 0;
  if (level != nullptr) level->cursorDirty = true;
  if (Plumo::gApp == nullptr) return;
  if (mode == 0) Plumo::gApp->SetCursor(kDragCursor);
  if (mode == 1) Plumo::gApp->SetCursor(kNormalCursor);
}

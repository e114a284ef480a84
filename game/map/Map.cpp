/*
 * Ties the map screen to the widget manager, the stage and the tutorial. AddedToManager starts the
 * music, shows the bonus panel, runs the lessons and places the point marker; RemovedFromManager
 * cuts those links again and queues the map for deletion. OnActorClosed receives the results of
 * actors shown on the stage. The pointers to the map held by the panel, the tutorial and the stage
 * must be cleared before the map is destroyed.
 */
#include "game/map/Map.h"

#include <cassert>
#include <cstdlib>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/FlyingItem.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

constexpr std::int32_t kMapMusic = 10;
constexpr std::int32_t kPointMarkerEmitter = 45;

}  // namespace

Map::~Map() {
  mInfoTween.reset();
  mDirectionFlyer.reset();
  mBonusIcons.clear();
  mFlyingStars.clear();
  mEnvSprites.clear();
  mStageHumans.clear();
  mWarFog.clear();
  mStageCovers.clear();
  mStagePoints.clear();
  if (mParticles) mParticles->Shutdown();
  mParticles.reset();
  RemoveAllWidgets(true, false);
  // Without this, an actor closing later could call OnActorClosed on a destroyed map.
  GameTheater::Stage::Instance().ForgetListener(this);
}

void Map::EnterStep(const char* step) const { GameLog(std::string("Map::Map()->") + step + "()"); }

gameSystem::bonusDrawer* Map::MakeBonusDrawer() { return new gameSystem::bonusDrawer(); }

void Map::AddedToManager(WidgetManager* m) {
  Widget::AddedToManager(m);
  if (m != nullptr) m->SetFocus(this);
  if (TAudio* audio = TInstances::Instance().Audio) audio->PlayMusic(kMapMusic);
  // Without its panel the map still works: every use of it is checked.
  try {
    mBonusDrawer = MakeBonusDrawer();
  } catch (const std::exception&) {
    GameLog("Map: the bonus panel could not be made; the map runs without it");
    mBonusDrawer = nullptr;
  }
  // A null panel is stored too, so the tutorial does not keep a pointer to an earlier one.
  gameSystem::tutorial::Instance().activeBonusDrawer = mBonusDrawer;
  if (mBonusDrawer != nullptr) {
    // The panel gets its map before it is shown, so it can already use it at that point.
    mBonusDrawer->map = this;
    GameTheater::Stage::Instance().ShowActor(L"bonusDrawer", mBonusDrawer, this, false,
                                             GameTheater::Stage::kNoTransition);
  }
  StartFirstTutorial();
  ResumeSecondTutorial();
  ShowPointMarker();
}

void Map::StartFirstTutorial() {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  if (!tutorial.IsActive()) return;
  if (!tutorial.IsDone("MAP_FIRST_TUTORIAL")) {
    // This takes the focus from the map, which AddedToManager gave it earlier.
    if (mManager != nullptr && tutorial.GetDrawer() != nullptr)
      mManager->SetFocus(tutorial.GetDrawer());
    tutorial.GoToStep("MAP_FIRST_HELLO");
    tutorial.listener = this;
    if (tutorial.GetDrawer() != nullptr) tutorial.GetDrawer()->SetVisible(true);
  }
  // The step is read after the possible GoToStep, so the buttons are also disabled when the hello
  // step has just been entered.
  const std::string step = tutorial.GetCurrentStepName();
  if (step == "MAP_FIRST_HELLO" || step == "MAP_FIRST_THIS_IS_YOUR_STARS") DisableButtons();
}

void Map::RemovedFromManager(WidgetManager* m) {
  Widget::RemovedFromManager(m);
  // Deletion is only queued, so the members used below are still alive.
  if (gApp != nullptr) gApp->QueueForDeletion(this);
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  tutorial.activeBonusDrawer = nullptr;
  // The panel may outlive this pass; it must not call back into a map that is going.
  if (mBonusDrawer != nullptr) mBonusDrawer->map = nullptr;
  // The tutorial must not keep talking to a map that is going.
  if (tutorial.listener == this) {
    // This goes out before ClearListener, while the map is still the listener.
    tutorial.SendMessage("Closing");
    tutorial.ClearListener(this);
  }
  RemovePointMarker();
}

void Map::OnActorClosed(std::wstring name, std::int32_t result) {
  if (mManager != nullptr) mManager->SetFocus(this);
  // The panel is deleted after this pass.
  if (name == L"bonusDrawer") mBonusDrawer = nullptr;
  // The panel pointer is dropped before this return, so it does not dangle when the whole stage
  // closes.
  if (result == GameTheater::Stage::kClosedAll) return;
  if (name == L"RelaxStageInfo" && result == 15) {
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    const std::int32_t stage = profile.GetInteger(L"relaxStageToUnlock", -1);
    // The pending choice is reset and saved before the unlock, so it is used up once. A failed
    // save is logged and the unlock still goes ahead.
    profile.SetInteger(L"relaxStageToUnlock", -1);
    if (!profile.SaveUser()) GameLog("Map: the profile could not be saved after a relax choice");
    UnlockRelaxStage(stage);
  }
}

void Map::DismissPopup() {
  mInfoTimerOn = true;
  mInfoTimer = mInfoHideDelay;
  mPopupVisible = false;
}

void Map::ShowPointMarker() {
  if (mPointEffectId != -1) return;
  // The position is refreshed on each attempt because the code below shifts it in place by the map
  // offset.
  UpdateCurrentPointPos();
  const Rect screen = GameTheater::ScreenRect();
  // The view is in map coordinates and the marker in screen coordinates. With an offset of -300
  // the view starts at x 300, and a point at 500 is drawn at 200.
  const Rect view(std::abs(static_cast<std::int32_t>(mMapOffsetX)), 0, screen.width, screen.height);
  if (!view.Contains(static_cast<std::int32_t>(mCurrentPointPos.x),
                     static_cast<std::int32_t>(mCurrentPointPos.y)))
    return;
  mCurrentPointPos.x += mMapOffsetX;
  if (mParticles)
    mPointEffectId = mParticles->SpawnEmitter(kPointMarkerEmitter, &mCurrentPointPos.x,
                                              &mCurrentPointPos.y, false);
}

void Map::RemovePointMarker() {
  if (mPointEffectId == -1) return;
  if (mParticles) mParticles->RemoveEffect(mPointEffectId);
  // The id is reset even without a particle system, so ShowPointMarker can try again.
  mPointEffectId = -1;
}

void Map::DisableButtons() {
  // EnableButtons walks the same four buttons; a button added to one list belongs in the other
  // too, or it could stay disabled.
  for (ButtonWidget* button : {mMainMenuButton, mAwardsButton, mBackButton, mPlayButton}) {
    if (button != nullptr) button->SetDisabled(true);
  }
}

void Map::EnableButtons() {
  for (ButtonWidget* button : {mMainMenuButton, mAwardsButton, mBackButton, mPlayButton}) {
    if (button != nullptr) button->SetDisabled(false);
  }
}

}  // namespace Plumo

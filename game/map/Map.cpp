#include "game/map/Map.h"

#include <cassert>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "game/club/FlyingItem.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/tutorial.h"
#include "game/shell/GameManager.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/Stage.h"
#include "game/shell/TResources.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"

namespace Plumo {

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
  GameTheater::Stage::Instance().ForgetListener(this);
}

void Map::EnterStep(const char* step) const { GameLog(std::string("Map::Map()->") + step + "()"); }

void Map::AddedToManager(WidgetManager* m) {
  Widget::AddedToManager(m);
  GameTheater::Stage::Instance().ShowActor(L"bonusDrawer", mBonusDrawer.get(), this, false,
                                           GameTheater::Stage::kNoTransition);
}

void Map::RemovedFromManager(WidgetManager* m) {
  Widget::RemovedFromManager(m);
  if (gApp != nullptr) gApp->QueueForDeletion(this);
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  tutorial.bonusDrawer = nullptr;
  // The tutorial must not keep talking to a map that is going.
  if (tutorial.listener == this) {
    tutorial.SendMessage("Closing");
    tutorial.ClearListener(this);
  }
  if (mPointEffectId != -1) {
    if (mParticles) mParticles->RemoveEffect(mPointEffectId);
    mPointEffectId = -1;
  }
}

void Map::DismissPopup() {
  mInfoTimerOn = true;
  mInfoTimer = mInfoHideDelay;
  mPopupVisible = false;
}

void Map::StartLevel(std::int32_t level, const std::wstring& recordText, std::int32_t recordValue) {
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  stage.RequestedLevel = level;
  if (GameManager* manager = stage.GetGameManager()) {
    manager->RecordText = recordText;
    manager->RecordValue = recordValue;
  }
  TResources::Instance().UnloadGroup(TResources::kGroupMainMenu);
  stage.CloseTopActor(kLevelStarted, GameTheater::Stage::kNoTransition);  // the bonus drawer
  stage.CloseTopActor(kLevelStarted, GameTheater::Stage::kNoTransition);  // the map
}

void Map::BackToMainMenu() {
  mLeaving = true;
  TResources::Instance().UnloadGroup(TResources::kGroupMap);
  GameTheater::Stage::Instance().CloseActorsAbove(L"MainMenu", 0, GameTheater::Stage::kFade);
}

void Map::ButtonDepress(std::int32_t id) {
  if (id == kMainMenuButtonId) BackToMainMenu();
}

void Map::DisableButtons() {
  for (ButtonWidget* button : {mMainMenuButton, mAwardsButton, mBackButton, mPlayButton}) {
    if (button != nullptr) button->SetDisabled(true);
  }
}

}  // namespace Plumo

// The map's four buttons and its two ways out: a level, or the main menu.
#include <algorithm>

#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/map/Map.h"
#include "game/shell/GameManager.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"
#include "game/shell/particles/ParticleSystem.h"

namespace Plumo {

namespace {

// Does nothing when there is no audio object, so callers need no check of their own.
void StopSounds() {
  if (TAudio* audio = screenshared::Audio()) audio->StopAllSounds();
}

}  // namespace

// Handles the presses of all four map buttons. mSilentClick drops only the click sound; the action
// still runs.
void Map::ButtonDepress(std::int32_t id) {
  if (!mSilentClick) screenshared::Play(SoundIds::Button_Click);
  switch (id) {
    case kMainMenuButtonId:
      if (TAudio* audio = screenshared::Audio()) audio->FadeOutMusic();
      StopSounds();
      BackToMainMenu();
      break;
    case screenshared::kPlayButtonId:
      PressPlay();
      break;
    case screenshared::kAwardsButtonId:
      EnterAwardRoom();
      break;
    case screenshared::kBackButtonId:
      // An open panel with a close label is closed through its own button 0 before the room is
      // left.
      if (mBonusDrawer != nullptr && mBonusDrawer->ShowsCloseLabel())
        mBonusDrawer->ButtonDepress(0);
      LeaveAwardRoom();
      if (mHighlightEffectId != -1) {
        if (mParticles) mParticles->Kill(mHighlightEffectId);
        // The id is reset along with the kill so that a later press does not kill an effect that
        // is already gone.
        mHighlightEffectId = -1;
      }
      break;
    default:
      break;
  }
}

void Map::ButtonMouseEnter(std::int32_t id) {
  screenshared::Play(SoundIds::Button_Over);
  if (id == screenshared::kBackButtonId) DismissPopup();
}

// Only chooses the level and raises mStartRequested; leaving the map is StartLevel's work. Classic
// takes the level from the profile, the other modes take the stage's requested level, or 1 when
// none is set.
void Map::PressPlay() {
  StopSounds();
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  Levels_Manager& levels = Levels_Manager::Instance();
  std::int32_t level = GamePlay::Profile::Instance().GetInteger(L"Level", 1);
  if (!levels.IsClassic()) {
    level = stage.RequestedLevel;
    if (level == GameTheater::Stage::kNoRequestedLevel) level = 1;
  }
  const TXML_params* params = TInstances::Instance().Params;
  // Levels beyond the last are held at it: with a limit of 64, a level of 70 becomes 64.
  if (params != nullptr && level >= params->gameCompleteLevel) level = params->gameCompleteLevel;
  // The record shown afterwards is the started level's own, in every mode.
  const MapStagePoint* point = GetStagePoint(std::max(level - 1, 0));
  stage.RequestedLevel = level;
  mLevelRecord = point != nullptr ? point->mRecord : 0;
  mLevelRecordHolder = point != nullptr ? point->mRecordHolder : L"none";
  mStartRequested = true;
}

// Hands the best time over to the game manager and closes the map. It reads the stage's
// RequestedLevel, so PressPlay must have stored it first.
void Map::StartLevel() {
  StopSounds();
  mLeaving = true;
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  if (GameManager* manager = stage.GetGameManager()) {
    // Reset before the lookup, so that a level without a stored time does not show the time of the
    // one played before.
    manager->BestTime = -1;
    manager->BestTimeHolder.clear();
    // Only story levels keep times; the points of the other modes are not levels.
    const std::size_t at = static_cast<std::size_t>(std::max(stage.RequestedLevel - 1, 0));
    if (Levels_Manager::Instance().IsClassic() && at < mBestTimes.size() && mBestTimes[at] >= 0) {
      manager->BestTime = mBestTimes[at];
      // The index was checked against mBestTimes only, so mBestTimeHolders has to be at least as
      // long.
      const std::int32_t holder = mBestTimeHolders[at];
      // A holder outside the list of users leaves the name empty but keeps the time.
      if (holder >= 0 && static_cast<std::size_t>(holder) < mUserNames.size())
        manager->BestTimeHolder = mUserNames[static_cast<std::size_t>(holder)];
    }
  }
  TResources::Instance().UnloadGroup(TResources::kGroupMainMenu);
  // The panel above the map first, then the map; without a panel only the map.
  if (mBonusDrawer != nullptr)
    stage.CloseTopActor(kLevelStarted, GameTheater::Stage::kNoTransition);
  stage.CloseTopActor(kLevelStarted, GameTheater::Stage::kNoTransition);
}

void Map::BackToMainMenu() {
  mLeaving = true;
  TResources::Instance().UnloadGroup(TResources::kGroupMap);
  GameTheater::Stage::Instance().CloseActorsAbove(L"MainMenu", 0, GameTheater::Stage::kFade);
}

}  // namespace Plumo

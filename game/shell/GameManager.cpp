/*
 * Runs the game as a chain of Stage actors driven by ScreenCode. SwitchScreen shows the screen for
 * the current code with this manager as its listener; when that actor closes, OnActorClosed takes
 * its name and result, stores what has to be kept, sets the next code and calls SwitchScreen
 * again. The usual path is comics or map, loading screen, level, then back to the start code. The
 * game widget is the one screen owned here, and its level is read through it, so results must be
 * stored before the widget is released or replaced.
 */
#include "game/shell/GameManager.h"

#include <algorithm>
#include <utility>

#include "framework/app/PlumoAppBase.h"
#include "game/club/TGame.h"
#include "game/comics/Comics.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/map/Map.h"
#include "game/shell/DeleteLater.h"
#include "game/shell/LoadThread.h"
#include "game/shell/Stage.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"

namespace Plumo {

namespace {

bool RunLoopEnded() { return gApp != nullptr && gApp->HasRunLoopEnded(); }

}  // namespace

// No screen is created yet; the code is only remembered until the first Update.
GameManager::GameManager(char code) : ScreenCode(code) { GamePlay::Profile::Instance(); }

// A widget passed to DeleteLater has already been exchanged for null in mGameWidget, so the delete
// here cannot hit it a second time.
GameManager::~GameManager() {
  RemoveAllWidgets(true, false);
  delete mGameWidget;
}

void GameManager::AddedToManager(WidgetManager* m) { Widget::AddedToManager(m); }

void GameManager::RemovedFromManager(WidgetManager* m) { Widget::RemovedFromManager(m); }

void GameManager::Update() {
  Widget::Update();
  if (mStarted) return;
  // Set before the switch, so that an Update reached from inside SwitchScreen could not show the
  // first screen twice.
  mStarted = true;
  SwitchScreen();
}

void GameManager::OnActorOpened(std::wstring name) { (void)name; }

// Works from ScreenCode alone, so callers set the code first. A code without a case shows nothing.
void GameManager::SwitchScreen() {
  switch (ScreenCode) {
    case kStartPlay: {
      GamePlay::Profile& profile = GamePlay::Profile::Instance();
      Levels_Manager& levels = Levels_Manager::Instance();
      profile.ResetLevelValues();
      // Classic mode resumes at the stored level, or at 1 for a new profile; the other modes start
      // from 0.
      const std::int32_t level = levels.IsClassic() ? profile.GetInteger(L"Level", 1) : 0;
      levels.SetLevel(level);
      const TXML_params* params = TInstances::Instance().Params;
      const bool hasComics =
          params != nullptr &&
          std::find(params->comics.begin(), params->comics.end(), level) != params->comics.end();
      // Comics play once per level. With level 5 in the list and Comics_5 still 0, the comics are
      // shown; closing them sets Comics_5 to 1 and runs this same case again, which then goes to
      // the map.
      if (hasComics && profile.GetInteger(L"Comics_" + std::to_wstring(level), 0) == 0) {
        ShowComics(level, true);
      } else {
        ShowMap();
      }
      break;
    }
    case kPlayLevel:
      ShowLevel();
      break;
    case kLoadLevel:
      ShowLoadingScreen();
      break;
    case kEndComics:
      // The closing comics are numbered one past the last level, the same number FinishLevel tests
      // before it chooses this code.
      ShowComics(Levels_Manager::Instance().GetLastLevel() + 1, false);
      break;
    case kGameComplete:
      GamePlay::Profile::Instance().SetInteger(L"GameComplete", 1);
      GamePlay::Profile::Instance().SaveUser();
      // After the run loop nothing would show or delete a new map.
      if (!RunLoopEnded()) ShowMap();
      break;
    default:
      break;
  }
}

void GameManager::ShowComics(std::int32_t level, bool replaces) {
  GameTheater::Stage::Instance().ShowActor(L"Comics", new Comics(level), this, replaces,
                                           GameTheater::Stage::kFade);
}

void GameManager::ShowMap() {
  try {
    mMapScreen = new Map();
  } catch (const Map::cantLoadFile&) {
    // Nothing can go on without the map: report it and end the run in order.
    GameLog("GameManager: data/properties/map.json is missing or is not JSON");
    if (gApp != nullptr) {
      gApp->ShowMessageBox(gApp->mTitle, L"Map data could not be read: data/properties/map.json");
      gApp->Shutdown();
    }
    return;
  }
  // Reached only when the map was built; the failure path above returns without touching the
  // selection flag or the stage.
  Levels_Manager::Instance().KeepMapSelection = true;
  GameTheater::Stage::Instance().ShowActor(L"Map", mMapScreen, this, true,
                                           GameTheater::Stage::kFade);
}

void GameManager::ShowLoadingScreen() {
  GameTheater::Stage::Instance().ShowActor(L"LoadThread", new LoadThread(this), this, true,
                                           GameTheater::Stage::kFade);
}

void GameManager::ShowLevel() {
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  const std::int32_t requested = stage.RequestedLevel;
  // Only -1 skips this. It runs before the widget is created, so the new level is built with the
  // requested number already applied.
  if (requested != -1) Levels_Manager::Instance().RaiseLevel(requested);
  ReplayStarsGained = 0;
  // The widget of a replayed level may still be on the call stack.
  if (mGameWidget != nullptr) DeleteLater(std::exchange(mGameWidget, nullptr));
  // The member is already null or emptied by the exchange above, so the old widget is left to the
  // deferred deletion alone.
  mGameWidget = new TGameWidget();
  stage.ShowActor(L"Game", mGameWidget, this, true, GameTheater::Stage::kFade);
}

void GameManager::ReleaseScreenWidget() {
  // The registry pointer goes first, even when no widget is held, so that nobody reaches the level
  // through it once its widget is queued for deletion.
  TInstances::Instance().Game = nullptr;
  if (mGameWidget == nullptr) return;
  TGameWidget* widget = std::exchange(mGameWidget, nullptr);
  // Must be asked for before the widget is handed over, because the purge happens as part of its
  // deletion.
  widget->PurgeImagesWhenDeleted();
  DeleteLater(widget);
}

// The names are those given to ShowActor, and the meaning of a result depends on the name. Results
// not handled here leave ScreenCode as it is and show nothing new.
void GameManager::OnActorClosed(std::wstring name, std::int32_t result) {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  Levels_Manager& levels = Levels_Manager::Instance();
  if (name == L"Map") {
    if (result != kMapLevelStarted) return;
    ScreenCode = kLoadLevel;
    SwitchScreen();
  } else if (name == L"Comics") {
    profile.SetInteger(L"Comics_" + std::to_wstring(levels.GetLevel()), 1);
    profile.SaveUser();
    levels.KeepMapSelection = true;
    // No check of the run loop is needed here: the kGameComplete case must still save the
    // completion flag after the loop has ended, and makes its own check before it shows a map.
    if (ScreenCode == kEndComics) {
      ScreenCode = kGameComplete;
      SwitchScreen();
    } else if (!RunLoopEnded()) {
      SwitchScreen();
    }
  } else if (name == L"LoadThread") {
    if (result != kLoadingDone) return;
    ScreenCode = kPlayLevel;
    SwitchScreen();
  } else if (name == L"Game") {
    // Fetched before any case releases the widget, since ReleaseScreenWidget empties the member
    // this is read from.
    TGame* level = mGameWidget != nullptr ? mGameWidget->GetLevel() : nullptr;
    switch (result) {
      case kGameNextLevel:
        FinishLevel();
        break;
      case kGameBackToMap:
        TResources::Instance().UnloadGroup(TResources::kGroupLevel);
        if (level != nullptr && levels.IsSurvival()) level->SaveSurvivalTime();
        if (level != nullptr && levels.IsRelax()) level->SaveRelaxTotals();
        ReleaseScreenWidget();
        ScreenCode = kStartPlay;
        SwitchScreen();
        break;
      case kGameRestart:
        // The order matters: the won level's results are stored before the level values are reset,
        // and the survival time is read before SwitchScreen puts a new widget in place of the
        // finished one.
        KeepWonLevelBeforeItsReplay();
        profile.ResetLevelValues();
        StoreSurvivalTime();
        // What the result screen kept (an interior bought) reaches the file before the replay.
        profile.SaveUser();
        ScreenCode = kPlayLevel;
        SwitchScreen();
        // The new level has registered itself.
        return;
      case kGameLeft:
      case GameTheater::Stage::kClosedAll:
        if (level != nullptr && levels.IsSurvival()) level->SaveSurvivalTime();
        // Outside classic mode StoreLevelResults only commits and saves the profile. No screen
        // follows this case, so the chain of screens stops here.
        if (levels.IsRelax()) StoreLevelResults();
        ReleaseScreenWidget();
        break;
      default:
        break;
    }
    // Also reached after FinishLevel has chosen the end comics, where the widget is still held but
    // its level is over.
    TInstances::Instance().Game = nullptr;
  }
}

}  // namespace Plumo

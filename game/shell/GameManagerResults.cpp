// The game manager's level end: the profile values of a finished level and the next screen.
#include <cwchar>
#include <string>

#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/shell/GameManager.h"
#include "game/shell/Stage.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"

namespace Plumo {

namespace {

// A level number with at least two digits, as the per-level profile keys carry it.
std::wstring TwoDigits(std::int32_t n) {
  wchar_t text[16];
  std::swprintf(text, sizeof text / sizeof text[0], L"%0*d", 2, n);
  return text;
}

TGame* LevelOf(TGameWidget* widget) { return widget != nullptr ? widget->GetLevel() : nullptr; }

}  // namespace

bool GameManager::IsGameJustCompleted() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  return profile.GetInteger(L"Level", 1) == Levels_Manager::Instance().GetLastLevel() + 1 &&
         profile.GetInteger(L"GameComplete", -1) != 1;
}

bool GameManager::StoreSurvivalTime() {
  TGame* level = LevelOf(mGameWidget);
  if (level == nullptr || !Levels_Manager::Instance().IsSurvival()) return false;
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::wstring key =
      L"survivalLevelTime_" + std::to_wstring(Levels_Manager::Instance().GetLevel());
  const std::int32_t old = profile.GetInteger(key, -1);
  if (old != -1 && old >= level->elapsed) return false;
  profile.SetInteger(key, level->elapsed);
  return true;
}

void GameManager::FinishLevel() {
  TGame* level = LevelOf(mGameWidget);
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  Levels_Manager& levels = Levels_Manager::Instance();
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  const std::int32_t reached = levels.GetLevel();
  const std::int32_t requested = stage.RequestedLevel;

  TResources::Instance().UnloadGroup(TResources::kGroupLevel);
  StoreSurvivalTime();
  if (!levels.IsReplay()) stage.RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
  if (level != nullptr) {
    // No level requested counts as the ordinary next level.
    if (requested == reached || requested == -1 ||
        requested == GameTheater::Stage::kNoRequestedLevel) {
      level->totalCash += level->money;
      if (levels.IsRelax()) {
        const std::int32_t total = profile.GetInteger(L"relaxTotalMoney", 0);
        profile.SetInteger(L"relaxLastTotalMoney", total);
        profile.SetInteger(L"relaxTotalMoney", total + level->money);
      }
      profile.SetInteger(L"CurrentMoney",
                         profile.GetInteger(L"CurrentMoney", 0) + level->levelScore);
      levels.NextLevel();
    } else {
      StoreReplayResults(requested, reached);
    }
  }
  StoreLevelResults();
  profile.ResetLevelValues();

  const bool completeNow = levels.IsClassic() && IsGameJustCompleted();
  const std::int32_t complete = profile.GetInteger(L"GameComplete", -1);
  const std::int32_t last = levels.GetLastLevel() + 1;
  const std::int32_t current = profile.GetInteger(L"Level", 1);
  const TXML_params* params = TInstances::Instance().Params;
  const bool endComics = params != nullptr && !params->comics.empty() &&
                         params->comics.back() == current &&
                         profile.GetInteger(L"Comics_" + std::to_wstring(last), 0) == 0;
  if (current == last && endComics) {
    // The game widget stays until the next level replaces it or this manager goes.
    ScreenCode = kEndComics;
    SwitchScreen();
  } else if (completeNow && complete != 1) {
    profile.SetInteger(L"GameComplete", 1);
    profile.SaveUser();
    ScreenCode = kStartPlay;
    SwitchScreen();
  } else {
    levels.KeepMapSelection = true;
    ReleaseScreenWidget();
    ScreenCode = kStartPlay;
    SwitchScreen();
  }
}

void GameManager::StoreReplayResults(std::int32_t requested, std::int32_t reached) {
  TGame* level = LevelOf(mGameWidget);
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::wstring nn = TwoDigits(requested);
  const std::int32_t bestScore = profile.GetInteger(L"ServedBran_" + nn, -1);
  const std::int32_t bestStars = profile.GetInteger(L"ServedStars_" + nn, -1);
  const std::int32_t dScore = level->levelScore - bestScore;
  const std::int32_t dStars = level->stars - bestStars;
  if (dScore > 0 || dStars > 0) {
    profile.SetInteger(L"ServedBran_" + nn, level->levelScore);
    profile.SetInteger(L"ServedStars_" + nn, level->stars);
    profile.SetInteger(L"Brand_" + nn, profile.GetInteger(L"Brand_" + nn, 0) + dScore);
    profile.SetInteger(L"Stars_" + nn, profile.GetInteger(L"Stars_" + nn, 0) + dStars);
    profile.SetInteger(L"Time_" + nn, level->elapsed);
    profile.SetInteger(L"SmilesNum_" + nn, level->smiles);
    const std::int32_t brand = profile.GetLevelValue(L"Brand", false);
    const std::int32_t stars = profile.GetLevelValue(L"Stars", false);
    profile.SetInteger(L"LastTotalBran", brand);
    profile.SetInteger(L"LastTotalStars", stars);
    level->totalScore = brand + dScore;
    level->totalStars = stars + dStars;
    profile.SetInteger(L"CurrentMoney", profile.GetInteger(L"CurrentMoney", 0) + dScore);
  } else {
    if (level->elapsed < profile.GetInteger(L"Time_" + nn, -1))
      profile.SetInteger(L"Time_" + nn, level->elapsed);
    if (level->smiles < profile.GetInteger(L"SmilesNum_" + nn, -1))
      profile.SetInteger(L"SmilesNum_" + nn, level->smiles);
  }
  // The values of the last level played in order are written back unchanged.
  const std::wstring pp = TwoDigits(reached - 1);
  level->levelScore = profile.GetInteger(L"ServedBran_" + pp, -1);
  level->stars = profile.GetInteger(L"ServedStars_" + pp, -1);
  level->elapsed = profile.GetInteger(L"Time_" + pp, -1);
  level->smiles = profile.GetInteger(L"SmilesNum_" + pp, -1);
}

void GameManager::StoreLevelResults() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  Levels_Manager& levels = Levels_Manager::Instance();
  TGame* level = LevelOf(mGameWidget);
  if (levels.IsClassic() && level != nullptr) {
    profile.SetLevelValue(L"Time", level->elapsed);
    profile.SetLevelValue(L"Money", level->totalCash);
    profile.SetLevelValue(L"ServedBran", level->levelScore);
    profile.SetLevelValue(L"SmilesNum", level->smiles);
    profile.SetLevelValue(L"Brand", level->totalScore);
    profile.SetLevelValue(L"Stars", level->totalStars);
    profile.SetLevelValue(L"WinMode", static_cast<std::int8_t>(level->stateLetter));
    profile.SetLevelValue(L"ServedStars", level->stars);
    profile.SetInteger(L"Level", levels.GetLevel());
    if (profile.GetInteger(L"RelaxSurv_exist", 0) == 0 && levels.GetStageOfLevel(-1) == 2)
      profile.SetInteger(L"RelaxSurv_exist", 1);
  }
  profile.CommitLevelValues();
  profile.SaveUser();
}

}  // namespace Plumo

// The game manager's level end: the profile values of a finished level and the next screen.
#include <string>
#include <utility>

#include "game/club/TGame.h"
#include "game/data/LevelRecordRepair.h"
#include "game/data/LevelValueKeys.h"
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

// Passed as the default when reading a record, so that an entry never written can be told from a
// stored 0.
constexpr std::int32_t kNoRecord = -1;

TGame* LevelOf(TGameWidget* widget) { return widget != nullptr ? widget->GetLevel() : nullptr; }

}  // namespace

// Reads the stored level, so it is meaningful only after StoreLevelResults has written the level
// reached. With a last level of 50 it is true once the profile holds 51 and GameComplete is not
// yet 1.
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
  // Only a longer time replaces the old one: with 300 stored, 250 is dropped and 400 is written.
  // The first time is stored whatever it is. Saving the profile is left to the caller.
  if (old != -1 && old >= level->elapsed) return false;
  profile.SetInteger(key, level->elapsed);
  return true;
}

// Stores the finished level and then picks the next screen from the updated profile. The level
// number and the request are copied at the top because the steps below change both at their
// source.
void GameManager::FinishLevel() {
  TGame* level = LevelOf(mGameWidget);
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  Levels_Manager& levels = Levels_Manager::Instance();
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  const std::int32_t reached = levels.GetLevel();
  const std::int32_t requested = stage.RequestedLevel;

  TResources::Instance().UnloadGroup(TResources::kGroupLevel);
  // Has to run before StoreFinishedLevel, which can move on to the next level, because the key is
  // built from the current level number.
  StoreSurvivalTime();
  if (!levels.IsReplay()) stage.RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
  // Without a level nothing is recorded, and the end counts as one played in order.
  const bool replay = level != nullptr && StoreFinishedLevel(*level, reached, requested);
  StoreLevelResults(replay);
  // The values may be reset only now, after StoreLevelResults has committed them.
  profile.ResetLevelValues();

  const bool completeNow = levels.IsClassic() && IsGameJustCompleted();
  const std::int32_t complete = profile.GetInteger(L"GameComplete", -1);
  const std::int32_t last = levels.GetLastLevel() + 1;
  const std::int32_t current = profile.GetInteger(L"Level", 1);
  const TXML_params* params = TInstances::Instance().Params;
  // The end comics are due when the last number in the comics list is the stored level and they
  // have not been seen. With a last level of 50, that means a stored level of 51, a list ending in
  // 51 and Comics_51 still 0.
  const bool endComics = params != nullptr && !params->comics.empty() &&
                         params->comics.back() == current &&
                         profile.GetInteger(L"Comics_" + std::to_wstring(last), 0) == 0;
  if (current == last && endComics) {
    // The game widget stays until the next level replaces it or this manager goes.
    ScreenCode = kEndComics;
    SwitchScreen();
  } else if (completeNow && complete != 1) {
    // Without end comics the flag is written here, which makes IsGameJustCompleted false from now
    // on.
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

// Decides between progress and replay by comparing the two numbers. With level 7 reached, a
// request for 7 or no request counts as progress, while a request for 3 updates only what a replay
// of 3 may change.
bool GameManager::StoreFinishedLevel(TGame& level, std::int32_t reached, std::int32_t requested) {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  Levels_Manager& levels = Levels_Manager::Instance();
  // No level requested counts as the ordinary next level.
  if (requested == reached || requested == -1 ||
      requested == GameTheater::Stage::kNoRequestedLevel) {
    // Added before StoreLevelResults runs, which writes totalCash as the level's money.
    level.totalCash += level.money;
    if (levels.IsRelax()) level.BankRelaxMoney();
    // Classic mode pays only for improvement: a served record going from 40 to 55 adds 15 to
    // CurrentMoney. The other modes add the whole score.
    const std::int32_t gained =
        levels.IsClassic() ? StoreRecord(reached, level).first : level.levelScore;
    profile.SetInteger(L"CurrentMoney", profile.GetInteger(L"CurrentMoney", 0) + gained);
    // Must come before StoreLevelResults, which writes the current level number to the profile as
    // the level reached.
    levels.NextLevel();
    return false;
  }
  StoreReplayResults(requested);
  return true;
}

void GameManager::KeepWonLevelBeforeItsReplay() {
  TGame* level = LevelOf(mGameWidget);
  Levels_Manager& levels = Levels_Manager::Instance();
  if (level == nullptr || !levels.IsClassic()) return;
  const char letter = level->stateLetter;
  // Other state letters keep nothing, so the restart simply plays the level again.
  if (letter != 'G' && letter != 'S' && letter != 'N') return;
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  // Taken before the results are stored, because storing them can advance the current level.
  const std::int32_t played = levels.GetLevelToPlay();
  // The argument is evaluated first, so the records and totals are complete before
  // StoreLevelResults copies them to the profile.
  StoreLevelResults(StoreFinishedLevel(*level, levels.GetLevel(), stage.RequestedLevel));
  // The level is played again as a replay of itself; its opening page shows the time just kept.
  stage.RequestedLevel = played;
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::int32_t time =
      profile.GetInteger(GamePlay::LevelRecordKey(L"Time", played), kNoRecord);
  // A negative BestTime means there is none yet. With BestTime at 450 a kept time of 500 changes
  // nothing, while 430 replaces it and makes the current user the holder.
  if (time != kNoRecord && (BestTime < 0 || time < BestTime)) {
    BestTime = time;
    BestTimeHolder = profile.GetUserName();
  }
}

std::pair<std::int32_t, std::int32_t> GameManager::StoreRecord(std::int32_t number,
                                                               const TGame& level) {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const auto key = [number](const wchar_t* name) { return GamePlay::LevelRecordKey(name, number); };
  // Each value keeps its best: the most served, stars and smiles, the lowest time.
  const auto raise = [&](const wchar_t* name, std::int32_t now) {
    const std::int32_t best = profile.GetInteger(key(name), kNoRecord);
    // The result is the growth over the old best. A first value of 40 returns 40, a later 55
    // returns 15, and 30 returns 0 and leaves the record alone.
    if (best != kNoRecord && now <= best) return 0;
    profile.SetInteger(key(name), now);
    return best == kNoRecord ? now : now - best;
  };
  const std::int32_t dScore = raise(L"ServedBran", level.levelScore);
  const std::int32_t dStars = raise(L"ServedStars", level.stars);
  // The sums of the growths, made on the first result.
  const auto add = [&](const wchar_t* name, std::int32_t growth) {
    const std::int32_t sum = profile.GetInteger(key(name), kNoRecord);
    // A first result of 0 still creates the entry; after that, a result without growth writes
    // nothing.
    if (growth != 0 || sum == kNoRecord)
      profile.SetInteger(key(name), (sum == kNoRecord ? 0 : sum) + growth);
  };
  add(L"Brand", dScore);
  add(L"Stars", dStars);
  // The growth in smiles is not used; only score and stars feed the running totals.
  raise(L"SmilesNum", level.smiles);
  const std::int32_t time = profile.GetInteger(key(L"Time"), kNoRecord);
  if (time == kNoRecord || level.elapsed < time) profile.SetInteger(key(L"Time"), level.elapsed);
  return {dScore, dStars};
}

// Relies on the widget holding a level, which both paths to it have checked before calling
// StoreFinishedLevel.
void GameManager::StoreReplayResults(std::int32_t requested) {
  TGame* level = LevelOf(mGameWidget);
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  // The level started from the running totals of the last level played in order.
  const std::int32_t brand = profile.GetLevelValue(L"Brand", false);
  const std::int32_t stars = profile.GetLevelValue(L"Stars", false);
  // Loaded before the early return below, because StoreLevelResults writes these two fields back
  // as the running totals; with no growth it then writes the same numbers again.
  level->totalScore = brand;
  level->totalStars = stars;
  const auto [dScore, dStars] = StoreRecord(requested, *level);
  // Set before the early return, so a replay without new stars reports 0.
  ReplayStarsGained = dStars;
  if (dScore == 0 && dStars == 0) return;
  // Keeps the totals from before the growth. With a total of 200 and a growth of 15, LastTotalBran
  // is 200, totalScore becomes 215 and CurrentMoney rises by 15.
  profile.SetInteger(L"LastTotalBran", brand);
  profile.SetInteger(L"LastTotalStars", stars);
  level->totalScore = brand + dScore;
  level->totalStars = stars + dStars;
  profile.SetInteger(L"CurrentMoney", profile.GetInteger(L"CurrentMoney", 0) + dScore);
}

// In order, the level's values are written in full; for a replay, just the two totals. Outside
// classic mode, or without a level, nothing but the commit and the save is done.
void GameManager::StoreLevelResults(bool replay) {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  Levels_Manager& levels = Levels_Manager::Instance();
  TGame* level = LevelOf(mGameWidget);
  if (levels.IsClassic() && level != nullptr) {
    if (replay) {
      // A replay changes only the running totals, which belong to the last level played in
      // order; the replayed level's own results are in its records.
      const std::int32_t last = profile.GetInteger(L"Level", 1) - 1;
      profile.SetLevelValueOf(last, L"Brand", level->totalScore);
      profile.SetLevelValueOf(last, L"Stars", level->totalStars);
    } else {
      profile.SetLevelValue(L"Time", level->elapsed);
      profile.SetLevelValue(L"Money", level->totalCash);
      profile.SetLevelValue(L"ServedBran", level->levelScore);
      profile.SetLevelValue(L"SmilesNum", level->smiles);
      profile.SetLevelValue(L"Brand", level->totalScore);
      profile.SetLevelValue(L"Stars", level->totalStars);
      profile.SetLevelValue(L"WinMode", static_cast<std::int8_t>(level->stateLetter));
      profile.SetLevelValue(L"ServedStars", level->stars);
    }
    // StoreFinishedLevel has already moved on after a level played in order, so this stores the
    // next level rather than the one just finished.
    profile.SetInteger(L"Level", levels.GetLevel());
    profile.SetInteger(GamePlay::kLevelRecordsFormKey, GamePlay::kLevelRecordsForm);
    // Set once; from then on the stage is no longer asked.
    if (profile.GetInteger(L"RelaxSurv_exist", 0) == 0 && levels.GetStageOfLevel(-1) == 2)
      profile.SetInteger(L"RelaxSurv_exist", 1);
  }
  // Committed before the save, so that the saved profile includes this level's values.
  profile.CommitLevelValues();
  profile.SaveUser();
}

}  // namespace Plumo

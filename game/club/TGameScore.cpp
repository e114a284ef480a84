// The level's smiles and money, its clock and trophy losses, the door closing, the win and its
// delay, the score and stars, the result letter and screen, and the profile values it writes.
#include <algorithm>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"
#include "framework/sound/SoundManager.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/club/UI_folder_manager.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/results/Statistic.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "game/tutorial/tutorial.h"

namespace {

// Ticks allowed beyond each trophy time. With a goldTime of 3000 the gold trophy is kept at 3100
// and lost at 3101. TimeBonus does not apply this allowance.
constexpr std::int32_t kGrace = 100;
constexpr const wchar_t* kLoseCupSound = L"data/sounds/losecup";
constexpr std::int32_t kLoseCupVolume = 100;

Plumo::Levels_Manager& Levels() { return Plumo::Levels_Manager::Instance(); }

// Saves the current user; a refused save is logged.
void SaveUserOrLog(const char* what) {
  if (!GamePlay::Profile::Instance().SaveUser())
    Plumo::GameLog(std::string(what) + ": the profile could not be saved");
}

}  // namespace

void TGame::AddSmiles(std::int32_t n) {
  smiles += n;
  if (taskList != nullptr) taskList->RestartProgressAnimation(Plumo::TASK_SMILES);
  if (smiles >= smileCap) {
    smiles = smileCap;
    // The flag limits the sound to the first time the cap is reached, although later smiles come
    // through here again.
    if (!smileCapSoundPlayed) {
      if (audio != nullptr) audio->PlaySample(SoundIds::Attract_star_add, true);
      smileCapSoundPlayed = 1;
    }
  }
  smileArrow = 'u';
  smileArrowActive = 1;
}

// Each call counts one more angry client, even with n at 0, which also shows the falling arrow
// when there are no smiles to lose.
void TGame::LoseSmiles(std::int32_t n) {
  ++angryClients;
  if (smiles > 0 || n == 0) {
    smileArrow = 'd';
    smileArrowActive = 1;
  }
  smiles -= n;
  // Reaching the limit ends a survival level. ShowResult finds the letter 'l' on the next tick and
  // opens the screen.
  if (Levels().IsSurvival() && angryClients >= angryLimit) {
    stopped = 1;
    stateLetter = 'l';
    SaveSurvivalTime();
  }
  if (smiles < 0) smiles = 0;
}

// Nothing is refused here: spending 80 out of 50 leaves 0, so a caller that cares about the price
// has to compare it first.
void TGame::SpendMoney(std::int32_t amount) {
  money -= amount;
  if (money < 0) money = 0;
  if (uiFolderManager != nullptr) uiFolderManager->NotifyMoneyChanged();
}

void TGame::PlayLoseCupSound() {
  Plumo::SoundManager* sounds = Plumo::gApp != nullptr ? Plumo::gApp->GetSoundManager() : nullptr;
  if (sounds == nullptr) return;
  const std::int32_t id = sounds->GetFreeSampleId();
  // A negative id means that no sample slot is free, and the sound is skipped.
  if (id < 0) return;
  const auto slot = static_cast<std::uint32_t>(id);
  if (sounds->LoadSample(slot, kLoseCupSound, kLoseCupVolume)) sounds->PlaySample(slot);
}

// Runs on each tick that is not stopped: it advances the clock, takes trophies away, closes the
// door once the tasks are done, and calls LevelWin when the last client has left. The clock stands
// still once the door is closed.
void TGame::CloseDoor() {
  if (!won && !doorClosed) {
    if (Levels().IsClassic()) {
      // The classic clock waits for timerRunning and pauses under a tutorial window; in the other
      // modes it counts without these conditions.
      if (timerRunning && !gameSystem::tutorial::Instance().IsWindowUp()) ++elapsed;
      if (elapsed - kGrace > goldTime && trophyStage == 0) {
        trophyStage = 1;
        PlayLoseCupSound();
      }
      // Stage 2 is set by Update when the gold trophy's animation ends, so the silver loss cannot
      // start while that one is still playing.
      if (elapsed - kGrace > silverTime && trophyStage == 2) {
        trophyStage = 3;
        PlayLoseCupSound();
      }
    } else {
      ++elapsed;
    }
  }
  // A level without a task list counts as having its tasks done.
  if (taskList == nullptr || taskList->AllDone()) {
    if (!doorClosed) {
      closedSignFalling = 1;
      Plumo::GameLog("TGame::CloseDoor()");
    }
    doorClosed = 1;
  }
  if (doorClosed && ClientsPresent() <= 0) LevelWin();
}

// CloseDoor calls this again on each tick after the win, which is what counts the delay. The
// sounds belong to the first call, because won is still 0 only then.
void TGame::LevelWin() {
  if (!won) {
    if (audio != nullptr) {
      audio->StopAllSounds();
      audio->FadeOutMusic();
      audio->PlaySample(SoundIds::Upgrade2, true);
    }
  }
  won = 1;
  // A classic level waits until UpdateF has finished the win banner; the other modes start the
  // delay at once.
  if (!Levels().IsClassic() || bannerDone) {
    ++winDelayCounter;
    if (winDelayCounter >= winDelay) {
      Plumo::GameLog("TGame::LevelWin()");
      CalculateLevelScore();
      Plumo::GameLog("TGame::LevelWin()->()");
    }
  }
  cursorChanged = 1;
  if (Plumo::gApp != nullptr) Plumo::gApp->SetCursor(kNormalCursor);
}

void TGame::CalculateLevelScore() {
  // The delay stays expired, so this guard is what keeps the score and the totals from being added
  // twice.
  if (stopped) return;
  stopped = 1;
  stateLetter = 'c';
  if (Levels().IsClassic() && record != nullptr) {
    Plumo::GameLog("TGame::CalculateLevelScore()");
    Plumo::GameLog("TGame::CalculateLevelScore()->Stars()");
    levelScore += record->levelScore;
    // Finishing earns 2 stars. Gold time adds 3 and silver time 2, so a level ends with 5, 4 or 2
    // more.
    stars += 2;
    Plumo::GameLog("TGame::CalculateLevelScore()->Clients()");
    // Smiles still in the air have to be counted before the total is multiplied.
    CountSmilesInFlight();
    levelScore += smiles * record->smileScore;
    if (elapsed - kGrace <= goldTime) {
      levelScore += record->goldScore;
      stars += 3;
    } else if (elapsed - kGrace <= silverTime) {
      levelScore += record->silverScore;
      stars += 2;
    }
    Plumo::GameLog("TGame::CalculateLevelScore()->Time()");
    timeBonus = TimeBonus();
    levelScore += timeBonus;
    // A replayed level keeps its own score but adds nothing to the running totals.
    if (!Levels().IsReplay()) {
      totalScore += levelScore;
      totalStars += stars;
    }
  } else if (Levels().IsSurvival()) {
    RefundPendingWork();
    ++survivalCounter;
  }
  if (heldObjectId != -1) {
    cursorChanged = 1;
    if (Plumo::gApp != nullptr) Plumo::gApp->SetCursor(kNormalCursor);
  }
}

// Times are cut to whole hundreds before they are subtracted. A goldTime of 3050 and an elapsed of
// 2999 give 30 - 29 = 1 step of scorePerSecond. Past gold the same sum is done against silver, and
// past silver the bonus is 0.
std::int32_t TGame::TimeBonus() const {
  if (record == nullptr) return 0;
  const std::int32_t g = record->goldTime / 100;
  const std::int32_t s = record->silverTime / 100;
  const std::int32_t t = elapsed / 100;
  if (t <= g) return (g - t) * record->scorePerSecond;
  if (t <= s) return (s - t) * record->scorePerSecond;
  return 0;
}

// Turns the letter of a stopped level into a result screen. The letter 'c' is first replaced by
// the final one, so that step happens once.
void TGame::ShowResult() {
  if (!stopped) return;
  if (stateLetter == 'c') {
    if (Plumo::gApp != nullptr && Plumo::gApp->GetSharedImageCache() != nullptr)
      Plumo::gApp->GetSharedImageCache()->PurgeSharedImages(false);
    if (Levels().IsClassic())
      stateLetter = IsWithinGoldTime() ? 'G' : IsWithinSilverTime() ? 'S' : 'N';
    else
      stateLetter = 'U';
  }
  const char letter = stateLetter;
  const bool result = letter == 'G' || letter == 'S' || letter == 'N' || letter == 'U';
  if (!result && letter != 'l' && letter != 'i') return;
  // Only the letters set in this tick or before reach here; 'G', 'S', 'N' and 'U' come from 'c'.
  if (resultScreen != nullptr) return;
  if (letter == 'i') {
    if (audio != nullptr) audio->PlaySample(SoundIds::Level_start, true);
  } else if (letter != 'N' && audio != nullptr) {
    audio->FadeOutMusic();
    audio->StopAllSounds();
  }
  // Keeping the pointer is what stops the following ticks from making a second screen.
  resultScreen = new Plumo::Statistic(this);
  resultScreenShown = 1;
  GameTheater::Stage::Instance().ShowActor(L"Statistic", resultScreen, owner, false, 0);
}

bool TGame::IsWithinGoldTime() const { return elapsed - kGrace <= goldTime; }

bool TGame::IsWithinSilverTime() const { return elapsed - kGrace <= silverTime; }

void TGame::SaveSurvivalTime() {
  if (record == nullptr) return;
  if (Levels().IsSurvival()) {
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    const std::wstring key = L"survivalLevelTime_" + std::to_wstring(Levels().GetLevel());
    const std::int32_t best = profile.GetInteger(key, -1);
    // The default of -1 marks a level with no stored time. With 900 stored, a run of 950 replaces
    // it and one of 850 does not.
    if (best == -1 || best < elapsed) profile.SetInteger(key, elapsed);
  }
  SaveUserOrLog("TGame::SaveSurvivalTime");
  survivalCounter = 0;
}

std::int32_t TGame::EarnedMoney() const {
  if (record == nullptr) return 0;
  // Spending can leave less than the level began with; that counts as earning nothing, not as a
  // debt.
  return std::max<std::int32_t>(0, money - record->startMoney);
}

// With 500 stored and 120 earned, the last total becomes 500 and the new one 620. Calling it again
// would add the 120 again. The values are only set here; SaveRelaxTotals writes the profile.
void TGame::BankRelaxMoney() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::int32_t last = profile.GetInteger(L"relaxTotalMoney", 0);
  profile.SetInteger(L"relaxLastTotalMoney", last);
  profile.SetInteger(L"relaxTotalMoney", last + EarnedMoney());
}

void TGame::SaveRelaxTotals() {
  if (record == nullptr) return;
  BankRelaxMoney();
  SaveUserOrLog("TGame::SaveRelaxTotals");
}

void TGame::ResetRelaxProgress() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.SetInteger(L"RMoney", 0);
  profile.SetInteger(L"RReachedMoney", 0);
  for (int i = 1; i <= 6; ++i) profile.SetInteger(L"RArticle_Personnels_" + std::to_wstring(i), 0);
  profile.SetInteger(L"RClown", 0);
  SaveUserOrLog("TGame::ResetRelaxProgress");
}

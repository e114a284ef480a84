// Classic level 1 of the shipped levels played for gold with the mouse alone: every client is
// picked at its seat and dropped on the running track, and sent to the shower with a right click
// when its run is over, until the door has closed and the club is empty. The result is checked
// against the level's record and the clients' hearts, then the result screen's button goes on
// and the game manager saves the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "framework/controls/DialogButton.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/DeviceTypes.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/devices/catalogue/StandInDevice.h"
#include "game/results/Statistic.h"
#include "game/shell/GameManager.h"
#include "game/shell/TInstances.h"
#include "tests/game/playthrough/PlaythroughSupport.h"

namespace playthrough {
namespace {

constexpr std::int32_t kPayPerExercise = 15;
constexpr std::int32_t kGrace = 100;
// Virtual updates the whole level may take (it is won within its gold time of about 40 s).
constexpr int kLevelUpdates = 12000;

using GoldRunTest = PlaythroughTest;

TEST_F(GoldRunTest, EveryClientRunsAndShowersAndTheLevelEndsWithGold) {
  const auto started = std::chrono::steady_clock::now();
  // Each frame takes as long as sixteen updates.
  h->setPresentTime(std::int64_t{16} * 10'000'000);
  TGame* level = StartLevel(Plumo::GameMode::Classic);
  ASSERT_NE(level, nullptr);
  const gameSystem::levelsSystem::LevelRecord* record = level->GetRecord();
  ASSERT_NE(record, nullptr);
  const Plumo::TXML_params* params = Plumo::TInstances::Instance().Params;
  ASSERT_NE(params, nullptr);
  Plumo::TDevice* seat = DeviceOfType(*level, Plumo::Client::kSeat);
  Plumo::TDevice* track = DeviceOfType(*level, DeviceTypeFromName("DEVICE_RUNNING_TRACK"));
  Plumo::TDevice* shower = DeviceOfType(*level, Plumo::DeviceSystem::kTypeShower);
  ASSERT_NE(seat, nullptr);
  ASSERT_NE(track, nullptr);
  ASSERT_NE(shower, nullptr);
  if (dynamic_cast<gameSystem::StandInDevice*>(shower) != nullptr)
    GTEST_SKIP() << "the shower is still the registry's stand-in, which never lets a client go";
  EXPECT_EQ(level->money, record->startMoney);
  SaveReview("level1_start");

  const GoldPlay play = PlayForGold(*level, "level1_", kLevelUpdates);
  ASSERT_FALSE(play.stuck);
  const int updates = play.updates;
  ASSERT_GE(updates, 0) << "the level was not won; served " << play.showered.size();
  ASSERT_TRUE(StepUntilTop("Statistic", 3000));
  h->step(200);
  SaveReview("level1_result");

  // Every client was served: the pay of each exercise, the smiles of every heart up to the cap.
  EXPECT_EQ(level->angryClients, 0);
  EXPECT_EQ(static_cast<int>(play.showered.size()), play.exercises);
  EXPECT_GE(play.exercises, 3);
  EXPECT_EQ(level->money, record->startMoney + kPayPerExercise * play.exercises);
  std::int32_t smiles = 0;
  for (const auto& [id, hearts] : play.showered) smiles += (hearts - 1) + 1;
  EXPECT_EQ(level->smiles, std::min(smiles, record->smilesLimit));
  EXPECT_LE(level->elapsed - kGrace, record->goldTime);
  const std::int32_t goldSeconds = record->goldTime / 100;
  const std::int32_t timeBonus = (goldSeconds - level->elapsed / 100) * record->scorePerSecond;
  EXPECT_EQ(level->levelScore, record->levelScore + level->smiles * record->smileScore +
                                   record->goldScore + timeBonus);
  EXPECT_EQ(level->stars, 5);
  EXPECT_EQ(level->stateLetter, 'G');

  // The result screen's button goes on (7): level 1's values and the next level are saved.
  const std::int32_t elapsed = level->elapsed;
  const std::int32_t score = level->levelScore;
  const std::int32_t smilesWon = level->smiles;
  Plumo::Statistic* result = level->resultScreen;
  ASSERT_NE(result, nullptr);
  ClickAt(WidgetRect(*result->mOkButton));
  ASSERT_GE(StepUntil(3000, [&] { return games->GetGameWidget() == nullptr; }), 0);
  const auto saved = GamePlay::Profile::Instance().ReadSavedIntegers(L"Player");
  const auto value = [&](const wchar_t* key) {
    const auto it = saved.find(key);
    return it == saved.end() ? -1 : it->second;
  };
  EXPECT_EQ(value(L"Level"), 2);
  EXPECT_EQ(value(L"Time_1_01"), elapsed);
  EXPECT_EQ(value(L"ServedBran_1_01"), score);
  EXPECT_EQ(value(L"SmilesNum_1_01"), smilesWon);
  EXPECT_EQ(value(L"ServedStars_1_01"), 5);
  EXPECT_EQ(value(L"WinMode_1_01"), 'G');

  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
  RecordProperty("wall_seconds", std::to_string(seconds.count()));
  std::printf("gold run: %d updates of play, %.1f s of wall time\n", updates, seconds.count());
}

}  // namespace
}  // namespace playthrough

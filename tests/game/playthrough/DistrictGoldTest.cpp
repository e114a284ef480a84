// The first district played to gold by a quick player, each level from a profile whose earlier
// levels were won with the fewest stars a win earns: the fan bought with the first win stands in
// its slot, and nothing else is owned.
#include <gtest/gtest.h>

#include <string>

#include "framework/util/StringUtils.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/menus/interior/interierManager.h"
#include "tests/game/playthrough/PlaythroughSupport.h"

namespace playthrough {
namespace {

constexpr int kDistrictLevels = 8;
constexpr std::int32_t kStarsOfASlowWin = 2;
// Virtual updates a level may take.
constexpr int kDistrictLevelUpdates = 30000;
// A frame drawn every this many updates: the player reads the club, not the screen.
constexpr int kUpdatesPerFrame = 50;

class DistrictGoldTest : public PlaythroughTest, public ::testing::WithParamInterface<int> {
 protected:
  // The profile after winning the levels before `number` slowly.
  void WonSlowlyBefore(int number) {
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.SetInteger(L"Level", number);
    profile.SetInteger(L"Stars", kStarsOfASlowWin * (number - 1));
    if (number > 1) {
      profile.SetInteger(Plumo::StrFormat(L"Bonus_%02d", kFanUid), 1);
      profile.SetInteger(L"bonus_slot_1", kFanUid);
    }
    const std::int32_t stage = Plumo::Levels_Manager::Instance().GetStageOfLevel(number);
    for (std::int32_t part :
         {Plumo::interierManager::kFloorPart, Plumo::interierManager::kWallsPart})
      profile.SetInteger(Plumo::InteriorKey(part, stage), 1);
  }
};

TEST_P(DistrictGoldTest, TheLevelIsWonWithGold) {
  const int number = GetParam();
  mReviewFolder = "district";
  h->setPresentTime(std::int64_t{kUpdatesPerFrame} * kUpdateNs);
  WonSlowlyBefore(number);
  TGame* level = StartLevel(Plumo::GameMode::Classic);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(Plumo::Levels_Manager::Instance().GetCurrentLevel(), number);
  const gameSystem::levelsSystem::LevelRecord* record = level->GetRecord();
  ASSERT_NE(record, nullptr);
  const int updates = StepUntil(kDistrictLevelUpdates, [&] {
    if (level->won) return true;
    PlayerMove(*level);
    return false;
  });
  SaveReview("level" + std::to_string(number) + "_end");
  ASSERT_GE(updates, 0) << "not won; elapsed " << level->elapsed / 100 << " s";
  ASSERT_TRUE(StepUntilTop("Statistic", 3000));
  EXPECT_LE(level->elapsed - 100, record->goldTime)
      << "level " << number << " won in " << level->elapsed / 100 << " s, gold "
      << record->goldTime / 100 << " s";
  EXPECT_EQ(level->stars, 5);
}

INSTANTIATE_TEST_SUITE_P(FirstDistrict, DistrictGoldTest, ::testing::Range(1, kDistrictLevels + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace playthrough

// Profiles saved before each level's results were kept under its own keys: loaded, their
// records and running totals are rebuilt from the levels' first results.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/data/LevelRecordRepair.h"
#include "game/data/LevelValueKeys.h"
#include "tests/game/data/ProfileFixture.h"

namespace {

using LevelRecordRepairTest = profiletest::ProfileFolderTest;

constexpr std::int32_t kLevels = 12;

std::int32_t starsOf(std::int32_t level) { return level % 3 + 2; }

// Levels 1 to 12 as the old level end left them: each level's first result committed under
// its own keys, its running totals restarting from level 9's from level 10 on, the records of
// level N holding level N-1's values (none for level 1) or a survival time, one replay's
// junk keys, and what else a player owns.
void WriteOldProfile(GamePlay::Profile& profile) {
  profile.SetInteger(L"Level", kLevels + 1);
  std::int32_t stars = 0;
  std::int32_t brand = 0;
  for (std::int32_t n = 1; n <= kLevels; ++n) {
    stars = (n >= 10 ? 2 + 3 + 4 + 2 + 3 + 4 + 2 + 3 + 4 : stars) + starsOf(n);
    brand += 100 * n;
    profile.SetInteger(GamePlay::CommittedLevelKey(L"Time", n), 1000 + n);
    profile.SetInteger(GamePlay::CommittedLevelKey(L"ServedBran", n), 100 * n);
    profile.SetInteger(GamePlay::CommittedLevelKey(L"ServedStars", n), starsOf(n));
    profile.SetInteger(GamePlay::CommittedLevelKey(L"SmilesNum", n), n);
    profile.SetInteger(GamePlay::CommittedLevelKey(L"Stars", n), stars);
    profile.SetInteger(GamePlay::CommittedLevelKey(L"Brand", n), brand);
    profile.SetInteger(GamePlay::CommittedLevelKey(L"WinMode", n), 'G');
    if (n == 1) continue;
    profile.SetInteger(GamePlay::LevelRecordKey(L"Time", n), n > 6 ? 7777 : 1000 + n - 1);
    profile.SetInteger(GamePlay::LevelRecordKey(L"ServedBran", n), 100 * (n - 1));
    profile.SetInteger(GamePlay::LevelRecordKey(L"ServedStars", n), starsOf(n - 1));
    profile.SetInteger(GamePlay::LevelRecordKey(L"SmilesNum", n), n - 1);
    profile.SetInteger(GamePlay::LevelRecordKey(L"Stars", n), 99);
  }
  profile.SetInteger(L"Stars_13_12", 1);
  profile.SetInteger(L"survivalLevelTime_1", 7777);
  profile.SetInteger(L"CurrentMoney", 123);
  profile.SetInteger(L"Bonus_00", 1);
  profile.SetInteger(L"Comics_9", 1);
  profile.SetBool(L"isSkipped", true);
}

TEST_F(LevelRecordRepairTest, AnOldProfileLoadsWithEachLevelsOwnRecordsAndTrueTotals) {
  ASSERT_TRUE(store->AddUser(L"Ann"));
  WriteOldProfile(*store);
  ASSERT_TRUE(store->SaveUser());

  auto player = freshStore();
  player->LoadUsersList();
  ASSERT_TRUE(player->LoadUser(L"Ann"));
  std::int32_t stars = 0;
  std::int32_t brand = 0;
  for (std::int32_t n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE(n);
    stars += starsOf(n);
    brand += 100 * n;
    EXPECT_EQ(player->GetInteger(GamePlay::LevelRecordKey(L"Time", n), -1), 1000 + n);
    EXPECT_EQ(player->GetInteger(GamePlay::LevelRecordKey(L"ServedBran", n), -1), 100 * n);
    EXPECT_EQ(player->GetInteger(GamePlay::LevelRecordKey(L"ServedStars", n), -1), starsOf(n));
    EXPECT_EQ(player->GetInteger(GamePlay::LevelRecordKey(L"SmilesNum", n), -1), n);
    EXPECT_EQ(player->GetInteger(GamePlay::LevelRecordKey(L"Stars", n), -1), starsOf(n));
    EXPECT_EQ(player->GetInteger(GamePlay::LevelRecordKey(L"Brand", n), -1), 100 * n);
    EXPECT_EQ(player->GetInteger(GamePlay::CommittedLevelKey(L"Stars", n), -1), stars);
  }
  EXPECT_EQ(player->GetLevelValue(L"Stars", false), stars);
  EXPECT_EQ(player->GetLevelValue(L"ServedStars", false), starsOf(kLevels));
  EXPECT_EQ(player->GetInteger(L"CurrentMoney", -1), brand);
  EXPECT_EQ(player->GetInteger(GamePlay::kLevelRecordsFormKey, -1), GamePlay::kLevelRecordsForm);
  // The rest of the progress is as saved.
  EXPECT_EQ(player->GetInteger(L"Level", -1), kLevels + 1);
  EXPECT_EQ(player->GetInteger(L"survivalLevelTime_1", -1), 7777);
  EXPECT_EQ(player->GetInteger(L"Bonus_00", -1), 1);
  EXPECT_EQ(player->GetInteger(L"Comics_9", -1), 1);
  EXPECT_TRUE(player->GetBool(L"isSkipped", false));
  // Other players' views of the file read the same records.
  EXPECT_EQ(store->ReadSavedIntegers(L"Ann").at(GamePlay::LevelRecordKey(L"ServedBran", 5)), 500);
}

TEST_F(LevelRecordRepairTest, ACurrentFormProfileIsLeftAsItIs) {
  ASSERT_TRUE(store->AddUser(L"Ann"));
  WriteOldProfile(*store);
  store->SetInteger(GamePlay::kLevelRecordsFormKey, GamePlay::kLevelRecordsForm);
  ASSERT_TRUE(store->SaveUser());
  const GamePlay::Profile::Table<std::int32_t> saved = store->Integers();
  auto player = freshStore();
  player->LoadUsersList();
  ASSERT_TRUE(player->LoadUser(L"Ann"));
  EXPECT_EQ(player->Integers(), saved);

  // Nothing finished: nothing to rebuild, and no mark.
  GamePlay::Profile::Table<std::int32_t> fresh{{L"Level", 1}, {L"MUSIC_VOLUME", 25}};
  const GamePlay::Profile::Table<std::int32_t> before = fresh;
  EXPECT_FALSE(GamePlay::RepairLevelRecords(fresh));
  EXPECT_EQ(fresh, before);
}

}  // namespace

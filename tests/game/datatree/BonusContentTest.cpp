// The shipped bonus catalogue and the pictures of the placed bonuses, the shower and the relax
// chair: the catalogue loads without a problem with uids 0 to 16, and every sheet divides into
// its kind's grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/properties/PlumoProperties.h"
#include "framework/properties/PlumoPropertiesParser.h"
#include "game/data/DataLog.h"
#include "game/data/bonusSystem.h"
#include "game/devices/bonuses/bonusEnergyBar.h"
#include "game/devices/bonuses/bonusFan.h"
#include "game/devices/bonuses/bonusFreeze.h"
#include "game/devices/bonuses/bonusShop.h"
#include "game/devices/bonuses/robotAdvert.h"
#include "game/devices/kinds/deviceRelaxChair.h"
#include "game/devices/kinds/deviceShower.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"

namespace datatree {
namespace {

using gameSystem::bonusSystem;

TEST(BonusContent, TheCatalogueHoldsSeventeenBonusesWithUidsWithoutGaps) {
  Plumo::TakeDataProblems();
  bonusSystem bonuses(treeFileText("data/properties/bonuses.json"), "bonuses.json");
  EXPECT_EQ(Plumo::TakeDataProblems(), std::vector<std::string>{});
  std::vector<std::int32_t> uids;
  std::vector<std::int32_t> kinds;
  for (const bonusSystem::BonusRecord& record : bonuses.GetBonuses()) {
    uids.push_back(record.uid);
    kinds.push_back(record.kind);
    // Only the priced bonuses can be bought; the others are never offered or chosen.
    EXPECT_EQ(record.starsCost == -1, record.notSelectable) << record.uid;
  }
  std::sort(uids.begin(), uids.end());
  std::sort(kinds.begin(), kinds.end());
  for (std::int32_t i = 0; i < 17; ++i) {
    ASSERT_EQ(uids.size(), 17u);
    EXPECT_EQ(uids[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(kinds[static_cast<std::size_t>(i)], i);
  }
  // The uids other parts of the game name.
  EXPECT_EQ(bonuses.FindByUid(0)->kind, bonusSystem::BONUS_FAN);
  EXPECT_EQ(bonuses.FindByUid(8)->kind, bonusSystem::BONUS_SURVIVAL_OPEN);
  EXPECT_EQ(bonuses.FindByUid(11)->kind, bonusSystem::BONUS_SURVIVAL_COMPLETE);
  EXPECT_EQ(bonuses.FindByUid(13)->kind, bonusSystem::BONUS_RELAX_COMPLETE);
  EXPECT_EQ(bonuses.FindByUid(16)->kind, bonusSystem::BONUS_RELAX_OPEN);
  // The fan is the first to buy; the dearest stays within the 320 stars of the classic game.
  bonuses.MarkNextToBuy();
  EXPECT_EQ(bonuses.GetNextUid(), 0);
  EXPECT_LE(bonuses.GetBonuses().back().starsCost, 320);
}

// The stars every won classic level earns, however slowly (gold and silver add to them).
constexpr std::int32_t kStarsOfAnyWin = 2;

// The fan is taught on the second level, so the first win of all must buy it; and each locked
// bonus's text names the stars it costs.
TEST(BonusContent, TheFanComesWithAnyFirstWinAndTheLockedTextsNameTheirPrices) {
  bonusSystem bonuses(treeFileText("data/properties/bonuses.json"), "bonuses.json");
  ASSERT_NE(bonuses.FindByUid(0), nullptr);
  EXPECT_LE(bonuses.FindByUid(0)->starsCost, kStarsOfAnyWin);
  Plumo::PlumoProperties properties;
  Plumo::PlumoPropertiesParser parser(&properties);
  ASSERT_TRUE(parser.ParsePropertiesFile(wide(onDisk("data/properties/default.xml"))));
  for (const bonusSystem::BonusRecord& record : bonuses.GetBonuses()) {
    if (record.starsCost < 0) continue;
    const std::wstring text =
        properties.GetString(L"IDS_MAP_BONUS_INACTIVE_" + std::to_wstring(record.uid), L"");
    const std::wstring price = L" " + std::to_wstring(record.starsCost) + L" stars";
    EXPECT_NE(text.find(price), std::wstring::npos) << record.uid << ": " << narrow(text);
  }
}

TEST(BonusContent, EverySheetDividesIntoItsCels) {
  const struct {
    const char* path;
    int columns, rows, maxCelWidth, maxCelHeight;
  } kSheets[] = {
      {gameSystem::bonusFan::kSheetPicture, 5, 8, 103, 118},
      {gameSystem::bonusFreeze::kSheetPicture, 6, 2, 103, 118},
      {gameSystem::bonusShop::kShopPicture, 10, 5, 103, 80},
      {gameSystem::robotAdvert::kRobotPicture, 5, 4, 160, 160},
      {gameSystem::deviceShower::kCurtainPicture, 3, 2, 75, 128},
      {gameSystem::bonusEnergyBar::kTablePicture, 1, 1, 128, 128},
      {gameSystem::bonusEnergyBar::kPlatePicture, 1, 1, 98, 69},
      {gameSystem::bonusEnergyBar::kBarPicture, 1, 1, 40, 20},
      {gameSystem::deviceRelaxChair::kChairPicture, 1, 1, 128, 128},
      {gameSystem::deviceRelaxChair::kWorkPicture, 1, 1, 128, 128},
      {gameSystem::bonusShop::kMoneyPicture, 1, 1, 64, 64},
      {gameSystem::deviceShower::kIconPicture, 1, 1, 64, 64},
  };
  for (const auto& sheet : kSheets) {
    SCOPED_TRACE(sheet.path);
    const Picture picture = decodePicture(resolve(sheet.path, pictureExtensions()));
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.width % sheet.columns, 0);
    EXPECT_EQ(picture.height % sheet.rows, 0);
    EXPECT_LE(picture.width / sheet.columns, sheet.maxCelWidth);
    EXPECT_LE(picture.height / sheet.rows, sheet.maxCelHeight);
  }
}

}  // namespace
}  // namespace datatree

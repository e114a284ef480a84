// The bonus catalogue read from memory: kinds, the cost order and the next bonus to buy, owned
// flags from the profile, the slot and folder look-ups, and what a broken file gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/DataLog.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "tests/support/TempDataHome.h"

namespace {

using gameSystem::bonusSystem;

// Equal costs in B and C, one unpriced and one without a cost, member names out of cost order.
constexpr const char* kTable = R"(// a comment line
{"Bonuses": {
  "BONUS_SHOP": {"uid": 6, "type": "active", "starsCost": 100, "map_x": 10, "map_y": 20,
                 "picX": 1, "picY": 2, "picWidth": 3, "picHeight": 4, "window_dx": 5,
                 "window_dy": 6, "window_pos": 7, "pyro_x": 8, "pyro_y": 9, "shadow_x": 11,
                 "shadow_y": 12, "shadow_picX": 13, "shadow_picY": 14, "shadow_picWid": 15,
                 "shadow_picHei": 16, "costCoordsX": 17, "costCoordsY": 18, "additional": true},
  "BONUS_FAN": {"uid": 0, "type": "active", "starsCost": 5},
  "BONUS_FREEZE": {"uid": 7, "type": "Active", "starsCost": 5},
  "BONUS_TOP_1": {"uid": 15, "starsCost": -1, "notSelectable": true},
  "BONUS_RELAX_OPEN": {"uid": 16},
  "BONUS_ADVERT_ROBOT": {"uid": 123, "type": "active", "starsCost": 210}
}})";

// Gives the uids in the catalogue's own order, so one comparison checks both the sorting and which
// records were kept.
std::vector<std::int32_t> Uids(const bonusSystem& bonuses) {
  std::vector<std::int32_t> uids;
  for (const bonusSystem::BonusRecord& record : bonuses.GetBonuses()) uids.push_back(record.uid);
  return uids;
}

// Each test starts with a drained problem log and a user named Ann, under whom the ownership keys
// are written. The catalogues come from text in memory, so no file or shared instance is involved.
class BonusCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Plumo::TakeDataProblems();
    GamePlay::Profile::Instance().CreateUser(L"Ann");
  }
  // Writes the ownership key with the uid padded to two digits: 7 gives Bonus_07, 123 gives
  // Bonus_123. The default value 0 already counts as owned. A catalogue sees the change after its
  // next RefreshOwned.
  void Own(std::int32_t uid, std::int32_t value = 0) {
    GamePlay::Profile::Instance().SetInteger(
        L"Bonus_" + std::wstring(uid < 10 ? L"0" : L"") + std::to_wstring(uid), value);
  }
  testsupport::TempDataHome mHome;
};

TEST_F(BonusCatalogueTest, ReadsEveryKeyAndSortsByCostKeepingMemberOrderForEqualCosts) {
  bonusSystem bonuses(kTable, "bonuses.json");
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
  // Unpriced first (TOP_1 -1, RELAX_OPEN absent -1 in member-name order), then FAN before FREEZE.
  EXPECT_EQ(Uids(bonuses), (std::vector<std::int32_t>{16, 15, 0, 7, 6, 123}));
  const bonusSystem::BonusRecord* shop = bonuses.FindByUid(6);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->kind, bonusSystem::BONUS_SHOP);
  EXPECT_FALSE(shop->passive);
  // The shop's numbers in kTable are all different, so two keys read into each other's fields
  // would show up here.
  const std::vector<std::int32_t> fields = {
      shop->mapX,         shop->mapY,         shop->picX,     shop->picY,       shop->picWidth,
      shop->picHeight,    shop->windowDx,     shop->windowDy, shop->windowPos,  shop->pyroX,
      shop->pyroY,        shop->shadowX,      shop->shadowY,  shop->shadowPicX, shop->shadowPicY,
      shop->shadowPicWid, shop->shadowPicHei, shop->costX,    shop->costY};
  EXPECT_EQ(fields, (std::vector<std::int32_t>{10, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14,
                                               15, 16, 17, 18}));
  EXPECT_TRUE(shop->additional);
  EXPECT_FALSE(shop->owned);
  // Absent keys read -1 and false; only the exact text "active" makes a bonus active.
  const bonusSystem::BonusRecord* relax = bonuses.FindByUid(16);
  ASSERT_NE(relax, nullptr);
  EXPECT_EQ(relax->starsCost, -1);
  EXPECT_EQ(relax->mapX, -1);
  EXPECT_EQ(relax->costY, -1);
  EXPECT_TRUE(relax->passive);
  EXPECT_FALSE(relax->additional);
  EXPECT_TRUE(bonuses.FindByUid(7)->passive);
  // This record has no type either; its flag is read independently of its cost of -1.
  EXPECT_TRUE(bonuses.FindByUid(15)->notSelectable);
}

TEST_F(BonusCatalogueTest, MarksTheCheapestUnownedPricedBonusInListOrder) {
  // Loading sorts the list but marks nothing, so the queries for the next bonus answer -1 until
  // MarkNextToBuy has run.
  bonusSystem bonuses(kTable, "bonuses.json");
  // Nothing marked before the first call.
  EXPECT_EQ(bonuses.GetNextCost(), -1);
  EXPECT_EQ(bonuses.GetNextUid(), -1);
  EXPECT_EQ(bonuses.GetNextAffordableUid(1000), -1);

  bonuses.MarkNextToBuy();
  // FAN and FREEZE both cost 5; FAN comes first in the list and takes the mark.
  EXPECT_EQ(bonuses.GetNextUid(), 0);
  EXPECT_EQ(bonuses.GetNextCost(), 5);
  // A budget equal to the cost is enough: 5 buys the bonus of cost 5, 4 does not.
  EXPECT_EQ(bonuses.GetNextAffordableUid(5), 0);
  EXPECT_EQ(bonuses.GetNextAffordableUid(4), -1);

  // Own changes the profile alone. RefreshOwned has to carry that into the records before
  // MarkNextToBuy chooses again, or FAN would be chosen a second time.
  Own(0);
  bonuses.RefreshOwned();
  bonuses.MarkNextToBuy();
  EXPECT_EQ(bonuses.GetNextUid(), 7);  // equal cost: the next in member-name order
  // Adding up the flags shows that the mark moved from FAN to FREEZE; a mark left behind would
  // give 2.
  std::int32_t marked = 0;
  for (const bonusSystem::BonusRecord& record : bonuses.GetBonuses()) marked += record.nextToBuy;
  EXPECT_EQ(marked, 1);

  // Everything priced owned: the unpriced ones are never marked.
  Own(7);
  Own(6);
  // With uids 0, 7, 6 and 123 owned, what remains is 15 and 16, both with cost -1.
  Own(123);
  bonuses.RefreshOwned();
  bonuses.MarkNextToBuy();
  EXPECT_EQ(bonuses.GetNextUid(), -1);
  EXPECT_EQ(bonuses.GetNextCost(), -1);
  EXPECT_FALSE(bonuses.FindByUid(16)->nextToBuy);
}

TEST_F(BonusCatalogueTest, OwnedComesFromTheProfileKeyWithAtLeastTwoDigits) {
  bonusSystem bonuses(kTable, "bonuses.json");
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  // The values 0, 3 and -1 set the boundary: zero and above mean owned, a negative value means not
  // owned.
  profile.SetInteger(L"Bonus_07", 0);
  profile.SetInteger(L"Bonus_123", 3);
  profile.SetInteger(L"Bonus_06", -1);
  profile.SetInteger(L"Bonus_0", 1);  // not the key of uid 0
  bonuses.RefreshOwned();
  EXPECT_TRUE(bonuses.FindByUid(7)->owned);
  EXPECT_TRUE(bonuses.FindByUid(123)->owned);
  EXPECT_FALSE(bonuses.FindByUid(6)->owned);
  EXPECT_FALSE(bonuses.FindByUid(0)->owned);
  EXPECT_TRUE(bonuses.HasBonus(bonusSystem::BONUS_FREEZE));
  EXPECT_FALSE(bonuses.HasBonus(bonusSystem::BONUS_SHOP));
  // This kind has no record in kTable, and a kind without a record counts as not owned.
  EXPECT_FALSE(bonuses.HasBonus(bonusSystem::BONUS_ENERGY_BAR));
  // A key removed from the profile clears the flag again.
  profile.SetInteger(L"Bonus_07", -1);
  // The refresh must also clear flags, not just set them: uid 7 was owned a moment ago.
  bonuses.RefreshOwned();
  EXPECT_FALSE(bonuses.FindByUid(7)->owned);
}

TEST_F(BonusCatalogueTest, KindsSlotsAndFolders) {
  bonusSystem bonuses(kTable, "bonuses.json");
  // A kind is a different number from a uid: BONUS_SHOP is kind 5 but has uid 6 in kTable. The
  // value 17 is both BONUS_NONE and the answer for an unknown name.
  EXPECT_EQ(bonuses.KindFromName("BONUS_SHOP"), 5);
  EXPECT_EQ(bonuses.KindFromName("BONUS_TOP_1"), 16);
  EXPECT_EQ(bonuses.KindFromName("BONUS_NONE"), 17);
  EXPECT_EQ(bonuses.KindFromName("X"), 17);
  EXPECT_EQ(bonuses.FindByUid(-1), nullptr);
  EXPECT_EQ(bonuses.FindByUid(99), nullptr);
  // The slot arguments are uids, with -1 for an empty slot. FAN has uid 0, so (-1, 6, 0) matches
  // in the last slot, while 6, 7 and 99 are the shop, the freeze and no record at all.
  EXPECT_FALSE(bonuses.IsKindInSlots(bonusSystem::BONUS_FAN, -1, -1, -1));
  EXPECT_TRUE(bonuses.IsKindInSlots(bonusSystem::BONUS_FAN, -1, 6, 0));
  EXPECT_FALSE(bonuses.IsKindInSlots(bonusSystem::BONUS_FAN, 6, 7, 99));
  // An empty folder has two causes here: uids 15 and 16 have records whose kinds have no folder,
  // while -1 and 99 have no record.
  const struct {
    std::int32_t uid;
    const char* folder;
  } kFolders[] = {{0, "data/devices/bonuses/fan"},
                  {7, "data/devices/bonuses/freeze"},
                  {6, "data/devices/bonuses/shop"},
                  {123, "data/devices/bonuses/advert"},
                  {15, ""},
                  {16, ""},
                  {-1, ""},
                  {99, ""}};
  for (const auto& row : kFolders) EXPECT_EQ(bonuses.GetDeviceImageFolder(row.uid), row.folder);

  // The remaining kinds with a placed object, from records added directly.
  bonuses.ResetForTests();
  // The uids 40 to 46 differ from every kind in this table, so a folder can be right only if the
  // look-up goes from uid to record to kind.
  const struct {
    std::int32_t kind;
    const char* folder;
  } kKinds[] = {{0, "data/devices/bonuses/energyBar"},
                {6, "data/devices/relaxChair"},
                {9, "data/devices/robotTrainer"},
                {14, "data/devices/robotFixer"},
                {1, ""},
                {3, ""},
                {7, ""}};
  // All the records are added before the first query, so each look-up has to pick its own out of
  // seven.
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(kKinds)); ++i)
    bonuses.AddRecordForTests(kKinds[i].kind, 40 + i);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(kKinds)); ++i)
    EXPECT_EQ(bonuses.GetDeviceImageFolder(40 + i), kKinds[i].folder) << kKinds[i].kind;
}

TEST_F(BonusCatalogueTest, DropsMembersThatAreNoBonus) {
  // The members fail in different ways: a null value, no uid (which reads -1), a uid of -1, a name
  // that is no kind, and BONUS_NONE itself. BONUS_SHOWER is the one that stays.
  bonusSystem bonuses(R"({"Bonuses": {
      "BONUS_FAN": null, "BONUS_SHOP": {"starsCost": 3}, "BONUS_FREEZE": {"uid": -1},
      "BONUS_CAKE": {"uid": 4}, "BONUS_NONE": {"uid": 5}, "BONUS_SHOWER": {"uid": 3}}})",
                      "bonuses.json");
  EXPECT_EQ(Uids(bonuses), (std::vector<std::int32_t>{3}));
  // Dropping such a member is silent; the log is for values of the wrong kind.
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

TEST_F(BonusCatalogueTest, NoBonusesMemberGivesEveryQueryItsEmptyAnswer) {
  // All three texts are valid JSON, so the constructor must not throw: the member is absent, null,
  // or the root is an array.
  for (const char* text : {"{}", R"({"Bonuses": null})", "[]"}) {
    bonusSystem bonuses(text, "bonuses.json");
    // Both passes must cope with an empty list before the queries are made.
    bonuses.RefreshOwned();
    bonuses.MarkNextToBuy();
    EXPECT_TRUE(bonuses.GetBonuses().empty()) << text;
    EXPECT_FALSE(bonuses.HasBonus(bonusSystem::BONUS_FAN));
    EXPECT_EQ(bonuses.FindByUid(0), nullptr);
    EXPECT_EQ(bonuses.GetNextUid(), -1);
    EXPECT_EQ(bonuses.GetNextCost(), -1);
    EXPECT_EQ(bonuses.GetNextAffordableUid(1000), -1);
    EXPECT_EQ(bonuses.GetDeviceImageFolder(0), "");
  }
}

// A broken file throws cantLoadFile; a value of the wrong kind gives its default with a problem
// naming the file and the key path, and nothing else is thrown.
TEST_F(BonusCatalogueTest, BrokenInputThrowsOnlyCantLoadFileOrFallsBackWithAProblem) {
  // Brackets nested 100000 deep and left open must end in the same exception as any other broken
  // text, not in an exhausted stack.
  const std::string deep(100000, '[');
  // One row for each input. A uid of -2 says that no record is expected, and the value columns are
  // then unused, as they are in rows that throw. The value 4294967296 is 2 to the power 32, which
  // cut to 32 bits would read 0; the expected -1 with a problem rules that out. The cost 2.9 is
  // cut to 2 without a problem.
  const struct {
    std::string text;
    bool throws;
    std::string problem;  // the start of the one problem, "" for none
    std::int32_t uid, cost, mapX;
    bool additional;
  } kCases[] = {
      {"", true, "", 0, 0, 0, false},
      {"{", true, "bonuses.json: not JSON", 0, 0, 0, false},
      {deep, true, "bonuses.json: not JSON", 0, 0, 0, false},
      {R"({"Bonuses": {"BONUS_FAN": {"uid": "3", "starsCost": 5}}})", false,
       "bonuses.json: /Bonuses/BONUS_FAN/uid: not a number", -2, 0, 0, false},
      {R"({"Bonuses": {"BONUS_FAN": {"uid": 3, "type": {"a": 1}}}})", false,
       "bonuses.json: /Bonuses/BONUS_FAN/type: not a text", 3, -1, -1, false},
      {R"({"Bonuses": {"BONUS_FAN": {"uid": 3, "starsCost": 1e300}}})", false,
       "bonuses.json: /Bonuses/BONUS_FAN/starsCost: number out of range", 3, -1, -1, false},
      {R"({"Bonuses": {"BONUS_FAN": {"uid": 3, "map_x": 4294967296}}})", false,
       "bonuses.json: /Bonuses/BONUS_FAN/map_x: number out of range", 3, -1, -1, false},
      {R"({"Bonuses": {"BONUS_FAN": {"uid": 3, "starsCost": true}}})", false,
       "bonuses.json: /Bonuses/BONUS_FAN/starsCost: not a number", 3, -1, -1, false},
      {R"({"Bonuses": {"BONUS_FAN": {"uid": 3, "additional": 1}}})", false,
       "bonuses.json: /Bonuses/BONUS_FAN/additional: not a boolean", 3, -1, -1, false},
      {R"({"Bonuses": {"BONUS_FAN": {"uid": 3, "starsCost": 2.9}}})", false, "", 3, 2, -1, false},
      {R"({"Bonuses": {"BONUS_FAN": 5}})", false, "bonuses.json: /Bonuses/BONUS_FAN: not an object",
       -2, 0, 0, false},
      {R"({"Bonuses": [1, 2]})", false, "bonuses.json: /Bonuses: not an object", -2, 0, 0, false},
  };
  for (const auto& row : kCases) {
    // Shortened for the failure messages, since one text is 100000 characters long.
    const std::string shown = row.text.substr(0, 60);
    // Drained for every row, so that the count below belongs to this row even if the one before
    // was left early.
    Plumo::TakeDataProblems();
    if (row.throws) {
      EXPECT_THROW(bonusSystem(row.text, "bonuses.json"), bonusSystem::cantLoadFile) << shown;
    } else {
      std::unique_ptr<bonusSystem> bonuses;
      EXPECT_NO_THROW(bonuses = std::make_unique<bonusSystem>(row.text, "bonuses.json")) << shown;
      // A constructor that threw has already been reported by the line above; going on would use a
      // null pointer.
      if (!bonuses) continue;
      // -2: the record is dropped.
      if (row.uid == -2) {
        EXPECT_TRUE(bonuses->GetBonuses().empty()) << shown;
      } else {
        const bonusSystem::BonusRecord* record = bonuses->FindByUid(row.uid);
        ASSERT_NE(record, nullptr) << shown;
        EXPECT_EQ(record->starsCost, row.cost) << shown;
        EXPECT_EQ(record->mapX, row.mapX) << shown;
        EXPECT_EQ(record->additional, row.additional) << shown;
        // No row gives the type "active", and a type of the wrong kind also falls back to passive.
        EXPECT_TRUE(record->passive) << shown;
      }
    }
    const std::vector<std::string> problems = Plumo::TakeDataProblems();
    // Empty text throws without logging a problem, while "{" throws and logs one, so the log is
    // checked separately from the exception.
    if (row.problem.empty()) {
      EXPECT_TRUE(problems.empty()) << shown;
    } else {
      ASSERT_EQ(problems.size(), 1u) << shown;
      // Searching backwards from position 0 can match only at the start, so this tests a prefix
      // and leaves the rest of the message free.
      EXPECT_EQ(problems[0].rfind(row.problem, 0), 0u) << problems[0];
    }
  }
}

}  // namespace

// The level's set-up of its floor: the level's devices in file order with the pseudo exit, the
// bonuses of the player's slots, the placed types and the HUD zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "game/club/DeviceSystem.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "game/club/TGameUIZone.h"
#include "game/data/bonusSystem.h"
#include "tests/game/club/LevelTestSupport.h"

namespace leveltest {
namespace {

using Bonus = gameSystem::bonusSystem;
using Plumo::TDevice;

// Catalogue uids of the test's records, one per kind.
constexpr int kUidOffset = 100;
// Kinds 0 to 15 become uids 100 to 115. The two ranges do not overlap, so a kind passed where a
// uid is wanted matches no record.
int Uid(int kind) { return kUidOffset + kind; }

// Each test describes a floor and a set of bonuses first and starts the level afterwards, because
// the level reads both while it is being constructed. Floor replaces the level records, Equip and
// Own write to the profile, and Placed and Taken turn the finished device system into plain lists
// that can be compared in one step.
class TGameSetupDevicesTest : public LevelFixture {
 protected:
  // The catalogue starts from empty text, so the sixteen records added here are the only ones the
  // level can look up.
  TGameSetupDevicesTest() {
    Bonus::UseForTests("{}");
    Bonus& bonuses = Bonus::Instance();
    for (int kind = 0; kind <= 15; ++kind) bonuses.AddRecordForTests(kind, Uid(kind));
  }
  // This destructor runs before the one of LevelFixture, so Finish is called here by hand to come
  // before the bonus records are dropped.
  ~TGameSetupDevicesTest() override {
    Finish();
    Bonus::Instance().ResetForTests();
  }

  // Level 1 of every mode lists these device entries.
  void Floor(const std::string& devices) {
    // The key "0" is the first level. One staff member at the start and a maximum of three are
    // fixed for all tests, while an empty argument gives a valid empty device list.
    const std::string level =
        R"({"Levels": {"0": {"properties": {"staffAtStart": 1, "staffMax": 3}, "devices": [)" +
        devices + "]}}}";
    // The old records go first, so a second call replaces the floor. All three modes get the same
    // text, which lets a test switch modes without describing the floor again.
    gameSystem::levelsSystem::ResetForTests();
    for (int mode = 0; mode < 3; ++mode)
      gameSystem::levelsSystem::Instance().LoadFromText(mode, level, "levels.json");
  }
  // The three slots of the mode hold these bonus kinds (-1: empty).
  void Equip(const std::wstring& prefix, int a, int b = -1, int c = -1) {
    // Slot keys count from 1. All three are written on every call, so an omitted slot becomes -1
    // and nothing is left over from an earlier case.
    const int kinds[] = {a, b, c};
    for (int i = 0; i < 3; ++i)
      Profile().SetInteger(prefix + L"bonus_slot_" + std::to_wstring(i + 1),
                           kinds[i] < 0 ? -1 : Uid(kinds[i]));
  }
  void Own(int kind) {
    // Uids here have three digits, so a key such as Bonus_101 takes nine characters and the
    // terminator, well within the buffer.
    wchar_t key[16];
    std::swprintf(key, 16, L"Bonus_%03d", Uid(kind));
    Profile().SetInteger(key, 1);
  }
  // One string per device in the order of the registry, as type@x,y. Positions are cut to whole
  // numbers, so a fraction of a pixel would not show.
  static std::vector<std::string> Placed(const TGame& level) {
    std::vector<std::string> out;
    for (const TDevice* d : level.deviceSystem->devices)
      out.push_back(std::to_string(d->typeId) + "@" + std::to_string(static_cast<int>(d->x)) + "," +
                    std::to_string(static_cast<int>(d->y)));
    return out;
  }
  static std::vector<bool> Taken(const TGame& level) {
    std::vector<bool> out;
    for (const auto& place : level.deviceSystem->freePlaces) out.push_back(place.taken);
    return out;
  }
};

TEST_F(TGameSetupDevicesTest, TheLevelsEntriesInFileOrderThenThePseudoExit) {
  // Six entries give four devices. The lower case name is skipped, so names match by case, and the
  // free place becomes an entry in the list of places and not a device.
  Floor(R"({"DEVICE_CLIENT_ARTICLE": [176, 150, 0, 0, 0]},
           {"STAFF_PLACE": [176, 600, 0, 0, 0]},
           {"device_bike": [10, 10, 0, 0, 0]},
           {"DEVICE_BIKE": [314, 300, 1, 1, 7]},
           {"FREE_PLACE_2": [452, 600, 0, 0, 0]},
           {"DEVICE_HAMMER": [452, 300, 0, 0, 0]})");
  TGame* level = Start(Plumo::GameMode::Survival);
  EXPECT_EQ(Placed(*level), (std::vector<std::string>{"0@176,150", "23@176,600", "2@314,300",
                                                      "4@452,300", "24@605,173"}));
  // The types run in the same order as the devices, with the pseudo exit, type 24, at the end.
  EXPECT_EQ(level->deviceSystem->placedTypes, (std::vector<std::int32_t>{0, 23, 2, 4, 24}));
  EXPECT_EQ(Taken(*level), std::vector<bool>{false});
  const TDevice* bike = level->deviceSystem->devices[2];
  EXPECT_TRUE(bike->forSale);
  EXPECT_EQ(bike->levelValue, 7);
  // The staff place hired the starting staff through the staff manager made before it.
  EXPECT_EQ(level->staffMax, 3);
  ASSERT_EQ(level->staffManager->staff.size(), 1u);
  EXPECT_EQ(level->deviceSystem->devices[1]->staff, level->staffManager->staff[0]);
}

TEST_F(TGameSetupDevicesTest, ALevelWithoutDevicesHasOnlyThePseudoExit) {
  Floor("");
  TGame* level = Start(Plumo::GameMode::Classic);
  EXPECT_EQ(Placed(*level), std::vector<std::string>{"24@605,173"});
  EXPECT_EQ(level->deviceSystem->placedTypes, std::vector<std::int32_t>{24});
}

TEST_F(TGameSetupDevicesTest, BonusesTakeTheFreePlacesFirstComeFirstServed) {
  const std::string places = R"({"STAFF_PLACE": [176, 600, 0, 0, 0]},
      {"FREE_PLACE_1": [452, 600, 0, 0, 0]}, {"FREE_PLACE_3": [590, 600, 0, 0, 0]})";
  // The order of the slots does not decide who gets a place. With freeze, fan and bar in slots one
  // to three, the bar is still served first and the freeze goes without.
  struct Case {
    const char* name;
    int a, b, c;
    std::vector<std::string> bonuses;  // placed after the staff place and the exit
    std::vector<bool> taken;
    bool trainer, fixer;
  };
  const Case cases[] = {
      // Energy bar, fan and freeze: the bar gets place 1, the fan place 2, the freeze none.
      {"bar fan freeze",
       Bonus::BONUS_FREEZE,
       Bonus::BONUS_FAN,
       Bonus::BONUS_ENERGY_BAR,
       {"14@452,600", "12@590,600"},
       {true, true},
       false,
       false},
      // The shop stands at its own spot yet uses a place up.
      {"shop fan freeze",
       Bonus::BONUS_SHOP,
       Bonus::BONUS_FREEZE,
       Bonus::BONUS_FAN,
       {"12@452,600", "15@666,30"},
       {true, true},
       false,
       false},
      {"advert freeze",
       Bonus::BONUS_ADVERT_ROBOT,
       Bonus::BONUS_FREEZE,
       -1,
       {"27@418,38", "13@590,600"},  // the robot walks its own line
       {true, true},
       false,
       false},
      // The robots go first, through the staff manager.
      {"chair trainer fixer",
       Bonus::BONUS_RELAX_CHAIR,
       Bonus::BONUS_ROBOT_FIXER,
       Bonus::BONUS_ROBOT_TRAINER,
       {},
       {true, true},
       true,
       true},
      {"chair trainer",
       Bonus::BONUS_RELAX_CHAIR,
       Bonus::BONUS_ROBOT_TRAINER,
       -1,
       {"7@590,600"},
       {true, true},
       true,
       false},
      // Passive bonuses and empty slots place nothing.
      {"upgrade, empty", Bonus::BONUS_DEVICE_UPGRADE, -1, -1, {}, {false, false}, false, false},
  };
  Floor(places);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The floor stays the same for all cases. Only the slots change, and each Start sets up a new
    // level with its places free again.
    Equip(L"", c.a, c.b, c.c);
    TGame* level = Start(Plumo::GameMode::Classic);
    // The bonuses come after the level's own devices and the pseudo exit.
    std::vector<std::string> expected = {"23@176,600", "24@605,173"};
    expected.insert(expected.end(), c.bonuses.begin(), c.bonuses.end());
    EXPECT_EQ(Placed(*level), expected);
    EXPECT_EQ(Taken(*level), c.taken);
    // The robots show up in the staff manager and not among the devices, so the places they use
    // are visible only in the list of taken flags.
    EXPECT_EQ(level->staffManager->robotTrainer != nullptr, c.trainer);
    EXPECT_EQ(level->staffManager->robotFixer != nullptr, c.fixer);
    EXPECT_EQ(level->deviceSystem->placedTypes.size(), expected.size());
  }
}

TEST_F(TGameSetupDevicesTest, EachModeReadsItsOwnSlots) {
  Floor(R"({"FREE_PLACE_1": [452, 600, 0, 0, 0]})");
  // All the slot sets are filled before any level starts, each with a different bonus. A mode
  // reading the wrong set would place the wrong type.
  Equip(L"", Bonus::BONUS_FAN);
  Equip(L"relax_", Bonus::BONUS_FREEZE);
  Equip(L"survival_", Bonus::BONUS_ENERGY_BAR);
  const struct {
    Plumo::GameMode mode;
    int type;
  } cases[] = {{Plumo::GameMode::Classic, 12},
               {Plumo::GameMode::Relax, 13},
               {Plumo::GameMode::Survival, 14}};
  for (const auto& c : cases) {
    TGame* level = Start(c.mode);
    // The pseudo exit and one bonus; the free place itself is not a device.
    ASSERT_EQ(level->deviceSystem->devices.size(), 2u);
    EXPECT_EQ(level->deviceSystem->devices[1]->typeId, c.type);
  }
}

TEST_F(TGameSetupDevicesTest, TheExtraArticleAndShowerStandBesideTheOutermostOnes) {
  // The outermost ones are neither first nor last of their kind in the file where it matters: the
  // article at 300 stands between two others, so the choice must go by position.
  Floor(R"({"DEVICE_CLIENT_ARTICLE": [176, 150, 0, 0, 0]},
           {"DEVICE_CLIENT_ARTICLE": [300, 140, 0, 0, 0]},
           {"DEVICE_SHOWER": [866, 600, 0, 0, 0]},
           {"DEVICE_SHOWER": [700, 610, 0, 0, 0]},
           {"DEVICE_CLIENT_ARTICLE": [250, 130, 0, 0, 0]})");
  Equip(L"", Bonus::BONUS_SHOWER, Bonus::BONUS_ARTICLE);
  TGame* level = Start(Plumo::GameMode::Classic);
  const std::vector<std::string> placed = Placed(*level);
  ASSERT_EQ(placed.size(), 8u);
  // The article goes 96 to the right of the rightmost one, 300 + 96, and the shower 96 to the left
  // of the leftmost one, 700 - 96. Each takes the y of its neighbour. The article is placed first
  // although the shower is in the earlier slot, and neither needs a free place.
  EXPECT_EQ(placed[6], "0@396,140");
  EXPECT_EQ(placed[7], "11@604,610");
}

TEST_F(TGameSetupDevicesTest, NoExtraArticleOrShowerWithoutOneToStandBeside) {
  Floor(R"({"FREE_PLACE_1": [452, 600, 0, 0, 0]})");
  Equip(L"", Bonus::BONUS_SHOWER, Bonus::BONUS_ARTICLE);
  TGame* level = Start(Plumo::GameMode::Classic);
  EXPECT_EQ(Placed(*level), std::vector<std::string>{"24@605,173"});
  // The unused bonuses do not fall back on the free place, which stays open.
  EXPECT_EQ(Taken(*level), std::vector<bool>{false});
  for (const char* line : {"TGame::InitBonusSystem(): no article on the floor, no extra article",
                           "TGame::InitBonusSystem(): no shower on the floor, no extra shower"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST_F(TGameSetupDevicesTest, OwnedDeviceUpgradesSpeedTheWorkWithoutASlot) {
  Floor("");
  TGame* level = Start(Plumo::GameMode::Classic);
  EXPECT_FALSE(level->deviceSystem->workSpeedBonusOn);
  EXPECT_EQ(level->deviceSystem->workSpeedBonus, 0);
  // Owning the bonus is enough; no slot is filled in this test.
  Own(Bonus::BONUS_DEVICE_UPGRADE_SECOND);
  level = Start(Plumo::GameMode::Classic);
  EXPECT_TRUE(level->deviceSystem->workSpeedBonusOn);
  EXPECT_EQ(level->deviceSystem->workSpeedBonus, 2);
  // With both upgrades owned the value stays 2, so the higher one counts and they do not add up.
  // The Relax level shows that ownership is shared between modes.
  Own(Bonus::BONUS_DEVICE_UPGRADE);
  level = Start(Plumo::GameMode::Relax);
  EXPECT_EQ(level->deviceSystem->workSpeedBonus, 2);
  // Only the first upgrade left owned.
  Bonus::Instance().ResetForTests();
  // The profile still marks both upgrades as owned, but only the first has a record now. An owned
  // bonus without a record adds nothing, which leaves 1.
  Bonus::Instance().AddRecordForTests(Bonus::BONUS_DEVICE_UPGRADE,
                                      Uid(Bonus::BONUS_DEVICE_UPGRADE));
  level = Start(Plumo::GameMode::Classic);
  EXPECT_TRUE(level->deviceSystem->workSpeedBonusOn);
  EXPECT_EQ(level->deviceSystem->workSpeedBonus, 1);
}

TEST_F(TGameSetupDevicesTest, TheHudZoneStandsWhereTheUiTableSaysAndWinsClicks) {
  // The values have to be in place before Start, since the zone is built during the level's
  // construction.
  mParams.tablo_x = 12;
  mParams.tablo_y = 34;
  mParams.tablo_wid = 161;
  mParams.tablo_hei = 600;
  Floor("");
  TGame* level = Start(Plumo::GameMode::Classic);
  TGame::sUI_zone* zone = level->uiZone;
  ASSERT_NE(zone, nullptr);
  EXPECT_FLOAT_EQ(zone->x, 12.0f);
  EXPECT_FLOAT_EQ(zone->y, 34.0f);
  EXPECT_EQ(zone->GetRect(), Plumo::Rect(12, 34, 161, 600));
  // Among devices the higher priority takes the click, so 100 puts the panel ahead of anything
  // below that number.
  EXPECT_EQ(zone->clickPriority, 100);
  ASSERT_EQ(zone->images.size(), 2u);  // the panel and the smile bar's star
  EXPECT_FALSE(zone->IsWorking());
  EXPECT_FALSE(zone->QueryTrue());
  // Not one of the registry's devices.
  for (const TDevice* d : level->deviceSystem->devices) EXPECT_NE(d, zone);
}

}  // namespace
}  // namespace leveltest

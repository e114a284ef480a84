/*
 * Checks how level JSON becomes typed records and how these are looked up. Text goes through Load
 * into one mode's list in the levels singleton, problems gather in a shared log, and lookups read
 * the list of the mode set in Levels_Manager. This state carries over between tests, so the
 * fixture resets it. A last test checks the device names and ids.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/DataLog.h"
#include "game/data/DeviceTypes.h"
#include "game/data/Levels_Manager.h"
#include "game/data/levelsSystem.h"

namespace {

using gameSystem::levelsSystem;

class LevelTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    levelsSystem::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
    Plumo::TakeDataProblems();
  }
  void TearDown() override {
    levelsSystem::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
  }
  void Load(const std::string& text, std::int32_t mode = 0) {
    levels.LoadFromText(mode, text, "levels.json");
  }
  // Bound before SetUp runs and used after ResetForTests, so the reset has to keep the singleton
  // at the same address.
  levelsSystem& levels = levelsSystem::Instance();
};

TEST_F(LevelTablesTest, ReadsARecord) {
  Load(R"({"Levels": {"0": {
    // comments are allowed
    "scores": {"goldTime": 90, "goldScore": 200},
    "properties": {"startMoney": 100, "staffMax": 2},
    "devices": [{"DEVICE_SHOWER": [700, 500, 0, 0, 0], "DEVICE_BIKE": [310, 240], "X": null},
                {"STAFF_PLACE": [1, 2, 3, 4, 5, 6]}],
    "tasks": [{"TASK_SELL": ["DEVICE_BIKE", 3], "TASK_MONEY": 500},
              {"TASK_OTHER": [1, 2], "TASK_SERVE": null}]
  }}})");
  const auto& r = levels.GetLevel(0);
  // Times are kept multiplied by 100: 90 becomes 9000. Keys the text leaves out, such as
  // silverTime, take their defaults.
  EXPECT_EQ(r.goldTime, 9000);
  EXPECT_EQ(r.silverTime, 22000);
  EXPECT_EQ(r.goldScore, 200);
  EXPECT_EQ(r.silverScore, 40);
  EXPECT_EQ(r.startMoney, 100);
  EXPECT_EQ(r.smilesLimit, 8);
  EXPECT_EQ(r.staffAtStart, 1);
  EXPECT_EQ(r.staffMax, 2);
  ASSERT_EQ(r.devices.size(), 3u);
  EXPECT_EQ(r.devices[0].name, "DEVICE_BIKE");  // byte order within one object
  // Missing values are filled with zeros; the sixth value of STAFF_PLACE is cut off below, since a
  // record holds five.
  EXPECT_EQ(r.devices[0].values, (std::array<std::int32_t, 5>{310, 240, 0, 0, 0}));
  EXPECT_EQ(r.devices[1].name, "DEVICE_SHOWER");
  EXPECT_EQ(r.devices[2].values, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
  // Four tasks are written, but TASK_SERVE is null and leaves no record, as X does among the
  // devices. Sorting stays within one object, so TASK_OTHER still follows TASK_SELL.
  ASSERT_EQ(r.tasks.size(), 3u);
  EXPECT_EQ(r.tasks[0].name, "TASK_MONEY");
  EXPECT_EQ(r.tasks[0].count, 500);
  EXPECT_EQ(r.tasks[0].text, "");
  EXPECT_EQ(r.tasks[1].name, "TASK_SELL");
  EXPECT_EQ(r.tasks[1].text, "DEVICE_BIKE");
  EXPECT_EQ(r.tasks[1].count, 3);
  EXPECT_EQ(r.tasks[2].name, "TASK_OTHER");
  EXPECT_EQ(r.tasks[2].count, 0);
  EXPECT_EQ(levels.GetLevelDeviceTypes(0), (std::vector<std::int32_t>{2, 11, 23}));
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

TEST_F(LevelTablesTest, LookupInTheModesList) {
  std::string text = R"({"Levels": {)";
  for (int n = 0; n < 10; ++n) text += (n ? "," : "") + ("\"" + std::to_string(n) + "\": {}");
  Load(text + "}}");
  Load(R"({"Levels": {"0": {"properties": {"levelScore": 77}}}})", 2);
  EXPECT_EQ(levels.GetLevel(9).number, 9);
  // Equal addresses show that the stored record itself is returned, not a copy.
  EXPECT_EQ(&levels.GetLevel(9), &levels.GetLevel(9));
  EXPECT_THROW(levels.GetLevel(10), levelsSystem::levelNotFound);
  EXPECT_THROW(levels.GetLevel(-1), levelsSystem::levelNotFound);
  EXPECT_TRUE(levels.GetLevelDeviceTypes(10).empty());
  Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Relax);
  EXPECT_EQ(levels.GetLevel(0).levelScore, 77);
  // The relax list holds only level 0; the ten classic levels are no fallback.
  EXPECT_THROW(levels.GetLevel(1), levelsSystem::levelNotFound);
}

TEST_F(LevelTablesTest, GapThrowsAndKeepsTheRecordsBeforeIt) {
  // Level numbers must run from 0 without a gap: 2 is missing, so loading stops there and 3 is not
  // stored.
  EXPECT_THROW(Load(R"({"Levels": {"0": {}, "1": {}, "3": {}}})"), levelsSystem::levelNotFound);
  EXPECT_EQ(levels.GetList(0).size(), 2u);
}

TEST_F(LevelTablesTest, BadInput) {
  // goldTime -1: no record to check.
  struct Case {
    const char* name;
    std::string text;
    bool throws;
    std::int32_t goldTime;
    bool problem;
  };
  // An unusable goldTime falls back to 12000 and logs a problem. A usable one is cut to a whole
  // number before it is multiplied by 100: 2.7 gives 2 and then 200, true gives 1 and then 100.
  // Text that cannot be parsed throws, while a valid root of the wrong kind is just logged.
  const Case cases[] = {
      {"empty", "", true, -1, true},
      {"unclosed", "{", true, -1, true},
      {"deep", std::string(100000, '['), true, -1, true},
      {"no levels", "{}", false, -1, false},
      {"levels null", R"({"Levels": null})", false, -1, false},
      {"root array", "[1]", false, -1, true},
      {"text time", R"({"Levels": {"0": {"scores": {"goldTime": "x"}}}})", false, 12000, true},
      {"huge time", R"({"Levels": {"0": {"scores": {"goldTime": 1e300}}}})", false, 12000, true},
      {"uint time", R"({"Levels": {"0": {"scores": {"goldTime": 4294967296}}}})", false, 12000,
       true},
      {"overflowing ticks", R"({"Levels": {"0": {"scores": {"goldTime": 21474837}}}})", false,
       12000, true},
      {"real time", R"({"Levels": {"0": {"scores": {"goldTime": 2.7}}}})", false, 200, false},
      {"bool time", R"({"Levels": {"0": {"scores": {"goldTime": true}}}})", false, 100, false},
      {"wrong kinds", R"({"Levels": {"0": {"scores": [1], "devices": {"a": 1}}}})", false, 12000,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    levelsSystem::ResetForTests();
    Plumo::TakeDataProblems();
    if (c.throws) {
      EXPECT_THROW(Load(c.text), levelsSystem::cantLoadFile);
    } else {
      EXPECT_NO_THROW(Load(c.text));
    }
    if (c.goldTime >= 0) {
      EXPECT_EQ(levels.GetLevel(0).goldTime, c.goldTime);
    }
    EXPECT_EQ(!Plumo::TakeDataProblems().empty(), c.problem);
  }
}

TEST(DeviceTypesTest, NamesAndFolders) {
  EXPECT_EQ(BuildDeviceTypeTable().size(), 26u);
  // Looking up both ways also proves that no two names share an id.
  for (const auto& [name, id] : BuildDeviceTypeTable()) {
    EXPECT_EQ(DeviceTypeFromName(name), id);
    EXPECT_EQ(DeviceTypeName(id), name);
  }
  // Names are case sensitive: the lower-case one is not found and gives 28.
  EXPECT_EQ(DeviceTypeFromName("device_bike"), 28);
  EXPECT_EQ(DeviceTypeName(25), "DEVICE_NONE");
  EXPECT_EQ(GetDeviceImageFolder(22), "data/devices/towel");
  EXPECT_EQ(GetDeviceImageFolder(12), "");
}

}  // namespace

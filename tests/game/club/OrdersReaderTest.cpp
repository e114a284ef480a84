/*
 * Checks how client orders get from JSON text into the clients manager: names become order items,
 * a level number picks its group of orders, and unusable entries are dropped and reported. Reports
 * go to a shared problem list which TakeDataProblems returns and empties, so tests that count
 * problems must start with it drained. Further tests cover the cycling order index, the choice of
 * file by mode, and the shipped files themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/club/ClientsManager.h"
#include "game/club/OrderItem.h"
#include "game/data/DataLog.h"

namespace {

using Plumo::ClientsManager;
using Plumo::Order;

// The names of each order, hand-object marks included.
std::vector<std::vector<std::string>> Names(const ClientsManager& m) {
  // An order without items still gives an empty list, so gaps in the numbering show up in the
  // comparisons.
  std::vector<std::vector<std::string>> out;
  for (const Order& order : m.orders) {
    out.emplace_back();
    for (const Plumo::OrderItem& item : order) out.back().push_back(item.name);
  }
  return out;
}

class OrdersReaderTest : public ::testing::Test {
 protected:
  // Drained on both sides: problems left by another test must not count here, nor this test's
  // problems in the next one.
  void SetUp() override { Plumo::TakeDataProblems(); }
  void TearDown() override { Plumo::TakeDataProblems(); }
  ClientsManager m;
};

TEST(OrderItemTest, NamesGiveTheirTypeAndHandObjectKind) {
  // Type 28 stands for every name that is no known device, hand objects included. Only HO_JUICE
  // and HO_TOWEL also get a kind; HO_PLATE, lower-case text and the empty name end as 28 with kind
  // 0. The name is kept as given in each case.
  const struct {
    const char* name;
    int type;
    int kind;
  } cases[] = {
      {"DEVICE_BIKE", 2, 0}, {"DEVICE_SHOWER", 11, 0}, {"DEVICE_TOWEL", 22, 0}, {"HO_JUICE", 28, 2},
      {"HO_TOWEL", 28, 1},   {"HO_PLATE", 28, 0},      {"device_bike", 28, 0},  {"", 28, 0}};
  for (const auto& c : cases) {
    const Plumo::OrderItem item = Plumo::OrderItem::FromName(c.name);
    EXPECT_EQ(item.deviceType, c.type) << c.name;
    EXPECT_EQ(item.handObjectKind, c.kind) << c.name;
    EXPECT_TRUE(item.open);
    EXPECT_EQ(item.name, c.name);
  }
  EXPECT_EQ(HandObjectKindFromName("HO_JUICE"), 2);
  EXPECT_EQ(HandObjectKindFromName("HO_TOWEL"), 1);
  // The match is exact: one trailing space is enough to lose the kind.
  EXPECT_EQ(HandObjectKindFromName("HO_JUICE "), 0);
  const Plumo::OrderItem shower = Plumo::OrderItem::FromType(11);
  EXPECT_EQ(shower.name, "DEVICE_SHOWER");
  EXPECT_EQ(shower.deviceType, 11);
}

TEST_F(OrdersReaderTest, ReadsTheLevelsOrdersInNumberOrderWithGapsEmpty) {
  const std::string text = R"({"Orders": {
      "0": {"1": ["DEVICE_BIKE", "HO_JUICE"], "0": ["DEVICE_RUNNING_TRACK"], "3": ["DEVICE_HAMMER"]},
      "1": {"0": ["DEVICE_DANCE_CENTRAL"]}}})";
  // Levels count from 1 and the file's members from "0", so level 1 reads "0". Orders come out by
  // number, not in the order they are written: "1" stands before "0" in the text.
  m.LoadOrdersText(text, 1, "orders.json");
  // Member count 3: orders "0", "1", "2"; the missing "2" is empty and "3" is never reached.
  EXPECT_EQ(Names(m), (std::vector<std::vector<std::string>>{
                          {"DEVICE_RUNNING_TRACK"}, {"DEVICE_BIKE", "HO_JUICE"}, {}}));
  EXPECT_EQ(m.orders[1][1].deviceType, 28);
  EXPECT_EQ(m.orders[1][1].handObjectKind, 2);
  // A second load replaces the first level's orders instead of adding to them.
  m.LoadOrdersText(text, 2, "orders.json");
  EXPECT_EQ(Names(m), (std::vector<std::vector<std::string>>{{"DEVICE_DANCE_CENTRAL"}}));
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

TEST_F(OrdersReaderTest, MissingLevelsAndBrokenTextGiveNoOrders) {
  // The fifth text is sound but holds only member "1", which belongs to level 2, so level 1 finds
  // nothing.
  const char* texts[] = {"",
                         "not json",
                         "[1, 2]",
                         R"({"Orders": {}})",
                         R"({"Orders": {"1": {"0": ["DEVICE_BIKE"]}}})",
                         R"({"Orders": {"0": null}})",
                         R"({"Orders": {"0": {}}})",
                         R"({"Orders": {"0": 5}})"};
  for (const char* text : texts) {
    // Two leftover orders are put in first, so an empty list afterwards proves that even a failed
    // load clears the old ones.
    m.orders.assign(2, Order{});
    m.LoadOrdersText(text, 1, "orders.json");
    EXPECT_TRUE(m.orders.empty()) << text;
  }
}

TEST_F(OrdersReaderTest, SkipsElementsThatAreNoTextAndNamesThem) {
  // Four problems come from this text: the elements 7, null and the object inside order "0", and
  // order "1", which is a text where a list is expected. That order still takes its place as an
  // empty one, so later orders would keep their numbers.
  m.LoadOrdersText(R"({"Orders": {"0": {"0": ["DEVICE_BIKE", 7, null, {"a": 1}, "HO_TOWEL"],
                                        "1": "DEVICE_BIKE"}}})",
                   1, "orders_relax.json");
  EXPECT_EQ(Names(m), (std::vector<std::vector<std::string>>{{"DEVICE_BIKE", "HO_TOWEL"}, {}}));
  const std::vector<std::string> problems = Plumo::TakeDataProblems();
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0], "orders_relax.json: /Orders/0/0[1]: not a text");
  EXPECT_EQ(problems[1], "orders_relax.json: /Orders/0/0[2]: not a text");
  // Only the start is compared: rfind with position 0 gives 0 exactly when the message begins with
  // this path.
  EXPECT_EQ(problems[3].rfind("orders_relax.json: /Orders/0/1", 0), 0u) << problems[3];
}

TEST_F(OrdersReaderTest, KeepsTheFirstFourDeviceItemsWithOneProblemPerLevel) {
  // Only devices count towards the four. In order "0" they are bike, hammer, rock climber and
  // bike; the shower is the fifth and is dropped, while the towel after it is kept, as hand
  // objects are free. Order "1" loses its fifth bike. Both cuts together give a single problem.
  m.LoadOrdersText(R"({"Orders": {"0": {
      "0": ["DEVICE_BIKE", "HO_JUICE", "DEVICE_HAMMER", "DEVICE_ROCK_CLIMBER", "DEVICE_BIKE",
            "DEVICE_SHOWER", "HO_TOWEL"],
      "1": ["DEVICE_BIKE", "DEVICE_BIKE", "DEVICE_BIKE", "DEVICE_BIKE", "DEVICE_BIKE"]}}})",
                   1, "orders.json");
  EXPECT_EQ(Names(m), (std::vector<std::vector<std::string>>{
                          {"DEVICE_BIKE", "HO_JUICE", "DEVICE_HAMMER", "DEVICE_ROCK_CLIMBER",
                           "DEVICE_BIKE", "HO_TOWEL"},
                          {"DEVICE_BIKE", "DEVICE_BIKE", "DEVICE_BIKE", "DEVICE_BIKE"}}));
  EXPECT_EQ(Plumo::TakeDataProblems().size(), 1u);
}

TEST_F(OrdersReaderTest, OrderIndexCyclesThroughTheOrders) {
  m.orders.assign(3, Order{});
  std::vector<int> seen;
  for (int i = 0; i < 7; ++i) {
    seen.push_back(m.GetOrderIndex());
    m.AdvanceOrderIndex();
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  // Seven steps over three orders leave the index at 1. With no orders left, advancing must cope
  // with the empty list and bring it back to 0.
  m.orders.clear();
  m.AdvanceOrderIndex();
  EXPECT_EQ(m.GetOrderIndex(), 0);
}

}  // namespace

namespace {

// The crossing is intended: mode 1, whose levels come from levels_survival.json, takes the relax
// orders, and mode 2 the survival ones. A mode outside 0 to 2 falls back to the classic file.
TEST(OrdersFileTest, SurvivalReadsTheRelaxFileAndRelaxTheSurvivalFile) {
  EXPECT_STREQ(ClientsManager::OrdersFile(0), L"\\data\\properties\\orders.json");
  EXPECT_STREQ(ClientsManager::OrdersFile(1), L"\\data\\properties\\orders_relax.json");
  EXPECT_STREQ(ClientsManager::OrdersFile(2), L"\\data\\properties\\orders_survival.json");
  EXPECT_STREQ(ClientsManager::OrdersFile(3), L"\\data\\properties\\orders.json");
  EXPECT_STREQ(ClientsManager::OrdersFile(-1), L"\\data\\properties\\orders.json");
}

}  // namespace

namespace {

TEST(ShippedOrdersTest, EveryLevelReadsCleanWithAtMostFourDevicesPerOrder) {
  Plumo::TakeDataProblems();  // only this test's problems count
  for (const char* file : {"orders.json", "orders_relax.json", "orders_survival.json"}) {
    std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/data/properties/" + file);
    ASSERT_TRUE(in) << file;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Level 64 reads member "63". Each level gets a new manager, so no orders carry over.
    for (int level = 1; level <= 64; ++level) {
      ClientsManager m;
      m.LoadOrdersText(text, level, file);
      for (const Order& order : m.orders) {
        int devices = 0;
        // The comparison adds 1 for each item that is a real device; type 28 covers hand objects
        // and unknown names.
        for (const Plumo::OrderItem& item : order) devices += item.deviceType != 28;
        EXPECT_LE(devices, 4) << file << " level " << level;
        EXPECT_GE(devices, 1) << file << " level " << level;
      }
    }
    // Reading drops a fifth device by itself, so an order that is too long in the file shows up
    // here as a problem rather than in the count above. Taking the problems per file also lets the
    // next file start with none.
    EXPECT_TRUE(Plumo::TakeDataProblems().empty()) << file;
  }
}

}  // namespace

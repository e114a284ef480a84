// The shipped level files checked record by record: the floor, staff, times, tasks, money and
// orders of every level, the tutorial levels, and the difficulty rising through each stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/data/DataLog.h"
#include "game/data/DeviceTypes.h"
#include "game/data/JsonDocument.h"
#include "game/data/levelsSystem.h"
#include "tests/game/datatree/CodeNamedFiles.h"
#include "tests/game/datatree/GameContent.h"

namespace datatree {
namespace {

using gameSystem::levelsSystem;
using Record = levelsSystem::LevelRecord;
using Device = levelsSystem::LevelDeviceEntry;

// The values index the level lists, the orders files and kModes, so renumbering them means
// changing those together.
enum Mode { kClassic = 0, kSurvival = 1, kRelax = 2 };

// The club floor right of the HUD column: device boxes of 128 x 128 from their (x, y).
constexpr int kBox = 128;
// A box fits with x from 161 to 896 and y from 150 to 612, because its far edges may reach 1024
// and 740 exactly.
constexpr int kFloorLeft = 161, kFloorRight = 1024, kFloorTop = 150, kFloorBottom = 740;
struct Area {
  int x, y, w, h;
};
// The lane covers x 520 to 690 and y 0 to 280. A device at y 150 to 279 therefore needs x of at
// most 392 or at least 690.
constexpr Area kEntranceLane = {520, 0, 170, 280};
constexpr int kRockHeadroom = 100, kRopeHeadroom = 40, kBonusSide = 96;
constexpr int kSalePrice = 150;
constexpr int kPayPerItem = 15;
const std::set<std::int32_t> kExerciseKinds = {1, 2, 3, 4, 5, 6, 8, 9, 10, 19, 20};
const std::set<std::string> kTaskNames = {"TASK_TRAIN", "TASK_SERVE", "TASK_REPAIR", "TASK_SELL",
                                          "TASK_STAFF", "TASK_MONEY", "TASK_SMILES"};

// Strict comparisons let areas share an edge: boxes at x 161 and 289 in the same row touch and
// pass, while 161 and 288 overlap.
bool overlap(const Area& a, const Area& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
Area boxOf(const Device& d) { return {d.values[0], d.values[1], kBox, kBox}; }
bool onFloor(const Area& a) {
  return a.x >= kFloorLeft && a.x + a.w <= kFloorRight && a.y >= kFloorTop &&
         a.y + a.h <= kFloorBottom;
}
bool forSale(const Device& d) { return d.values[2] > 0; }

// One record with what it is checked against.
struct Level {
  Mode mode;
  int number;  // counted from 1; the stage in survival and relax
  // In classic eight levels make a stage, so levels 1 to 8 are stage 1 and level 9 opens stage 2.
  int stage;
  const Record* record;
  const std::vector<Order>* orders;  // classic only
};

std::string nameOf(const Level& l) {
  static const char* kModes[] = {"classic", "survival", "relax"};
  return std::string(kModes[l.mode]) + " " + std::to_string(l.number);
}

std::vector<const Device*> devicesNamed(const Record& r, const std::string& name) {
  std::vector<const Device*> found;
  for (const Device& d : r.devices) {
    if (d.name == name) found.push_back(&d);
  }
  return found;
}
bool has(const Record& r, const std::string& name) { return !devicesNamed(r, name).empty(); }

// A set of names, so two running tracks count as one kind. The difficulty bands and the stage
// comparison work on kinds, not on device counts.
std::set<std::string> exerciseKinds(const Record& r) {
  std::set<std::string> kinds;
  for (const Device& d : r.devices) {
    if (kExerciseKinds.count(DeviceTypeFromName(d.name))) kinds.insert(d.name);
  }
  return kinds;
}

// rfind with position 0 looks at the start of the name alone, so HO_JUICE and HO_TOWEL drop out
// and an order of two devices and a juice counts as two items.
std::vector<std::string> deviceItems(const Order& order) {
  std::vector<std::string> items;
  for (const std::string& item : order) {
    if (item.rfind("HO_", 0) != 0) items.push_back(item);
  }
  return items;
}

std::size_t longestOrder(const std::vector<Order>& orders) {
  std::size_t longest = 0;
  for (const Order& o : orders) longest = std::max(longest, deviceItems(o).size());
  return longest;
}

// A missing task gives -1, which keeps it apart from a valid count, as checkTasks requires at
// least 1. The first match is enough because checkTasks also rejects a repeated name.
std::int32_t taskCount(const Record& r, const std::string& name) {
  for (const auto& t : r.tasks) {
    if (t.name == name) return t.count;
  }
  return -1;
}

bool anyOrderHolds(const std::vector<Order>& orders, const std::string& item) {
  for (const Order& o : orders) {
    if (std::find(o.begin(), o.end(), item) != o.end()) return true;
  }
  return false;
}

// Lists classic first, then survival and relax, each in level order. The difficulty test depends
// on this: it takes levels[63] as the last classic level and compares each level with the one
// before.
std::vector<Level> allLevels() {
  // Static, so the file is read once and the order pointers handed out in each Level stay valid
  // after the call.
  static const std::vector<std::vector<Order>> kOrders = [] {
    std::vector<std::string> problems;
    return readOrders(gameTableFiles().orders[kClassic], problems);
  }();
  shippedTables();
  std::vector<Level> levels;
  const levelsSystem& tables = levelsSystem::Instance();
  for (const Mode mode : {kClassic, kSurvival, kRelax}) {
    const levelsSystem::LevelList& list = tables.GetList(mode);
    for (std::size_t n = 0; n < list.size(); ++n) {
      const int number = static_cast<int>(n) + 1;
      const int stage = mode == kClassic ? (number - 1) / 8 + 1 : number;
      // A classic level beyond the end of the orders gets a null pointer, which checkOrders turns
      // into a failure.
      const std::vector<Order>* orders =
          mode == kClassic && n < kOrders.size() ? &kOrders[n] : nullptr;
      levels.push_back({mode, number, stage, list[n].get(), orders});
    }
  }
  return levels;
}

// Compares each box with those before it, then uses the complete list of boxes to check the room
// kept for climbers, ropes and bonuses.
void checkFloor(const Level& l) {
  const Record& r = *l.record;
  std::vector<Area> boxes;
  for (const Device& d : r.devices) {
    SCOPED_TRACE(d.name);
    const std::int32_t id = DeviceTypeFromName(d.name);
    EXPECT_NE(id, kDeviceTypeNone);
    EXPECT_NE(d.name, "PSEUDO_EXIT_DEVICE");
    EXPECT_NE(d.name.rfind("BONUS_", 0), 0u) << "bonuses come from the player's slots";
    const Area box = boxOf(d);
    EXPECT_TRUE(onFloor(box)) << box.x << ", " << box.y;
    EXPECT_FALSE(overlap(box, kEntranceLane)) << box.x << ", " << box.y;
    for (const Area& other : boxes) {
      EXPECT_FALSE(overlap(box, other))
          << box.x << ", " << box.y << " on " << other.x << ", " << other.y;
    }
    boxes.push_back(box);
    if (forSale(d)) {
      EXPECT_TRUE(kExerciseKinds.count(id)) << "only exercise devices are sold";
      EXPECT_EQ(d.values[4], kSalePrice);
    }
  }
  // Room that the rock climber, the rope and the article and shower bonuses use.
  const auto keepsFree = [&](const Area& room, const char* what) {
    // The boxes include the device that asks for the room. Its strip ends where its own box
    // begins, and overlap lets shared edges pass.
    for (const Area& box : boxes) {
      EXPECT_FALSE(overlap(room, box)) << what << " at " << box.x << ", " << box.y;
    }
  };
  for (const Device* d : devicesNamed(r, "DEVICE_ROCK_CLIMBER")) {
    keepsFree({d->values[0], d->values[1] - kRockHeadroom, kBox, kRockHeadroom}, "rock climber");
  }
  for (const Device* d : devicesNamed(r, "DEVICE_JUMPING_ROPE")) {
    keepsFree({d->values[0], d->values[1] - kRopeHeadroom, kBox, kRopeHeadroom}, "rope");
  }
  const auto articles = devicesNamed(r, "DEVICE_CLIENT_ARTICLE");
  const auto showers = devicesNamed(r, "DEVICE_SHOWER");
  // max_element and min_element would return the end iterator for an empty list, so the function
  // stops here first. That ends checkFloor alone; checkTasks still runs.
  ASSERT_FALSE(articles.empty());
  ASSERT_FALSE(showers.empty());
  const Device* right = *std::max_element(articles.begin(), articles.end(), [](auto* a, auto* b) {
    return a->values[0] < b->values[0];
  });
  const Device* left = *std::min_element(
      showers.begin(), showers.end(), [](auto* a, auto* b) { return a->values[0] < b->values[0]; });
  const Area extraArticle = {right->values[0] + kBox, right->values[1], kBonusSide, kBox};
  const Area extraShower = {left->values[0] - kBonusSide, left->values[1], kBonusSide, kBox};
  keepsFree(extraArticle, "right of the article");
  keepsFree(extraShower, "left of the shower");
  // The rightmost article therefore needs x of at most 1024 - 96 - 128 = 800, and the leftmost
  // shower x of at least 161 + 96 = 257.
  EXPECT_TRUE(onFloor(extraArticle));
  EXPECT_TRUE(onFloor(extraShower));
  EXPECT_EQ(devicesNamed(r, "STAFF_PLACE").size(), 1u);
  EXPECT_FALSE(exerciseKinds(r).empty());
  // Free places come numbered in order: one from level 2, three by stage 4.
  int places = 0;
  while (has(r, "FREE_PLACE_" + std::to_string(places + 1))) ++places;
  // Counting stopped at the first missing number, so a gap shows up here: with places 1 and 3 but
  // no 2, places is 1 and the third name is allowed no entry yet has one.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_LE(devicesNamed(r, "FREE_PLACE_" + std::to_string(k)).size(), k <= places ? 1u : 0u);
  }
  if (l.mode != kClassic || l.number >= 2) {
    EXPECT_GE(places, 1);
  }
  if (l.stage >= 4) {
    EXPECT_EQ(places, 3);
  }
}

// Compares the goals of a record with what its own floor, staff, orders and money allow.
void checkTasks(const Level& l) {
  const Record& r = *l.record;
  EXPECT_GE(r.staffAtStart, 1);
  EXPECT_LE(r.staffAtStart, r.staffMax);
  EXPECT_LE(r.staffMax, 9);
  // Times are in hundredths of a second, so gold takes at least 30 seconds.
  EXPECT_GE(r.goldTime, 30 * 100);
  EXPECT_LT(r.goldTime, r.silverTime);
  EXPECT_GE(r.silverTime, 1.55 * r.goldTime);
  EXPECT_LE(r.silverTime, 1.85 * r.goldTime);
  EXPECT_LE(r.tasks.size(), kMostTasks);
  std::set<std::string> names;
  for (const auto& t : r.tasks) {
    EXPECT_TRUE(kTaskNames.count(t.name)) << t.name;
    EXPECT_TRUE(names.insert(t.name).second) << t.name << " twice";
    EXPECT_GE(t.count, 1) << t.name;
  }
  const std::int32_t served = taskCount(r, "TASK_SERVE");
  EXPECT_GE(served, 1) << "every level serves clients";
  // Exercise items the served clients order: the classic orders in turn, one at least else.
  std::int64_t items = served;
  if (l.orders && !l.orders->empty()) {
    items = 0;
    for (std::int32_t c = 0; c < served; ++c) {
      // Clients take the orders in turn and start over: with 6 orders, the 7th client gets the
      // first again.
      items += deviceItems((*l.orders)[c % l.orders->size()]).size();
    }
  }
  std::int64_t bought = 0;
  for (const auto& t : r.tasks) {
    if (t.name == "TASK_TRAIN") {
      const auto named = devicesNamed(r, t.text);
      ASSERT_FALSE(named.empty()) << t.text << " is not on the floor";
      // A task to train on a device that is for sale implies buying it, so its price comes off the
      // money the level can yield.
      if (forSale(*named.front())) bought += kSalePrice;
      if (l.orders) {
        EXPECT_TRUE(anyOrderHolds(*l.orders, t.text)) << t.text;
      }
    } else if (t.name == "TASK_SELL") {
      const bool water = t.text == "SELL_WATER";
      EXPECT_TRUE(has(r, water ? "DEVICE_JUICE" : "DEVICE_TOWEL")) << t.text;
      if (l.orders) {
        EXPECT_TRUE(anyOrderHolds(*l.orders, water ? "HO_JUICE" : "HO_TOWEL"));
      }
    } else if (t.name == "TASK_STAFF") {
      EXPECT_LE(t.count, r.staffMax - r.staffAtStart);
    } else if (t.name == "TASK_REPAIR") {
      EXPECT_FALSE(l.mode == kClassic && l.number <= 3) << "devices do not break yet";
    } else if (t.name == "TASK_SMILES") {
      EXPECT_NE(l.mode, kRelax) << "relax pays no smiles";
      EXPECT_LE(t.count, r.smilesLimit);
    }
  }
  const std::int32_t money = taskCount(r, "TASK_MONEY");
  if (money >= 0) {
    // Start money 50 and 20 items without a purchase allow a goal up to 50 + 15 * 20 = 350; one
    // device to buy lowers that to 200.
    EXPECT_LE(money, r.startMoney + kPayPerItem * items - bought);
  }
}

void checkOrders(const Level& l) {
  ASSERT_NE(l.orders, nullptr);
  const Record& r = *l.record;
  EXPECT_FALSE(l.orders->empty());
  for (const Order& o : *l.orders) {
    const std::vector<std::string> items = deviceItems(o);
    // Juice and towel do not count towards the one to four items, so an order made of those alone
    // fails.
    EXPECT_GE(items.size(), 1u);
    EXPECT_LE(items.size(), 4u);
    for (const std::string& item : o) {
      if (item == "HO_JUICE") {
        EXPECT_TRUE(has(r, "DEVICE_JUICE"));
      } else if (item == "HO_TOWEL") {
        EXPECT_TRUE(has(r, "DEVICE_TOWEL"));
      } else {
        EXPECT_TRUE(kExerciseKinds.count(DeviceTypeFromName(item))) << item;
        EXPECT_TRUE(has(r, item)) << item << " is not on the floor";
      }
    }
  }
}

TEST(LevelContent, EveryRecordKeepsTheRules) {
  const std::vector<Level> levels = allLevels();
  // Eight stages: 8 * 8 classic levels plus 8 survival and 8 relax records.
  ASSERT_EQ(levels.size(), 80u);
  for (const Level& l : levels) {
    SCOPED_TRACE(nameOf(l));
    checkFloor(l);
    checkTasks(l);
    if (l.mode == kClassic) checkOrders(l);
  }
}

// Reads the files again as plain JSON, so the length of each entry is checked as written and not
// through the loaded records.
TEST(LevelContent, EveryDeviceEntryHasFiveNumbers) {
  for (const std::string& file :
       {gameTableFiles().levels, gameTableFiles().relaxLevels, gameTableFiles().survivalLevels}) {
    const std::string text = treeFileText(file);
    Plumo::JsonDocument document(file);
    ASSERT_TRUE(document.Parse(text.data(), text.size())) << file;
    const Plumo::JsonDocument::Node all = document.Root()["Levels"];
    for (std::uint32_t n = 0; n < all.MemberCount(); ++n) {
      const Plumo::JsonDocument::Node devices = all[std::to_string(n)]["devices"];
      for (std::uint32_t i = 0; i < devices.ArraySize(); ++i) {
        for (const std::string& name : devices.At(i).MemberNames()) {
          EXPECT_EQ(devices.At(i)[name].ArraySize(), 5u) << file << " " << n << " " << name;
        }
      }
    }
    EXPECT_EQ(Plumo::TakeDataProblems(), std::vector<std::string>{});
  }
}

// The difficulty of each group of stages, from the first level of the group to its last.
struct Band {
  // Both ends of each range are allowed. The rows of kBands fill the fields by position, so a
  // field added or moved here must be added or moved there too.
  int firstStage, lastStage;
  std::size_t kindsMin, kindsMax;
  int saleMin, saleMax;
  std::size_t itemsMin, itemsMax;
  int clientsMin, clientsMax;
  int otherTasksMin, otherTasksMax;
  int staffAtStartMin, staffAtStartMax, staffMaxMin, staffMaxMax;
  int smilesMin, smilesMax;
};
// The first row reads: stage 1 alone, 1 to 3 kinds, 0 or 1 device for sale, a longest order of 1
// item, 3 to 8 clients, up to 1 other task, 1 staff member at the start, a maximum of 1 or 2, and
// 8 smiles.
const Band kBands[] = {
    {1, 1, 1, 3, 0, 1, 1, 1, 3, 8, 0, 1, 1, 1, 1, 2, 8, 8},
    {2, 3, 3, 5, 1, 1, 1, 2, 8, 14, 1, 2, 1, 1, 2, 2, 10, 12},
    {4, 6, 5, 7, 1, 2, 2, 3, 14, 22, 2, 3, 1, 2, 3, 3, 12, 16},
    {7, 8, 7, 9, 2, 3, 2, 4, 22, 30, 3, 4, 2, 2, 4, 4, 16, 20},
};

TEST(LevelContent, ClassicDifficultyRisesThroughEachStage) {
  const std::vector<Level> levels = allLevels();
  const Level* previous = nullptr;
  for (const Level& l : levels) {
    if (l.mode != kClassic) continue;
    SCOPED_TRACE(nameOf(l));
    const Record& r = *l.record;
    // The bands must cover each classic stage without a gap, because the match is used directly.
    const Band& b = *std::find_if(std::begin(kBands), std::end(kBands), [&](const Band& band) {
      return l.stage >= band.firstStage && l.stage <= band.lastStage;
    });
    const std::size_t kinds = exerciseKinds(r).size();
    int sale = 0;
    for (const Device& d : r.devices) sale += forSale(d) ? 1 : 0;
    const std::int32_t clients = taskCount(r, "TASK_SERVE");
    const int others = static_cast<int>(r.tasks.size()) - 1;
    EXPECT_GE(kinds, b.kindsMin);
    EXPECT_LE(kinds, b.kindsMax);
    if (l.stage == 1) {
      EXPECT_EQ(sale, l.number == 5 ? 1 : 0);
    } else {
      EXPECT_GE(sale, b.saleMin);
      EXPECT_LE(sale, b.saleMax);
    }
    EXPECT_GE(longestOrder(*l.orders), b.itemsMin);
    EXPECT_LE(longestOrder(*l.orders), b.itemsMax);
    EXPECT_GE(l.orders->size(), 6u);
    EXPECT_LE(l.orders->size(), 10u);
    EXPECT_GE(clients, b.clientsMin);
    EXPECT_LE(clients, b.clientsMax);
    EXPECT_GE(others, b.otherTasksMin);
    EXPECT_LE(others, b.otherTasksMax);
    EXPECT_GE(r.staffAtStart, b.staffAtStartMin);
    EXPECT_LE(r.staffAtStart, b.staffAtStartMax);
    EXPECT_GE(r.staffMax, b.staffMaxMin);
    EXPECT_LE(r.staffMax, b.staffMaxMax);
    EXPECT_GE(r.smilesLimit, b.smilesMin);
    EXPECT_LE(r.smilesLimit, b.smilesMax);
    // Gold: about 1.3 times the arrivals of the served clients and one client's service (an
    // exercise 10 s an item, a shower 3 s); clients come every 6.5 s, from stage 3 every 5.5 s.
    const double arrival = l.stage >= 3 ? 5.5 : 6.5;
    // Stage 1 with 3 clients and one item gives 1.3 * (3 * 6.5 + 10 + 3) = 42.25 s, so goldTime
    // may lie within 10 percent of 4225.
    const double gold = 1.3 * (clients * arrival + 10.0 * longestOrder(*l.orders) + 3.0);
    EXPECT_NEAR(r.goldTime / 100.0, gold, 0.1 * gold);
    // Within a stage clients, order length and kinds may stay level or grow. At the first level of
    // a stage they may drop, so the comparison is skipped there.
    if (previous && previous->stage == l.stage) {
      const Record& p = *previous->record;
      EXPECT_GE(clients, taskCount(p, "TASK_SERVE"));
      EXPECT_GE(longestOrder(*l.orders), longestOrder(*previous->orders));
      EXPECT_GE(kinds, exerciseKinds(p).size());
    }
    if (previous && previous->stage + 1 == l.stage) {
      EXPECT_GE(r.levelScore, previous->record->levelScore);
    }
    previous = &l;
  }
  EXPECT_EQ(levels.front().record->levelScore, 10);
  EXPECT_EQ(levels[63].record->levelScore, 45);
  EXPECT_EQ(levels.front().record->goldScore, 140);
  EXPECT_EQ(levels[63].record->goldScore, 300);
}

TEST(LevelContent, SurvivalAndRelaxFollowTheirStage) {
  const levelsSystem& tables = levelsSystem::Instance();
  shippedTables();
  for (const Mode mode : {kSurvival, kRelax}) {
    const levelsSystem::LevelList& list = tables.GetList(mode);
    for (std::size_t n = 0; n < list.size(); ++n) {
      const int stage = static_cast<int>(n) + 1;
      SCOPED_TRACE(std::to_string(mode) + " stage " + std::to_string(stage));
      const Record& r = *list[n];
      // The last classic level of the same stage: index 7 for stage 1 and 63 for stage 8.
      const Record& classic = *tables.GetList(kClassic)[n * 8 + 7];
      EXPECT_EQ(exerciseKinds(r), exerciseKinds(classic));
      if (mode == kSurvival) {
        EXPECT_EQ(taskCount(r, "TASK_SERVE"), 20 + 10 * (stage - 1));
        EXPECT_EQ(r.startMoney, 50);
      } else {
        // From 300 in stage 1 to 1350 in stage 8. The relax cost check in MapContentTest uses the
        // same formula, so both change together.
        EXPECT_EQ(taskCount(r, "TASK_MONEY"), 300 + 150 * (stage - 1));
        EXPECT_GE(taskCount(r, "TASK_SERVE"), 1);
      }
      if (n > 0) {
        // An absent money task counts as -1 and cannot exceed the stage before, so both modes need
        // one from stage 2 on.
        EXPECT_GT(taskCount(r, "TASK_MONEY"), taskCount(*list[n - 1], "TASK_MONEY"));
      }
    }
  }
}

TEST(LevelContent, TutorialLevels) {
  shippedTables();
  const levelsSystem::LevelList& list = levelsSystem::Instance().GetList(kClassic);
  std::vector<std::string> problems;
  const auto orders = readOrders(gameTableFiles().orders[kClassic], problems);
  // The checks below index up to the fifth level, so both lists must reach that far.
  ASSERT_GE(list.size(), 5u);
  ASSERT_GE(orders.size(), 5u);
  const Record& first = *list[0];
  EXPECT_EQ(exerciseKinds(first), std::set<std::string>{"DEVICE_RUNNING_TRACK"});
  EXPECT_TRUE(has(first, "DEVICE_SHOWER"));
  const Record& second = *list[1];
  EXPECT_TRUE(has(second, "DEVICE_WALKING_TRACK"));
  EXPECT_TRUE(has(second, "DEVICE_RELAX_CHAIR"));
  EXPECT_TRUE(has(second, "FREE_PLACE_1"));
  EXPECT_TRUE(has(*list[2], "DEVICE_JUICE"));
  EXPECT_TRUE(anyOrderHolds(orders[2], "HO_JUICE"));
  EXPECT_TRUE(has(*list[3], "DEVICE_WALKING_TRACK"));
  EXPECT_EQ(list[3]->staffMax, 2);
  const Record& fifth = *list[4];
  const auto robots = devicesNamed(fifth, "DEVICE_BOXING_ROBOT");
  ASSERT_EQ(robots.size(), 1u);
  EXPECT_TRUE(forSale(*robots.front()));
  // The player starts with less than the robot's price and has to earn the rest before training on
  // it.
  EXPECT_LT(fifth.startMoney, kSalePrice);
  bool trainsOnIt = false;
  for (const auto& t : fifth.tasks)
    trainsOnIt |= t.name == "TASK_TRAIN" && t.text == "DEVICE_BOXING_ROBOT";
  EXPECT_TRUE(trainsOnIt);
}

}  // namespace
}  // namespace datatree

// The eleven exercise kinds and the juice table in a level of the game application on the
// assembled data tree. A sign click on the juice table makes a juice in 201 updates. Eleven
// clients, each with the level's order naming its kind twice and a juice, are carried to their
// kinds and train through one use at once with every kind's work loop running; the first use done,
// each waits for its juice, and the juice carried to one of them counts the sale. The walking
// track breaks at the end of its use and the staff member called to it mends it.
// Leaves build/review/<renderer>/devices_kinds.png: every kind idle, in use and broken (a row
// each), and the two tables with their items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/HandObject.h"
#include "game/club/TaskList.h"
#include "game/devices/kinds/deviceExercise.h"
#include "game/devices/kinds/deviceTable.h"
#include "tests/game/devicescene/KindsSceneSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/RunConditions.h"

namespace {

using namespace devicescene;

constexpr std::int32_t kRockClimber = 8;

struct Kind {
  std::int32_t type;
  const char* name;
  int x, y;
};
// The kinds on two rows; the juice and towel tables close the second.
constexpr Kind kKinds[] = {
    {1, "DEVICE_ARMS_WEIGHT", 40, 220},     {2, "DEVICE_BIKE", 190, 220},
    {3, "DEVICE_BOXING_ROBOT", 340, 220},   {4, "DEVICE_HAMMER", 490, 220},
    {5, "DEVICE_JUMPING_ROPE", 640, 220},   {6, "DEVICE_LEGS_WEIGHT", 790, 220},
    {8, "DEVICE_ROCK_CLIMBER", 40, 470},    {9, "DEVICE_RUNNING_TRACK", 190, 440},
    {10, "DEVICE_WALKING_TRACK", 340, 440}, {19, "DEVICE_BALLS_BATH", 490, 440},
    {20, "DEVICE_DANCE_CENTRAL", 640, 440},
};
constexpr int kKindCount = static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0]));

// Level 7: the seat, the eleven kinds, the two tables and the staff place with one member.
std::string KindsLevels() {
  std::string devices = deviceEntry("DEVICE_CLIENT_ARTICLE", 900, 120);
  for (const Kind& k : kKinds) devices += ", " + deviceEntry(k.name, k.x, k.y);
  devices += ", " + deviceEntry("DEVICE_JUICE", 790, 440);
  devices += ", " + deviceEntry("DEVICE_TOWEL", 880, 300);
  devices += ", " + deviceEntry("STAFF_PLACE", 860, 600);
  return ScriptedLevels(kLevel, R"({"scores": {"goldTime": 900, "silverTime": 1500,
                                               "goldScore": 140, "silverScore": 40},
          "properties": {"startMoney": 0, "smilesLimit": 30, "staffAtStart": 1, "staffMax": 1},
          "devices": [)" + devices + R"(],
          "tasks": [{"TASK_SERVE": 9}, {"TASK_SELL": ["SELL_WATER", 3]}]})");
}

// Order n of level 7 names kind n twice, then a juice.
std::string KindsOrders() {
  std::string orders = R"({"Orders": {")" + std::to_string(kLevel - 1) + R"(": {)";
  for (int n = 0; n < kKindCount; ++n) {
    const std::string name = kKinds[n].name;
    orders += (n ? ", \"" : "\"") + std::to_string(n) + R"(": [")" + name + R"(", ")" + name +
              R"(", "HO_JUICE"])";
  }
  return orders + "}}}";
}

using KindsScenarioTest = SceneTest;

TEST_F(KindsScenarioTest, EveryKindTrainsAClientTheJuiceSellsAndTheBrokenTrackIsMended) {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP() << "minutes of drawing under the sanitizers; the device tests cover the logic";
  Harness h(Options());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  TGame* level = PlayLevel(h, kLevel, KindsLevels(), KindsOrders());
  ASSERT_NE(level, nullptr);

  std::vector<gameSystem::deviceExercise*> kinds;
  for (const Kind& k : kKinds) {
    kinds.push_back(placed<gameSystem::deviceExercise>(*level, k.type));
    ASSERT_NE(kinds.back(), nullptr) << k.name;
    EXPECT_GE(DeviceSoundRegistry::Instance().SampleOf(kinds.back()), 0) << k.name;
  }
  auto* juice = placed<gameSystem::deviceJuice>(*level, kJuice);
  auto* towel = placed<gameSystem::deviceTowel>(*level, kTowel);
  ASSERT_NE(juice, nullptr);
  ASSERT_NE(towel, nullptr);
  auto* walking = kinds[8];
  ASSERT_EQ(walking->typeId, kWalkingTrack);

  // The review sheet: every kind idle, in use and broken (a row each), then the tables.
  std::vector<std::uint32_t> sheet(static_cast<std::size_t>(kCell) * kCell * kKindCount * 4u,
                                   0xFF000000u);
  // The climbing wall rises higher than the others.
  const auto shoot = [&](Plumo::TDevice& d, int slot) {
    const int top = d.typeId == kRockClimber ? 100 : 60;
    shootAt(d, sheet, kKindCount, slot, static_cast<int>(d.x) - 36, static_cast<int>(d.y) - top);
  };
  for (int i = 0; i < kKindCount; ++i) shoot(*kinds[i], i);

  // A sign click makes a juice in 201 updates; the towel table is clicked too.
  juice->MouseEnter();
  juice->MouseDown();
  towel->MouseEnter();
  towel->MouseDown();
  EXPECT_TRUE(juice->working);
  EXPECT_TRUE(loopPlays(juice));
  const int making = stepUntil(h, 400, [&] { return juice->handObjectId != -1; });
  EXPECT_NEAR(making, 201, 1);
  EXPECT_FALSE(juice->working);
  ASSERT_GE(stepUntil(h, 50, [&] { return towel->handObjectId != -1; }), 0);
  shoot(*juice, 3 * kKindCount);
  shoot(*towel, 3 * kKindCount + 1);

  // Eleven clients in the club take the level's orders in turn; each is carried to its kind.
  // The walking track is one use short of its wear limit, so that this use breaks it.
  level->clientsManager->orderIndex = 0;
  std::vector<std::int32_t> clients;
  for (const Kind& k : kKinds) {
    Plumo::Client* c = newClient(*level);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->HasOrderFor(k.type)) << k.name;
    EXPECT_TRUE(c->wantsJuice) << k.name;
    clients.push_back(c->id);
  }
  h.step(5);
  walking->useCount = walking->wearLimit - 1;
  for (int i = 0; i < kKindCount; ++i) {
    Plumo::Client* c = clientById(*level, clients[i]);
    ASSERT_NE(c, nullptr);
    carry(*level, c, kinds[i]);
  }

  // Each kind's cycle in updates, watched one update at a time at its start and end.
  std::map<const Plumo::TDevice*, int> started, ended;
  int u = 0;
  const auto advance = [&](int updates) {
    u += stepBatch(h, updates);
    for (gameSystem::deviceExercise* d : kinds) {
      if (d->working && !started.count(d)) started[d] = u;
      if (started.count(d) && !d->working && !ended.count(d)) ended[d] = u;
    }
  };
  while (u < 300 && static_cast<int>(started.size()) < kKindCount) advance(1);
  ASSERT_EQ(static_cast<int>(started.size()), kKindCount) << "not every kind started";
  int first = u;
  for (const auto& s : started) first = std::min(first, s.second);

  // Half-way through: every loop plays and the floor is loud.
  while (u < first + 500) advance(std::min(kBatch, first + 500 - u));
  for (int i = 0; i < kKindCount; ++i) {
    SCOPED_TRACE(kKinds[i].name);
    EXPECT_TRUE(kinds[i]->working);
    EXPECT_TRUE(loopPlays(kinds[i]));
    shoot(*kinds[i], kKindCount + i);
  }
  const std::size_t busyFrom = h.audio().size();
  advance(kBatch);
  advance(kBatch);
  const double busy = rmsSince(h, busyFrom);
  while (u < first + 980) advance(std::min(kBatch, first + 980 - u));
  while (u < first + 1400 && static_cast<int>(ended.size()) < kKindCount) advance(1);
  ASSERT_EQ(static_cast<int>(ended.size()), kKindCount) << "not every kind ended";
  const std::size_t quietFrom = h.audio().size();
  advance(kBatch);
  advance(kBatch);
  const double quiet = rmsSince(h, quietFrom);
  EXPECT_GT(busy, std::max(quiet * 2.0, kHeard));
  for (int i = 0; i < kKindCount; ++i) {
    SCOPED_TRACE(kKinds[i].name);
    EXPECT_NEAR(ended[kinds[i]] - started[kinds[i]], 1001, 1);
    EXPECT_FALSE(loopPlays(kinds[i]));
    // The first use is done; the client now waits for its juice.
    const Plumo::Client* c = clientById(*level, clients[i]);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->HasOrderFor(kJuice));
  }

  // The juice, picked up from its table and dropped on the bike's client, is sold.
  Plumo::TaskRecord* sold = nullptr;
  for (const auto& t : level->taskList->tasks)
    if (t->kind == Plumo::TASK_SELL) sold = t.get();
  ASSERT_NE(sold, nullptr);
  const std::int32_t soldBefore = sold->counter;
  Plumo::HandObject* glass = level->FindHandObjectById(juice->handObjectId);
  ASSERT_NE(glass, nullptr);
  glass->MouseDown();
  ASSERT_EQ(level->heldObjectId, glass->instanceId);
  kinds[1]->MouseDown();
  EXPECT_EQ(sold->counter, soldBefore + 1);
  ASSERT_NE(clientById(*level, clients[1]), nullptr);
  EXPECT_FALSE(clientById(*level, clients[1])->HasOrderFor(kJuice));
  EXPECT_EQ(level->heldObjectId, -1);

  // The walking track broke at the end of its use; the staff member called to it mends it.
  ASSERT_TRUE(walking->IsBroken());
  shoot(*walking, 2 * kKindCount + 8);
  for (int i = 0; i < kKindCount; ++i) {
    if (kinds[i] == walking) continue;
    const std::int32_t uses = kinds[i]->useCount;
    kinds[i]->useCount = kinds[i]->wearLimit;
    shoot(*kinds[i], 2 * kKindCount + i);
    kinds[i]->useCount = uses;
  }
  walking->MouseEnter();
  walking->MouseDown();
  EXPECT_TRUE(walking->repairCalled);
  ASSERT_GE(stepUntil(
                h, 4000, [&] { return !walking->IsBroken(); }, kBatch),
            0)
      << "the walking track was not mended";
  EXPECT_FALSE(walking->repairCalled);

  const std::string folder =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review");
  testsupport::saveFramePng(sheet, kCell * kKindCount, kCell * 4, folder + "/devices_kinds.png");
}

}  // namespace

// Bonuses on a running level: the level's set-up places what the player equipped in the classic
// slots, and the level's ticks, frames and clicks drive them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "game/data/DataLog.h"
#include "game/data/bonusSystem.h"
#include "game/devices/bonuses/bonusEnergyBar.h"
#include "game/devices/bonuses/bonusFan.h"
#include "game/devices/bonuses/bonusFreeze.h"
#include "game/devices/bonuses/bonusShop.h"
#include "game/devices/bonuses/robotAdvert.h"
#include "game/devices/kinds/deviceShower.h"
#include "tests/support/game/LevelTestSupport.h"

namespace leveltest {
namespace {

using Bonus = gameSystem::bonusSystem;
using Plumo::Client;

constexpr int kUidOffset = 100;
constexpr std::int32_t kBike = 2;

class BonusLevelRunTest : public LevelFixture {
 protected:
  BonusLevelRunTest() {
    mParams.LoadUIText("{}");
    Plumo::TakeDataProblems();
    Bonus::UseForTests("{}");
    for (int kind = 0; kind < Bonus::BONUS_NONE; ++kind)
      Bonus::Instance().AddRecordForTests(kind, kUidOffset + kind);
  }
  ~BonusLevelRunTest() override {
    Finish();
    Bonus::Instance().ResetForTests();
  }

  // Classic level 1 lists these device entries, with two free places for the bonuses.
  static void Floor(const std::string& devices) {
    const std::string level =
        R"({"Levels": {"0": {"properties": {"startMoney": 100, "staffAtStart": 1, "staffMax": 1},
           "devices": [{"FREE_PLACE_1": [600, 450, 0, 0, 0]}, {"FREE_PLACE_2": [760, 450, 0, 0, 0]},
           {"STAFF_PLACE": [176, 600, 0, 0, 0]})" +
        (devices.empty() ? std::string() : ", " + devices) + R"(],
           "tasks": [{"TASK_SERVE": 30}]}}})";
    gameSystem::levelsSystem::ResetForTests();
    gameSystem::levelsSystem::Instance().LoadFromText(0, level, "levels.json");
  }
  // The classic slots hold these bonus kinds.
  void Equip(int a, int b = -1) {
    const int kinds[] = {a, b, -1};
    for (int i = 0; i < 3; ++i)
      Profile().SetInteger(L"bonus_slot_" + std::to_wstring(i + 1),
                           kinds[i] < 0 ? -1 : kUidOffset + kinds[i]);
  }
  // Plays the level until its start banner is gone.
  TGame* PlayLevel() {
    TGame* level = Play(Plumo::GameMode::Classic, 1);
    for (int i = 0; i < 2000 && level->startBannerActive; ++i) Run(1);
    EXPECT_FALSE(level->startBannerActive);
    return level;
  }
  template <class T>
  static T* Placed(const TGame& level, std::int32_t type) {
    for (Plumo::TDevice* device : level.deviceSystem->devices)
      if (device->typeId == type) return dynamic_cast<T*>(device);
    return nullptr;
  }
  // A client of the clients manager standing in the club with its foot at (x, y).
  static Client& Member(TGame& level, const std::vector<std::int32_t>& types, float x, float y) {
    auto* who = new Client();
    who->id = level.clientsManager->nextClientId++;
    who->order = std::make_unique<Plumo::Order>();
    for (std::int32_t t : types) who->order->push_back(Plumo::OrderItem::FromType(t));
    who->x = x;
    who->y = y;
    who->width = 40;
    who->height = 80;
    who->state = Client::kInClub;
    who->moving = false;
    who->locked = false;
    who->patienceLimit = 3000;
    level.clientsManager->clients.push_back(who);
    return *who;
  }
  // A left click of the player at (x, y).
  static void Click(TGame& level, std::int32_t x, std::int32_t y) {
    level.MouseMove(x, y);
    level.MouseDown(x, y, 1);
    level.MouseUp(x, y, 1);
  }
  // Ticks until the condition holds; the ticks taken, or -1.
  template <class Condition>
  int RunUntil(int limit, Condition done) {
    for (int n = 0; n < limit; ++n) {
      if (done()) return n;
      Run(1);
    }
    return done() ? limit : -1;
  }
};

TEST_F(BonusLevelRunTest, TheFanChargesAClickStartsItAndABikeCycleTakesHalfTheTime) {
  Floor(R"({"DEVICE_BIKE": [300, 300, 0, 0, 0]})");
  Equip(Bonus::BONUS_FAN);
  TGame* level = PlayLevel();
  auto* fan = Placed<gameSystem::bonusFan>(*level, Plumo::TDevice::kTypeFan);
  Plumo::TDevice* bike = Placed<Plumo::TDevice>(*level, kBike);
  ASSERT_NE(fan, nullptr);
  ASSERT_NE(bike, nullptr);
  // It has charged through the start banner already, one a tick from 1.
  const int charged = fan->charge - 1;
  const int charging = RunUntil(3000, [&] { return fan->charged; });
  EXPECT_NEAR(charged + charging, 2000, 1);
  EXPECT_FALSE(fan->IsWorking());
  Click(*level, static_cast<int>(fan->x) + 64, static_cast<int>(fan->y) + 64);
  Run(1);
  ASSERT_TRUE(fan->IsWorking());

  // A client carried onto the bike trains there twice as fast.
  Client& who = Member(*level, {kBike}, 200.0f, 400.0f);
  level->clientsManager->heldClient = &who;
  level->heldObjectId = level->CreateHandObject(Plumo::HAND_CLIENT, who.clientType);
  level->SendClientToDevice(bike);
  ASSERT_GE(RunUntil(400, [&] { return bike->working; }), 0);
  const int cycle = RunUntil(2000, [&] { return !bike->working; });
  EXPECT_NEAR(cycle, 501, 1);
  EXPECT_TRUE(fan->IsWorking());
}

TEST_F(BonusLevelRunTest, TheEnergyBarPlateTakes500OffAWaitingClientsWait) {
  Floor("");
  Equip(Bonus::BONUS_ENERGY_BAR);
  TGame* level = PlayLevel();
  auto* table = Placed<gameSystem::bonusEnergyBar>(*level, 14);
  ASSERT_NE(table, nullptr);
  // The table has no picture here: its hit box is the plate's landing point only.
  table->width = 128;
  table->height = 96;
  Click(*level, static_cast<int>(table->x) + 10, static_cast<int>(table->y) + 10);
  ASSERT_EQ(level->GetHandObjectKindById(level->heldObjectId), Plumo::HAND_PLATE);
  EXPECT_FALSE(table->plateOnTable);
  Client& who = Member(*level, {kBike}, 300.0f, 400.0f);
  who.wait = 800;
  Click(*level, 300, 360);
  EXPECT_EQ(who.wait, 300);
  EXPECT_EQ(table->charges, 5);
  // The plate is still carried; a click on the table sends it home.
  ASSERT_EQ(level->GetHandObjectKindById(level->heldObjectId), Plumo::HAND_PLATE);
  Click(*level, static_cast<int>(table->x) + 10, static_cast<int>(table->y) + 10);
  ASSERT_GE(RunUntil(500, [&] { return table->plateOnTable; }), 0);
  EXPECT_EQ(level->heldObjectId, -1);
  EXPECT_EQ(table->charges, 5);
}

TEST_F(BonusLevelRunTest, AClientDroppedUnorderedIntoTheShowerCosts20AndLeavesWithoutPaying) {
  Floor(R"({"DEVICE_SHOWER": [866, 300, 0, 0, 0]})");
  Equip(-1);
  TGame* level = PlayLevel();
  auto* shower = Placed<gameSystem::deviceShower>(*level, Client::kShower);
  ASSERT_NE(shower, nullptr);
  Client& who = Member(*level, {kBike}, 500.0f, 400.0f);
  const int money = level->money;
  Click(*level, 500, 360);
  ASSERT_EQ(level->clientsManager->heldClient, &who);
  shower->MouseDown();
  ASSERT_GE(RunUntil(400, [&] { return shower->working; }), 0);
  EXPECT_EQ(level->money, money - 20);
  EXPECT_TRUE(who.leavesWithoutPay);
  ASSERT_GE(RunUntil(400, [&] { return !shower->working; }), 0);
  // Its order is done and it goes without its pay.
  Run(200);
  EXPECT_EQ(level->money, money - 20);
}

TEST_F(BonusLevelRunTest, AShoweredClientPassingTheStallPays5UnderARisingTween) {
  Floor(R"({"DEVICE_SHOWER": [866, 300, 0, 0, 0]})");
  Equip(Bonus::BONUS_SHOP);
  TGame* level = PlayLevel();
  auto* shower = Placed<gameSystem::deviceShower>(*level, Client::kShower);
  auto* shop = Placed<gameSystem::bonusShop>(*level, 15);
  ASSERT_NE(shower, nullptr);
  ASSERT_NE(shop, nullptr);
  Client& who = Member(*level, {Client::kShower}, 500.0f, 400.0f);
  who.showerAdded = true;
  level->clientsManager->heldClient = &who;
  level->heldObjectId = level->CreateHandObject(Plumo::HAND_CLIENT, who.clientType);
  level->SendClientToDevice(shower);
  ASSERT_GE(RunUntil(400, [&] { return shower->working; }), 0);
  ASSERT_GE(RunUntil(400, [&] { return !shower->working; }), 0);
  ASSERT_EQ(shop->customers, std::vector<std::int32_t>{who.id});
  // It walks past the stall's corner on its way out.
  const int money = level->money;
  who.x = shop->spot1X - 10.0f;
  who.y = shop->spot1Y;
  Run(1);
  EXPECT_EQ(level->money, money + 5);
  EXPECT_EQ(shop->moneyTweens.size(), 1u);
}

TEST_F(BonusLevelRunTest, TheFreezeSpeedsTheStaffForItsPeriod) {
  Floor("");
  Equip(Bonus::BONUS_FREEZE);
  TGame* level = PlayLevel();
  auto* freeze = Placed<gameSystem::bonusFreeze>(*level, Plumo::TDevice::kTypeFreeze);
  ASSERT_NE(freeze, nullptr);
  ASSERT_EQ(level->staffManager->staff.size(), 1u);
  Plumo::Staff& member = *level->staffManager->staff[0];
  const float base = member.body.speed;
  ASSERT_GE(RunUntil(3000, [&] { return freeze->charged; }), 0);
  freeze->MouseDown();
  Run(2);
  EXPECT_FLOAT_EQ(member.body.speed, base * 1.1f);
  const int period = RunUntil(3000, [&] { return !freeze->IsWorking(); });
  EXPECT_NEAR(period, 2000, 2);
  Run(1);
  EXPECT_FLOAT_EQ(member.body.speed, base);
}

TEST_F(BonusLevelRunTest, TheAdvertisingRobotBringsAnExtraArrival) {
  Floor("");
  Equip(Bonus::BONUS_ADVERT_ROBOT);
  TGame* level = PlayLevel();
  auto* robot = Placed<gameSystem::robotAdvert>(*level, 27);
  ASSERT_NE(robot, nullptr);
  Plumo::ClientsManager& clients = *level->clientsManager;
  // The first regular arrival arms it; the extra one follows within the interval's square root.
  ASSERT_GE(RunUntil(2000, [&] { return robot->extraClientArmed; }), 0);
  const std::size_t arrived = clients.clients.size();
  const int extra = RunUntil(100, [&] { return !robot->extraClientArmed; });
  ASSERT_GE(extra, 0);
  EXPECT_EQ(clients.clients.size(), arrived + 1);
}

}  // namespace
}  // namespace leveltest

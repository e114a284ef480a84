// The bonuses in a level of the game application on the assembled data tree: the player equips
// them in the classic slots and the level's set-up places them. The player's clicks are mouse
// input of the window at points where the level's hit test finds the object clicked. The fan
// charges in 2000 updates, a click starts it and a bike cycle then takes half its time; a
// showered client walking out past the shop stall pays 5 under a rising money picture; the energy
// bar's plate takes 500 off a waiting client's wait and is drawn once, under the pointer, while it
// is carried; a client dropped into the shower without ordering it costs 20 and leaves without
// paying; the freeze speeds the staff for its period; the advertising robot brings a client right
// after a regular arrival.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/HandObject.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "game/club/TaskList.h"
#include "game/data/TXML_params.h"
#include "game/devices/bonuses/bonusEnergyBar.h"
#include "game/devices/bonuses/bonusFan.h"
#include "game/devices/bonuses/bonusFreeze.h"
#include "game/devices/bonuses/bonusShop.h"
#include "game/devices/bonuses/robotAdvert.h"
#include "game/devices/kinds/deviceExercise.h"
#include "game/devices/kinds/deviceShower.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/devicescene/FramePlaces.h"
#include "tests/game/devicescene/KindsSceneSupport.h"
#include "tests/support/RunConditions.h"

namespace {

using namespace devicescene;
using Plumo::Client;

constexpr std::int32_t kShower = 11;
constexpr std::int32_t kEnergyBar = 14;
constexpr std::int32_t kShop = 15;
constexpr std::int32_t kAdvertRobot = 27;
// The shipped catalogue's uids.
constexpr std::int32_t kFanUid = 0;
constexpr std::int32_t kEnergyBarUid = 1;
constexpr std::int32_t kShopUid = 6;
constexpr std::int32_t kFreezeUid = 7;
constexpr std::int32_t kAdvertRobotUid = 12;
// A waiting client's patience grows by this much each update on this level.
constexpr std::int32_t kWaitStep = 2;

// Level 7 with the seat, the staff place with one member, one free place for the equipped bonus
// and these further entries.
std::string Floor(const std::string& devices) {
  std::string list = deviceEntry("DEVICE_CLIENT_ARTICLE", 176, 150) + ", " +
                     deviceEntry("STAFF_PLACE", 176, 600) + ", " +
                     deviceEntry("FREE_PLACE_1", 600, 450);
  if (!devices.empty()) list += ", " + devices;
  return ScriptedLevels(kLevel, R"({"scores": {"goldTime": 900, "silverTime": 1500,
                                               "goldScore": 140, "silverScore": 40},
          "properties": {"startMoney": 100, "smilesLimit": 30, "staffAtStart": 1, "staffMax": 1},
          "devices": [)" + list + R"(],
          "tasks": [{"TASK_SERVE": 9}]})");
}

// Every client of level 7 orders the bike.
std::string BikeOrders() { return scenetest::Orders(kLevel, R"(["DEVICE_BIKE"])"); }

// The player has the bonus of that uid in the first classic slot (-1: none).
std::function<void(GamePlay::Profile&)> Equip(std::int32_t uid) {
  return [uid](GamePlay::Profile& profile) {
    for (int i = 0; i < 3; ++i)
      profile.SetInteger(L"bonus_slot_" + std::to_wstring(i + 1), i == 0 ? uid : -1);
  };
}

// The id of a client that has sat down on the seat and taken its order, its patience running
// (ready to be picked up); -1 for none.
std::int32_t readyOnSeat(const TGame& level, const Plumo::TDevice* seat) {
  for (const Client* c : level.clientsManager->clients)
    if (c != nullptr && c->device == seat && c->state == Client::kInClub && !c->moving &&
        c->orderTaken && c->patienceRunning && !c->locked)
      return c->id;
  return -1;
}

// A point of the object's rectangle where the level's hit test finds it, its middle first.
bool pointOn(TGame& level, Plumo::TDevice& object, int& px, int& py) {
  const Plumo::Rect r = object.GetRect();
  const auto hits = [&](int x, int y) {
    if (level.FindObjectAt(x, y) != &object) return false;
    px = x;
    py = y;
    return true;
  };
  if (hits(r.x + r.width / 2, r.y + r.height / 2)) return true;
  for (int y = r.y + 2; y < r.y + r.height; y += 4)
    for (int x = r.x + 2; x < r.x + r.width; x += 4)
      if (hits(x, y)) return true;
  return false;
}

// The player points at the object and clicks it; the click is taken in the next update.
void clickOn(Harness& h, TGame& level, Plumo::TDevice& object) {
  int x = 0, y = 0;
  ASSERT_TRUE(pointOn(level, object, x, y)) << "nothing of type " << object.typeId << " to click";
  h.mouseMove(x, y);
  h.click(x, y);
  h.step();
}

// The player points at the middle of the client's click box and clicks it.
void clickClient(Harness& h, const TGame& level, std::int32_t id) {
  const Client* c = clientById(level, id);
  ASSERT_NE(c, nullptr) << "client " << id << " has left";
  const int left =
      Plumo::TruncFloat(c->x - static_cast<float>(c->offsetX + c->width / 2)) + c->offsetX;
  const int top = Plumo::TruncFloat(c->y - static_cast<float>(c->offsetY + c->height)) + c->offsetY;
  const int x = left + c->width / 2;
  const int y = top + c->height / 2;
  h.mouseMove(x, y);
  h.click(x, y);
  h.step();
}

// The player picks the client up and drops it on the device.
void carryByClicks(Harness& h, TGame& level, std::int32_t id, Plumo::TDevice& device) {
  clickClient(h, level, id);
  const Client* c = clientById(level, id);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(level.clientsManager->heldClient, c) << "the client was not picked up";
  clickOn(h, level, device);
}

// Waits for a client ready on the seat; its id.
std::int32_t waitForReadyClient(Harness& h, const TGame& level, const Plumo::TDevice* seat) {
  std::int32_t id = -1;
  stepUntil(
      h, 4000, [&] { return (id = readyOnSeat(level, seat)) >= 0; }, kBatch);
  EXPECT_GE(id, 0) << "no client sat down ready";
  return id;
}

// Updates until the condition holds: in batches for about `batched` updates (it is not expected
// before), then one at a time for at most `more`; the updates taken, or -1.
template <class Condition>
int countUntil(Harness& h, int batched, int more, Condition done) {
  int n = 0;
  while (n < batched && !done() && !h.ended()) n += stepBatch(h, std::min(kBatch, batched - n));
  if (done()) return n;
  const int rest = stepUntil(h, more, done);
  return rest < 0 ? -1 : n + rest;
}

// The updates run by the passes since `from`.
int updatesSince(const Harness& h, std::size_t from) {
  int ran = 0;
  for (std::size_t i = from; i < h.passes().size(); ++i) ran += h.passes()[i].updates;
  return ran;
}

std::int32_t served(const TGame& level) {
  for (const auto& task : level.taskList->tasks)
    if (task->kind == Plumo::TASK_SERVE) return task->counter;
  return -1;
}

class BonusScenarioTest : public SceneTest {
 protected:
  void SetUp() override {
    if (testsupport::underAddressSanitizer())
      GTEST_SKIP() << "minutes of drawing under the sanitizers; the bonus tests cover the logic";
  }
};

TEST_F(BonusScenarioTest, TheFanChargesAClickStartsItAndABikeCycleTakesHalfTheTime) {
  Harness h(Options());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  TGame* level = PlayLevel(h, kLevel, Floor(deviceEntry("DEVICE_BIKE", 400, 300)), BikeOrders(),
                           Equip(kFanUid));
  ASSERT_NE(level, nullptr);
  auto* fan = placed<gameSystem::bonusFan>(*level, Plumo::TDevice::kTypeFan);
  auto* bike = placed<gameSystem::deviceExercise>(*level, kBike);
  Plumo::TDevice* seat = placed<Plumo::TDevice>(*level, kSeat);
  ASSERT_NE(fan, nullptr);
  ASSERT_NE(bike, nullptr);
  ASSERT_NE(seat, nullptr);

  // It has charged through the start banner already, one an update from 1.
  const int charged = fan->charge - 1;
  const int charging = countUntil(h, 2000 - charged - 20, 100, [&] { return fan->charged; });
  ASSERT_GE(charging, 0) << "the fan did not charge";
  EXPECT_EQ(charged + charging, 2000);
  EXPECT_FALSE(fan->IsWorking());
  EXPECT_FALSE(loopPlays(fan));

  const std::int32_t id = waitForReadyClient(h, *level, seat);
  ASSERT_GE(id, 0);
  ASSERT_TRUE(fan->charged);
  clickOn(h, *level, *fan);
  ASSERT_TRUE(fan->IsWorking());
  EXPECT_TRUE(loopPlays(fan));

  // The client carried onto the bike trains there twice as fast.
  carryByClicks(h, *level, id, *bike);
  if (HasFatalFailure()) return;
  ASSERT_GE(stepUntil(h, 400, [&] { return bike->working; }), 0) << "the bike did not start";
  EXPECT_EQ(bike->client, clientById(*level, id));
  const int cycle = countUntil(h, 480, 200, [&] { return !bike->working; });
  EXPECT_NEAR(cycle, 501, 1);
  EXPECT_TRUE(fan->IsWorking());
}

TEST_F(BonusScenarioTest, AShoweredClientWalkingOutPastTheStallPays5UnderARisingPicture) {
  Harness h(Options());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  // No exercise on the floor: every client orders the shower alone.
  TGame* level =
      PlayLevel(h, kLevel, Floor(deviceEntry("DEVICE_SHOWER", 400, 250)), "", Equip(kShopUid));
  ASSERT_NE(level, nullptr);
  auto* shower = placed<gameSystem::deviceShower>(*level, kShower);
  auto* shop = placed<gameSystem::bonusShop>(*level, kShop);
  Plumo::TDevice* seat = placed<Plumo::TDevice>(*level, kSeat);
  ASSERT_NE(shower, nullptr);
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(seat, nullptr);

  const std::int32_t id = waitForReadyClient(h, *level, seat);
  ASSERT_GE(id, 0);
  EXPECT_TRUE(clientById(*level, id)->HasOrderFor(kShower));
  carryByClicks(h, *level, id, *shower);
  if (HasFatalFailure()) return;
  ASSERT_GE(stepUntil(h, 400, [&] { return shower->working; }), 0) << "the shower did not start";
  ASSERT_GE(countUntil(h, 280, 100, [&] { return !shower->working; }), 0);
  ASSERT_EQ(shop->customers, std::vector<std::int32_t>{id});
  EXPECT_TRUE(shop->moneyTweens.empty());

  // Done, it walks out to the exit, past the stall: it pays there.
  const int money = level->money;
  ASSERT_GE(stepUntil(h, 1500, [&] { return shop->customers.empty(); }), 0);
  const Client* c = clientById(*level, id);
  ASSERT_NE(c, nullptr) << "the client left without passing the stall";
  EXPECT_EQ(level->money, money + 5);
  ASSERT_EQ(shop->moneyTweens.size(), 1u);
  EXPECT_LE(c->x, shop->x + static_cast<float>(shop->width / 2));

  // The money picture fades in, then rises and fades out, and goes.
  int lowest = 0;
  const int gone = stepUntil(h, 600, [&] {
    if (!shop->moneyTweens.empty())
      lowest = std::min(lowest, shop->moneyTweens.front()->ChannelValue(TweenEffect::kOffsetY));
    return shop->moneyTweens.empty();
  });
  EXPECT_GE(gone, 0) << "the money picture stays";
  EXPECT_LE(lowest, -20);
  EXPECT_EQ(level->money, money + 5);
}

TEST_F(BonusScenarioTest, TheEnergyBarPlateTakes500OffAWaitingClientsWait) {
  Harness h(Options());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  TGame* level = PlayLevel(h, kLevel, Floor(deviceEntry("DEVICE_BIKE", 400, 300)), BikeOrders(),
                           Equip(kEnergyBarUid));
  ASSERT_NE(level, nullptr);
  auto* table = placed<gameSystem::bonusEnergyBar>(*level, kEnergyBar);
  Plumo::TDevice* seat = placed<Plumo::TDevice>(*level, kSeat);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(table->charges, 6);

  // A client waits on the seat until its wait is well above 500.
  const std::int32_t id = waitForReadyClient(h, *level, seat);
  ASSERT_GE(id, 0);
  ASSERT_GE(stepUntil(
                h, 1000,
                [&] {
                  const Client* c = clientById(*level, id);
                  return c == nullptr || c->wait >= 700;
                },
                kBatch),
            0);
  ASSERT_NE(clientById(*level, id), nullptr) << "the client left";

  // The plate picked up from the table and handed to the client.
  clickOn(h, *level, *table);
  ASSERT_EQ(level->GetHandObjectKindById(level->heldObjectId), Plumo::HAND_PLATE);
  EXPECT_FALSE(table->plateOnTable);
  const Client* c = clientById(*level, id);
  ASSERT_NE(c, nullptr);
  const std::int32_t before = c->wait;
  const std::size_t from = h.passes().size();
  clickClient(h, *level, id);
  c = clientById(*level, id);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->wait, before - 500 + kWaitStep * updatesSince(h, from));
  EXPECT_EQ(table->charges, 5);

  // The plate is still carried, drawn once under the pointer wherever it goes.
  const Plumo::HandObject* plate = level->FindHandObjectById(level->heldObjectId);
  ASSERT_NE(plate, nullptr);
  ASSERT_EQ(plate->handKind, Plumo::HAND_PLATE);
  const Look look =
      lookOf(plate->width, plate->height, [&](Plumo::Graphics& g) { table->DrawBars(g, 0, 0); });
  ASSERT_GT(look.color.size(), 200u);
  for (const Plumo::Point at : {Plumo::Point(300, 500), Plumo::Point(850, 220)}) {
    SCOPED_TRACE(testing::Message() << "pointer at " << at.x << ", " << at.y);
    h.mouseMove(at.x, at.y);
    ASSERT_TRUE(stepToFrame(h));
    const std::vector<Plumo::Point> places = placesOf(look, h.frame());
    ASSERT_EQ(places.size(), 1u) << "the plate is not drawn once";
    EXPECT_TRUE(covers(look, places.front(), at));
  }

  // A click on the table sends it home, where it lands.
  clickOn(h, *level, *table);
  ASSERT_GE(stepUntil(h, 500, [&] { return table->plateOnTable; }), 0);
  EXPECT_EQ(level->heldObjectId, -1);
  EXPECT_EQ(table->charges, 5);
}

TEST_F(BonusScenarioTest, AClientDroppedUnorderedIntoTheShowerCosts20AndLeavesWithoutPaying) {
  Harness h(Options());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  TGame* level = PlayLevel(
      h, kLevel,
      Floor(deviceEntry("DEVICE_BIKE", 400, 300) + ", " + deviceEntry("DEVICE_SHOWER", 700, 250)),
      BikeOrders(), Equip(-1));
  ASSERT_NE(level, nullptr);
  auto* shower = placed<gameSystem::deviceShower>(*level, kShower);
  Plumo::TDevice* seat = placed<Plumo::TDevice>(*level, kSeat);
  ASSERT_NE(shower, nullptr);
  ASSERT_NE(seat, nullptr);

  const std::int32_t id = waitForReadyClient(h, *level, seat);
  ASSERT_GE(id, 0);
  EXPECT_FALSE(clientById(*level, id)->HasOrderFor(kShower));
  const int money = level->money;
  const std::int32_t servedBefore = served(*level);
  carryByClicks(h, *level, id, *shower);
  if (HasFatalFailure()) return;
  ASSERT_GE(stepUntil(h, 400, [&] { return shower->working; }), 0) << "the shower did not start";
  EXPECT_EQ(level->money, money - 20);
  const Client* c = clientById(*level, id);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->leavesWithoutPay);
  EXPECT_FALSE(c->HasOrderFor(kBike));
  ASSERT_GE(countUntil(h, 280, 100, [&] { return !shower->working; }), 0);

  // It walks out and is gone, and nothing is paid for it.
  c = clientById(*level, id);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->state, Client::kLeavingClub);
  ASSERT_GE(stepUntil(
                h, 3000, [&] { return clientById(*level, id) == nullptr; }, kBatch),
            0)
      << "the client did not leave";
  runBatched(h, 200);
  EXPECT_EQ(level->money, money - 20);
  EXPECT_EQ(served(*level), servedBefore);
}

TEST_F(BonusScenarioTest, TheFreezeSpeedsTheStaffForItsPeriod) {
  Harness h(Options());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  TGame* level = PlayLevel(h, kLevel, Floor(""), BikeOrders(), Equip(kFreezeUid));
  ASSERT_NE(level, nullptr);
  auto* freeze = placed<gameSystem::bonusFreeze>(*level, Plumo::TDevice::kTypeFreeze);
  ASSERT_NE(freeze, nullptr);
  ASSERT_EQ(level->staffManager->staff.size(), 1u);
  ASSERT_NE(level->params, nullptr);
  ASSERT_FALSE(level->params->staffSpeeds.empty());
  const Plumo::Staff& member = *level->staffManager->staff[0];
  const float base = static_cast<float>(level->params->staffSpeeds.front());
  EXPECT_FLOAT_EQ(member.body.speed, base);

  const int charged = freeze->charge - 1;
  const int charging = countUntil(h, 2500 - charged - 20, 100, [&] { return freeze->charged; });
  ASSERT_GE(charging, 0) << "the freeze did not charge";
  EXPECT_EQ(charged + charging, 2500);
  EXPECT_FLOAT_EQ(member.body.speed, base);

  clickOn(h, *level, *freeze);
  ASSERT_TRUE(freeze->IsWorking());
  h.step();
  EXPECT_FLOAT_EQ(member.body.speed, base * 1.1f);
  // Sped up all through the period, which lasts 2000 updates.
  bool steady = true;
  const int period = countUntil(h, 1980, 100, [&] {
    if (freeze->IsWorking() && member.body.speed != base * 1.1f) steady = false;
    return !freeze->IsWorking();
  });
  EXPECT_NEAR(period + 2, 2000, 2);
  EXPECT_TRUE(steady);
  EXPECT_GE(stepUntil(h, 3, [&] { return member.body.speed == base; }), 0);
  EXPECT_FALSE(loopPlays(freeze));
}

TEST_F(BonusScenarioTest, TheAdvertisingRobotBringsAnExtraArrival) {
  Harness h(Options());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  TGame* level = PlayLevel(h, kLevel, Floor(""), BikeOrders(), Equip(kAdvertRobotUid));
  ASSERT_NE(level, nullptr);
  auto* robot = placed<gameSystem::robotAdvert>(*level, kAdvertRobot);
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(robot->position.y, 38);
  Plumo::ClientsManager& clients = *level->clientsManager;

  // A regular arrival arms it; the extra client follows once the spawn timer's square reaches
  // the next interval.
  ASSERT_GE(stepUntil(
                h, 2000, [&] { return robot->extraClientArmed; }, kBatch),
            0)
      << "no regular arrival";
  const std::int32_t extraId = clients.nextClientId;
  const std::int32_t interval = clients.spawnInterval;
  std::int32_t due = 0;
  while (due * due < interval) ++due;
  ASSERT_GE(stepUntil(h, 100, [&] { return !robot->extraClientArmed; }), 0);
  EXPECT_NEAR(clients.spawnCounter, due, 1);
  EXPECT_EQ(clients.nextClientId, extraId + 1);
  EXPECT_NE(clientById(*level, extraId), nullptr);
  EXPECT_EQ(robot->position.y, 38);
}

}  // namespace

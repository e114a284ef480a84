// A towel or a juice made at its table and handed to a client along every road the player has
// (its flight to the client, the table serving the client at it, a drop on the client's machine,
// on the shower and on the relax chair, and its flight home to the client at the table; a flight
// to a client carried away from the other table meanwhile, and one to a client while another sits
// down at its table), and the energy-bar plate along its own: after each the right client is
// served once, the sale counted once, the item gone from the level and the hand, each table names
// only its own item, and the table shows its sign again and makes the next item on a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/devices/bonuses/bonusEnergyBar.h"
#include "game/devices/kinds/deviceRelaxChair.h"
#include "game/devices/kinds/deviceShower.h"
#include "game/devices/kinds/deviceTable.h"
#include "tests/game/devices/KindsSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/game/TaskTestSupport.h"

using devicetest::KindsBench;
using gameSystem::deviceTable;
using testsupport::PointAt;

namespace {

constexpr std::int32_t kJuice = 21;
constexpr std::int32_t kTowel = 22;
constexpr std::int32_t kTrack = 9;

class HandOverTest : public KindsBench {
 protected:
  void SetUp() override {
    KindsBench::SetUp();
    juice = Table(true, 100, 200);
    towel = Table(false, 300, 200);
    track = Make(kTrack, 500, 200);
    shower = Place<gameSystem::deviceShower>("DEVICE_SHOWER", 700, 50);
    chair = Place<gameSystem::deviceRelaxChair>("DEVICE_RELAX_CHAIR", 800, 300);
    plates = Place<gameSystem::bonusEnergyBar>("BONUS_ENERGY_BAR", 400, 500);
    ASSERT_NE(track, nullptr);
    ASSERT_NE(shower, nullptr);
    ASSERT_NE(chair, nullptr);
    ASSERT_NE(plates, nullptr);
    // The level ticks on a record of its own, and the sell tasks keep its door open.
    Level().record = &mRecord;
    juiceSales = &tasktest::AddTask(Tasks(), Plumo::TASK_SELL, 100, 0);
    towelSales = &tasktest::AddTask(Tasks(), Plumo::TASK_SELL, 100, 1);
  }
  void TearDown() override {
    auto& devices = Registry().devices;
    for (const auto& t : mTables)
      devices.erase(std::remove(devices.begin(), devices.end(), t.get()), devices.end());
    mTables.clear();
    KindsBench::TearDown();
  }
  // A table at (x, y) with its own sign pictures, owned by the test.
  deviceTable* Table(bool isJuice, int x, int y) {
    std::unique_ptr<deviceTable> table;
    if (isJuice) {
      table = std::make_unique<gameSystem::deviceJuice>();
    } else {
      table = std::make_unique<gameSystem::deviceTowel>();
    }
    PointAt(table->scaleBackImage, bar);
    PointAt(table->brokenSign, sign);
    table->Load(x, y, 6);
    table->typeId = isJuice ? kJuice : kTowel;
    PointAt(table->orderSign, Picture(40, 40));
    PointAt(table->orderSignOver, Picture(40, 40));
    Registry().devices.push_back(table.get());
    mTables.push_back(std::move(table));
    return mTables.back().get();
  }
  // Ticks of the running level.
  void Tick(int ticks) {
    Level().stopped = 0;
    for (int i = 0; i < ticks; ++i) Level().Update();
  }
  // The sign of the table is drawn: the player can order the next item.
  static bool ShowsItsSign(deviceTable& table) {
    testsupport::RecordingPlumoGraphics g;
    table.Draw(g);
    for (const auto& call : g.mCalls)
      if (call.image == table.orderSignOver.Get() || call.image == table.orderSign.Get())
        return true;
    return false;
  }
  // A click on the table's sign and the level's ticks until the item lies there; null when the
  // table did not make one.
  Plumo::HandObject* MakeItem(deviceTable& table) {
    table.MouseEnter();
    table.MouseDown();
    table.MouseLeave();
    if (!table.working) return nullptr;
    for (int i = 0; i < 400 && table.handObjectId == -1; ++i) Tick(1);
    return Level().FindHandObjectById(table.handObjectId);
  }
  // An item made at the table, picked up, and sent flying by a click on a client with these open
  // items seated at `place` meanwhile; no client when the item is not on its way.
  struct Sent {
    std::int32_t id = -1;
    Plumo::Client* who = nullptr;
  };
  Sent SendItem(deviceTable& table, Plumo::TDevice* place, const std::vector<std::int32_t>& types) {
    Plumo::HandObject* item = MakeItem(table);
    if (item == nullptr) return {};
    Plumo::Client& who = At(place, types);
    item->MouseDown();
    who.HandleClick();
    if (Level().transfers.size() != 1) return {};
    return {item->instanceId, &who};
  }
  // A client with these open items and patience to spare at the device.
  Plumo::Client& At(Plumo::TDevice* device, const std::vector<std::int32_t>& types) {
    Plumo::Client& who = Seat(device, types);
    who.locked = false;
    who.wait = 0;
    who.patienceLimit = 3000;
    return who;
  }
  static bool Wants(const Plumo::Client& who, std::int32_t type) {
    const std::vector<std::int32_t> open = OpenItems(who);
    return std::find(open.begin(), open.end(), type) != open.end();
  }
  // The device, and the table's client, leave for the next road.
  static void Leave(Plumo::TDevice* device) {
    if (device->client != nullptr) device->client->device = nullptr;
    device->client = nullptr;
  }
  Plumo::TaskRecord& SalesOf(std::int32_t type) {
    return type == kJuice ? *juiceSales : *towelSales;
  }
  // The table names no item, or one it made itself.
  bool NamesOnlyItsOwn(const deviceTable& table) {
    if (table.handObjectId == -1) return true;
    const Plumo::HandObject* item = Level().FindHandObjectById(table.handObjectId);
    return item != nullptr && item->holder == &table && item->handKind == table.Kind().handKind;
  }
  // The table shows its sign and makes an item other than `id` on a click; that item is put away,
  // so the next road starts from an empty table.
  void ExpectTheNextItemOnAClick(deviceTable& table, std::int32_t id) {
    EXPECT_TRUE(ShowsItsSign(table));
    Plumo::HandObject* next = MakeItem(table);
    EXPECT_NE(next, nullptr) << "the table takes no click";
    if (next != nullptr) {
      EXPECT_NE(next->instanceId, id);
      next->MarkTaken();
      next->MarkDelivered();
    }
    table.handObjectId = -1;
    Tick(3);
  }
  // Ticks until the client at the table no longer wants its item (the table makes one and hands
  // it over); false when it still does.
  bool ServedAtTable(const Plumo::Client& who, std::int32_t type) {
    for (int i = 0; i < 500 && Wants(who, type); ++i) Tick(1);
    return !Wants(who, type);
  }

  gameSystem::levelsSystem::LevelRecord mRecord;
  std::vector<std::unique_ptr<deviceTable>> mTables;
  deviceTable* juice = nullptr;
  deviceTable* towel = nullptr;
  gameSystem::deviceExercise* track = nullptr;
  gameSystem::deviceShower* shower = nullptr;
  gameSystem::deviceRelaxChair* chair = nullptr;
  gameSystem::bonusEnergyBar* plates = nullptr;
  Plumo::TaskRecord* juiceSales = nullptr;
  Plumo::TaskRecord* towelSales = nullptr;
};

TEST_F(HandOverTest, EveryRoadServesTheClientAndTheTableMakesTheNextItem) {
  // Each road hands the carried item to the client at its place (the table's own client where
  // the place is null).
  struct Road {
    const char* name;
    Plumo::TDevice* place;
    std::function<void(Plumo::Client&, Plumo::TDevice*)> give;
  };
  const auto dropOn = [](Plumo::Client&, Plumo::TDevice* place) { place->MouseDown(); };
  const Road roads[] = {
      {"drop on the machine", track, dropOn},
      {"drop on the shower", shower, dropOn},
      {"drop on the relax chair", chair, dropOn},
      {"flight to the client", track,
       [this](Plumo::Client& who, Plumo::TDevice*) {
         who.HandleClick();
         ASSERT_EQ(Level().transfers.size(), 1u);
         ASSERT_GT(Land(), 0);
       }},
      {"the table serves its client", nullptr,
       [this](Plumo::Client&, Plumo::TDevice*) { Tick(1); }},
      {"sent back to the table its client stands at", nullptr,
       [this](Plumo::Client&, Plumo::TDevice*) {
         Level().FindHandObjectById(Level().heldObjectId)->ReturnToHolder();
         ASSERT_GT(Land(), 0);
       }},
  };

  for (deviceTable* table : {juice, towel}) {
    const std::int32_t type = table->typeId;
    Plumo::TaskRecord& sales = SalesOf(type);
    for (const Road& road : roads) {
      SCOPED_TRACE(testing::Message() << (type == kJuice ? "juice, " : "towel, ") << road.name);
      Plumo::TDevice* place = road.place != nullptr ? road.place : table;
      Plumo::HandObject* item = MakeItem(*table);
      ASSERT_NE(item, nullptr) << "the table made no item";
      const std::int32_t id = item->instanceId;
      Plumo::Client& who = At(place, {type, kTrack});
      // Picked up from the table with a left click.
      item->MouseDown();
      ASSERT_EQ(Level().heldObjectId, id);
      const std::int32_t sold = sales.counter;

      road.give(who, place);
      if (HasFatalFailure()) return;
      EXPECT_FALSE(Wants(who, type)) << "not served";
      EXPECT_TRUE(Wants(who, kTrack));
      EXPECT_EQ(sales.counter, sold + 1);
      EXPECT_EQ(Level().heldObjectId, -1) << "still in the hand";
      EXPECT_EQ(table->handObjectId, -1) << "the table still holds it";
      Tick(3);
      EXPECT_EQ(Level().FindHandObjectById(id), nullptr) << "still in the level";
      Leave(place);
      ExpectTheNextItemOnAClick(*table, id);
    }
  }
}

// An item sent to a client at the other table, who is carried to the track while it flies, lands
// where nobody wants it: it lies on its own table again, and the other table neither names it nor
// sells it to its next client; dropped on the track, it reaches its client.
TEST_F(HandOverTest, AnItemNobodyTakesAtTheOtherTableGoesBackToItsOwn) {
  for (auto [table, other] : {std::pair{juice, towel}, std::pair{towel, juice}}) {
    const std::int32_t type = table->typeId;
    const std::int32_t otherType = other->typeId;
    SCOPED_TRACE(type == kJuice ? "juice" : "towel");
    Plumo::TaskRecord& sales = SalesOf(type);
    Plumo::TaskRecord& otherSales = SalesOf(otherType);
    const std::int32_t sold = sales.counter;
    const std::int32_t otherSold = otherSales.counter;
    const Sent sent = SendItem(*table, other, {type, kTrack});
    ASSERT_NE(sent.who, nullptr) << "not sent";
    const std::int32_t id = sent.id;
    Plumo::Client& who = *sent.who;
    // Carried to the track while the item flies.
    who.HandleClick();
    ASSERT_EQ(Clients().heldClient, &who) << "not picked up";
    track->MouseDown();
    ASSERT_EQ(Level().transfers.size(), 2u) << "not carried";
    ASSERT_GT(Land(), 0);
    ASSERT_EQ(track->client, &who);

    EXPECT_EQ(table->handObjectId, id) << "not back on its table";
    EXPECT_TRUE(NamesOnlyItsOwn(*other)) << "the other table names it";
    EXPECT_TRUE(Wants(who, type));
    // The other table's next client waits for an item of that table's own.
    Plumo::Client& next = At(other, {otherType});
    Tick(1);
    EXPECT_TRUE(Wants(next, otherType)) << "sold the item from the other table";
    EXPECT_EQ(sales.counter, sold);
    EXPECT_EQ(otherSales.counter, otherSold);
    EXPECT_TRUE(NamesOnlyItsOwn(*table));
    EXPECT_TRUE(NamesOnlyItsOwn(*other));

    // Picked up again and dropped on the track, it reaches its client training there.
    Level().FindHandObjectById(id)->MouseDown();
    ASSERT_EQ(Level().heldObjectId, id) << "not picked up again";
    track->MouseDown();
    EXPECT_FALSE(Wants(who, type)) << "not served";
    EXPECT_EQ(sales.counter, sold + 1);
    EXPECT_EQ(table->handObjectId, -1);
    Leave(track);
    EXPECT_TRUE(ServedAtTable(next, otherType));
    EXPECT_EQ(otherSales.counter, otherSold + 1);
    EXPECT_EQ(sales.counter, sold + 1);
    Leave(other);
    Tick(3);
    EXPECT_EQ(Level().FindHandObjectById(id), nullptr) << "still in the level";
    EXPECT_TRUE(NamesOnlyItsOwn(*table));
    EXPECT_TRUE(NamesOnlyItsOwn(*other));
    ExpectTheNextItemOnAClick(*table, id);
    ExpectTheNextItemOnAClick(*other, -1);
  }
}

// An item flying to a client at the track is not handed by its table to another client who sits
// down there meanwhile: the first is served by it, the second by the next item the table makes.
TEST_F(HandOverTest, AnItemOnItsWayIsNotHandedToAClientWhoSitsAtItsTable) {
  for (deviceTable* table : {juice, towel}) {
    const std::int32_t type = table->typeId;
    SCOPED_TRACE(type == kJuice ? "juice" : "towel");
    Plumo::TaskRecord& sales = SalesOf(type);
    const std::int32_t sold = sales.counter;
    const Sent sent = SendItem(*table, track, {type, kTrack});
    ASSERT_NE(sent.who, nullptr) << "not sent";
    const std::int32_t id = sent.id;
    Plumo::Client& first = *sent.who;
    Plumo::Client& second = At(table, {type});
    Tick(1);
    EXPECT_TRUE(Wants(second, type)) << "handed over on its way";
    ASSERT_GT(Land(), 0);
    EXPECT_FALSE(Wants(first, type)) << "never served";
    EXPECT_EQ(sales.counter, sold + 1);
    EXPECT_EQ(table->handObjectId, -1);
    Tick(3);
    EXPECT_EQ(Level().FindHandObjectById(id), nullptr) << "still in the level";
    Leave(track);

    EXPECT_TRUE(ServedAtTable(second, type));
    EXPECT_EQ(sales.counter, sold + 2);
    EXPECT_TRUE(NamesOnlyItsOwn(*juice));
    EXPECT_TRUE(NamesOnlyItsOwn(*towel));
    Leave(table);
    Tick(3);
    ExpectTheNextItemOnAClick(*table, id);
  }
}

// A towel or a juice flying to a client, or back to its table, is drawn once on its way: by the
// level's overlay, not on its table as well.
TEST_F(HandOverTest, AnItemInFlightIsDrawnOnceOnItsWay) {
  for (deviceTable* table : {juice, towel}) {
    SCOPED_TRACE(table->typeId);
    Plumo::HandObject* item = MakeItem(*table);
    ASSERT_NE(item, nullptr);
    Plumo::PlumoImage* look = Picture(20, 30);
    item->images.resize(1);
    PointAt(item->images.front(), look);
    // The pictures of the item the table and the level's overlay draw.
    const auto drawn = [&] {
      testsupport::RecordingPlumoGraphics g;
      table->Draw(g);
      Level().DrawOverlay(&g);
      return std::count_if(g.mCalls.begin(), g.mCalls.end(),
                           [&](const auto& call) { return call.image == look; });
    };
    const auto onItsWay = [&] {
      Level().stopped = 0;
      for (int frame = 0; frame < 3; ++frame) Level().UpdateF(1.0f);
      EXPECT_EQ(Level().transfers.size(), 1u) << "not on its way";
      return drawn();
    };
    EXPECT_EQ(drawn(), 1) << "on its table";
    // Sent back from the hand, it flies home.
    item->MouseDown();
    ASSERT_EQ(Level().heldObjectId, item->instanceId);
    item->ReturnToHolder();
    EXPECT_EQ(onItsWay(), 1) << "flying home";
    ASSERT_GT(Land(), 0);
    EXPECT_EQ(drawn(), 1) << "home again";
    // Sent to the client who wants it.
    Plumo::Client& who = At(track, {table->typeId});
    item->MouseDown();
    who.HandleClick();
    EXPECT_EQ(onItsWay(), 1) << "flying to the client";
    ASSERT_GT(Land(), 0);
    EXPECT_FALSE(Wants(who, table->typeId));
    EXPECT_EQ(drawn(), 0) << "handed over";
    Tick(3);
    Leave(track);
  }
}

// A client in its last patience points takes no click: a glass dropped on its machine, its
// shower or its chair stays in the hand, and the table keeps it.
TEST_F(HandOverTest, AClientOutOfPatienceIsRefusedWhereverTheGlassIsDropped) {
  for (Plumo::TDevice* place :
       {static_cast<Plumo::TDevice*>(track), static_cast<Plumo::TDevice*>(shower),
        static_cast<Plumo::TDevice*>(chair)}) {
    SCOPED_TRACE(place->typeId);
    Plumo::HandObject* item = MakeItem(*juice);
    ASSERT_NE(item, nullptr);
    Plumo::Client& who = At(place, {kJuice});
    who.wait = who.patienceLimit - 100;
    item->MouseDown();
    place->MouseDown();
    EXPECT_EQ(Level().heldObjectId, item->instanceId);
    EXPECT_EQ(Level().clickConsumed, 0);
    EXPECT_TRUE(Wants(who, kJuice));
    EXPECT_EQ(juiceSales->counter, 0);
    // With patience to spare the same drop serves it.
    who.wait = who.patienceLimit - 200;
    place->MouseDown();
    EXPECT_FALSE(Wants(who, kJuice));
    EXPECT_EQ(juiceSales->counter, 1);
    EXPECT_EQ(juice->handObjectId, -1);
    juiceSales->counter = 0;
    Level().clickConsumed = 0;
    Tick(3);
    Leave(place);
  }
}

// The plate goes from its table to the clients' hands and back, never sold: dropped on a machine
// it stays in the hand, a click on a client gives a bar, and sent back it lies on its table again
// and is picked up anew.
TEST_F(HandOverTest, ThePlateGoesHomeAndIsPickedUpAgain) {
  Plumo::Client& who = At(track, {kJuice});
  who.wait = 900;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    plates->MouseDown();
    const std::int32_t plate = Level().heldObjectId;
    ASSERT_EQ(Level().GetHandObjectKindById(plate), Plumo::HAND_PLATE) << "not picked up";
    track->MouseDown();
    EXPECT_EQ(Level().heldObjectId, plate);
    const std::int32_t wait = who.wait;
    const std::int32_t charges = plates->charges;
    who.HandleClick();
    EXPECT_LT(who.wait, wait);
    EXPECT_EQ(plates->charges, charges - 1);
    EXPECT_TRUE(Wants(who, kJuice));
    // A right click sends it home.
    Level().FindHandObjectById(plate)->ReturnToHolder();
    ASSERT_GT(Land(), 0);
    Tick(3);
    EXPECT_EQ(Level().heldObjectId, -1);
    EXPECT_TRUE(plates->plateOnTable);
    EXPECT_EQ(plates->handObjectId, -1);
    EXPECT_EQ(Level().FindHandObjectById(plate), nullptr);
    EXPECT_EQ(juiceSales->counter + towelSales->counter, 0);
    who.wait = 900;
  }
}

}  // namespace

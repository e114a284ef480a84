/*
 * Follows the juice and towel tables through their shared base: a click on the sign or a waiting
 * client starts a cycle, the cycle leaves an item on the table, and the item goes to a client who
 * ordered it. Around that it checks the work sound, the particle effect, the help of staff, the
 * tutorial steps and the drawing. The tables belong to the fixture but are also listed in the
 * device registry, and the level is pointed at the fixture's own particle system, so the order of
 * teardown matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/devices/kinds/deviceTable.h"
#include "game/shell/particles/ParticleSystem.h"
#include "tests/game/devices/KindsSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/game/TaskTestSupport.h"

using devicetest::KindsBench;
using gameSystem::deviceJuice;
using gameSystem::deviceTable;
using gameSystem::deviceTowel;
using testsupport::PointAt;

namespace {

class TableTest : public KindsBench {
 protected:
  void SetUp() override {
    KindsBench::SetUp();
    particles.Init();
    // The level's own particle system is remembered so that TearDown can hand it back before the
    // base class takes the level down.
    mLevelParticles = Level().particles;
    Level().particles = &particles;
    sound = WorkSound();
  }
  void TearDown() override {
    // The tables go first, while the level still points at the fixture's particles, because a
    // table destroyed in mid-cycle has to stop its effect there.
    DropTables();
    Level().particles = mLevelParticles;
    KindsBench::TearDown();
  }
  // The test's tables leave the registry (which owns the rest) and are deleted.
  void DropTables() {
    // The raw pointers leave the registry before clear() deletes the tables, so the registry is
    // not left with dangling entries.
    auto& devices = Registry().devices;
    for (const auto& t : tables)
      devices.erase(std::remove(devices.begin(), devices.end(), t.get()), devices.end());
    tables.clear();
  }
  // A table of that kind at (100, 200) with the bench's bar and sign and its work sound, owned
  // by the test.
  deviceTable* Table(bool juice) {
    std::unique_ptr<deviceTable> table;
    if (juice) {
      table = std::make_unique<deviceJuice>();
    } else {
      table = std::make_unique<deviceTowel>();
    }
    // The pictures must be in place before Load, which works out the bar and sign positions from
    // their sizes.
    PointAt(table->scaleBackImage, bar);
    PointAt(table->brokenSign, sign);
    table->Load(100, 200, 6);
    // The table is built directly, so its type is set by hand: 21 and 22 are the same numbers
    // clients use to order juice and a towel.
    table->typeId = juice ? 21 : 22;
    Registry().devices.push_back(table.get());
    DeviceSoundRegistry::Instance().Register(table.get(), sound);
    // Moving the unique_ptr leaves the table at its address, so the pointers already registered
    // stay valid. The local pointer is empty afterwards, hence the return through tables.back().
    tables.push_back(std::move(table));
    return tables.back().get();
  }
  // The table with its sign clicked: a cycle runs.
  deviceTable* Started(bool juice) {
    deviceTable* t = Table(juice);
    // The pointer has to enter first; a click without the hover starts nothing.
    t->MouseEnter();
    t->MouseDown();
    return t;
  }
  // The table's work loop plays.
  bool Playing(const deviceTable* t) {
    // A negative id means there is no sample and is ruled out before the cast to unsigned.
    const std::int32_t id = DeviceSoundRegistry::Instance().SampleOf(t);
    return id >= 0 && mSounds->IsSamplePlaying(static_cast<std::uint32_t>(id));
  }
  // The effect follows its owner and has not been asked to stop.
  bool Running(std::int32_t effectId) const {
    // An effect whose record is already gone counts as not running.
    for (const ParticleSystem::EffectRecord& r : particles.GetEffects())
      if (r.id == effectId) return r.following && !r.stopRequested;
    return false;
  }

  // Declared before the tables, so it is destroyed after them if any are still left.
  ParticleSystem particles;
  ParticleSystem* mLevelParticles = nullptr;
  std::string sound;
  std::vector<std::unique_ptr<deviceTable>> tables;
};

TEST_F(TableTest, EachTableLaysItselfOut) {
  // The bar background is 61 x 11 and the broken sign 41 x 37: their halves truncate.
  const struct {
    bool juice;
    float barX, barY, fxX, fxY;
    int itemDx, itemDy;
  } cases[] = {{true, 106, 330, 123, 286, 13, 45}, {false, 116, 300, 146, 226, 9, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.juice);
    deviceTable* t = Table(c.juice);
    EXPECT_EQ(t->GetRect(), Plumo::Rect(100, 200, 128, 128));
    EXPECT_EQ(t->walkPointX, 208.0f);
    EXPECT_EQ(t->walkPointY, 259.0f);
    EXPECT_EQ(t->spot1X, 120.0f);
    EXPECT_EQ(t->spot1Y, 328.0f);
    EXPECT_EQ(t->barX, c.barX);
    EXPECT_EQ(t->barY, c.barY);
    // The sign is 41 x 37 with integer halves 20 and 18, so (103, 243) puts its centre at (123,
    // 261).
    EXPECT_EQ(t->signX, 103.0f);
    EXPECT_EQ(t->signY, 243.0f);
    // The order sign's size makes the rectangle the pointer is tested against.
    Plumo::PlumoImage* order = t->orderSign.Get();
    EXPECT_EQ(t->hoverRect,
              Plumo::Rect(103, 243, order ? order->GetWidth() : 0, order ? order->GetHeight() : 0));
    EXPECT_EQ(t->makingFxPos[0], c.fxX);
    EXPECT_EQ(t->makingFxPos[1], c.fxY);
    EXPECT_EQ(t->plateOffsetX, c.itemDx);
    EXPECT_EQ(t->plateOffsetY, c.itemDy);
    EXPECT_EQ(t->workLength, 200);
    EXPECT_EQ(t->clickPriority, 6);
    EXPECT_EQ(t->handObjectId, -1);
    EXPECT_FALSE(t->wears);
    EXPECT_FALSE(t->takesClients);
    EXPECT_EQ(t->makingFxId, -1);
    using Cells = std::vector<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(t->cellsA, (Cells{{1, 0}, {0, 1}, {1, 2}}));
  }
}

TEST_F(TableTest, OnlyAnEmptyHandedSignClickStartsOneCycle) {
  deviceTable* t = Table(true);
  t->MouseDown();
  EXPECT_FALSE(t->working);  // inside the table but not over the sign
  t->MouseEnter();
  // For each kind of load the click must be refused; the hand is emptied after each try so that
  // the loads do not mix.
  for (std::int32_t carried : {Plumo::HAND_CLIENT, Plumo::HAND_JUICE, Plumo::HAND_STAFF}) {
    SCOPED_TRACE(carried);
    Carry(carried, carried == Plumo::HAND_CLIENT ? &NewClient({21}) : nullptr);
    t->MouseDown();
    EXPECT_FALSE(t->working);
    Level().heldObjectId = -1;
    Clients().heldClient = nullptr;
  }
  // A carried item already on its way to the table.
  auto* flying = new TGame::FlyingTransfer{Plumo::Object::kKindItem, t};
  // The hand is empty here, so only the pending transfer can block the click. The test owns the
  // transfer and takes it off the list before deleting it.
  Level().transfers.push_back(flying);
  t->MouseDown();
  EXPECT_FALSE(t->working);
  Level().transfers.clear();
  delete flying;

  EXPECT_FALSE(Playing(t));
  t->MouseDown();
  // The second click hits a table already at work and must leave the running cycle as it is.
  t->MouseDown();
  EXPECT_TRUE(t->working);
  EXPECT_TRUE(t->tableSoundOn);
  EXPECT_TRUE(Playing(t));
  EXPECT_FALSE(t->clientWorking);
  t->MouseLeave();
  EXPECT_FALSE(t->signHovered);
}

TEST_F(TableTest, ACycleMakesAnItemWithItsEffectAndSound) {
  const struct {
    bool juice;
    int kind;
  } cases[] = {{true, Plumo::HAND_JUICE}, {false, Plumo::HAND_TOWEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.juice);
    deviceTable* t = Started(c.juice);
    t->Update();
    ASSERT_TRUE(t->makingFxOn);
    ASSERT_TRUE(Running(t->makingFxId));
    const ParticleSystem::EffectRecord& effect = particles.GetEffects().back();
    // The effect follows the table through pointers to its position fields, so it must not go on
    // following once the table is gone.
    EXPECT_EQ(effect.ownerX, &t->makingFxPos[0]);
    EXPECT_EQ(effect.ownerY, &t->makingFxPos[1]);
    EXPECT_FALSE(effect.picture);
    // The id is kept because the table resets its own to -1 when the cycle ends.
    const std::int32_t effectId = t->makingFxId;
    // One update was made above, hence the + 1. With a workLength of 200 the cycle ends only when
    // progress passes 200, on tick 201.
    EXPECT_EQ(RunCycle(t) + 1, 201);
    EXPECT_FALSE(t->makingFxOn);
    EXPECT_EQ(t->makingFxId, -1);
    EXPECT_FALSE(Running(effectId));
    EXPECT_FALSE(t->tableSoundOn);
    EXPECT_FALSE(Playing(t));
    Plumo::HandObject* item = Level().FindHandObjectById(t->handObjectId);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->handKind, c.kind);
    EXPECT_EQ(item->parameter, 106);
    EXPECT_EQ(item->kind, Plumo::Object::kKindItem);
    EXPECT_EQ(item->clickPriority, 200);
    EXPECT_EQ(item->holder, t);
    // The item starts at the table's corner; drawing the table is what moves it to its place on
    // top.
    EXPECT_EQ(item->x, 100.0f);
    EXPECT_EQ(item->y, 200.0f);
    EXPECT_EQ(item->offsetX, 0);
    EXPECT_EQ(item->offsetY, 0);
    // With the item lying there, no new cycle.
    t->MouseDown();
    EXPECT_FALSE(t->working);
    // Unreserve empties the table even though 0 is passed instead of the item's id; Reserve puts
    // the given id back.
    t->Unreserve(0);
    EXPECT_EQ(t->handObjectId, -1);
    t->Reserve(item->instanceId);
    EXPECT_EQ(t->handObjectId, item->instanceId);
  }
}

TEST_F(TableTest, WithStaffTheCycleIsThreeTimesAsFast) {
  deviceTable* t = Table(false);
  Plumo::Staff* helper = Hire();
  // The helper is marked as busy so that its release at the end of the cycle can be seen.
  helper->available = false;
  helper->dispatched = true;
  t->staff = helper;
  t->MouseEnter();
  t->MouseDown();
  // Progress grows by 3 a tick: 66 ticks give 198, and the 67th passes 200.
  EXPECT_EQ(RunCycle(t), 67);
  // No client is waiting: the helper is free again.
  EXPECT_TRUE(helper->available);
  EXPECT_FALSE(helper->dispatched);
}

TEST_F(TableTest, AWaitingClientIsServedAndAnotherItemStartsForIt) {
  Plumo::TaskRecord& sold = tasktest::AddTask(Tasks(), Plumo::TASK_SELL, 5, 0);
  deviceTable* t = Started(true);
  RunCycle(t);
  Plumo::HandObject* item = Level().FindHandObjectById(t->handObjectId);
  ASSERT_NE(item, nullptr);
  Plumo::Client& thirsty = Seat(t, {21, 21});
  // One update hands over the finished juice, strikes one of the two orders and starts the next
  // cycle, without a click on the sign.
  t->Update();
  EXPECT_EQ(sold.counter, 1);
  EXPECT_TRUE(item->IsTaken());
  EXPECT_TRUE(item->IsDelivered());
  EXPECT_EQ(OpenItems(thirsty), (std::vector<std::int32_t>{21}));
  // Still thirsty: a new locked cycle, without the work sound.
  EXPECT_TRUE(t->working);
  EXPECT_TRUE(t->clientWorking);
  EXPECT_TRUE(thirsty.locked);
  EXPECT_FALSE(Playing(t));
  // A staff member helps; the client still wants juice when the item is ready, so it stays.
  Plumo::Staff* helper = Hire();
  helper->available = false;
  t->staff = helper;
  RunCycle(t);
  EXPECT_FALSE(thirsty.locked);
  EXPECT_FALSE(t->clientWorking);
  EXPECT_NE(t->handObjectId, -1);
  // The helper is kept on because the client's second order is still open when the cycle ends.
  EXPECT_FALSE(helper->available);
  t->client = nullptr;
}

TEST_F(TableTest, AClientWhoLeftMidCycleStillFreesTheStaff) {
  deviceTable* t = Table(false);
  Seat(t, {22});
  // The seated client's order is enough to start the cycle.
  t->Update();
  ASSERT_TRUE(t->working);
  Plumo::Staff* helper = Hire();
  helper->available = false;
  helper->dispatched = true;
  t->staff = helper;
  // With the client gone, the end of the cycle has no order to look at, but it must still release
  // the helper.
  t->client = nullptr;
  RunCycle(t);
  EXPECT_TRUE(helper->available);
  EXPECT_FALSE(helper->dispatched);
}

TEST_F(TableTest, AnItemLostFromTheLevelOnlyClearsTheTable) {
  Plumo::TaskRecord& sold = tasktest::AddTask(Tasks(), Plumo::TASK_SELL, 5, 1);
  deviceTable* t = Table(false);
  // No hand object has this id, so the lookup fails. The table must drop the id and go on as if it
  // were empty.
  t->handObjectId = 77;
  Plumo::Client& c = Seat(t, {22});
  t->Update();
  // Nothing is handed over or sold; the client's towel is made anew.
  EXPECT_EQ(sold.counter, 0);
  EXPECT_EQ(OpenItems(c), (std::vector<std::int32_t>{22}));
  EXPECT_TRUE(t->working);
  EXPECT_NE(t->handObjectId, 77);
  t->client = nullptr;
}

TEST_F(TableTest, OnlyTheJuiceTableMovesTheTutorialOn) {
  for (bool juice : {true, false}) {
    SCOPED_TRACE(juice);
    // The steps are set again on each pass. Finishing a juice leads to the second step and serving
    // it to the last, while the towel table must stay on the first.
    testsupport::SetTutorialSteps(
        {"GAME_THIRD_TUTORIAL_WAIT_FOR_JUICE_COOKED", "GameWaitForCustomerOnDeviceJuice", "end"});
    deviceTable* t = Started(juice);
    RunCycle(t);
    EXPECT_EQ(
        gameSystem::tutorial::Instance().GetCurrentStepName(),
        juice ? "GameWaitForCustomerOnDeviceJuice" : "GAME_THIRD_TUTORIAL_WAIT_FOR_JUICE_COOKED");
    Seat(t, {juice ? 21 : 22});
    t->Update();
    EXPECT_EQ(gameSystem::tutorial::Instance().GetCurrentStepName(),
              juice ? "end" : "GAME_THIRD_TUTORIAL_WAIT_FOR_JUICE_COOKED");
    t->client = nullptr;
  }
}

TEST_F(TableTest, ATableDestroyedMidCycleTakesItsEffectAlong) {
  deviceTable* t = Started(true);
  // Fifty of the 201 ticks, so the effect is still running when the table is destroyed.
  for (int i = 0; i < 50; ++i) t->Update();
  ASSERT_TRUE(t->makingFxOn);
  const std::int32_t effectId = t->makingFxId;
  DropTables();
  EXPECT_FALSE(Running(effectId));
  // Stepping the particles after the table's death makes sure that the stopped effect can still
  // run out without its owner.
  for (int i = 0; i < 20; ++i) {
    particles.Update();
    particles.Tick(1.0f);
  }
}

TEST_F(TableTest, DrawsTableItemOrSignAndTheBar) {
  const struct {
    bool juice;
    int itemX, itemY;
  } cases[] = {{true, 113, 245}, {false, 109, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.juice);
    deviceTable* t = Table(c.juice);
    Plumo::PlumoImage* table = Picture(128, 128);
    Plumo::PlumoImage* hovered = Picture(40, 40);
    Plumo::PlumoImage* idle = Picture(40, 40);
    PointAt(t->tableImage, table);
    // The expectations below fix the roles: orderSign is drawn while the pointer is over the sign,
    // orderSignOver while it is elsewhere.
    PointAt(t->orderSign, hovered);
    PointAt(t->orderSignOver, idle);
    testsupport::RecordingPlumoGraphics g;
    // Draws afresh and returns the arguments of the first call with that picture; an empty vector
    // means it was not drawn.
    const auto drawn = [&](Plumo::PlumoImage* image) {
      g.mCalls.clear();
      t->Draw(g);
      for (const auto& call : g.mCalls)
        if (call.image == image) return call.args;
      return std::vector<std::int32_t>{};
    };
    EXPECT_EQ(drawn(table), (std::vector<std::int32_t>{100, 200}));
    EXPECT_EQ(drawn(idle), (std::vector<std::int32_t>{103, 243}));  // the pointer is elsewhere
    t->MouseEnter();
    EXPECT_EQ(drawn(hovered), (std::vector<std::int32_t>{103, 243}));
    t->MouseDown();
    EXPECT_TRUE(drawn(hovered).empty());  // no sign while making
    RunCycle(t);
    Plumo::HandObject* item = Level().FindHandObjectById(t->handObjectId);
    ASSERT_NE(item, nullptr);
    // Called only for the drawing itself, which sets the item's position.
    drawn(nullptr);
    // The corner plus the plate offsets: 100 + 13 and 200 + 45 for juice, 100 + 9 and 200 + 0 for
    // the towel.
    EXPECT_EQ(item->x, static_cast<float>(c.itemX));
    EXPECT_EQ(item->y, static_cast<float>(c.itemY));
    EXPECT_TRUE(drawn(hovered).empty());  // no sign while an item lies there
    // Serving a client: the table picture is hidden.
    t->handObjectId = -1;
    // The table's type doubles as the order, and the table has just been emptied, so the update
    // starts a cycle for this client instead of serving it.
    Seat(t, {t->typeId});
    t->Update();
    ASSERT_TRUE(t->clientWorking);
    EXPECT_TRUE(drawn(table).empty());
    EXPECT_TRUE(drawn(hovered).empty());
    t->client = nullptr;
  }
}

}  // namespace

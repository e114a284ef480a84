/*
 * Runs the bike tick by tick and checks how a training or repair cycle starts, advances, ends and
 * hands back its client and staff. The tests set the bike's state directly, then call Update or
 * RunCycle and read the results from the bike, the client's open items, the staff queue and the
 * task counters. A training cycle starts in Update once a landed client who wants the bike is
 * seated and not carried. Each tick adds the speed to progress, and the cycle ends when progress
 * passes 1000. Where one test runs several cases on the same bike, client and working state are
 * cleared between them.
 */
#include <gtest/gtest.h>

#include "game/devices/robots/robotFixer.h"
#include "tests/game/devices/BikeSupport.h"
#include "tests/support/game/TaskTestSupport.h"

using devicetest::BikeBench;
using devicetest::Fan;
using Plumo::GameMode;

namespace {

using BikeCycleTest = BikeBench;

// The speed is 1 alone, 2 with a fan, 3 with staff, 4 with both and 6 when the bonus of 2 is
// added. The end needs more than 1000: at speed 2, 500 ticks give exactly 1000, so it takes 501;
// at speed 6, 166 ticks give 996, so it takes 167.
TEST_F(BikeCycleTest, CycleLengthFollowsTheSpeed) {
  Plumo::TaskRecord& workouts = tasktest::AddTask(Tasks(), Plumo::TASK_TRAIN, 100, bike->typeId);
  const struct {
    bool staff, fan;
    int bonus;
    int ticks;
  } cases[] = {
      {false, false, 0, 1001}, {false, true, 0, 501}, {true, false, 0, 334},
      {true, true, 0, 251},    {true, true, 2, 167},
  };
  for (const auto& c : cases) {
    Registry().workSpeedBonusOn = c.bonus > 0;
    Registry().workSpeedBonus = c.bonus;
    Fan* fan = c.fan ? Own<Fan>(true) : nullptr;
    bike->staff = c.staff ? Hire() : nullptr;
    Plumo::Client& client = Seat({2, 9});
    EXPECT_EQ(RunCycle(), c.ticks) << c.staff << c.fan << c.bonus;
    // The finished cycle removes the bike's item, 2, from the order and leaves the other one open.
    EXPECT_EQ(OpenItems(client), std::vector<std::int32_t>{9});
    bike->client = nullptr;
    // The fan must still be the last device in the registry, because pop_back takes it out. It
    // leaves the registry before it is deleted, so no freed device stays listed.
    if (fan != nullptr) {
      Registry().devices.pop_back();
      delete fan;
    }
  }
  // Five cases ran one cycle each, and each counted once for the task.
  EXPECT_EQ(workouts.counter, 5);
}

// The obstacles are removed one at a time: wrong order, not landed, still carried. The start can
// then be put down to the last change alone.
TEST_F(BikeCycleTest, StartsOnlyForALandedClientWhoOrderedItAndIsNotCarried) {
  Plumo::Client& client = Seat({9});
  bike->Update();
  EXPECT_FALSE(bike->working);  // not in the order
  EXPECT_TRUE(bike->waitPulse);
  Plumo::Client& rider = Seat({2});
  rider.landed = false;
  bike->Update();
  EXPECT_FALSE(bike->working);
  rider.landed = true;
  Clients().heldClient = &rider;
  bike->Update();
  EXPECT_FALSE(bike->working);
  Clients().heldClient = nullptr;
  bike->Update();
  EXPECT_TRUE(bike->working);
  EXPECT_TRUE(bike->clientWorking);
  // While it trains, the client is locked and its own picture is hidden.
  EXPECT_TRUE(rider.locked);
  EXPECT_FALSE(rider.visible);
  (void)client;
}

// At speed 1 the set value 999 becomes 1000 on the next tick, which is not yet past the length;
// the tick after it reaches 1001 and ends the cycle.
TEST_F(BikeCycleTest, ProgressEqualToTheLengthDoesNotEndTheCycle) {
  Seat({2});
  bike->Update();
  bike->progress = 999;
  bike->Update();
  EXPECT_EQ(bike->progress, 1000);
  EXPECT_TRUE(bike->working);
  bike->Update();
  EXPECT_FALSE(bike->working);
}

TEST_F(BikeCycleTest, TheWorkSoundRunsOnlyDuringCycles) {
  // The bike must be registered first, since its sample number is looked up in the sound registry.
  ASSERT_TRUE(DeviceSoundRegistry::Instance().Register(bike, WorkSound()));
  const auto id = static_cast<std::uint32_t>(DeviceSoundRegistry::Instance().SampleOf(bike));
  // The order names the bike twice, so the client stays after the first cycle and a second one can
  // follow.
  Plumo::Client& client = Seat({2, 2});
  bike->Update();
  EXPECT_TRUE(bike->workSoundOn);
  EXPECT_TRUE(mSounds->IsSamplePlaying(id));
  while (OpenItems(client).size() == 2u) bike->Update();
  // The cycle that just ended stopped the loop; the client trains again from the next tick.
  EXPECT_FALSE(bike->workSoundOn);
  EXPECT_FALSE(mSounds->IsSamplePlaying(id));
  EXPECT_EQ(client.x, 24.0f + bike->spot2X);
  bike->Update();
  EXPECT_TRUE(bike->working);
  EXPECT_TRUE(mSounds->IsSamplePlaying(id));
  // The Update above started the second cycle and already counted as its first tick, which leaves
  // 1000 of the 1001.
  EXPECT_EQ(RunCycle(), 1000);
  EXPECT_FALSE(mSounds->IsSamplePlaying(id));
}

// With a wear limit of 1 and no uses so far, a single cycle reaches the limit at both levels. Only
// level 4 turns that into a breakdown with smoke.
TEST_F(BikeCycleTest, WearBreaksTheBikeFromLevelFourOnly) {
  for (int level : {3, 4}) {
    Play(GameMode::Classic, level);
    bike->useCount = 0;
    bike->wearLimit = 1;
    bike->smokeOn = false;
    Plumo::Client& client = Seat({2, 2});
    RunCycle();
    EXPECT_EQ(bike->IsBroken(), level == 4) << level;
    EXPECT_EQ(bike->smokeOn, level == 4);
    if (level == 3) {
      // It trains again, on the bike's second spot.
      EXPECT_EQ(client.x, 24.0f + bike->spot2X);
      bike->Update();
      EXPECT_TRUE(bike->working);
    } else {
      // Broken at the end of the use: the client is sent away though it wants the bike again.
      EXPECT_EQ(client.x, 24.0f + bike->spot1X);
      EXPECT_EQ(client.y, 9.0f + bike->spot1Y);
      EXPECT_FALSE(client.locked);
      EXPECT_TRUE(client.visible);
      bike->Update();
      EXPECT_FALSE(bike->working);
    }
    // The level 3 pass leaves the bike in a running cycle, so it is stopped and emptied before the
    // next level.
    bike->working = false;
    bike->client = nullptr;
  }
}

TEST_F(BikeCycleTest, AHumanRepairIsAFullCycleThatGlowsAtItsEnd) {
  Plumo::TaskRecord& repairs = tasktest::AddTask(Tasks(), Plumo::TASK_REPAIR, 5);
  Break();
  bike->hovered = true;
  bike->MouseDown();
  // The second click must not queue the bike again; the queue still holds one entry.
  bike->MouseDown();
  EXPECT_TRUE(bike->repairCalled);
  EXPECT_EQ(Registry().staffQueue.size(), 1u);
  Plumo::Staff* fixer = Hire();
  bike->staff = fixer;
  bike->Update();
  ASSERT_TRUE(bike->working);
  EXPECT_FALSE(fixer->available);
  // Starting the repair takes the bike out of the staff queue, and -1 means it is not found there.
  EXPECT_EQ(Registry().FindInStaffQueue(bike), -1);
  int ticks = 0;
  int glowFrom = -1;
  // The limit of 1000 ticks keeps a repair that never ends from hanging the test.
  while (bike->working && ticks < 1000) {
    bike->Update();
    ++ticks;
    if (bike->blinking && glowFrom < 0) glowFrom = ticks;
  }
  // The tick that started the repair is not counted here and adds no progress: 334 further ticks
  // at speed 3 give 1002. The glow begins near 1000 - 270 = 730, which 243 ticks (729) miss and
  // 244 (732) reach.
  EXPECT_EQ(ticks, 334);
  EXPECT_EQ(glowFrom, 244);  // 90 x speed 3 before the end
  EXPECT_FALSE(bike->IsBroken());
  EXPECT_FALSE(bike->repairCalled);
  EXPECT_EQ(bike->useCount, 0);
  EXPECT_GE(bike->wearLimit, 5);
  EXPECT_EQ(repairs.counter, 1);
  EXPECT_TRUE(fixer->available);  // no client: released
}

// Unlike a human's repair, no cycle runs: one Update mends the bike, clears the call and its queue
// entry, counts the task and frees the robot.
TEST_F(BikeCycleTest, ARepairRobotMendsOnTheTickItIsAssigned) {
  Plumo::TaskRecord& repairs = tasktest::AddTask(Tasks(), Plumo::TASK_REPAIR, 5);
  Break();
  bike->repairCalled = true;
  Registry().AddToStaffQueue(bike);
  auto* robot = new Plumo::robotFixer();
  Level().staffManager->staff.push_back(robot);
  bike->staff = robot;
  bike->Update();
  EXPECT_FALSE(bike->IsBroken());
  EXPECT_FALSE(bike->working);
  EXPECT_FALSE(bike->repairCalled);
  EXPECT_TRUE(robot->available);
  EXPECT_EQ(Registry().FindInStaffQueue(bike), -1);
  EXPECT_EQ(repairs.counter, 1);
}

TEST_F(BikeCycleTest, StaffAreReleasedWhenTheClientIsDoneOrTheBikeBroke) {
  const struct {
    std::vector<std::int32_t> order;
    bool breaks;
    bool released;
  } cases[] = {
      {{2, 9}, false, true},   // done with the bike
      {{2, 2}, false, false},  // trains again with the staff member
      {{2, 2}, true, true},    // broke at the end of the use
  };
  for (const auto& c : cases) {
    // Wear has an effect only from level 4, so the breaking case plays level 5 with a limit of 1;
    // the others play level 1 with a limit out of reach.
    Play(GameMode::Classic, c.breaks ? 5 : 1);
    bike->useCount = 0;
    bike->wearLimit = c.breaks ? 1 : 99;
    Plumo::Staff* helper = Hire();
    helper->dispatched = true;
    bike->staff = helper;
    Seat(c.order);
    EXPECT_EQ(RunCycle(), 334);
    EXPECT_EQ(helper->available, c.released);
    // The dispatched mark set above is cleared in every case, even when the helper stays on for
    // another cycle.
    EXPECT_FALSE(helper->dispatched);
    EXPECT_FALSE(helper->sent);
    bike->client = nullptr;
    bike->working = false;
  }
}

// The first two clicks each lack one condition: no cycle is running, then staff are already
// coming. The third meets both, and the bike takes place 0 in the queue.
TEST_F(BikeCycleTest, AHelpCallNeedsAClientInACycleAndNoStaffOnTheWay) {
  Plumo::Client& client = Seat({2});
  bike->hovered = true;
  bike->MouseDown();  // no cycle yet
  EXPECT_FALSE(bike->trainCalled);
  bike->Update();
  bike->staffComing = true;
  bike->MouseDown();
  EXPECT_FALSE(bike->trainCalled);
  bike->staffComing = false;
  bike->MouseDown();
  EXPECT_TRUE(bike->trainCalled);
  EXPECT_EQ(Registry().FindInStaffQueue(bike), 0);
  // The cycle's end takes the call back.
  RunCycle();
  EXPECT_FALSE(bike->trainCalled);
  EXPECT_EQ(Registry().FindInStaffQueue(bike), -1);
  (void)client;
}

}  // namespace

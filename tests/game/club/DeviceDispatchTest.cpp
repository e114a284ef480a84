/*
 * Checks whom the device registry sends when a device in its staff queue needs training or repair.
 * A test places devices, hires staff, queues the devices and calls Update, then reads the outcome
 * from the dispatched and sent marks of the staff and from staffComing on the device. That mark
 * closes a job to others, while the queue entry stays until somebody arrives, so tests can reopen
 * a job by clearing marks without queueing again. Robots that are ready are tried before people.
 */
#include <gtest/gtest.h>

#include "game/club/DeviceSystem.h"
#include "game/devices/robots/robotFixer.h"
#include "game/devices/robots/robotTrainer.h"
#include "tests/game/club/RegistryTestSupport.h"

using clubtest::Device;
using clubtest::RegistryTest;
using Plumo::GameMode;
using Plumo::Staff;

namespace {

// A broken device at the origin whose repair the player called.
Device* BrokenCalled(RegistryTest* t, Device* d) {
  (void)t;
  // A repair needs both the damage and the call; the table of calls further down shows that either
  // one alone sends nobody.
  RegistryTest::Break(*d);
  d->repairCalled = true;
  return d;
}

TEST_F(RegistryTest, QueuedRepairWaitsForTheFirstFreeStaffMember) {
  Device* d = BrokenCalled(this, Place(2));
  Staff* busy = Hire(64.0f, 64.0f);
  // The only person hired is unavailable, so the update must leave the device waiting at index 0
  // of the queue.
  busy->available = false;
  mRegistry.AddToStaffQueue(d);
  mRegistry.Update();
  EXPECT_FALSE(d->staffComing);
  EXPECT_FALSE(busy->dispatched);
  EXPECT_EQ(mRegistry.FindInStaffQueue(d), 0);

  busy->available = true;
  mRegistry.Update();
  EXPECT_TRUE(d->staffComing);
  EXPECT_TRUE(busy->sent);
  EXPECT_TRUE(busy->dispatched);
  EXPECT_EQ(busy->clickPriority, d->clickPriority - 1);
  EXPECT_TRUE(busy->body.moving);
  EXPECT_EQ(mRegistry.FindInStaffQueue(d), 0);  // it leaves the queue on arrival

  // Once somebody is coming, nobody else is sent.
  Staff* second = Hire(64.0f, 64.0f);
  // The second person is free and just as near, so only the staffComing mark holds them back.
  mRegistry.Update();
  EXPECT_FALSE(second->dispatched);
}

TEST_F(RegistryTest, NearestStaffStrictlyUnderTheLimitTiesToTheEarlier) {
  // Distances are measured from (64, 64) for a device at the origin. At 1024 nobody goes, at 1023
  // the first does. With 300 on both sides the earlier one is kept, and 299 is enough for the
  // second to take over.
  const struct {
    const char* name;
    float firstX, secondX;
    int expected;  // index of the staff member sent, -1 nobody
  } cases[] = {
      {"exactly 1024 away", 64.0f + 1024.0f, 64.0f + 2000.0f, -1},
      {"just inside", 64.0f + 1023.0f, 64.0f + 2000.0f, 0},
      {"tie", 64.0f + 300.0f, 64.0f - 300.0f, 0},
      {"second nearer", 64.0f + 300.0f, 64.0f + 299.0f, 1},
  };
  for (const auto& c : cases) {
    for (Staff* s : mStaff.staff) delete s;
    mStaff.staff.clear();
    for (Plumo::TDevice* d : mRegistry.devices) delete d;
    mRegistry.devices.clear();
    // The queue holds plain pointers to the devices just deleted, so it must be emptied with them
    // before the next update.
    mRegistry.staffQueue.clear();
    Device* d = BrokenCalled(this, Place(2));
    Staff* staff[] = {Hire(c.firstX, 64.0f), Hire(c.secondX, 64.0f)};
    mRegistry.AddToStaffQueue(d);
    mRegistry.Update();
    // With an expected index of -1 neither comparison holds, so both must have stayed where they
    // are.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(staff[i]->dispatched, i == c.expected) << c.name;
    EXPECT_EQ(d->staffComing, c.expected != -1) << c.name;
  }
}

TEST_F(RegistryTest, OnlyQueuedDevicesThatStillNeedSomebodyAreServed) {
  Plumo::Client wants;
  clubtest::GiveOrder(wants, {2});
  // This client is given no order, so nothing of type 2 is open for it and a training call on its
  // behalf is void.
  Plumo::Client done;
  const struct {
    const char* name;
    // A plain function pointer takes lambdas without captures only, so the clients and the staff
    // member are passed in.
    void (*prepare)(Device&, Plumo::Client*, Plumo::Client*, Staff*);
    bool sent;
  } cases[] = {
      {"train call",
       [](Device& d, Plumo::Client* w, Plumo::Client*, Staff*) {
         d.client = w;
         d.trainCalled = true;
       },
       true},
      {"train call, order done",
       [](Device& d, Plumo::Client*, Plumo::Client* o, Staff*) {
         d.client = o;
         d.trainCalled = true;
       },
       false},
      {"no call", [](Device& d, Plumo::Client* w, Plumo::Client*, Staff*) { d.client = w; }, false},
      {"staff at it",
       [](Device& d, Plumo::Client* w, Plumo::Client*, Staff* s) {
         d.client = w;
         d.trainCalled = true;
         d.staff = s;
       },
       false},
      {"broken, not called",
       [](Device& d, Plumo::Client*, Plumo::Client*, Staff*) { RegistryTest::Break(d); }, false},
      {"working, repair called",
       [](Device& d, Plumo::Client*, Plumo::Client*, Staff*) { d.repairCalled = true; }, false},
  };
  for (const auto& c : cases) {
    Play(GameMode::Classic, 1);
    for (Staff* s : mStaff.staff) delete s;
    mStaff.staff.clear();
    mRegistry.staffQueue.clear();
    for (Plumo::TDevice* d : mRegistry.devices) delete d;
    mRegistry.devices.clear();
    Device* d = Place(2);
    Staff* helper = Hire(100.0f, 100.0f);
    // Never hired, so it cannot be sent; it only serves as the person already at the device.
    Staff other;
    c.prepare(*d, &wants, &done, &other);
    mRegistry.AddToStaffQueue(d);
    mRegistry.Update();
    EXPECT_EQ(helper->dispatched, c.sent) << c.name;
    // The device stays in the registry after this round while the staff member above goes out of
    // scope, so the links are cut here.
    d->client = nullptr;
    d->staff = nullptr;
  }
}

TEST_F(RegistryTest, ReadyRobotsGoFirst) {
  Play(GameMode::Classic, 5);
  Staff* human = Hire(64.0f, 64.0f);
  // Placed before the trainer is added, which takes it as its target device.
  Device* place = Place(23, 500.0f, 500.0f);
  mStaff.AddRobotFixer(300, 300);
  mStaff.AddRobotTrainer(200, 200);
  ASSERT_NE(mStaff.robotFixer, nullptr);
  ASSERT_NE(mStaff.robotTrainer, nullptr);
  // The fixer stands 64 to the right of the position given: 300 + 64 = 364.
  EXPECT_EQ(mStaff.robotFixer->x, 364.0f);
  EXPECT_EQ(mStaff.robotFixer->depthBias, 600);
  EXPECT_EQ(mStaff.robotFixer->staff, mStaff.robotFixer);
  EXPECT_EQ(mStaff.robotTrainer->targetDevice, place);

  Device* broken = BrokenCalled(this, Place(2));
  Plumo::Client wants;
  clubtest::GiveOrder(wants, {3});
  Device* training = Place(3);
  training->client = &wants;
  training->trainCalled = true;
  mRegistry.AddToStaffQueue(broken);
  mRegistry.AddToStaffQueue(training);
  mRegistry.Update();
  EXPECT_EQ(mStaff.robotFixer->target, broken);
  EXPECT_EQ(mStaff.robotTrainer->target, training);
  EXPECT_TRUE(mStaff.robotFixer->dispatched && mStaff.robotFixer->sent);
  EXPECT_TRUE(mStaff.robotTrainer->dispatched && mStaff.robotTrainer->sent);
  EXPECT_TRUE(broken->staffComing && training->staffComing);
  // The human stands right where the broken device is served, so being near does not outweigh a
  // ready robot.
  EXPECT_FALSE(human->dispatched);

  // An uncharged robot leaves the job to a human.
  broken->staffComing = false;
  // Clearing both marks reopens the repair. The device is still queued, and the training job stays
  // closed because its own mark is left set.
  mStaff.robotFixer->dispatched = false;
  // Being available is not enough for a robot: this leaves it uncharged, so the repair passes to
  // the human.
  mStaff.robotFixer->SetAvailable(true);
  EXPECT_FALSE(mStaff.robotFixer->charged);
  mStaff.robotFixer->target = nullptr;
  mRegistry.Update();
  EXPECT_EQ(mStaff.robotFixer->target, nullptr);
  EXPECT_TRUE(human->dispatched);
  // The client is a local that ends before the fixture does, so the device must not keep pointing
  // at it.
  training->client = nullptr;
}

TEST_F(RegistryTest, AssignRobotSendsByItsFlags) {
  Device* d = Place(2);
  Plumo::robotTrainer trainer;
  mRegistry.AssignRobot(d, &trainer);
  EXPECT_EQ(trainer.target, d);
  EXPECT_TRUE(trainer.dispatched && trainer.sent && d->staffComing);
  // Flags that do not match the class send nowhere, but still mark the robot.
  Staff pretender;
  pretender.isRobotFixer = true;
  // Cleared so that the check below proves the second call set it again.
  d->staffComing = false;
  mRegistry.AssignRobot(d, &pretender);
  EXPECT_TRUE(pretender.dispatched && d->staffComing);
  EXPECT_EQ(pretender.targetDevice, nullptr);
}

TEST_F(RegistryTest, DevicesTickBetweenTheCallListAndTheDispatch) {
  // A device whose tick breaks it is not served in the same tick.
  struct BreaksOnTick : Device {
    void Update() override {
      // Uses equal to the wear limit make the device broken, and the call in the same tick
      // completes what a repair needs.
      useCount = wearLimit;
      repairCalled = true;
    }
  };
  Play(GameMode::Classic, 5);
  auto* d = new BreaksOnTick();
  mRegistry.devices.push_back(d);
  Staff* helper = Hire(64.0f, 64.0f);
  mRegistry.AddToStaffQueue(d);
  // The calls are gathered while the device is still whole, then its tick breaks it, so this
  // dispatch does not know of it. The next update gathers the call and sends the helper.
  mRegistry.Update();
  EXPECT_FALSE(helper->dispatched);
  mRegistry.Update();
  EXPECT_TRUE(helper->dispatched);
}

}  // namespace

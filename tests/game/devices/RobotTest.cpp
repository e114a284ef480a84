/*
 * Drives the trainer and fixer robots through a job: rest, wake, flight, work, the flight home and
 * the recharge on the pad. Time passes only through explicit Update calls, one per tick, so the
 * tick counts are exact and a bike stands still unless a test updates it too. TicksIn steps a
 * robot out of one state and gives up at its limit, which is why a check of the new state usually
 * follows it. Jobs start either directly with GoTrainAt or GoRepairAt, or through the registry's
 * staff queue and AssignRobot.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/game/devices/RobotSupport.h"
#include "tests/support/game/TaskTestSupport.h"

using devicetest::RobotBench;
using Plumo::FlyingRobot;
using Plumo::robotFixer;
using Plumo::robotTrainer;

namespace {

using RobotTest = RobotBench;

// The fractional home shows which fields truncate: position and flightTo become (500, 300), while
// the bar keeps the fraction.
TEST_F(RobotTest, AFreshRobotRestsChargedOnItsLastCel) {
  FlyingRobot* robots[] = {Make<robotTrainer>(500.7f, 300.2f), Make<robotFixer>(500.7f, 300.2f)};
  const int lastCels[] = {53, 29};
  for (int i = 0; i < 2; ++i) {
    FlyingRobot* robot = robots[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(robot->state, FlyingRobot::kRest);
    EXPECT_EQ(robot->animFrame, lastCels[i]);
    EXPECT_TRUE(robot->charged);
    EXPECT_TRUE(robot->available);
    EXPECT_TRUE(robot->isRobot);
    EXPECT_EQ(robot->typeId, 26);
    EXPECT_EQ(robot->rechargeTicks, 1);
    EXPECT_EQ(robot->rechargeDuration, 2000);
    EXPECT_EQ(robot->target, nullptr);
    EXPECT_EQ(robot->position, Plumo::Point(500, 300));
    EXPECT_EQ(robot->flightTo, Plumo::Point(500, 300));
    EXPECT_EQ(robot->flightLength, 200.0f);
    // The recharge bar sits on the pad: half the bar background off, 20 lower.
    EXPECT_EQ(robot->barX, 500.7f - 30);
    // The bar background is 61 x 11, so its integer halves are 30 and 5: the bar lands at (470.7,
    // 315.2).
    EXPECT_EQ(robot->barY, 300.2f - 5 + 20);
    // Resting it stays charged on its last cel.
    for (int t = 0; t < 100; ++t) robot->Update();
    EXPECT_EQ(robot->animFrame, lastCels[i]);
    EXPECT_TRUE(robot->charged);
    robot->SetDefaultSpeed();
    EXPECT_EQ(robot->body.speed, 6.0f);
  }
  EXPECT_TRUE(robots[0]->isRobotTrainer);
  EXPECT_TRUE(robots[1]->isRobotFixer);
}

// Nothing here calls SetDefaultSpeed, so the speed of 6 must already be set once the manager has
// added the robot.
TEST_F(RobotTest, RobotsPlacedByTheStaffManagerTakeTheirOwnSpeed) {
  Place("STAFF_PLACE", 0, 0);
  Plumo::Staff_manager& manager = *Level().staffManager;
  manager.AddRobotTrainer(200, 100);
  manager.AddRobotFixer(400, 100);
  ASSERT_NE(manager.robotTrainer, nullptr);
  ASSERT_NE(manager.robotFixer, nullptr);
  EXPECT_EQ(manager.robotTrainer->body.speed, 6.0f);
  EXPECT_EQ(manager.robotFixer->body.speed, 6.0f);
}

// The homes lie 600 and 40 away from the bike, yet both flights take 20 ticks: progress runs over
// a fixed flightLength of 200 in steps of 10, and only the distance covered per tick differs.
TEST_F(RobotTest, WakesThenFliesTwentyTicksWhateverTheDistance) {
  // The bike's corner point is (228, 328).
  const struct {
    bool fixer;
    float homeX;
    int wake;
  } cases[] = {{false, 828.0f, 35}, {false, 268.0f, 35}, {true, 828.0f, 30}, {true, 268.0f, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.homeX);
    FlyingRobot* robot = c.fixer ? static_cast<FlyingRobot*>(Make<robotFixer>(c.homeX, 328.0f))
                                 : Make<robotTrainer>(c.homeX, 328.0f);
    if (c.fixer) {
      // A null device must leave the fixer at rest; the real call after it then starts from an
      // untouched state.
      static_cast<robotFixer*>(robot)->GoRepairAt(nullptr);
      EXPECT_EQ(robot->state, FlyingRobot::kRest);
      static_cast<robotFixer*>(robot)->GoRepairAt(bike);
    } else {
      static_cast<robotTrainer*>(robot)->GoTrainAt(bike);
    }
    EXPECT_EQ(robot->state, FlyingRobot::kWake);
    EXPECT_EQ(robot->animFrame, 0);
    // The destination is fixed when the robot is called, before it has finished waking.
    EXPECT_EQ(robot->flightTo, Plumo::Point(228, 328));
    EXPECT_EQ(TicksIn(robot, FlyingRobot::kWake), c.wake);
    EXPECT_EQ(robot->state, FlyingRobot::kFlight);
    const int from = static_cast<int>(c.homeX);
    for (int t = 1; t < 20; ++t) {
      robot->Update();
      ASSERT_EQ(robot->state, FlyingRobot::kFlight) << t;
      // The fraction is computed in float and the offset truncated, as the position expects. From
      // 828 the first tick gives 0.05 * -600 = -30, so x is 798; from 268 it gives -2, so x is
      // 266.
      const float fraction = static_cast<float>(t * 10) / 200.0f;
      EXPECT_EQ(robot->position.x, from + static_cast<int>(fraction * (228 - from))) << t;
      EXPECT_EQ(robot->position.y, 328);
    }
    // The twentieth tick both lands the robot exactly on the target and switches it to work.
    robot->Update();
    EXPECT_EQ(robot->state, FlyingRobot::kWork);
    EXPECT_EQ(robot->position, Plumo::Point(228, 328));
    // The robot stays in the staff list after its case, so it is put to rest without a target
    // before the next one is sent to the same bike.
    robot->target = nullptr;
    robot->state = FlyingRobot::kRest;
  }
}

TEST_F(RobotTest, TheFixerHidesTheSignsAndRepairsInAHundredTicks) {
  Plumo::TaskRecord& repairs = tasktest::AddTask(Tasks(), Plumo::TASK_REPAIR, 5);
  BreakBike();
  robotFixer* fixer = Make<robotFixer>();
  ASSERT_TRUE(bike->showSigns);
  // BreakBike has already queued the bike; by the arrival tick that queue entry must be gone and
  // the signs hidden.
  Registry().AssignRobot(bike, fixer);
  EXPECT_TRUE(fixer->dispatched);
  TicksIn(fixer, FlyingRobot::kWake);
  TicksIn(fixer, FlyingRobot::kFlight);
  ASSERT_EQ(fixer->state, FlyingRobot::kWork);
  EXPECT_EQ(Registry().FindInStaffQueue(bike), -1);
  EXPECT_FALSE(bike->showSigns);
  EXPECT_EQ(bike->staff, nullptr);
  // Ticks 1 to 99 leave the bike broken. The hundredth repairs it, counts the task, restores the
  // signs and sends the fixer home, all in one Update.
  for (int t = 1; t < 100; ++t) fixer->Update();
  EXPECT_TRUE(bike->IsBroken());
  EXPECT_EQ(fixer->state, FlyingRobot::kWork);
  fixer->Update();
  EXPECT_FALSE(bike->IsBroken());
  EXPECT_EQ(repairs.counter, 1);
  EXPECT_TRUE(bike->showSigns);
  EXPECT_FALSE(bike->repairCalled);
  EXPECT_FALSE(bike->staffComing);
  EXPECT_FALSE(bike->working);
  EXPECT_EQ(bike->staff, nullptr);
  EXPECT_EQ(fixer->target, nullptr);
  // Home again, free but recharging.
  EXPECT_EQ(fixer->state, FlyingRobot::kFlight);
  EXPECT_EQ(fixer->flightTo, Plumo::Point(500, 300));
  // Being available and being charged are separate: the fixer is released as soon as the job ends,
  // but its counter restarts at 1 and it stays uncharged through the flight home.
  EXPECT_TRUE(fixer->available);
  EXPECT_FALSE(fixer->dispatched);
  EXPECT_FALSE(fixer->charged);
  EXPECT_EQ(fixer->rechargeTicks, 1);
}

TEST_F(RobotTest, TheTrainerStandsInForStaffWhileTheCycleRuns) {
  robotTrainer* trainer = Make<robotTrainer>();
  Plumo::Client& rider = NewClient({2});
  rider.landed = true;
  rider.device = bike;
  bike->client = &rider;
  // This update starts the cycle. TicksIn then updates only the trainer, so the cycle cannot run
  // out while the robot is on its way.
  bike->Update();
  ASSERT_TRUE(bike->working);
  bike->trainCalled = true;
  Registry().AddToStaffQueue(bike);
  Registry().AssignRobot(bike, trainer);
  TicksIn(trainer, FlyingRobot::kWake);
  TicksIn(trainer, FlyingRobot::kFlight);
  ASSERT_EQ(trainer->state, FlyingRobot::kWork);
  int ticks = 0;
  while (trainer->state == FlyingRobot::kWork && ticks < 2000) {
    // The trainer goes first so that it is already the bike's staff when the bike steps. When the
    // bike's update ends the cycle, the trainer notices on its next turn and leaves, which ends
    // the loop.
    trainer->Update();
    if (bike->working) {
      EXPECT_EQ(bike->staff, trainer);
      EXPECT_EQ(Registry().FindInStaffQueue(bike), -1);
    }
    const int before = bike->progress;
    const bool was = bike->working;
    bike->Update();
    // Progress is compared only if the cycle ran before and after the step, which leaves out the
    // update that finishes it.
    if (was && bike->working) {
      EXPECT_EQ(bike->progress - before, 3);
    }
    ++ticks;
  }
  EXPECT_FALSE(bike->working);
  EXPECT_EQ(trainer->state, FlyingRobot::kFlight);
  EXPECT_EQ(bike->staff, nullptr);
  EXPECT_EQ(trainer->target, nullptr);
  bike->client = nullptr;
}

TEST_F(RobotTest, ATrainerArrivingAfterTheCycleFliesHomeAtOnce) {
  robotTrainer* trainer = Make<robotTrainer>();
  trainer->GoTrainAt(bike);
  TicksIn(trainer, FlyingRobot::kWake);
  TicksIn(trainer, FlyingRobot::kFlight);
  ASSERT_EQ(trainer->state, FlyingRobot::kWork);
  // The bike was never started, so a single work tick is enough to send the trainer back, with its
  // flight animation at the first cel.
  trainer->Update();
  EXPECT_EQ(trainer->state, FlyingRobot::kFlight);
  EXPECT_EQ(trainer->animFrame, 0);
  EXPECT_EQ(bike->staff, nullptr);
}

TEST_F(RobotTest, AfterAJobTheRobotRechargesBeforeItMayGoAgain) {
  const struct {
    bool fixer;
    // The counts add up as 20 ticks of flight, the steps from cel 0 to the last cel, and 2000 of
    // recharge: 20 + 53 + 2000 = 2073 for the trainer, 20 + 29 + 2000 = 2049 for the fixer.
    int unavailable;
  } cases[] = {{false, 2073}, {true, 2049}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixer);
    FlyingRobot* robot =
        c.fixer ? static_cast<FlyingRobot*>(Make<robotFixer>()) : Make<robotTrainer>();
    // The second job must take just as long as the first, which shows that the counter starts over
    // at 1.
    for (int job = 0; job < 2; ++job) {
      if (c.fixer) {
        static_cast<robotFixer*>(robot)->GoRepairAt(bike);
      } else {
        static_cast<robotTrainer*>(robot)->GoTrainAt(bike);
      }
      TicksIn(robot, FlyingRobot::kWake);
      TicksIn(robot, FlyingRobot::kFlight);
      TicksIn(robot, FlyingRobot::kWork);
      ASSERT_EQ(robot->state, FlyingRobot::kFlight);
      EXPECT_EQ(robot->rechargeTicks, 1);
      int ticks = 0;
      while (!robot->charged && ticks < 5000) {
        robot->Update();
        ++ticks;
      }
      EXPECT_EQ(ticks, c.unavailable);
      EXPECT_EQ(robot->rechargeTicks, 2001);
    }
  }
}

TEST_F(RobotTest, SoundsFollowTheJobAndNoneWithANegativeId) {
  // Without the sound files every id stays -1: nothing is played, stopped or released.
  robotFixer* silent = Make<robotFixer>();
  const auto loads = mCalls.named("AutoLoadSample");
  ASSERT_EQ(loads.size(), 4u);
  EXPECT_EQ(loads[0].texts[0], "data/devices/sounds/robotFixer/wake");
  EXPECT_EQ(loads[1].texts[0], "data/devices/sounds/robotFixer/sleep");
  EXPECT_EQ(loads[2].texts[0], "data/devices/sounds/robotFixer/move");
  EXPECT_EQ(loads[3].texts[0], "data/devices/sounds/robotFixer/work");
  EXPECT_EQ(silent->wakeSound, -1);
  silent->GoRepairAt(bike);
  // The job needs 30 + 20 + 100 + 20 = 170 ticks, so 300 cover every state that could have touched
  // a sound.
  for (int t = 0; t < 300; ++t) silent->Update();
  EXPECT_EQ(silent->state, FlyingRobot::kRest);
  EXPECT_EQ(mCalls.count("PlaySample"), 0);
  EXPECT_EQ(mCalls.count("StopSample"), 0);

  // With samples: wake, move, work, (work stopped while it plays), move, sleep.
  robotTrainer* trainer = Make<robotTrainer>();
  const std::string wave = levelWave("beep.wav", 44100);
  const std::int32_t ids[] = {
      mSounds->AutoLoadSample(audiotest::wide(wave), 100),
      mSounds->AutoLoadSample(audiotest::wide(levelWave("b.wav", 44100)), 100),
      mSounds->AutoLoadSample(audiotest::wide(levelWave("c.wav", 44100)), 100),
      mSounds->AutoLoadSample(audiotest::wide(levelWave("d.wav", 44100)), 100)};
  for (std::int32_t id : ids) ASSERT_GE(id, 0);
  trainer->wakeSound = ids[0];
  trainer->restSound = ids[1];
  trainer->flightSound = ids[2];
  trainer->workSound = ids[3];
  mSounds->SetPlaying(true);
  mCalls.clear();
  trainer->GoTrainAt(bike);
  // With the bike idle the job takes 35 + 20 + 1 + 20 = 76 ticks, so the robot is back at rest
  // well before 200.
  for (int t = 0; t < 200; ++t) trainer->Update();
  std::vector<double> order;
  // A stop of id n is stored as -n - 1, so stopping id 0 gives -1 and cannot be mistaken for
  // playing id 0.
  for (const auto& call : mCalls.all())
    if (call.name == "PlaySample" || call.name == "StopSample")
      order.push_back(call.name == "StopSample" ? -call.numbers[0] - 1 : call.numbers[0]);
  EXPECT_EQ(order, (std::vector<double>{double(ids[0]), double(ids[2]), double(ids[3]),
                                        -double(ids[3]) - 1, double(ids[2]), double(ids[1])}));
  // Deleting a robot releases its four samples.
  mCalls.clear();
  // The trainer was added last, so pop_back takes it off the list before the delete leaves that
  // pointer dangling.
  Level().staffManager->staff.pop_back();
  delete trainer;
  EXPECT_EQ(mCalls.count("ReleaseSample"), 4);
}

TEST_F(RobotTest, DrawsPadCelAndTheRechargeBarOnlyWhileRecharging) {
  robotFixer* fixer = Make<robotFixer>(500.0f, 300.0f);
  Plumo::PlumoImage pad, sheets[4];
  pad.Create(96, 48);
  testsupport::PointAt(fixer->landingImage, &pad);
  const int widths[] = {500, 500, 500, 500}, heights[] = {672, 672, 448, 448};
  for (int i = 0; i < 4; ++i) {
    sheets[i].Create(widths[i], heights[i]);
    sheets[i].SetNumCols(5);
    sheets[i].SetNumRows(i < 2 ? 6 : 4);
    testsupport::PointAt(fixer->sheets[i], &sheets[i]);
  }
  // Cels of 100 x 112; offsets by state.
  const struct {
    std::int32_t state;
    int dx, dy;
  } cases[] = {{0, 0, 0}, {1, -2, 59}, {2, 0, 0}, {3, -30, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    testsupport::RecordingPlumoGraphics g;
    fixer->state = c.state;
    fixer->animFrame = 6;
    fixer->position = Plumo::Point(400, 250);
    fixer->Draw(g);
    bool padSeen = false, celSeen = false;
    for (const auto& call : g.mCalls) {
      if (call.image == &pad) {
        padSeen = true;
        // The pad is centred on the home, not on the robot: 500 - 96 / 2 = 452 and 300 - 48 / 2 =
        // 276.
        EXPECT_EQ(call.args, (std::vector<int>{452, 276}));
      }
      if (call.image == &sheets[c.state]) {
        celSeen = true;
        // With five columns, cel 6 is column 1 of row 1, so its source rectangle starts at (100,
        // 112).
        EXPECT_EQ(call.args, (std::vector<int>{100, 112, 100, 112}));
        // The recorded point is the centre of the cel, which is centred on the robot's x and
        // stands on its y. In state 1 that is (398, 253).
        EXPECT_EQ(call.x, 400 - 50 + c.dx + 50.0f);
        EXPECT_EQ(call.y, 250 - 112 + c.dy + 56.0f);
      }
    }
    EXPECT_TRUE(padSeen);
    EXPECT_TRUE(celSeen);
  }
  // The bar: only at rest while not charged, filled by the recharge counter.
  const auto barDraws = [&](std::int32_t state, bool charged) {
    testsupport::RecordingPlumoGraphics g;
    fixer->state = state;
    fixer->charged = charged;
    fixer->Draw(g);
    int n = 0;
    for (const auto& call : g.mCalls)
      if (call.image == fixer->scaleBackImage.Get() && call.image != nullptr) ++n;
    return n;
  };
  EXPECT_EQ(barDraws(FlyingRobot::kRest, true), 0);
  EXPECT_EQ(barDraws(FlyingRobot::kFlight, false), 0);
  // Half of the 2000 ticks; the draw must carry this counter over into progress, from which the
  // bar is filled.
  fixer->rechargeTicks = 1000;
  EXPECT_EQ(barDraws(FlyingRobot::kRest, false), 1);
  EXPECT_EQ(fixer->progress, 1000);
  EXPECT_EQ(fixer->workLength, 2000);
}

}  // namespace

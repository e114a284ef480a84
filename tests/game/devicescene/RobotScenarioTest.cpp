// The training and repair robots in a level of the game application on the assembled data tree,
// placed by the staff manager on a floor without staff. A broken device called for repair is
// mended 100 updates after the repair robot's wake and flight, and the next breakdown waits until
// the robot has flown home and recharged. A client's call for help on the bike brings the
// training robot, which stands in for staff until the cycle ends and then flies home.
// Leaves build/review/<renderer>/devices_robots.png: both robots resting, waking, flying, at work
// and recharging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/club/Staff_manager.h"
#include "game/devices/kinds/deviceExercise.h"
#include "game/devices/robots/robotFixer.h"
#include "game/devices/robots/robotTrainer.h"
#include "tests/game/devicescene/KindsSceneSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/RunConditions.h"

namespace {

using namespace devicescene;
using Plumo::FlyingRobot;

// The review sheet: the fixer's row, then the trainer's.
constexpr int kRobotSheetColumns = 6;

// Level 7: the seat, a bike, a walking track and the staff place without staff; each client
// orders the bike.
std::string RobotLevels() {
  const std::string devices = deviceEntry("DEVICE_CLIENT_ARTICLE", 900, 120) + ", " +
                              deviceEntry("DEVICE_BIKE", 400, 300) + ", " +
                              deviceEntry("DEVICE_WALKING_TRACK", 600, 300) + ", " +
                              deviceEntry("STAFF_PLACE", 176, 600);
  return ScriptedLevels(kLevel, R"({"scores": {"goldTime": 900, "silverTime": 1500,
                                               "goldScore": 140, "silverScore": 40},
          "properties": {"startMoney": 0, "smilesLimit": 30, "staffAtStart": 0, "staffMax": 1},
          "devices": [)" + devices + R"(],
          "tasks": [{"TASK_SERVE": 9}]})");
}

// The first order of level 7 is the bike.
std::string RobotOrders() {
  return R"({"Orders": {")" + std::to_string(kLevel - 1) + R"(": {"0": ["DEVICE_BIKE"]}}})";
}

using RobotScenarioTest = SceneTest;

TEST_F(RobotScenarioTest, TheRepairRobotMendsAndRechargesAndTheTrainerHelpsACycle) {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP() << "minutes of drawing under the sanitizers; the robot tests cover the logic";
  Harness h(Options());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  TGame* level = PlayLevel(h, kLevel, RobotLevels(), RobotOrders());
  ASSERT_NE(level, nullptr);

  level->staffManager->AddRobotFixer(40, 560);
  level->staffManager->AddRobotTrainer(300, 560);
  Plumo::robotFixer* fixer = level->staffManager->robotFixer;
  Plumo::robotTrainer* trainer = level->staffManager->robotTrainer;
  ASSERT_NE(fixer, nullptr);
  ASSERT_NE(trainer, nullptr);
  EXPECT_EQ(fixer->body.speed, 6.0f);
  Plumo::TDevice* seat = placed<Plumo::TDevice>(*level, kSeat);
  auto* walking = placed<gameSystem::deviceExercise>(*level, kWalkingTrack);
  auto* bike = placed<gameSystem::deviceExercise>(*level, kBike);
  ASSERT_NE(seat, nullptr);
  ASSERT_NE(walking, nullptr);
  ASSERT_NE(bike, nullptr);

  // The review sheet: the fixer's states on the first row, the trainer's on the second.
  std::vector<std::uint32_t> sheet(
      static_cast<std::size_t>(kCell) * kCell * kRobotSheetColumns * 2u, 0xFF000000u);
  const auto shoot = [&](FlyingRobot& r, int slot) {
    shootAt(r, sheet, kRobotSheetColumns, slot, r.position.x - 100, r.position.y - 150);
  };
  shoot(*fixer, 0);
  shoot(*trainer, kRobotSheetColumns);

  // Called for repair: the wake (heard) and the flight, then 100 updates of repair.
  const std::size_t quietFrom = h.audio().size();
  h.step(20);
  const double quiet = rmsSince(h, quietFrom);
  breakAndCall(walking);
  EXPECT_TRUE(walking->repairCalled);
  ASSERT_GE(stepUntil(h, 10, [&] { return fixer->state == FlyingRobot::kWake; }), 0);
  const std::size_t wakeFrom = h.audio().size();
  h.step(15);
  const double wake = rmsSince(h, wakeFrom);
  EXPECT_GT(wake, std::max(quiet * 2.0, kHeard));
  shoot(*fixer, 1);
  const int flying = stepUntil(h, 100, [&] { return fixer->state == FlyingRobot::kFlight; });
  ASSERT_GE(flying, 0);
  h.step(10);
  shoot(*fixer, 2);
  ASSERT_GE(stepUntil(h, 20, [&] { return fixer->state == FlyingRobot::kWork; }), 0);
  EXPECT_FALSE(walking->showSigns);
  h.step(30);
  shoot(*fixer, 3);
  const int repair = stepUntil(h, 200, [&] { return !walking->IsBroken(); });
  EXPECT_NEAR(30 + repair, 100, 1);
  EXPECT_TRUE(walking->showSigns);
  EXPECT_FALSE(walking->repairCalled);
  EXPECT_FALSE(fixer->charged);

  // The next breakdown waits until the robot has flown home and recharged.
  breakAndCall(bike);
  runBatched(h, 1200);
  EXPECT_TRUE(bike->IsBroken());
  EXPECT_EQ(fixer->state, FlyingRobot::kRest);
  EXPECT_FALSE(fixer->charged);
  shoot(*fixer, 4);
  ASSERT_GE(stepUntil(
                h, 1500, [&] { return fixer->state == FlyingRobot::kWake; }, kBatch),
            0)
      << "the recharged robot was not sent";
  ASSERT_GE(stepUntil(
                h, 300, [&] { return !bike->IsBroken(); }, kBatch),
            0);

  // A client training on the bike calls for help: the trainer flies in and stands in for staff.
  // The client is one who came in and sat down with its order of the bike.
  Plumo::Client* client = nullptr;
  const auto seated = [&] {
    for (Plumo::Client* c : level->clientsManager->clients)
      if (c != nullptr && c->device == seat && c->orderTaken && !c->moving && c->HasOrderFor(kBike))
        client = c;
    return client != nullptr;
  };
  ASSERT_GE(stepUntil(h, 3000, seated, kBatch), 0) << "no client sat down";
  carry(*level, client, bike);
  ASSERT_GE(stepUntil(h, 300, [&] { return bike->working; }), 0);
  h.step(10);
  bike->MouseEnter();
  bike->MouseDown();
  EXPECT_TRUE(bike->trainCalled);
  ASSERT_GE(stepUntil(h, 100, [&] { return trainer->state == FlyingRobot::kWake; }), 0);
  h.step(20);
  shoot(*trainer, kRobotSheetColumns + 1);
  ASSERT_GE(stepUntil(h, 100, [&] { return trainer->state == FlyingRobot::kFlight; }), 0);
  h.step(10);
  shoot(*trainer, kRobotSheetColumns + 2);
  ASSERT_GE(stepUntil(h, 20, [&] { return trainer->state == FlyingRobot::kWork; }), 0);
  h.step(5);
  EXPECT_EQ(bike->staff, trainer);
  shoot(*trainer, kRobotSheetColumns + 3);
  // Helped, the rest of the cycle runs three times as fast; then the trainer flies home.
  ASSERT_GE(stepUntil(h, 600, [&] { return !bike->working; }), 0);
  ASSERT_GE(stepUntil(h, 5, [&] { return trainer->state == FlyingRobot::kFlight; }), 0);
  EXPECT_NE(bike->staff, trainer);
  ASSERT_GE(stepUntil(h, 300, [&] { return trainer->state == FlyingRobot::kRest; }), 0);
  h.step(40);
  EXPECT_FALSE(trainer->charged);
  shoot(*trainer, kRobotSheetColumns + 4);

  const std::string folder =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review");
  testsupport::saveFramePng(sheet, kCell * kRobotSheetColumns, kCell * 2,
                            folder + "/devices_robots.png");
}

}  // namespace

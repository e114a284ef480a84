// The level runs its clients: the manager is reset as the level is built, clients arrive and walk
// while the level ticks, stand still while it is stopped, and a gone client leaves the floor.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/TaskList.h"
#include "game/data/DataLog.h"
#include "tests/game/club/ClientsTestSupport.h"
#include "tests/game/club/LevelTestSupport.h"

namespace leveltest {
namespace {

using Plumo::Client;

class TGameClientsTest : public LevelFixture {
 protected:
  TGameClientsTest() {
    mParams.LoadClientsText(clubtest::ClientsTable());
    Plumo::TakeDataProblems();
  }
  static bool OnFloor(const TGame* level, const Client* client) {
    return std::find(level->bodies.begin(), level->bodies.end(), client) != level->bodies.end();
  }
};

TEST_F(TGameClientsTest, TheLevelResetsItsClientsManagerAsItIsBuilt) {
  TGame* level = Start(Plumo::GameMode::Classic, 1);
  Plumo::ClientsManager* manager = level->clientsManager;
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(level->clientsReady, 1);
  EXPECT_EQ(manager->game, level);
  EXPECT_TRUE(manager->firstClient);
  EXPECT_EQ(manager->moodImages.size(), 3u);
  EXPECT_EQ(manager->moodImagesAlt.size(), 3u);
  EXPECT_EQ(manager->typeRotation.size(), 10u);
  EXPECT_TRUE(manager->clients.empty());
}

TEST_F(TGameClientsTest, ClientsArriveAndWalkOnlyWhileTheLevelRuns) {
  TGame* level = Start(Plumo::GameMode::Classic, 2);
  ASSERT_FALSE(level->taskList->AllDone());  // its serve task keeps the door open
  Plumo::ClientsManager& manager = *level->clientsManager;
  // The intro screen keeps the level stopped: nobody arrives.
  Run(5);
  ASSERT_EQ(level->stopped, 1);
  EXPECT_TRUE(manager.clients.empty());

  Stage().CloseTopActor(TGame::kIntroClosed, 0);
  Run(1);
  ASSERT_EQ(level->stopped, 0);
  ASSERT_EQ(manager.clients.size(), 1u);
  Client* first = manager.clients[0];
  // It starts at 350 or 850 and heads for the far side of the street; one frame has moved it.
  ASSERT_FALSE(first->pathX.empty());
  const bool fromLeft = first->pathX.front() == 1124.0f;
  EXPECT_TRUE(fromLeft || first->pathX.front() == -100.0f) << first->pathX.front();
  EXPECT_NEAR(first->x, fromLeft ? 350.0f : 850.0f, 5.0f);
  EXPECT_TRUE(OnFloor(level, first));
  EXPECT_FALSE(manager.firstClient);

  // Each frame moves it along its way; the next arrival waits 500 to 799 ticks.
  const float startX = first->x;
  Run(20);
  EXPECT_NE(first->x, startX);
  EXPECT_EQ(manager.clients.size(), 1u);
  EXPECT_GE(manager.spawnInterval, 500);
  EXPECT_LE(manager.spawnInterval, 799);
  // Then the timer starts again, whether the arrival came in or was skipped because a client
  // waits at the entrance.
  Run(manager.spawnInterval - manager.spawnCounter);
  EXPECT_EQ(manager.spawnCounter, 0);
  EXPECT_GE(manager.spawnInterval, 500);

  // A stopped level neither moves its clients nor lets new ones in.
  level->stopped = 1;
  const float heldX = first->x;
  const std::int32_t counter = manager.spawnCounter;
  Run(50);
  EXPECT_EQ(first->x, heldX);
  EXPECT_EQ(manager.spawnCounter, counter);
}

TEST_F(TGameClientsTest, AGoneClientLeavesTheFloorInTheFrame) {
  TGame* level = Play(Plumo::GameMode::Survival, 2);
  Plumo::ClientsManager& manager = *level->clientsManager;
  Run(1);
  ASSERT_EQ(manager.clients.size(), 1u);
  Client* gone = manager.clients[0];
  const std::int32_t id = gone->id;
  gone->state = Client::kGone;
  manager.hoveredClient = gone;
  level->juiceTutorialClient = gone;
  Run(1);
  EXPECT_EQ(manager.clientsById.count(id), 0u);
  EXPECT_EQ(manager.hoveredClient, nullptr);
  EXPECT_EQ(level->juiceTutorialClient, nullptr);
  EXPECT_TRUE(level->bodies.empty());
  // The next tick drops the empty slot.
  Run(1);
  EXPECT_TRUE(std::none_of(manager.clients.begin(), manager.clients.end(),
                           [](const Client* c) { return c == nullptr; }));
}

}  // namespace
}  // namespace leveltest

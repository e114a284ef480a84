// Level 1 of the shipped levels played with the mouse alone for a trainer's call: a client is
// picked at its seat and dropped on the running track with a click where the track's sign shows
// while a client trains; once the client trains, the player clicks there again, without moving
// the pointer. The trainer walks from her place to the track and the workout ends with her help.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/DeviceTypes.h"
#include "tests/game/playthrough/PlaythroughSupport.h"

namespace playthrough {
namespace {

// A workout alone takes 1001 updates; a helped one 334.
constexpr int kHelpedWorkout = 400;

using StaffCallRunTest = PlaythroughTest;

TEST_F(StaffCallRunTest, AClickOnTheSignUnderAStillPointerBringsTheTrainer) {
  h->setPresentTime(std::int64_t{4} * kUpdateNs);
  TGame* level = StartLevel(Plumo::GameMode::Classic);
  ASSERT_NE(level, nullptr);
  Plumo::TDevice* seat = DeviceOfType(*level, Plumo::Client::kSeat);
  Plumo::TDevice* track = DeviceOfType(*level, DeviceTypeFromName("DEVICE_RUNNING_TRACK"));
  ASSERT_NE(seat, nullptr);
  ASSERT_NE(track, nullptr);
  ASSERT_NE(level->staffManager, nullptr);
  ASSERT_EQ(level->staffManager->staff.size(), 1u);
  Plumo::Staff& trainer = *level->staffManager->staff.front();
  const float homeX = trainer.x, homeY = trainer.y;

  Plumo::Client* client = nullptr;
  ASSERT_GE(StepUntil(6000,
                      [&] {
                        client = seat->client;
                        return client != nullptr && !client->locked && client->orderTaken &&
                               client->HasOrderFor(track->typeId);
                      }),
            0);
  ClickAt(RectOf(*client));
  ASSERT_EQ(level->clientsManager->heldClient, client);
  const Plumo::Rect sign = track->hoverRect;
  const int x = sign.x + sign.width / 2, y = sign.y + sign.height / 2;
  ASSERT_TRUE(Holds(RectOf(*track), x, y));
  ClickAt(x, y);
  ASSERT_GE(StepUntil(1000, [&] { return track->working && track->client == client; }), 0);
  h->step(20);
  SaveReview("staff_call_sign");
  ASSERT_EQ(track->staff, nullptr);
  EXPECT_FALSE(trainer.body.moving);

  // The same spot, clicked again without a move.
  h->click(x, y);
  h->step();
  EXPECT_TRUE(track->trainCalled);
  ASSERT_GE(StepUntil(600, [&] { return track->staff == &trainer; }), 0)
      << "the trainer stayed at (" << trainer.x << ", " << trainer.y << "), home (" << homeX << ", "
      << homeY << ")";
  EXPECT_EQ(trainer.x, track->walkPointX);
  EXPECT_EQ(trainer.y, track->walkPointY);
  EXPECT_FALSE(trainer.available);
  SaveReview("staff_call_trainer_at_track");

  // The workout ends with her help, long before one alone would.
  ASSERT_GE(StepUntil(kHelpedWorkout, [&] { return !track->working; }), 0);
  EXPECT_FALSE(client->HasOrderFor(track->typeId));
  EXPECT_TRUE(trainer.available);
}

}  // namespace
}  // namespace playthrough

// A client picked up from its seat by a click and dropped by a second click on every kind of spot
// of a level of the game application on the assembled data tree, one level for the whole table: a
// free machine its order wants takes it and trains it; anywhere else it flies back to its seat
// and stands there to be seen and picked up again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "tests/game/devicescene/KindsSceneSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/RunConditions.h"

namespace {

using namespace devicescene;

constexpr std::int32_t kLegsWeight = 6;
// A spot of the floor between the machines, and one of the street seen through a window.
const Plumo::Point kFloor(552, 520);
const Plumo::Point kStreet(854, 60);

// Level 7: two seats, a bike and a walking track that every order names, a legs weight that no
// order names, the juice table and the staff place.
std::string DropLevels() {
  std::string devices = deviceEntry("DEVICE_CLIENT_ARTICLE", 220, 150);
  devices += ", " + deviceEntry("DEVICE_CLIENT_ARTICLE", 488, 150);
  devices += ", " + deviceEntry("DEVICE_BIKE", 354, 300);
  devices += ", " + deviceEntry("DEVICE_WALKING_TRACK", 622, 300);
  devices += ", " + deviceEntry("DEVICE_LEGS_WEIGHT", 890, 450);
  devices += ", " + deviceEntry("DEVICE_JUICE", 756, 150);
  devices += ", " + deviceEntry("STAFF_PLACE", 220, 600);
  return ScriptedLevels(kLevel, R"({"scores": {"goldTime": 900, "silverTime": 1500,
                                               "goldScore": 140, "silverScore": 40},
          "properties": {"startMoney": 0, "smilesLimit": 30, "staffAtStart": 1, "staffMax": 1},
          "devices": [)" + devices + R"(], "tasks": [{"TASK_SERVE": 9}]})");
}

// The client's drawn rectangle.
Plumo::Rect rectOf(const Plumo::Client& c) {
  float left = 0.0f, top = 0.0f;
  c.FootToTopLeft(left, top);
  return Plumo::Rect(static_cast<int>(left) + c.offsetX, static_cast<int>(top) + c.offsetY, c.width,
                     c.height);
}

Plumo::Point middle(const Plumo::Rect& r) {
  return Plumo::Point(r.x + r.width / 2, r.y + r.height / 2);
}

// The pointer moved to the point and a left click there, taken in the next update.
void clickAt(Harness& h, Plumo::Point at) {
  h.mouseMove(at.x, at.y);
  h.click(at.x, at.y);
  h.step();
}

// Pixels of the client's rectangle that its own drawing, alone on a plain frame, changes.
int drawnPixels(Plumo::Client& c) {
  Plumo::Graphics g;
  g.SetColor(Plumo::Color(0x78, 0x82, 0x8C, 255));
  g.FillRect(0, 0, kWidth, kHeight);
  c.Draw(g);
  const std::vector<std::uint32_t> frame = testsupport::readAppFrame(*Plumo::gApp);
  // The corner keeps the plain fill.
  const std::uint32_t fill = frame.front() | 0xFF000000u;
  const Plumo::Rect r = rectOf(c);
  int drawn = 0;
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kHeight); ++y)
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kWidth); ++x)
      if ((frame[static_cast<std::size_t>(y) * kWidth + x] | 0xFF000000u) != fill) ++drawn;
  return drawn;
}

using CarriedDropScenarioTest = SceneTest;

TEST_F(CarriedDropScenarioTest, ADroppedClientLandsOnAMachineItWantsOrBackOnItsSeatInSight) {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP() << "minutes of drawing under the sanitizers; the club tests cover the logic";
  Harness h(Options());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  TGame* level = PlayLevel(h, kLevel, DropLevels(),
                           scenetest::Orders(kLevel, R"(["DEVICE_WALKING_TRACK", "DEVICE_BIKE"])"));
  ASSERT_NE(level, nullptr);
  auto* seat = placed<Plumo::TDevice>(*level, kSeat);
  auto* otherSeat = placed<Plumo::TDevice>(*level, kSeat, 1);
  auto* bike = placed<Plumo::TDevice>(*level, kBike);
  auto* track = placed<Plumo::TDevice>(*level, kWalkingTrack);
  auto* legs = placed<Plumo::TDevice>(*level, kLegsWeight);
  auto* juice = placed<Plumo::TDevice>(*level, kJuice);
  ASSERT_TRUE(seat && otherSeat && bike && track && legs && juice);

  // The first client comes in, sits on the first seat and orders; no other comes after it.
  Plumo::Client* client = nullptr;
  ASSERT_GE(stepUntil(
                h, 3000,
                [&] {
                  client = seat->client;
                  return client != nullptr && !client->moving && !client->locked &&
                         client->orderTaken && client->thinkingDone;
                },
                kBatch),
            0)
      << "no client sat down";
  level->clientsManager->spawnInterval = 1 << 30;
  const std::int32_t id = client->id;
  // A second client trains on the walking track.
  Plumo::Client* trainee = newClient(*level);
  ASSERT_NE(trainee, nullptr);
  carry(*level, trainee, track);
  ASSERT_GE(stepUntil(
                h, 300, [&] { return track->working && track->client == trainee; }, kBatch),
            0);
  // Nothing lies on the floor spot and the street spot.
  ASSERT_EQ(level->FindObjectAt(kFloor.x, kFloor.y), nullptr);
  ASSERT_EQ(level->FindObjectAt(kStreet.x, kStreet.y), nullptr);
  ASSERT_TRUE(otherSeat->client == nullptr && bike->client == nullptr);
  struct Drop {
    const char* spot;
    Plumo::Point at;
    // Where the client ends: the seat it came from, or the machine it trains on.
    Plumo::TDevice* lands;
  };
  const Drop drops[] = {
      {"a machine in use", middle(track->GetRect()), seat},
      {"a machine no order names", middle(legs->GetRect()), seat},
      {"the juice table", middle(juice->GetRect()), seat},
      {"the empty floor", kFloor, seat},
      {"the seat it came from", middle(seat->GetRect()), seat},
      {"another seat", middle(otherSeat->GetRect()), seat},
      {"the street outside the club", kStreet, seat},
      {"a free machine it wants", middle(bike->GetRect()), bike},
  };
  for (const Drop& drop : drops) {
    SCOPED_TRACE(drop.spot);
    ASSERT_EQ(clientById(*level, id), client) << "the client left";
    clickAt(h, middle(rectOf(*client)));
    ASSERT_EQ(level->clientsManager->heldClient, client) << "not picked up";
    clickAt(h, drop.at);
    ASSERT_GE(
        stepUntil(
            h, 400, [&] { return level->heldObjectId == -1 && !level->IsClientInTransit(client); },
            kBatch),
        0)
        << "the client did not land";
    EXPECT_EQ(clientById(*level, id), client);
    EXPECT_EQ(level->heldObjectId, -1);
    EXPECT_EQ(level->clientsManager->heldClient, nullptr);
    EXPECT_EQ(client->device, drop.lands);
    EXPECT_EQ(drop.lands->client, client);
    if (drop.lands == seat) {
      EXPECT_FALSE(client->locked);
      EXPECT_EQ(client->x, seat->spot1X + static_cast<float>(seat->workOffsetX));
      EXPECT_EQ(client->y, seat->spot1Y + static_cast<float>(seat->workOffsetY));
      EXPECT_GT(drawnPixels(*client), 200) << "the client is not drawn on its seat";
    }
  }
  h.step(2);
  EXPECT_TRUE(bike->working && bike->clientWorking);
}

}  // namespace

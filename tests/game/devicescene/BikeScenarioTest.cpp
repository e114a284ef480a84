// The bike in a level of the game application on the assembled data tree, one update at a time:
// the level started by the game manager as the map starts it, built through its set-up with the
// real factory; a client trains on the bike, pays once its order is done, the bike breaks and a
// click calls the staff member; the work loop is heard only during cycles and not while paused.
// The level's mouse input and the staff's walk come later: the client is carried by the level's
// send, the shower's end is the client's own finish, and the staff member is only seen sent.
// Leaves build/review/<renderer>/devices.png: the bike idle, in use, broken and for sale, and the
// seat; below them the bonus objects as the level placed them: the energy bar table, the fan, the
// freeze, the shop, the advertising robot, the shower and the relax chair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "game/club/TGame.h"
#include "game/devices/bonuses/robotAdvert.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/devices/kinds/deviceBike.h"
#include "game/devices/kinds/deviceClientArticle.h"
#include "tests/game/devicescene/KindsSceneSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/RunConditions.h"
#include "tests/support/TempDataHome.h"

namespace {

using namespace devicescene;

// The review sheet: the bike's row, then the bonuses' row.
constexpr int kBikeSheetColumns = 7;
// The classic slots' uids in the shipped catalogue: the fan, the energy bar and the shop.
constexpr std::int32_t kSlotUids[] = {0, 1, 6};

// Classic level 7 of the scenario: past the levels that never break, not an interior level; a
// seat, a bike, a bike for sale, a shower and the staff place with one member; the freeze and a
// relax chair, and three free places for the bonuses of the slots.
std::string ScriptedLevel() {
  return R"({"scores": {"goldTime": 900, "silverTime": 1500, "goldScore": 140, "silverScore": 40},
          "properties": {"startMoney": 0, "smilesLimit": 30, "staffAtStart": 1, "staffMax": 1},
          "devices": [
            {"DEVICE_CLIENT_ARTICLE": [176, 150, 0, 0, 0]},
            {"DEVICE_BIKE": [400, 300, 0, 0, 0]},
            {"DEVICE_BIKE": [600, 300, 1, 0, 0]},
            {"DEVICE_SHOWER": [866, 600, 0, 0, 0]},
            {"STAFF_PLACE": [176, 600, 0, 0, 0]},
            {"BONUS_FREEZE": [40, 330, 0, 0, 0]},
            {"DEVICE_RELAX_CHAIR": [780, 330, 0, 0, 0]},
            {"FREE_PLACE_1": [330, 520, 0, 0, 0]},
            {"FREE_PLACE_2": [520, 520, 0, 0, 0]},
            {"FREE_PLACE_3": [700, 520, 0, 0, 0]}],
          "tasks": [{"TASK_SERVE": 9}]})";
}

class BikeScenarioTest : public ::testing::Test {
 protected:
  FreshStart mFresh;
  testsupport::TempDataHome mHome;
};

// The device drawn alone on a cleared frame.
std::vector<std::uint32_t> drawAlone(Plumo::TDevice& device) {
  Plumo::Graphics g;
  g.SetColor(Plumo::Color(120, 130, 140, 255));
  g.FillRect(0, 0, kWidth, kHeight);
  device.Draw(g);
  return testsupport::readAppFrame(*Plumo::gApp);
}

// The device cut out into the bike's row of the sheet.
void shoot(Plumo::TDevice& device, std::vector<std::uint32_t>& sheet, int slot) {
  scenetest::cut(drawAlone(device), sheet, kBikeSheetColumns, slot, 0,
                 static_cast<int>(device.x) - 36, static_cast<int>(device.y) - 40);
}

// The bonus cut out around its middle into the bonuses' row (the robot is drawn around its
// walking point).
void shootCentred(Plumo::TDevice& device, std::vector<std::uint32_t>& sheet, int slot) {
  int cx = static_cast<int>(device.x) + device.offsetX + device.width / 2;
  int cy = static_cast<int>(device.y) + device.offsetY + device.height / 2;
  if (const auto* robot = dynamic_cast<const gameSystem::robotAdvert*>(&device)) {
    cx = robot->position.x;
    cy = robot->position.y;
  }
  scenetest::cut(drawAlone(device), sheet, kBikeSheetColumns, slot, 1, cx - kCell / 2,
                 cy - kCell / 2);
}

TEST_F(BikeScenarioTest, AClientTrainsTheBikeBreaksAndTheStaffIsCalled) {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP() << "minutes of drawing under the sanitizers; the device tests cover the logic";
  // On a display slow enough that a batch of updates is all run before the next frame.
  testsupport::AppHarnessOptions options;
  options.dataTree = VANTOREL_DATA_DIR;
  options.desktopFrequency = testsupport::kBatchingDisplayRate;
  Harness h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  // A player who skipped the tutorial, at level 7, with the fan, the energy bar and the shop in
  // the classic slots; every client orders the bike.
  TGame* level = scenetest::OpenLevel(
      h, kLevel, ScriptedLevels(kLevel, ScriptedLevel()),
      scenetest::Orders(kLevel, R"(["DEVICE_BIKE"])"), [](GamePlay::Profile& profile) {
        for (int i = 0; i < 3; ++i)
          profile.SetInteger(L"bonus_slot_" + std::to_wstring(i + 1), kSlotUids[i]);
      });
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(topActor(), "Game");

  // The level's set-up placed the file's entries through the real factory, then the exit, then
  // the bonuses of the slots at the free places (the shop at its own spot).
  ASSERT_EQ(level->deviceSystem->placedTypes,
            (std::vector<std::int32_t>{0, 2, 2, 11, 23, 13, 7, 24, 14, 12, 15}));
  auto* seat = placed<gameSystem::deviceClientArticle>(*level, 0);
  auto* bike = placed<gameSystem::deviceBike>(*level, 2);
  auto* forSale = placed<gameSystem::deviceBike>(*level, 2, 1);
  ASSERT_NE(seat, nullptr);
  ASSERT_NE(bike, nullptr);
  ASSERT_NE(forSale, nullptr);
  EXPECT_FALSE(bike->forSale);
  EXPECT_TRUE(forSale->forSale);
  ASSERT_EQ(level->staffManager->staff.size(), 1u);
  DeviceSoundRegistry& sounds = DeviceSoundRegistry::Instance();
  EXPECT_GE(sounds.SampleOf(bike), 0);

  std::vector<std::uint32_t> sheet(kCell * kCell * kBikeSheetColumns * 2u, 0xFF000000u);
  shoot(*bike, sheet, 0);
  shoot(*forSale, sheet, 3);

  // The first client walks in and sits down on the seat.
  Plumo::Client* client = nullptr;
  ASSERT_GE(stepUntil(h, 4000,
                      [&] {
                        for (Plumo::Client* c : level->clientsManager->clients)
                          if (c != nullptr && c->device == seat && c->arrived) client = c;
                        return client != nullptr;
                      }),
            0);
  // Drawn, it plays its thinking cels out before it takes its order.
  ASSERT_GE(stepUntil(h, 4000, [&] { return client->orderTaken; }), 0);
  shoot(*seat, sheet, 4);
  const std::size_t quietFrom = h.audio().size();
  h.step(50);
  // What else can be heard on the floor meanwhile (the level's own background).
  const double quiet = rmsSince(h, quietFrom);

  // One use short of its drawn wear limit (as if it had been used before), so that this use
  // breaks it. Carried to the bike through the level's send (the level's mouse input comes
  // later); the seat lets it go.
  bike->useCount = bike->wearLimit - 1;
  level->clientsManager->heldClient = client;
  level->heldObjectId = level->CreateHandObject(Plumo::HAND_CLIENT, client->clientType);
  seat->client = nullptr;
  level->SendClientToDevice(bike);
  ASSERT_GE(stepUntil(h, 400, [&] { return bike->working; }), 0);
  const std::size_t cycleFrom = h.audio().size();
  h.step(500);
  const double heard = std::max(quiet * 2.0, kHeard);
  EXPECT_GT(rmsSince(h, cycleFrom), heard);
  shoot(*bike, sheet, 1);

  // Paused: the loop is silent, and it comes back once resumed.
  level->KeyUp(TGame::kEscapeKey);
  ASSERT_EQ(topActor(), "PauseMenu");
  h.step(20);
  const std::size_t pausedFrom = h.audio().size();
  h.step(100);
  EXPECT_LE(rmsSince(h, pausedFrom), quiet * 1.25);
  const int progressPaused = bike->progress;
  stage().CloseTopActor(TGame::kPauseResumed, 0);
  const std::size_t resumedFrom = h.audio().size();
  h.step(100);
  EXPECT_GT(rmsSince(h, resumedFrom), heard);
  EXPECT_NEAR(bike->progress, progressPaused + 100, 1);

  // The cycle ends after 1001 updates of work (500 + 100 + what is left).
  const int left = stepUntil(h, 1000, [&] { return !bike->working; });
  ASSERT_GE(left, 0);
  EXPECT_NEAR(500 + 100 + left, 1001, 1);
  const int money = level->money;
  const std::size_t endedFrom = h.audio().size();
  h.step(50);
  EXPECT_LE(rmsSince(h, endedFrom), quiet * 1.25);

  // The use reached the wear limit: the bike broke at its end, smoking and signed, and its
  // client went to its first spot.
  EXPECT_TRUE(bike->IsBroken());
  EXPECT_EQ(bike->useCount, bike->wearLimit);
  EXPECT_TRUE(bike->smokeOn);
  EXPECT_TRUE(bike->showSigns);
  EXPECT_FALSE(bike->working);
  EXPECT_FLOAT_EQ(client->x, static_cast<float>(bike->workOffsetX) + bike->spot1X);
  EXPECT_FLOAT_EQ(client->y, static_cast<float>(bike->workOffsetY) + bike->spot1Y);
  shoot(*bike, sheet, 2);

  // Its order then holds the shower, and its pay waits for it. The shower's own kind comes later:
  // its end is the client's finish of the shower, after which the pay flies to the money.
  EXPECT_EQ(client->payment, 15);
  EXPECT_EQ(level->money, money);
  client->FinishDeviceUse(Plumo::DeviceSystem::kTypeShower);
  ASSERT_GE(stepUntil(h, 500, [&] { return level->money > money; }), 0);
  EXPECT_EQ(level->money, money + 15);

  // A click on the broken bike calls the staff member to it (pointed at first, as the level's
  // hover does).
  bike->MouseEnter();
  bike->MouseDown();
  EXPECT_TRUE(bike->repairCalled);
  h.step(2);
  Plumo::Staff* member = level->staffManager->staff[0];
  EXPECT_TRUE(member->dispatched);
  EXPECT_TRUE(bike->staffComing);

  // The bonuses as the level placed them, after a second of their ticks; the advertising robot
  // joins last, as the set-up would have placed it (its extra arrivals would have crowded the
  // seat above).
  level->deviceSystem->CreateDevice("BONUS_ADVERT_ROBOT", 698, 35, 5, 2, false);
  h.step(100);
  const std::int32_t bonusTypes[kBikeSheetColumns] = {14, 12, 13, 15, 27, 11, 7};
  for (int i = 0; i < kBikeSheetColumns; ++i) {
    Plumo::TDevice* bonus = placed<Plumo::TDevice>(*level, bonusTypes[i]);
    ASSERT_NE(bonus, nullptr) << bonusTypes[i];
    shootCentred(*bonus, sheet, i);
  }

  const std::string folder =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review");
  testsupport::saveFramePng(sheet, kCell * kBikeSheetColumns, kCell * 2, folder + "/devices.png");
}

}  // namespace

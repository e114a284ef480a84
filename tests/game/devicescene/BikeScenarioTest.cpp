// The bike in a level of the game application on the assembled data tree, one update at a time:
// the level started by the game manager as the map starts it, built through its set-up with the
// real factory; a client trains on the bike, pays once its order is done, the bike breaks and a
// click calls the staff member; the work loop is heard only during cycles and not while paused.
// The level's mouse input and the staff's walk come later: the client is carried by the level's
// send, the shower's end is the client's own finish, and the staff member is only seen sent.
// Leaves build/review/devices.png: the bike idle, in use, broken and for sale, and the seat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/sound/SoundManager.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/data/levelsSystem.h"
#include "game/data/tutorial.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/devices/kinds/deviceBike.h"
#include "game/devices/kinds/deviceClientArticle.h"
#include "game/map/Map.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "tests/support/FramePng.h"
#include "tests/support/PixelReadback.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

namespace {

using Harness = testsupport::AppHarness<Plumo::GameApp>;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLevel = 7;
// The root mean square above which the work loop counts as heard, whatever the background.
constexpr double kHeard = 800.0;
// Interleaved stereo samples of one 10 ms update.
constexpr std::size_t kSamplesPerUpdate = 441 * 2;

// Classic level 7 of the scenario: past the levels that never break, not an interior level; a
// seat, a bike, a bike for sale, a shower and the staff place with one member.
std::string ScriptedLevels() {
  const std::string plain =
      R"({"properties": {"startMoney": 0, "staffAtStart": 1, "staffMax": 1},
          "tasks": [{"TASK_SERVE": 9}]})";
  const std::string scripted =
      R"({"scores": {"goldTime": 900, "silverTime": 1500, "goldScore": 140, "silverScore": 40},
          "properties": {"startMoney": 0, "smilesLimit": 30, "staffAtStart": 1, "staffMax": 1},
          "devices": [
            {"DEVICE_CLIENT_ARTICLE": [176, 150, 0, 0, 0]},
            {"DEVICE_BIKE": [400, 300, 0, 0, 0]},
            {"DEVICE_BIKE": [600, 300, 1, 0, 0]},
            {"DEVICE_SHOWER": [866, 600, 0, 0, 0]},
            {"STAFF_PLACE": [176, 600, 0, 0, 0]}],
          "tasks": [{"TASK_SERVE": 9}]})";
  std::string text = R"({"Levels": {)";
  for (int n = 0; n < kLevel; ++n)
    text += (n ? ", \"" : "\"") + std::to_string(n) + "\": " + (n == kLevel - 1 ? scripted : plain);
  return text + "}}";
}

// Every client of level 7 orders the bike.
std::string BikeOrders() {
  std::string orders = R"({"Orders": {")" + std::to_string(kLevel - 1) + R"(": {)";
  for (int n = 0; n < 8; ++n)
    orders += (n ? ", \"" : "\"") + std::to_string(n) + R"(": ["DEVICE_BIKE"])";
  return orders + "}}}";
}

GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }

std::string topActor() {
  const auto& actors = stage().GetActors();
  if (actors.empty()) return "";
  const std::wstring& name = actors.back().GetName();
  return std::string(name.begin(), name.end());
}

bool stepUntilTop(Harness& h, const std::string& name, int limit) {
  for (int n = 0; n < limit && !h.ended(); ++n) {
    if (topActor() == name) return true;
    h.step();
  }
  return topActor() == name;
}

// Steps until the condition holds; the updates taken, or -1 after limit updates.
template <class Condition>
int stepUntil(Harness& h, int limit, Condition done) {
  for (int n = 0; n < limit; ++n) {
    if (done()) return n;
    h.step();
  }
  return done() ? limit : -1;
}

// The root mean square of the sound pulled since `from`.
double rmsSince(const Harness& h, std::size_t from) {
  const std::vector<std::int16_t>& audio = h.audio();
  if (from >= audio.size()) return 0.0;
  double sum = 0.0;
  for (std::size_t i = from; i < audio.size(); ++i)
    sum += static_cast<double>(audio[i]) * static_cast<double>(audio[i]);
  return std::sqrt(sum / static_cast<double>(audio.size() - from));
}

struct FreshStart {
  FreshStart() {
    Plumo::StartupStep = 0;
    Plumo::TInstances::ResetForTests();
    SoundIds::ResetAll();
  }
};

class BikeScenarioTest : public ::testing::Test {
 protected:
  FreshStart mFresh;
  testsupport::TempDataHome mHome;
};

template <class T>
T* placed(const TGame& level, std::int32_t type, int index = 0) {
  for (Plumo::TDevice* device : level.deviceSystem->devices)
    if (device->typeId == type && index-- == 0) return dynamic_cast<T*>(device);
  return nullptr;
}

// A square of the frame around (x, y) into the review sheet at column `slot`.
void cut(const std::vector<std::uint32_t>& frame, std::vector<std::uint32_t>& sheet, int slot,
         int x, int y) {
  constexpr int kCell = 200;
  for (int row = 0; row < kCell; ++row)
    for (int col = 0; col < kCell; ++col) {
      const int fx = std::clamp(x + col, 0, kWidth - 1);
      const int fy = std::clamp(y + row, 0, kHeight - 1);
      sheet[static_cast<std::size_t>(row) * kCell * 5 + slot * kCell + col] =
          frame[static_cast<std::size_t>(fy) * kWidth + fx] | 0xFF000000u;
    }
}

// Draws the device alone on a cleared frame and cuts it out.
void shoot(Plumo::TDevice& device, std::vector<std::uint32_t>& sheet, int slot) {
  Plumo::Graphics g;
  g.SetColor(Plumo::Color(120, 130, 140, 255));
  g.FillRect(0, 0, kWidth, kHeight);
  device.Draw(g);
  const std::vector<std::uint32_t> frame = testsupport::readFrame(kWidth, kHeight);
  cut(frame, sheet, slot, static_cast<int>(device.x) - 36, static_cast<int>(device.y) - 40);
}

TEST_F(BikeScenarioTest, AClientTrainsTheBikeBreaksAndTheStaffIsCalled) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "minutes of drawing under the sanitizers; the device tests cover the logic";
#endif
  testsupport::AppHarnessOptions options;
  options.dataTree = VANTOREL_DATA_DIR;
  Harness h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  ASSERT_TRUE(stepUntilTop(h, "TitleScreen", 600));
  ASSERT_TRUE(h.finishLoading());
  ASSERT_TRUE(stepUntilTop(h, "MainMenu", 800));
  Plumo::TMainMenu_Parent* host = h->GetMainMenu();
  ASSERT_NE(host, nullptr);

  // A player who skipped the tutorial, at level 7, with music and voices silent.
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.AddUser(L"Rider");
  profile.CreateUser(L"Rider");
  profile.SetInteger(L"Level", kLevel);
  profile.SetInteger(L"Comics_" + std::to_wstring(kLevel), 1);
  profile.SetBool(L"isSkipped", true);
  gameSystem::tutorial::Instance().LoadState();
  // The level's music fades in to the profile's volume; its track and the part of it that falls
  // in a measured window follow the level's random draws, so it is kept silent as well.
  profile.SetInteger(L"MUSIC_VOLUME", 0);
  h->SetMusicVolume(0);
  h->SetVoiceVolume(0);
  if (TAudio* audio = Plumo::TInstances::Instance().Audio) audio->SetMusicVolume(0.0);
  // The classic list becomes the scripted one (only classic is played here).
  gameSystem::levelsSystem::ResetForTests();
  gameSystem::levelsSystem::Instance().LoadFromText(0, ScriptedLevels(), "levels.json");

  // Play, the map, the map's start of the level, its loading screen and the level's intro.
  stage().CloseTopActor(GameScreens::MainMenu::kPlay, 0);
  Plumo::GameManager* games = nullptr;
  ASSERT_GE(stepUntil(h, 200, [&] { return (games = stage().GetGameManager()) != nullptr; }), 0);
  ASSERT_GE(stepUntil(h, 400, [&] { return games->GetMapScreen() != nullptr; }), 0);
  h.step(100);
  games->GetMapScreen()->StartLevel();
  ASSERT_TRUE(stepUntilTop(h, "Statistic", 3000));
  TGame* level = games->GetGameWidget()->GetLevel();
  ASSERT_NE(level, nullptr);
  level->clientsManager->LoadOrdersText(BikeOrders(), kLevel, "orders.json");
  stage().CloseTopActor(TGame::kIntroClosed, 0);
  ASSERT_EQ(topActor(), "Game");

  // The level's set-up placed the file's entries through the real factory, then the exit.
  ASSERT_EQ(level->deviceSystem->placedTypes, (std::vector<std::int32_t>{0, 2, 2, 11, 23, 24}));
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

  std::vector<std::uint32_t> sheet(200u * 200u * 5u, 0xFF000000u);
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

  const std::string folder = std::string(VANTOREL_DATA_DIR) + "/../review";
  std::filesystem::create_directories(folder);
  testsupport::saveFramePng(sheet, 200 * 5, 200, folder + "/devices.png");
}

}  // namespace

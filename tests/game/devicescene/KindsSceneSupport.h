// What the device scenarios share: the game application stepped on the assembled data tree, a
// player who skipped the tutorial started on a scripted classic level through the map, bounded
// waits on the stage and on conditions (one update a draw, or a batch of updates a draw where the
// exact update does not matter), the loudness of the pulled sound, and review pictures cut out of
// drawn frames.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/sound/SoundManager.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/data/levelsSystem.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/map/Map.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/devicescene/SceneSupport.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

namespace devicescene {

using scenetest::FreshStart;
using scenetest::Harness;
using scenetest::kHeight;
using scenetest::kWidth;
using scenetest::placed;
using scenetest::ScriptedLevels;
using scenetest::stage;
using scenetest::stepUntilTop;
using scenetest::topActor;
// The scenarios' classic level: past the levels that never break, not an interior level.
constexpr int kLevel = 7;
// Device types of the shipped catalogue: the seat, the bike, the walking track and the juice and
// towel tables.
constexpr std::int32_t kSeat = 0;
constexpr std::int32_t kBike = 2;
constexpr std::int32_t kWalkingTrack = 10;
constexpr std::int32_t kJuice = 21;
constexpr std::int32_t kTowel = 22;
// The side of a review picture's square.
constexpr int kCell = 200;
// Updates run between two draws by a batched wait (the loop catches up at most this many).
constexpr int kBatch = 8;
// The root mean square above which a work loop counts as heard, whatever the background.
constexpr double kHeard = 800.0;

// Runs about `updates` updates with one draw for each batch of them (the virtual clock moves on
// so that the loop owes the batch); the updates the loop actually ran.
inline int stepBatch(Harness& h, int updates) {
  const std::size_t from = h.passes().size();
  h.stall(static_cast<std::int64_t>(std::max(0, updates - 1)) * 10);
  h.step(updates);
  int ran = 0;
  for (std::size_t i = from; i < h.passes().size(); ++i) ran += h.passes()[i].updates;
  return ran;
}

// Steps until the condition holds, checking it every `batch` updates; the updates taken, or -1
// once `limit` updates have passed without it.
template <class Condition>
int stepUntil(Harness& h, int limit, Condition done, int batch = 1) {
  int n = 0;
  while (n < limit && !h.ended()) {
    if (done()) return n;
    if (batch <= 1) {
      h.step();
      ++n;
    } else {
      n += stepBatch(h, std::min(batch, limit - n));
    }
  }
  return done() ? n : -1;
}

// About `updates` updates in batches.
inline void runBatched(Harness& h, int updates) {
  for (int n = 0; n < updates && !h.ended();) n += stepBatch(h, std::min(kBatch, updates - n));
}

// The root mean square of the sound pulled since `from`.
inline double rmsSince(const Harness& h, std::size_t from) {
  const std::vector<std::int16_t>& audio = h.audio();
  if (from >= audio.size()) return 0.0;
  double sum = 0.0;
  for (std::size_t i = from; i < audio.size(); ++i)
    sum += static_cast<double>(audio[i]) * static_cast<double>(audio[i]);
  return std::sqrt(sum / static_cast<double>(audio.size() - from));
}

// The device's work loop plays.
inline bool loopPlays(const Plumo::TDevice* device) {
  const std::int32_t id = DeviceSoundRegistry::Instance().SampleOf(device);
  Plumo::SoundManager* sounds = Plumo::gApp ? Plumo::gApp->GetSoundManager() : nullptr;
  return id >= 0 && sounds != nullptr && sounds->IsSamplePlaying(static_cast<std::uint32_t>(id));
}

// One entry of a level's device list, at (x, y), not for sale.
inline std::string deviceEntry(const std::string& name, int x, int y) {
  return R"({")" + name + R"(": [)" + std::to_string(x) + ", " + std::to_string(y) + ", 0, 0, 0]}";
}

// A scenario's fresh start and per-user folder, and its level.
class SceneTest : public ::testing::Test {
 protected:
  // On a display slow enough that a batch of updates is all run before the next frame.
  static testsupport::AppHarnessOptions Options() {
    testsupport::AppHarnessOptions options;
    options.dataTree = VANTOREL_DATA_DIR;
    options.desktopFrequency = testsupport::kBatchingDisplayRate;
    return options;
  }
  // Level `number` of the scripted list running after its intro and start banner, its clients
  // taking `orders`, for the player set up further by `profileSetup`; null (and a test failure)
  // when it does not get there.
  static TGame* PlayLevel(Harness& h, int number, const std::string& levels,
                          const std::string& orders,
                          const std::function<void(GamePlay::Profile&)>& profileSetup = nullptr) {
    TGame* level = scenetest::OpenLevel(h, number, levels, orders, profileSetup);
    if (level == nullptr) return nullptr;
    if (topActor() != "Game") {
      ADD_FAILURE() << "the level does not run";
      return nullptr;
    }
    if (stepUntil(
            h, 2000, [&] { return !level->startBannerActive; }, kBatch) < 0) {
      ADD_FAILURE() << "the start banner stays";
      return nullptr;
    }
    return level;
  }

  FreshStart mFresh;
  testsupport::TempDataHome mHome;
};

// A new client of the level standing in the club, as one who came in, sat down, took the next
// order of the level's list and thought it over (the floor has one seat; the scenarios need more
// clients at once).
inline Plumo::Client* newClient(TGame& level) {
  Plumo::ClientsManager& clients = *level.clientsManager;
  const std::size_t before = clients.clients.size();
  clients.SpawnClientNow(true);
  if (clients.clients.size() == before) return nullptr;
  Plumo::Client* c = clients.clients.back();
  c->state = Plumo::Client::kInClub;
  c->moving = false;
  c->pathX.clear();
  c->pathY.clear();
  c->TakeOrder();
  c->thinkingDone = true;
  return c;
}

// The level's client with that id, or null once it has left.
inline Plumo::Client* clientById(const TGame& level, std::int32_t id) {
  for (Plumo::Client* c : level.clientsManager->clients)
    if (c != nullptr && c->id == id) return c;
  return nullptr;
}

// Picks the client up and drops it on the device, as the player's click on it does.
inline void carry(TGame& level, Plumo::Client* c, Plumo::TDevice* device) {
  level.clientsManager->heldClient = c;
  level.heldObjectId = level.CreateHandObject(Plumo::HAND_CLIENT, c->clientType);
  device->MouseDown();
}

// Breaks the device and clicks it, as the player calls for its repair.
inline void breakAndCall(Plumo::TDevice* device) {
  device->useCount = device->wearLimit;
  device->MouseEnter();
  device->MouseDown();
}

// A square of the frame around (x, y) into the review sheet of `columns` squares per row, at
// square `slot`.
inline void cut(const std::vector<std::uint32_t>& frame, std::vector<std::uint32_t>& sheet,
                int columns, int slot, int x, int y) {
  const int left = (slot % columns) * kCell;
  const int top = (slot / columns) * kCell;
  for (int row = 0; row < kCell; ++row)
    for (int col = 0; col < kCell; ++col) {
      const int fx = std::clamp(x + col, 0, kWidth - 1);
      const int fy = std::clamp(y + row, 0, kHeight - 1);
      sheet[static_cast<std::size_t>(top + row) * kCell * columns + left + col] =
          frame[static_cast<std::size_t>(fy) * kWidth + fx] | 0xFF000000u;
    }
}

// Draws the object alone on a cleared frame and cuts the square at (x, y) out.
template <class Drawn>
void shootAt(Drawn& object, std::vector<std::uint32_t>& sheet, int columns, int slot, int x,
             int y) {
  Plumo::Graphics g;
  g.SetColor(Plumo::Color(120, 130, 140, 255));
  g.FillRect(0, 0, kWidth, kHeight);
  object.Draw(g);
  const std::vector<std::uint32_t> frame = testsupport::readAppFrame(*Plumo::gApp);
  cut(frame, sheet, columns, slot, x, y);
}

}  // namespace devicescene

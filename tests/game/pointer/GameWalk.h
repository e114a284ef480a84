// The game application's start in full screen for the pointer walks, and what the walks read of
// the game: the Stage's top actor, the map's level points and the club's clients.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "framework/widgets/Rect.h"
#include "game/map/Map.h"
#include "tests/game/pointer/PointerSupport.h"
#include "tests/support/TempDataHome.h"

class TGame;

namespace Plumo {
class Client;
class GameManager;
class TDevice;
}  // namespace Plumo

namespace pointertest {

// The name of the Stage's top actor ("" with none).
std::string topActor();

// The map's state the walks read (never made).
struct MapPeek : Plumo::Map {
  static Plumo::ButtonWidget* MainMenu(const Map& m) { return m.*(&MapPeek::mMainMenuButton); }
  static std::int32_t HoverPoint(const Map& m) { return m.*(&MapPeek::mHoverPoint); }
  // Level point i's place on the screen now.
  static Plumo::Rect PointRect(const Map& m, std::int32_t i);
};

// Where a client is drawn on the club's floor.
Plumo::Rect clientRect(const Plumo::Client& client);

// The game application started in full screen on the renderer VANTOREL_TEST_RENDERER names, up
// to its main menu at rest, for the player to walk through with the X pointer.
class GameWalk {
 public:
  explicit GameWalk(const Desktop& desktop);
  ~GameWalk();
  GameWalk(const GameWalk&) = delete;
  GameWalk& operator=(const GameWalk&) = delete;

  // Where the start stopped; empty at the main menu.
  const std::string& failure() const { return mFailure; }
  Harness& h() { return *mHarness; }
  XPlayer& player() { return *mPlayer; }

  // Steps until the top actor has the name and no fade covers it.
  bool untilTop(const std::string& name, int updates);
  // A fade between two screens is under way.
  bool fading();
  // Steps until the widget has come to rest where its dialog slides it (a few updates alike).
  bool untilStill(Plumo::Widget& widget);
  // Steps in batches of kBatch updates to a frame (the waits for the game are long), at most
  // about `updates` updates and 30 real seconds (the level loads in real time).
  template <class Condition>
  bool waitLong(Condition done, int updates) {
    constexpr int kBatch = 25;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int n = 0; n < updates && !mHarness->ended(); n += kBatch) {
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) break;
      mHarness->stall(std::int64_t{kBatch - 1} * 10);
      mHarness->step(kBatch);
    }
    return done();
  }
  // The map, once Play has shown it; null after a while without it.
  Plumo::Map* waitForMap();
  // The level the map started, once it plays; null after a while without it.
  TGame* waitForLevel();
  Plumo::GameManager* games();

 private:
  testsupport::TempDataHome mHome;
  std::unique_ptr<Harness> mHarness;
  std::unique_ptr<XPlayer> mPlayer;
  std::string mFailure;
};

}  // namespace pointertest

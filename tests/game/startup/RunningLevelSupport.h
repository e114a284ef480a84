// Level 1 of the club running in the game application, for the start-up tests that change the
// display under a running game: the application started on a renderer, through the main menu and
// the map into the level, its intro closed; the level can be held still, and its game view read
// and compared with an earlier one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/window/KWindow.h"
#include "framework/util/MTRand.h"
#include "game/club/ClientsManager.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/map/Map.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameManager.h"
#include "game/shell/TGameWidget.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/FrameParity.h"
#include "tests/support/TempDataHome.h"

namespace startuptest {

// The settings of a start in full screen, without waiting for the retrace.
inline constexpr const char* kFullScreenSettings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
    "  <Boolean id=\"IsWindowed\">false</Boolean>\n"
    "  <Boolean id=\"WaitForVSync\">false</Boolean>\n</Properties>\n";

class RunningLevel {
 public:
  // Starts the application with the options (the assembled data tree added) and plays level 1
  // a while; started() says whether it got there.
  explicit RunningLevel(testsupport::AppHarnessOptions options) {
    GamePlay::Profile::Instance().ForgetForTests();
    // The program's one generator: each run draws the same numbers.
    Plumo::GetGlobalRand().SRand(kSeed);
    platform::d3d::resetSeams();
    options.dataTree = VANTOREL_DATA_DIR;
    mHarness = std::make_unique<Harness>(options);
    if (!mHarness->hasDisplay()) return;
    mFailure = mHarness->initResult() ? play() : "the application's Init failed";
  }
  ~RunningLevel() {
    mHarness.reset();
    platform::d3d::resetSeams();
  }
  RunningLevel(const RunningLevel&) = delete;
  RunningLevel& operator=(const RunningLevel&) = delete;

  bool hasDisplay() const { return mHarness->hasDisplay(); }
  bool started() const { return mFailure.empty(); }
  // Where the way into the level stopped; empty when it got there.
  const std::string& failure() const { return mFailure; }
  Harness& harness() { return *mHarness; }
  TGame& level() { return *mGames->GetGameWidget()->GetLevel(); }
  // Updates the level's screen has had.
  std::int32_t screenUpdates() { return mGames->GetGameWidget()->GetTickCounter(); }
  // How far the level's clients have come: every update of the level brings the next arrival
  // nearer, and an arrival counts one more client.
  std::int64_t arrivals() {
    const Plumo::ClientsManager* clients = level().clientsManager;
    return clients ? std::int64_t{clients->nextClientId} * 1'000'000 + clients->spawnCounter : -1;
  }
  // A held level draws as it stands: its clients, devices, staff and clock do not move. Held as
  // its task board holds it for the task dialog, stopped by a dialog (stopped in its first state,
  // the level would show its intro again); let go as the dialog's close resumes it.
  void hold(bool held) {
    if (held) level().stateLetter = 'p';
    level().stopped = held ? 1 : 0;
  }

  // The pointer where it rests while frames are taken (again after the window moved under it:
  // the Direct3D present draws the pointer into the frame).
  void restPointer() { mHarness->mouseMove(kPointerX, kPointerY); }

  // The game view of the frame drawn after one more update.
  std::vector<std::uint32_t> nextFrame() {
    mHarness->step();
    return testsupport::gameViewPixels(*KMiscTools::currentWindow);
  }

 private:
  static constexpr std::uint32_t kSeed = 20261216;

  // The step where the way stopped, or empty.
  std::string play() {
    Harness& h = *mHarness;
    // Each frame takes as long as ten updates on the way: fewer frames to draw.
    h.setPresentTime(std::int64_t{10} * 10'000'000);
    restPointer();
    if (!stepUntil(h, 600, [] { return topActor() == "TitleScreen"; })) return "no title screen";
    if (!h.finishLoading()) return "the loading thread did not finish";
    if (!stepUntil(h, 800, [] { return topActor() == "MainMenu"; })) return "no main menu";
    // A player at level 1: Play, the map, the level's start, its intro closed.
    becomeLevelOnePlayer();
    stage().CloseTopActor(GameScreens::MainMenu::kPlay, 0);
    if (!stepUntil(h, 200, [&] { return (mGames = stage().GetGameManager()) != nullptr; }))
      return "no game manager";
    if (!stepUntil(h, 400, [&] { return mGames->GetMapScreen() != nullptr; })) return "no map";
    h.step(100);
    mGames->GetMapScreen()->StartLevel();
    // The level loads on the loading thread: waited for in real time.
    if (!stepUntil(h, 400, [] { return topActor() == "LoadThread"; }))
      return "the level did not start loading";
    if (!h.finishLoading()) return "the level did not load";
    if (!stepUntil(h, 3000, [] { return topActor() == "Statistic"; })) return "no level intro";
    if (!mGames->GetGameWidget() || !mGames->GetGameWidget()->GetLevel()) return "no level";
    // The intro closed by its OK, as the player does: it slides out, then the level starts.
    h.step(50);
    h.keyDown(kSdlReturn);
    h.keyUp(kSdlReturn);
    if (!stepUntil(h, 400, [] { return topActor() == "Game"; })) return "the intro stayed open";
    // Each frame takes as long as four updates while the level plays.
    h.setPresentTime(std::int64_t{4} * 10'000'000);
    // The level's start banner moves in and out whatever the level does: played past it.
    if (!stepUntil(h, 1000, [&] { return !level().startBannerActive; }))
      return "the start banner stayed";
    h.step(50);
    return topActor() == "Game" ? "" : "the level is not on top but " + topActor();
  }

  // Where the pointer rests: over the floor, away from the buttons.
  static constexpr int kPointerX = 980;
  static constexpr int kPointerY = 720;

  FreshStart mFresh;
  testsupport::TempDataHome mHome;
  std::unique_ptr<Harness> mHarness;
  Plumo::GameManager* mGames = nullptr;
  std::string mFailure = "no display";
};

// A key pressed and let go, as SDL codes it.
inline void press(Harness& h, int sdlKey) {
  h.keyDown(sdlKey);
  h.keyUp(sdlKey);
}

// Two frames of the same renderer showing the same picture: every channel within 3 levels but
// for a few pixels (edges of blended pictures); both frames whole.
inline void expectSamePicture(const std::vector<std::uint32_t>& before,
                              const std::vector<std::uint32_t>& after) {
  constexpr int kChannelTolerance = 3;
  constexpr int kStrayPixels = 64;
  ASSERT_EQ(before.size(), std::size_t{kWidth} * kHeight);
  ASSERT_EQ(after.size(), std::size_t{kWidth} * kHeight);
  const testsupport::FrameDifference difference =
      testsupport::compareFrames(before, after, kChannelTolerance);
  EXPECT_LE(difference.differing, kStrayPixels)
      << "worst " << difference.worst << ", first at (" << difference.first % kWidth << ", "
      << difference.first / kWidth << "): before " << std::hex << before[difference.first]
      << ", after " << after[difference.first];
}

}  // namespace startuptest

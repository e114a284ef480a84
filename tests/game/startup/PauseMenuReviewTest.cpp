// The pause menu over a running level 1 of the game application on the assembled data tree, and
// the options dialog opened from it, written to build/review/menus/.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/club/TGame.h"
#include "game/map/Map.h"
#include "game/menus/Options.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/RunConditions.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

namespace {

using startuptest::becomeLevelOnePlayer;
using startuptest::FreshStart;
using startuptest::Harness;
using startuptest::kSdlEscape;
using startuptest::stage;
using startuptest::stepUntil;
using startuptest::topActor;
using startuptest::topWidget;

// The next frame into build/review/menus/<name>.png; the frame for checks.
std::vector<std::uint32_t> reviewNextFrame(Harness& h, const std::string& name) {
  h.step();
  std::vector<std::uint32_t> frame = h.frame();
  const std::string folder =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/menus");
  EXPECT_TRUE(
      testsupport::saveFramePng(frame, h->GetWidth(), h->GetHeight(), folder + "/" + name + ".png"))
      << name;
  return frame;
}

class PauseMenuReviewTest : public ::testing::Test {
 protected:
  FreshStart mFresh;
  testsupport::TempDataHome mHome;
};

TEST_F(PauseMenuReviewTest, ThePauseMenuOverLevelOneAndTheOptionsOverIt) {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP() << "minutes of drawing under the sanitizers; the menu tests cover the logic";
  testsupport::AppHarnessOptions options;
  options.dataTree = VANTOREL_DATA_DIR;
  Harness h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  // Each frame takes as long as four updates: settled screens, fewer frames on the way.
  h.setPresentTime(std::int64_t{4} * 10'000'000);
  ASSERT_TRUE(stepUntil(h, 600, [] { return topActor() == "TitleScreen"; }));
  ASSERT_TRUE(h.finishLoading());
  ASSERT_TRUE(stepUntil(h, 800, [] { return topActor() == "MainMenu"; }));

  becomeLevelOnePlayer();

  // Play, the map, the level's start, its intro closed.
  stage().CloseTopActor(GameScreens::MainMenu::kPlay, 0);
  Plumo::GameManager* games = nullptr;
  ASSERT_TRUE(stepUntil(h, 200, [&] { return (games = stage().GetGameManager()) != nullptr; }));
  ASSERT_TRUE(stepUntil(h, 400, [&] { return games->GetMapScreen() != nullptr; }));
  h.step(100);
  games->GetMapScreen()->StartLevel();
  ASSERT_TRUE(stepUntil(h, 3000, [] { return topActor() == "Statistic"; }));
  ASSERT_NE(games->GetGameWidget()->GetLevel(), nullptr);
  stage().CloseTopActor(TGame::kIntroClosed, 0);
  ASSERT_EQ(topActor(), "Game");
  h.step(300);
  const std::vector<std::uint32_t> running = h.frame();

  // Escape pauses; the panel settles and a shine is halfway through its pulse.
  h.keyDown(kSdlEscape);
  h.keyUp(kSdlEscape);
  ASSERT_TRUE(stepUntil(h, 20, [] { return topActor() == "PauseMenu"; }));
  Plumo::PauseMenu* pause = topWidget<Plumo::PauseMenu>();
  ASSERT_NE(pause, nullptr);
  h.step(400 + 142);
  const std::vector<std::uint32_t> paused = reviewNextFrame(h, "pause_menu_level_1");
  // The club is dimmed under the panel: a corner is darker than while running.
  EXPECT_LT(paused[5] & 0xFFu, running[5] & 0xFFu);

  // Options from the pause menu, at rest over it.
  pause->ButtonDepress(Plumo::PauseMenu::kOptionsId);
  ASSERT_TRUE(stepUntil(h, 20, [] { return topActor() == "Options"; }));
  h.runFor(1500);
  const std::vector<std::uint32_t> over = reviewNextFrame(h, "options_over_pause_menu");
  EXPECT_NE(over[5], paused[5]);
}

}  // namespace

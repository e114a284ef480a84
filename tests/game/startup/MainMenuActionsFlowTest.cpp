// The main menu played through on the game application and the assembled data tree, from a
// first start: the menu's music, Play and the name entry, the map and back, the options and
// the credits, and quitting. It leaves review pictures in build/review/menus/<renderer>/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/images/KImage.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/controls/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Profile.h"
#include "game/map/Map.h"
#include "game/menus/Options.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/TMainMenu_sure.h"
#include "game/menus/credits/HelpWidget.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

namespace {

using startuptest::FreshStart;
using startuptest::Harness;
using startuptest::kHeight;
using startuptest::kSdlEscape;
using startuptest::kSdlReturn;
using startuptest::kWidth;
using startuptest::stage;
using startuptest::topActor;
using startuptest::topWidget;

// Steps until the top actor has the name; false after limit updates.
bool stepUntilTop(Harness& h, const std::string& name, int limit) {
  for (int n = 0; n < limit && !h.ended(); ++n) {
    if (topActor() == name) return true;
    h.step();
  }
  return topActor() == name;
}

// The loudest sample of the last milliseconds of sound.
int recentPeak(const Harness& h, int milliseconds) {
  const std::vector<std::int16_t>& audio = h.audio();
  const std::size_t tail = static_cast<std::size_t>(milliseconds) * 44100 / 1000 * 2;
  int peak = 0;
  for (std::size_t i = audio.size() > tail ? audio.size() - tail : 0; i < audio.size(); ++i)
    peak = std::max(peak, std::abs(static_cast<int>(audio[i])));
  return peak;
}

// The middle of a widget on the screen.
std::pair<int, int> middleOf(Plumo::Widget* w) {
  const Plumo::Point at = w->GetAbsPos();
  return {at.x + w->mWidth / 2, at.y + w->mHeight / 2};
}

// Points at the widget, then presses and releases the left button over it, as a player does.
void clickOn(Harness& h, Plumo::Widget* w) {
  ASSERT_NE(w, nullptr);
  const auto [x, y] = middleOf(w);
  h.mouseMove(x, y);
  h.step();
  h.click(x, y);
  h.step();
}

// The last frame as a picture in build/review/menus/<renderer>/.
void reviewLastFrame(Harness& h, const std::string& name) {
  const std::vector<std::uint32_t> frame = h.frame();
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(frame.size() * sizeof(std::uint32_t)));
  for (std::size_t i = 0; i < frame.size(); ++i) pixels[i] = frame[i] | 0xFF000000u;
  KImage image;
  image.setPixels(kWidth, kHeight, true, pixels);
  unsigned char* buffer = nullptr;
  std::uint32_t size = 0;
  const std::string folder =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/menus");
  if (image.encode(K_IMAGE_PNG, &buffer, &size))
    std::ofstream(folder + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
}

class MainMenuActionsFlowTest : public ::testing::Test {
 protected:
  FreshStart mFresh;
  testsupport::TempDataHome mHome;
};

TEST_F(MainMenuActionsFlowTest, PlayNameMapMenuCreditsAndQuitFromAFirstStart) {
  testsupport::AppHarnessOptions options;
  options.dataTree = VANTOREL_DATA_DIR;
  Harness h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  // Each frame takes as long as four updates, as on a slow machine: fewer frames to draw.
  h.setPresentTime(std::int64_t{4} * 10'000'000);
  ASSERT_TRUE(stepUntilTop(h, "TitleScreen", 600));
  ASSERT_TRUE(h.finishLoading());
  ASSERT_TRUE(stepUntilTop(h, "MainMenu", 800));
  Plumo::TMainMenu_Parent* host = h->GetMainMenu();
  ASSERT_NE(host, nullptr);

  // The music is heard once faded in; the panels have slid in (moved on without drawing).
  GameScreens::MainMenu* menu = host->GetMainMenu();
  ASSERT_NE(menu, nullptr);
  for (int n = 0; n < 300; ++n) menu->UpdateF(1.0f);
  h.step(150);
  EXPECT_GT(recentPeak(h, 1000), 500);
  reviewLastFrame(h, "idle_welcome");
  // The hint over the locked Survival button, half faded in.
  const auto [survivalX, survivalY] = middleOf(menu->mSurvivalButton);
  h.mouseMove(survivalX, survivalY);
  h.step(16);
  EXPECT_GT(menu->mLockInfoAlpha, 0);
  reviewLastFrame(h, "locked_survival_hint");
  h.mouseMove(5, 5);
  h.step();
  EXPECT_EQ(menu->mLockInfoAlpha, 0);

  // Play: the countdown with the hero's fist, then the name entry of a first start.
  h.keyDown(kSdlReturn);
  h.keyUp(kSdlReturn);
  h.step(30);
  EXPECT_EQ(menu->mHeroIndex, 1);
  reviewLastFrame(h, "play_countdown");
  ASSERT_TRUE(stepUntilTop(h, "AccountsStart", 40));
  h.step(60);
  h.text("Ann");
  h.keyDown(kSdlReturn);
  h.keyUp(kSdlReturn);
  for (int n = 0; n < 400 && host->GetGameManager() == nullptr; ++n) h.step();
  ASSERT_NE(host->GetGameManager(), nullptr);
  EXPECT_EQ(host->GetMainMenu(), nullptr);
  EXPECT_EQ(GamePlay::Profile::Instance().GetUserName(), L"Ann");
  h.step(100);

  // The map's main-menu button empties the stack down to the host: a fresh menu and its music.
  Plumo::Map* map = nullptr;
  for (const GameTheater::StageActor& actor : stage().GetActors())
    if (auto* shown = dynamic_cast<Plumo::Map*>(actor.GetWidget())) map = shown;
  ASSERT_NE(map, nullptr);
  // A first start shows the map's tutorial over the map, which takes the map's clicks until it
  // is followed or skipped; it has tests of its own, so the map's button is pressed here.
  map->ButtonDepress(Plumo::Map::kMainMenuButtonId);
  ASSERT_TRUE(stepUntilTop(h, "MainMenu", 100));
  ASSERT_NE(host->GetMainMenu(), nullptr);
  EXPECT_NE(host->GetMainMenu(), menu);
  menu = host->GetMainMenu();
  h.step(150);
  EXPECT_GT(recentPeak(h, 1000), 500);

  // Options, then its credits, closed by Escape.
  menu->ButtonDepress(GameScreens::MainMenu::kOptionsId);
  ASSERT_TRUE(stepUntilTop(h, "Options", 20));
  h.step(80);
  Plumo::Options* optionsDialog = topWidget<Plumo::Options>();
  ASSERT_NE(optionsDialog, nullptr);
  clickOn(h, optionsDialog->mCreditsButton);
  ASSERT_TRUE(stepUntilTop(h, "Help", 200));
  h.step(60);
  reviewLastFrame(h, "credits_at_rest");
  Plumo::HelpWidget* help = topWidget<Plumo::HelpWidget>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->mScrollOffset, 0.0);
  for (int n = 0; n < 600; ++n) help->UpdateF(1.0f);
  h.step(2);
  EXPECT_LT(help->mScrollOffset, 0.0);
  reviewLastFrame(h, "credits_mid_scroll");
  h.keyDown(kSdlEscape);
  h.keyUp(kSdlEscape);
  ASSERT_TRUE(stepUntilTop(h, "Options", 200));
  h.keyDown(kSdlEscape);
  h.keyUp(kSdlEscape);
  ASSERT_TRUE(stepUntilTop(h, "MainMenu", 400));

  // Exit, then Yes: the program ends, and the new profile is saved.
  h.keyDown(kSdlEscape);
  h.keyUp(kSdlEscape);
  ASSERT_TRUE(stepUntilTop(h, "Sure", 20));
  h.step(60);
  Plumo::TMainMenu_sure* sure = topWidget<Plumo::TMainMenu_sure>();
  ASSERT_NE(sure, nullptr);
  clickOn(h, sure->mYesButton);
  for (int n = 0; n < 600 && !h.ended(); ++n) h.step();
  EXPECT_TRUE(h.ended());
  EXPECT_FALSE(h->HasFailed());
  const std::vector<std::wstring> saved = GamePlay::Profile::Instance().ReadSavedUserNames();
  EXPECT_NE(std::find(saved.begin(), saved.end(), L"Ann"), saved.end());
}

}  // namespace

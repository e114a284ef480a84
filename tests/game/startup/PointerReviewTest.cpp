// The club pointer on the game window after the real start-up: over a main-menu button the
// window shows the hand, its fingertip on the pointer. Read back from the window's own frame,
// where the pointer is drawn, and written to build/review/menus/<renderer>/pointer_over_button.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/main_menu/MainMenu.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/RunConditions.h"
#include "tests/support/TempDataHome.h"

namespace {

using startuptest::FreshStart;
using startuptest::Harness;
using startuptest::kHeight;
using startuptest::kWidth;

// The hand's skin: warm yellow, far from the menu's teal buttons.
bool handColour(std::uint32_t rgba) {
  const int r = rgba & 255, g = (rgba >> 8) & 255, b = (rgba >> 16) & 255;
  return r > 200 && g > 140 && b < 110;
}

class PointerReviewTest : public ::testing::Test {
 protected:
  FreshStart mFresh;
  testsupport::TempDataHome mHome;
};

TEST_F(PointerReviewTest, OverAButtonTheHandPointsWithItsFingertip) {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP() << "minutes of drawing under the sanitizers; the normal suite takes the picture";
  testsupport::AppHarnessOptions options;
  options.dataTree = VANTOREL_DATA_DIR;
  Harness h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  h.setPresentTime(std::int64_t{8} * 10'000'000);
  for (int n = 0; n < 600 && startuptest::topActor() != "TitleScreen"; ++n) h.step();
  ASSERT_TRUE(h.finishLoading());
  for (int n = 0; n < 800 && startuptest::topActor() != "MainMenu"; ++n) h.step();
  ASSERT_NE(h->GetMainMenu(), nullptr);
  GameScreens::MainMenu* menu = h->GetMainMenu()->GetMainMenu();
  ASSERT_NE(menu, nullptr);
  h.runFor(2500);  // the menu slides in and settles
  ASSERT_TRUE(h->IsCustomCursorsEnabled());

  const Plumo::Point at = menu->mOptionsButton->GetAbsPos();
  const int x = at.x + menu->mOptionsButton->mWidth / 2;
  const int y = at.y + menu->mOptionsButton->mHeight / 2;
  h.mouseMove(x, y);
  h.step(20);
  EXPECT_EQ(h->GetCursor(), 1);
  const std::vector<std::uint32_t> frame = h.shownFrame();
  const std::string folder =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/menus");
  EXPECT_TRUE(
      testsupport::saveFramePng(frame, kWidth, kHeight, folder + "/pointer_over_button.png"));

  // The finger rises from below to the pointer; nothing of the hand lies above it.
  const auto pixelAt = [&](int px, int py) {
    return frame[static_cast<std::size_t>(py) * kWidth + px];
  };
  int finger = 0, above = 0;
  for (int dx = -3; dx <= 3; ++dx) {
    for (int dy = 1; dy <= 8; ++dy) finger += handColour(pixelAt(x + dx, y + dy));
    for (int dy = 5; dy <= 14; ++dy) above += handColour(pixelAt(x + dx, y - dy));
  }
  EXPECT_GT(finger, 8);
  EXPECT_EQ(above, 0);
}

}  // namespace

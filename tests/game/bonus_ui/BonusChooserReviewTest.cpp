// The open bonus chooser drawn from the assembled data tree on the game window: three tabs in
// view, the top one dimmed because all three slots are taken, each inside the window's border.
// The frame is read back, checked and saved as build/review/<renderer>/bonus_chooser.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/devices/bonus_ui/bonusSelector.h"
#include "game/devices/bonus_ui/bonusSelectorItemView.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "tests/support/FramePng.h"
#include "tests/support/PngPixels.h"
#include "tests/support/RectChecks.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/game/LoadedGameApp.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The window's border is this wide inside its solid pixels; rows keep clear of it.
constexpr int kBorder = 5;

// The smallest rectangle that holds the picture's opaque pixels, standing at (left, top).
Plumo::Rect SolidBounds(const std::string& path, int left, int top) {
  const testsupport::PngPixels p =
      testsupport::LoadPngPixels(std::string(VANTOREL_DATA_DIR) + "/" + path + ".png");
  EXPECT_GT(p.width, 0) << path;
  return testsupport::BoundsWhere(
      p.width, p.height, [&](int x, int y) { return (p.At(x, y) >> 24) == 0xFF; }, left, top);
}

int brightness(std::uint32_t pixel) {
  return static_cast<int>((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF));
}

class BonusChooserReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::OpenLoadedGameApp(mHarness, VANTOREL_DATA_DIR);
    if (IsSkipped() || HasFatalFailure()) return;
  }
  void TearDown() override {
    gameSystem::bonusSystem::Instance().ResetForTests();
    mHarness.reset();
  }

  testsupport::TempDataHome mHome;
  std::unique_ptr<testsupport::AppHarness<Plumo::GameApp>> mHarness;
};

TEST_F(BonusChooserReviewTest, TheOpenChooserWithADimmedTab) {
  gameSystem::bonusSystem& catalogue = gameSystem::bonusSystem::Instance();
  catalogue.ResetForTests();
  for (int uid : {0, 1, 3, 5}) {
    gameSystem::bonusSystem::BonusRecord record;
    record.uid = uid;
    catalogue.AddRecordForTests(record);
  }
  Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  for (int uid : {0, 1, 3, 5}) profile.SetInteger(L"Bonus_0" + std::to_wstring(uid), 1);
  // Items 0 to 2 slotted; item 3 (uid 5, the top tab) cannot be chosen.
  for (int i = 0; i < 3; ++i)
    profile.SetInteger(L"bonus_slot_" + std::to_wstring(i + 1), i == 2 ? 3 : i);

  gameSystem::bonusDrawer panel;
  auto* window = new gameSystem::bonusSelector();
  window->drawer = &panel;
  Plumo::WidgetManager* manager = (*mHarness)->mWidgetManager.get();
  manager->AddWidget(window);
  gameSystem::bonusSelectorItemView* list = window->itemView;
  ASSERT_EQ(list->items.size(), 4u);
  ASSERT_TRUE(list->allSlotsFull);
  for (int i = 0; i < 200; ++i) {
    window->UpdateF(1.0f);
    window->Update();
    list->Update();
  }
  ASSERT_EQ(list->dimLevel, gameSystem::bonusSelectorItemView::kDimmed);
  ASSERT_EQ(window->GetContentOffsetY(), 0);

  Plumo::Graphics g;
  g.SetColor(Plumo::Color(20, 30, 40, 255));
  g.FillRect(0, 0, kWidth, kHeight);
  Plumo::ModalFlags flags;
  flags.mIsOver = true;
  flags.mOverFlags = Plumo::DrawFlag;
  window->DrawAll(flags, &g);
  const std::vector<std::uint32_t> frame = mHarness->frame();
  const std::string folder =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review");
  EXPECT_TRUE(testsupport::saveFramePng(frame, kWidth, kHeight, folder + "/bonus_chooser.png"));

  const auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * kWidth + x]; };
  // The same point of the top (dimmed) tab and of the one below it.
  const int x = list->mX + 60;
  const int top = list->mY + 8;
  const int below = top + list->layout.tabsDeltaY;
  EXPECT_LT(brightness(at(x, top)), brightness(at(x, below)));
  EXPECT_GT(brightness(at(x, below)), brightness(at(5, 5)));
  // Every row stands inside the window's border.
  const std::string data = "data/";
  const Plumo::Rect body =
      SolidBounds(std::string(gameSystem::bonusSelector::kBackgroundPicture).substr(data.size()),
                  window->effect->mX, window->effect->mY);
  const Plumo::Rect inside(body.x + kBorder, body.y + kBorder, body.width - 2 * kBorder,
                           body.height - 2 * kBorder);
  for (const auto& item : list->items) {
    const Plumo::Rect row =
        SolidBounds(std::string(gameSystem::bonusSelectorItemView::kTabPicture).substr(data.size()),
                    list->mX + item->x, list->mY + item->y + list->scrollOffset);
    if (row.y + row.height > list->mY + list->layout.widget_height) continue;  // scrolled out
    EXPECT_TRUE(testsupport::Inside(row, inside))
        << "the row " << testsupport::Text(row) << " leaves the window " << testsupport::Text(body);
  }
  // The background is drawn behind the list, with the OK button below it.
  EXPECT_NE(at(window->okButton->mX + 20, window->okButton->mY + 20), at(5, 5));
  manager->RemoveWidget(window);
}

}  // namespace

// The map and its bonus panel: the show button waits for an expected bonus, the pointer over the
// panel ends the map's popup, the chooser's flag on the map, and the back button's close.
#include <gtest/gtest.h>

#include "framework/controls/ButtonWidget.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/devices/bonus_ui/bonusSelector.h"
#include "tests/game/map/MapScreenSupport.h"

namespace maptest {
namespace {

// Drives a ProbeMap and its bonus panel by direct calls and checks the state the two share. The
// tests show the map first and take the panel from it through GetBonusDrawer, then press slots or
// buttons and read the flags on both sides. topName tells which window is in front from the last
// of the Stage's actors, and clickFirstSlot updates the panel before it presses at the corner of
// the first slot.
class MapBonusPanelTest : public MapScreenTest {
 protected:
  std::wstring topName() {
    const auto& actors = GameTheater::Stage::Instance().GetActors();
    return actors.empty() ? L"" : actors.back().GetName();
  }
  void clickFirstSlot(gameSystem::bonusDrawer* panel) {
    panel->Update();
    panel->MouseDown(panel->slotRects.at(0).x, panel->slotRects.at(0).y, 1);
  }
};

TEST_F(MapBonusPanelTest, TheShowButtonWaitsForAnExpectedBonus) {
  auto* map = new ProbeMap();
  map->mNewBonusExpected = true;
  show(map);
  gameSystem::bonusDrawer* panel = map->GetBonusDrawer();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->showButton, nullptr);
  EXPECT_TRUE(panel->showButton->mDisabled);
  panel->Update();
  EXPECT_TRUE(panel->showButton->mDisabled);
  map->mNewBonusExpected = false;
  // The panel looks at the map's flag again in Update, so the cleared flag reaches the button
  // through this call.
  panel->Update();
  EXPECT_FALSE(panel->showButton->mDisabled);
  // The pointer over the panel or its button ends the map's popup.
  map->mPopupVisible = true;
  panel->MouseMove(3, 3);
  EXPECT_FALSE(map->mPopupVisible);
  map->mPopupVisible = true;
  panel->ButtonMouseEnter(0);
  EXPECT_FALSE(map->mPopupVisible);
}

TEST_F(MapBonusPanelTest, TheChooserSetsTheMapsFlagUntilTheSlotsAreSaved) {
  auto* map = new ProbeMap();
  show(map);
  gameSystem::bonusDrawer* panel = map->GetBonusDrawer();
  ASSERT_NE(panel, nullptr);
  clickFirstSlot(panel);
  ASSERT_EQ(topName(), L"bonusSelector");
  EXPECT_TRUE(map->mBonusSelectorOpen);
  auto* window = dynamic_cast<gameSystem::bonusSelector*>(
      GameTheater::Stage::Instance().GetActors().back().GetWidget());
  ASSERT_NE(window, nullptr);
  window->ButtonDepress(0);
  // The press only starts the closing, and frames must run before the chooser leaves the Stage.
  // The map's flag has to hold as long as the chooser is on top, and the limit of 400 rounds turns
  // a chooser that never closes into a failure instead of a hang.
  for (int i = 0; i < 400 && topName() == L"bonusSelector"; ++i) {
    EXPECT_TRUE(map->mBonusSelectorOpen);
    manager().UpdateFrame();
    manager().UpdateFrameF(1.0f);
  }
  EXPECT_EQ(topName(), L"bonusDrawer");
  EXPECT_FALSE(map->mBonusSelectorOpen);
  EXPECT_FALSE(panel->selectorOpen);
}

TEST_F(MapBonusPanelTest, AChooserThatCannotBeMadeLeavesTheMapsFlagClear) {
  // The panel's layout parses and the chooser's does not, so the panel opens as usual and only the
  // click on a slot fails.
  mFolder.write("layouts/data/properties/bonusDrawer.json", R"({"BonusDrawer": {}})");
  mFolder.write("layouts/data/properties/bonusSelector.json", "not json");
  gameSystem::SetBonusLayoutFolderForTests(platform::utf8ToUtf16(mFolder.path() + "/layouts"));
  auto* map = new ProbeMap();
  show(map);
  gameSystem::bonusDrawer* panel = map->GetBonusDrawer();
  ASSERT_NE(panel, nullptr);
  clickFirstSlot(panel);
  EXPECT_EQ(topName(), L"bonusDrawer");
  EXPECT_FALSE(map->mBonusSelectorOpen);
  EXPECT_FALSE(panel->selectorOpen);
}

TEST_F(MapBonusPanelTest, BackClosesAPanelThatShowsTheCloseLabel) {
  auto* map = new ProbeMap();
  show(map);
  gameSystem::bonusDrawer* panel = map->GetBonusDrawer();
  ASSERT_NE(panel, nullptr);
  // Still going down: back turns it round.
  panel->ButtonDepress(0);
  ASSERT_TRUE(panel->movingDown);
  // Id 5 is the map's back button, and the map passes the press on to the panel. Once the panel
  // moves up it no longer shows the close label, which is why the second press changes nothing.
  map->ButtonDepress(5);
  EXPECT_TRUE(panel->movingUp);
  EXPECT_FALSE(panel->ShowsCloseLabel());
  // Going up: back leaves it alone.
  map->ButtonDepress(5);
  EXPECT_TRUE(panel->movingUp);
  EXPECT_FALSE(panel->movingDown);
}

}  // namespace
}  // namespace maptest

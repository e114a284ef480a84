// The chooser's list: which bonuses it lists and where, scrolling by slider and wheel, the check
// boxes that equip and unequip through the panel, dimming while the slots are full, hovering, and
// the tutorial's calls.
#include <gtest/gtest.h>

#include "framework/controls/Slider.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/devices/BonusUiTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace bonusuitest {
namespace {

using gameSystem::bonusSelector;
using gameSystem::bonusSelectorItemView;

// Drives the bonus list mostly through a real panel and chooser: openList shows the panel, clicks
// its first slot and hands back the list of the window that opens. Clicks and moves then go
// straight to the list's mouse methods, and results are read both from the item flags and from the
// panel's slots. List and panel fade separately: a test advances each with its own Update calls,
// so one can finish while the other stands still. Lists built directly, without a window, cover
// placement and slider arithmetic.
class BonusListTest : public BonusUiTest {
 protected:
  void TearDown() override {
    testsupport::ResetTutorial();
    BonusUiTest::TearDown();
  }
  // The list of a chooser opened from a panel on the Stage.
  bonusSelectorItemView* openList() {
    // Fills mPanel and mWindow as a side effect, so tests may use either one only after this call.
    // The result is null when the chooser did not open, which is why callers assert on it first.
    mPanel = showPanel();
    mWindow = openChooser(mPanel);
    return mWindow != nullptr ? mWindow->itemView : nullptr;
  }
  // A click released on item i's check box.
  void clickBox(bonusSelectorItemView* list, std::size_t i) {
    // CheckBox already includes the scroll offset, so the click lands on the box at any slider
    // position. An index past the end throws from at() instead of clicking elsewhere.
    const Plumo::Rect box = list->CheckBox(*list->items.at(i));
    list->MouseUp(box.x, box.y, 1);
  }
  // A click, then the two updates in which a started undimming from full brightness ends.
  void clickAndSettle(bonusSelectorItemView* list, std::size_t i) {
    clickBox(list, i);
    list->Update();
    list->Update();
  }
  std::vector<int> uids(const bonusSelectorItemView& list) {
    std::vector<int> found;
    for (const auto& item : list.items) found.push_back(item->uid);
    return found;
  }
  gameSystem::bonusDrawer* mPanel = nullptr;
  bonusSelector* mWindow = nullptr;
};

TEST_F(BonusListTest, OwnedSelectableBonusesAreListedWithItemZeroAtTheBottom) {
  // Bonus 7 is owned but marked not selectable, so it must stay out of the list, while passive
  // bonus 5 is listed.
  own({1, 2, 5, 7});
  setSlots(L"bonus_slot_", 2, -1, -1);
  bonusSelectorItemView list;
  EXPECT_EQ(uids(list), (std::vector<int>{1, 2, 5}));
  EXPECT_FALSE(list.items[0]->passive);
  EXPECT_TRUE(list.items[2]->passive);
  EXPECT_TRUE(list.items[1]->equipped);
  EXPECT_FALSE(list.items[0]->equipped);
  // Rows stand 110 apart and are counted from the far end: with three items, item 0 is at 2 * 110
  // = 220 and the last one at 0.
  EXPECT_EQ(list.items[0]->y, 220);
  EXPECT_EQ(list.items[2]->y, 0);
  EXPECT_EQ(list.mX, 227);
  EXPECT_EQ(list.mY, 170);
  EXPECT_EQ(list.mWidth, 520);
  EXPECT_EQ(list.scrollTopY, 220);
  EXPECT_EQ(list.scrollBottomY, 0);
  // Three items fit without scrolling, so even the slider's far end leaves the offset at 0,
  // although the two scroll marks lie 220 apart.
  list.SetScrollFromSlider(1.0);
  EXPECT_EQ(list.scrollOffset, 0);
}

TEST_F(BonusListTest, TheSliderScrollsItemZeroIntoTheBottomPlace) {
  // A spacing of 100 keeps the sums round. Keys left out of this layout take their defaults, which
  // is where the 1 in the box's y below comes from; the shipped layout has 38 there.
  useLayouts("", "", R"({"bonusSelectorItem": {"tabsDeltaY": 100, "skipCoordOffsetX": 450}})");
  own({1, 2, 3, 4, 6});
  bonusSelectorItemView list;
  ASSERT_EQ(list.items.size(), 5u);
  EXPECT_EQ(list.items[4]->y, 0);
  EXPECT_EQ(list.items[0]->y, 400);
  EXPECT_EQ(list.scrollTopY, 400);
  EXPECT_EQ(list.scrollBottomY, 200);
  // The offset is minus the slider value times the distance between the marks: 0.5 * (400 - 200)
  // gives -100. At 1.0 item 0 lands at 400 - 200 = 200, the third row. Going back from 1.0 to 0.25
  // shows that the offset is worked out afresh and not added up.
  const std::pair<double, int> cases[] = {{0.0, 0}, {0.5, -100}, {1.0, -200}, {0.25, -50}};
  for (const auto& [value, offset] : cases) {
    list.SetScrollFromSlider(value);
    EXPECT_EQ(list.scrollOffset, offset) << value;
  }
  // The box moves with the list.
  list.SetScrollFromSlider(0.5);
  EXPECT_EQ(list.CheckBox(*list.items[0]), Plumo::Rect(450, 400 + 1 - 100, 36, 36));
}

TEST_F(BonusListTest, TheWheelStepsTheSliderByAFloatTenth) {
  own({1, 2, 3, 4, 6});
  bonusSelectorItemView* list = openList();
  ASSERT_NE(list, nullptr);
  Plumo::Slider* slider = mWindow->slider;
  list->MouseWheel(0);  // zero moves up, and 0 stays 0
  EXPECT_EQ(slider->mValue, 0.0);
  EXPECT_EQ(list->scrollOffset, 0);
  list->MouseWheel(-1);
  // The step is a float widened to double, slightly more than 0.1, so an exact comparison with the
  // literal 0.1 would fail. The offset is cut to a whole pixel: 220 times the step gives -22.
  EXPECT_EQ(slider->mValue, static_cast<double>(0.1f));
  EXPECT_EQ(list->scrollOffset, -static_cast<int>(220 * static_cast<double>(0.1f)));
  // Twelve more steps from 0.1 would pass 1.0, so this checks that the slider stops at its end and
  // the list at -220.
  for (int i = 0; i < 12; ++i) list->MouseWheel(-2);
  EXPECT_EQ(slider->mValue, 1.0);
  EXPECT_EQ(list->scrollOffset, -220);
  list->MouseWheel(1);
  EXPECT_DOUBLE_EQ(slider->mValue, 1.0 - static_cast<double>(0.1f));
}

TEST_F(BonusListTest, WithThreeTabsTheWheelLeavesTheListAtTheTop) {
  own({1, 2, 3});
  bonusSelectorItemView* list = openList();
  ASSERT_NE(list, nullptr);
  list->MouseWheel(-1);
  list->MouseWheel(-1);
  EXPECT_EQ(list->scrollOffset, 0);
  // Without a window the wheel does nothing.
  bonusSelectorItemView alone;
  alone.MouseWheel(-1);
  EXPECT_EQ(alone.scrollOffset, 0);
}

TEST_F(BonusListTest, TheBoxEquipsAndUnequipsThroughThePanel) {
  own({1, 2, 5});
  bonusSelectorItemView* list = openList();
  ASSERT_NE(list, nullptr);
  const Plumo::Rect box = list->CheckBox(*list->items[0]);
  EXPECT_EQ(box, Plumo::Rect(450, 220 + 38, 36, 36));
  list->MouseMove(box.x, box.y);
  EXPECT_TRUE(list->items[0]->hovered);
  EXPECT_EQ(mApp->GetCursor(), 1);
  // Just outside: right and below.
  list->MouseUp(box.x + box.width, box.y, 1);
  list->MouseUp(box.x, box.y + box.height, 1);
  list->MouseUp(box.x - 1, box.y, 1);
  EXPECT_FALSE(list->items[0]->equipped);
  list->MouseUp(box.x + box.width - 1, box.y + box.height - 1, 1);
  EXPECT_TRUE(list->items[0]->equipped);
  EXPECT_EQ(mPanel->GetFilledSlotUids(), std::vector<int>{1});
  EXPECT_TRUE(mPanel->slots[0]->fadingIn);
  // Still fading in: it cannot come out yet.
  clickBox(list, 0);
  EXPECT_TRUE(list->items[0]->equipped);
  // Enough panel updates to finish the slot's fade-in. Until then the panel refuses to give the
  // bonus back and the tick stays.
  for (int i = 0; i < 260; ++i) mPanel->Update();
  clickBox(list, 0);
  EXPECT_FALSE(list->items[0]->equipped);
  EXPECT_TRUE(list->items[0]->justRemoved);
  // The tick goes at once, but the slot only starts to fade out; it is not empty yet.
  EXPECT_TRUE(mPanel->slots[0]->fadingOut);
  // The passive tab has no box.
  const Plumo::Rect passive = list->CheckBox(*list->items[2]);
  list->MouseUp(passive.x, passive.y, 1);
  // Moving onto a place without a usable box also clears the hover left on item 0 and puts the
  // cursor back to 0.
  list->MouseMove(passive.x, passive.y);
  EXPECT_FALSE(list->items[2]->equipped);
  EXPECT_FALSE(list->items[2]->hovered);
  EXPECT_FALSE(list->items[0]->hovered);
  EXPECT_EQ(mApp->GetCursor(), 0);
}

TEST_F(BonusListTest, ThreeSlotsTakenDimTheOthersAndAFreedSlotBrightensThem) {
  own({1, 2, 3, 4});
  bonusSelectorItemView* list = openList();
  ASSERT_NE(list, nullptr);
  for (std::size_t i = 0; i < 2; ++i) clickAndSettle(list, i);
  // The third click is not settled, because the dimming it starts is what the loop below measures.
  clickBox(list, 2);
  EXPECT_TRUE(list->fadeActive);
  EXPECT_TRUE(list->allSlotsFull);
  // The brightness drops by 4 on every second update: 255 - 32 * 4 = 127 after 64 updates. The cap
  // of 200 keeps a dimming that never ends from hanging the test.
  int updates = 0;
  std::vector<int> levels;
  while (list->allSlotsFull && updates < 200) {
    list->Update();
    ++updates;
    if (levels.empty() || levels.back() != list->dimLevel) levels.push_back(list->dimLevel);
  }
  EXPECT_EQ(updates, 64);
  // 255, then 32 steps of 4 down to 127.
  ASSERT_EQ(levels.size(), 33u);
  EXPECT_EQ(levels[1], 251);
  EXPECT_EQ(list->dimLevel, 127);
  // allSlotsFull goes false once the dimming has run, though the slots are still taken; fadeActive
  // is what stays set while the list is dimmed.
  EXPECT_TRUE(list->fadeActive);
  // The unchosen tab cannot be chosen: no slot is free.
  clickBox(list, 3);
  EXPECT_FALSE(list->items[3]->equipped);
  list->MouseMove(list->CheckBox(*list->items[3]).x, list->CheckBox(*list->items[3]).y);
  EXPECT_EQ(mApp->GetCursor(), 0);

  testsupport::RecordingPlumoGraphics dim;
  list->Draw(&dim);
  const auto dimCels = dim.Only("Cel");
  // One check box cel is drawn per item, in list order, so index 3 is the unchosen tab. Chosen
  // tabs keep full brightness, and args[2] is 1 for a ticked box.
  ASSERT_EQ(dimCels.size(), 4u);
  EXPECT_EQ(dimCels[3].color.GetRed(), 127);
  EXPECT_EQ(dimCels[0].color.GetRed(), 255);
  EXPECT_EQ(dimCels[0].args[2], 1);

  // The slots must finish fading in first, or the click on item 0 would be refused.
  for (int i = 0; i < 260; ++i) mPanel->Update();
  clickBox(list, 0);
  EXPECT_TRUE(list->items[0]->justRemoved);
  EXPECT_TRUE(list->slotFreed);
  testsupport::RecordingPlumoGraphics freed;
  list->Draw(&freed);
  const auto cels = freed.Only("Cel");
  EXPECT_EQ(cels[0].color.GetRed(), 255);  // shown undimmed at once
  EXPECT_EQ(cels[3].color.GetRed(), 127);
  // Until the others are bright again, unchosen clicks wait.
  for (int i = 0; i < 260; ++i) mPanel->Update();
  clickBox(list, 3);
  EXPECT_FALSE(list->items[3]->equipped);
  updates = 0;
  while (list->fadeActive && updates < 200) {
    list->Update();
    ++updates;
  }
  // The way back mirrors the dimming: 127 + 32 * 4 = 255, again two updates a step. Its end also
  // clears justRemoved and lets unchosen tabs be clicked again.
  EXPECT_EQ(updates, 64);
  EXPECT_EQ(list->dimLevel, 255);
  EXPECT_FALSE(list->items[0]->justRemoved);
  clickBox(list, 3);
  EXPECT_TRUE(list->items[3]->equipped);
}

TEST_F(BonusListTest, ThePanelsSlotsMarkTheirTabsWhenTheListIsShown) {
  own({1, 2, 3, 4});
  // The slots are set before the panel is built, so the list meets three taken slots as it opens
  // and starts dimming without a click. Item 2 is bonus 3, the one in no slot.
  setSlots(L"bonus_slot_", 4, 2, 1);
  bonusSelectorItemView* list = openList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->items[0]->equipped);
  EXPECT_FALSE(list->items[2]->equipped);
  EXPECT_TRUE(list->fadeActive);
  EXPECT_TRUE(list->allSlotsFull);
  EXPECT_EQ(list->Drawer(), mPanel);
}

TEST_F(BonusListTest, TheTutorialLocksClicksAndEquipsTheFirstTab) {
  own({1, 2});
  // The first step blocks clicks on the list; moving on to the second releases them.
  testsupport::SetTutorialSteps({"GAME_SECOND_TUTORIAL_INTRO", "NEXT"});
  bonusSelectorItemView* list = openList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(gameSystem::tutorial::Instance().IsActive());
  clickBox(list, 1);
  EXPECT_FALSE(list->items[1]->equipped);
  gameSystem::tutorial::Instance().NextStep();
  clickBox(list, 1);
  EXPECT_TRUE(list->items[1]->equipped);
  // Valid indices here are 0 and 1. Anything outside is ignored, so the slots still hold only
  // bonus 2.
  for (int index : {-1, 2, 99}) list->EquipItem(index);
  EXPECT_EQ(mPanel->GetFilledSlotUids(), std::vector<int>{2});
  gameSystem::tutorial::Instance().activeBonusItemView->EquipItem(0);
  EXPECT_TRUE(list->items[0]->equipped);
  // Slots fill in the order of equipping, not by uid.
  EXPECT_EQ(mPanel->GetFilledSlotUids(), (std::vector<int>{2, 1}));
  // An item already in a slot is not put in twice.
  list->items[0]->equipped = false;
  list->EquipItem(0);
  EXPECT_EQ(mPanel->GetFilledSlotUids(), (std::vector<int>{2, 1}));
  // Nothing is asserted after these calls; they only have to return without touching an item that
  // does not exist.
  list->UnequipItem(-1);
  list->UnequipItem(2);
}

}  // namespace
}  // namespace bonusuitest

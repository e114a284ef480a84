// The bonus chooser window: its slider, the layout that follows the opening, the close that saves
// the slots once the closing has played, swallowed clicks and the list it owns.
#include <gtest/gtest.h>

#include "framework/controls/Slider.h"
#include "framework/widgets/WidgetFlags.h"
#include "game/shell/TweenEffect.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/devices/BonusUiTestSupport.h"

namespace bonusuitest {
namespace {

using gameSystem::bonusSelector;

// Follows the chooser window from opening to closing on the Stage. The effect's movement gives the
// content offset that the button, slider and list add to their resting places, and OK starts a
// closing whose end writes the panel's slots to the profile. Tests that press OK therefore run
// frames until the opening has finished, and afterwards until the panel is the top actor again.
// The tutorial's pointer to the list is checked along the way, as it must not outlive the window.
class BonusSelectorTest : public BonusUiTest {
 protected:
  // One frame: the tree's update, then its frame step.
  void frame() {
    manager().UpdateFrame();
    manager().UpdateFrameF(1.0f);
  }
};

TEST_F(BonusSelectorTest, TheSliderShowsOnlyForMoreThanThreeTabs) {
  // Three listed tabs are the limit that still needs no slider, and a passive one counts.
  own({1, 2, 5});
  bonusSelector* few = openChooser(showPanel());
  ASSERT_NE(few, nullptr);
  EXPECT_TRUE(few->fewItems);
  ASSERT_NE(few->slider, nullptr);
  EXPECT_FALSE(few->slider->mVisible);
  stage().CloseTopActor(0, GameTheater::Stage::kNoTransition);
  pass();
  // own only adds, so four bonuses are owned now. The panel left on the Stage is reused, and the
  // new chooser builds its list from the profile as it stands at this opening.
  own({3});
  bonusSelector* many =
      openChooser(dynamic_cast<gameSystem::bonusDrawer*>(stage().GetActors().back().GetWidget()));
  ASSERT_NE(many, nullptr);
  EXPECT_FALSE(many->fewItems);
  EXPECT_TRUE(many->slider->mVisible);
  EXPECT_EQ(many->slider->mValue, 0.0);
  EXPECT_FALSE(many->slider->mHorizontal);
  EXPECT_EQ(gameSystem::tutorial::Instance().activeBonusItemView, many->itemView);
}

TEST_F(BonusSelectorTest, TheContentFollowsTheOpeningAndSettlesOnItsLayout) {
  own({1, 2, 3, 4});
  bonusSelector* window = openChooser(showPanel());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->mWidth, 1024);
  EXPECT_EQ(window->finalOffset, 34);
  // The effect rests finalOffset above the dialog's top edge: 110 - 34 = 76.
  EXPECT_EQ(window->effect->mY, 110 - 34);
  EXPECT_GT(window->GetContentOffsetY(), 0);
  bool moved = false;
  for (int i = 0; i < 400 && !window->effect->mFinished; ++i) {
    frame();
    const int dy = window->GetContentOffsetY();
    moved = moved || dy != 0;
    // Updating the window and the list again after reading dy makes their positions match that
    // very offset before they are compared.
    window->Update();
    window->itemView->Update();
    EXPECT_EQ(window->okButton->mY, 110 + 470 + dy);
    EXPECT_EQ(window->slider->mY, 110 + 60 + dy);
    EXPECT_EQ(window->itemView->mY, 170 + dy);
  }
  // Without this check the loop would also pass if the content had stood at its final place from
  // the start.
  EXPECT_TRUE(moved);
  EXPECT_TRUE(window->effect->mFinished);
  EXPECT_EQ(window->GetContentOffsetY(), 0);
  EXPECT_EQ(window->effectAlpha, 255);
  EXPECT_EQ(Plumo::Rect(window->okButton->mX, window->okButton->mY, window->okButton->mWidth,
                        window->okButton->mHeight),
            Plumo::Rect(212 + 225, 110 + 470, 150, 48));
  EXPECT_EQ(Plumo::Rect(window->slider->mX, window->slider->mY, window->slider->mWidth,
                        window->slider->mHeight),
            Plumo::Rect(212 + 560 - 4, 110 + 60, 24, 330));
  // The list stands 40 px in from the dialog, clear of its left border.
  EXPECT_EQ(window->itemView->mX, 227);
  EXPECT_EQ(window->itemView->mY, 170);
}

TEST_F(BonusSelectorTest, OkPlaysTheClosingThenSavesOnceAndCloses) {
  own({1, 2});
  gameSystem::bonusDrawer* panel = showPanel();
  bonusSelector* window = openChooser(panel);
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 300 && !window->effect->mFinished; ++i) frame();
  // Index 1 is bonus 2, the uid expected in the first slot at the end.
  window->itemView->EquipItem(1);
  window->ButtonDepress(0);
  EXPECT_FALSE(window->okButton->mVisible);
  EXPECT_FALSE(window->slider->mVisible);
  int frames = 0;
  // -7 is a default no slot ever holds, so reading it back proves that the key has not been
  // written yet.
  while (topName() == L"bonusSelector" && frames < 400) {
    // Nothing is saved while the closing plays.
    EXPECT_EQ(profile().GetInteger(L"bonus_slot_1", -7), -7);
    frame();
    ++frames;
  }
  // More than one frame means that the closing really played before the window went.
  EXPECT_GT(frames, 1);
  EXPECT_EQ(topName(), L"bonusDrawer");
  EXPECT_FALSE(panel->selectorOpen);
  EXPECT_EQ(gameSystem::tutorial::Instance().activeBonusItemView, nullptr);
  pass();
  // Spoils the value in memory, so that only a reload from the saved file can bring back the 2.
  // The unused second slot is stored as -1.
  profile().SetInteger(L"bonus_slot_1", 9);
  ASSERT_TRUE(profile().LoadUser(L"Tester"));
  EXPECT_EQ(profile().GetInteger(L"bonus_slot_1", -7), 2);
  EXPECT_EQ(profile().GetInteger(L"bonus_slot_2", -7), -1);
}

TEST_F(BonusSelectorTest, ABonusStillFadingOutAtOkIsSavedAsAnEmptySlot) {
  struct Case {
    Plumo::GameMode mode;
    std::wstring prefix;
  };
  // Each mode keeps its slots under its own key prefix, so the save has to pick the prefix of the
  // current mode.
  const Case cases[] = {{Plumo::GameMode::Classic, L"bonus_slot_"},
                        {Plumo::GameMode::Relax, L"relax_bonus_slot_"},
                        {Plumo::GameMode::Survival, L"survival_bonus_slot_"}};
  own({1, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix.begin(), c.prefix.end()));
    levels().SetMode(c.mode);
    setSlots(c.prefix, 1, 2, -1);
    gameSystem::bonusDrawer* panel = showPanel();
    bonusSelector* window = openChooser(panel);
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 300 && !window->effect->mFinished; ++i) frame();
    // Unticked right before OK: the closing ends well before the fade.
    ASSERT_EQ(window->itemView->items.at(0)->uid, 1);
    // Starts the slot's fade-out, which no extra panel updates hurry along. When the window closes
    // the slot is still fading, yet it must be saved as -1 and not as bonus 1.
    window->itemView->UnequipItem(0);
    window->ButtonDepress(0);
    for (int i = 0; i < 400 && topName() == L"bonusSelector"; ++i) frame();
    ASSERT_EQ(topName(), L"bonusDrawer");
    ASSERT_TRUE(panel->slots[0]->fadingOut);
    EXPECT_EQ(profile().GetInteger(c.prefix + L"1", -7), -1);
    EXPECT_EQ(profile().GetInteger(c.prefix + L"2", -7), 2);
    EXPECT_EQ(profile().GetInteger(c.prefix + L"3", -7), -1);
    // The file holds the same, and the next panel shows only the bonus kept.
    ASSERT_TRUE(profile().LoadUser(L"Tester"));
    EXPECT_EQ(profile().GetInteger(c.prefix + L"1", -7), -1);
    gameSystem::bonusDrawer next;
    // The saved slots are -1, 2, -1, but a new panel moves the kept bonus up into its first slot.
    EXPECT_EQ(slotUids(next), (std::vector<int>{2, -1, -1}));
    // Takes this round's panel off the Stage, so the next mode starts without it.
    stage().CloseTopActor(0, GameTheater::Stage::kNoTransition);
    pass();
  }
}

TEST_F(BonusSelectorTest, ClicksBesideTheChildrenEndAtTheWindow) {
  own({1});
  bonusSelector* window = openChooser(showPanel());
  ASSERT_NE(window, nullptr);
  // Two points near the screen's corners and one just above the dialog, whose top is at 110. The
  // window itself must be found there, or clicks would fall through to the panel below.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {1000, 700}, {212, 100}}) {
    bool on = false;
    EXPECT_EQ(manager().GetWidgetAt(x, y, Plumo::AllowMouseFlag, on, nullptr, nullptr), window);
  }
}

TEST_F(BonusSelectorTest, AWindowNeverShownDeletesItsListAndLeavesNoPointer) {
  own({1, 2, 3, 4});
  // The constructor alone links list, window and tutorial, before any Stage is involved. The
  // window is never handed over, so the test deletes it, and the destructor has to clear the
  // tutorial's pointer.
  auto* window = new bonusSelector();
  EXPECT_EQ(gameSystem::tutorial::Instance().activeBonusItemView, window->itemView);
  EXPECT_EQ(window->itemView->selector, window);
  delete window;
  EXPECT_EQ(gameSystem::tutorial::Instance().activeBonusItemView, nullptr);
}

TEST_F(BonusSelectorTest, MissingOrBrokenFilesThrowTheirOwnError) {
  // No selector file exists yet, so the window's own error is expected.
  useLayouts("", "", R"({"bonusSelectorItem": {}})");
  EXPECT_THROW({ bonusSelector window; }, bonusSelector::cantLoadFile);
  // Now the selector file can be read, as null is valid JSON, and the item file is cut off, so the
  // error comes from the list's class instead.
  useLayouts("", R"({"bonusSelector": null})", "[");
  EXPECT_THROW({ bonusSelector window; }, gameSystem::bonusSelectorItemView::cantLoadFile);
  EXPECT_EQ(gameSystem::tutorial::Instance().activeBonusItemView, nullptr);
  // An empty text writes nothing and removes nothing: the selector file holding null from the call
  // above is still there. The window opens on it with default values, such as 1 for okButton_x.
  useLayouts("", "", R"({"bonusSelectorItem": {}})");
  bonusSelector window;
  EXPECT_EQ(window.layout.okButton_x, 1);
}

}  // namespace
}  // namespace bonusuitest

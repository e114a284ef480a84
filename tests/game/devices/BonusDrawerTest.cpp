// The bonus slot panel: slots from and to the profile, the show button's slide, opening the
// chooser, the slot fades and compaction, drawing, and the F4 reload.
#include <gtest/gtest.h>

#include "engine/window/KKeys.h"
#include "framework/properties/PlumoProperties.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/devices/BonusUiTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace bonusuitest {
namespace {

using gameSystem::bonusDrawer;

// Each case runs a full round trip: keys to slots in the constructor, then slots back to keys
// through SaveSlots. The order of the filled slots must survive while the gaps close up.
TEST_F(BonusUiTest, SlotsComeFromTheCurrentModesKeysFilledFirst) {
  struct Case {
    Plumo::GameMode mode;
    std::wstring prefix;
    int a, b, c;
    std::vector<int> slots;
  };
  const Case cases[] = {
      {Plumo::GameMode::Classic, L"bonus_slot_", -1, 1, 2, {1, 2, -1}},
      // Passive 5 and unknown 42 are dropped; the rest moves left.
      {Plumo::GameMode::Classic, L"bonus_slot_", 5, 3, 42, {3, -1, -1}},
      {Plumo::GameMode::Relax, L"relax_bonus_slot_", 4, -1, 6, {4, 6, -1}},
      {Plumo::GameMode::Survival, L"survival_bonus_slot_", 2, 3, 4, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots[0]);
    // All nine keys start at 6, so a panel reading another mode's keys would show 6, and a save to
    // the wrong keys would overwrite one.
    for (const wchar_t* prefix : {L"bonus_slot_", L"relax_bonus_slot_", L"survival_bonus_slot_"})
      setSlots(prefix, 6, 6, 6);
    levels().SetMode(c.mode);
    setSlots(c.prefix, c.a, c.b, c.c);
    // Made after the mode and the keys are set, because the slots are filled during construction.
    bonusDrawer panel;
    EXPECT_EQ(slotUids(panel), c.slots);
    // A bonus loaded from the profile is fully visible at once; the fade-in belongs to bonuses put
    // in later.
    EXPECT_EQ(panel.slots[0]->alpha, c.slots[0] == -1 ? 0 : 255);
    panel.SaveSlots();
    // Saved back filled first; the other modes' keys untouched.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(profile().GetInteger(c.prefix + std::to_wstring(i + 1), 0), c.slots[i]);
    }
    for (const wchar_t* prefix : {L"bonus_slot_", L"relax_bonus_slot_", L"survival_bonus_slot_"}) {
      if (prefix != c.prefix) {
        EXPECT_EQ(profile().GetInteger(prefix + std::wstring(L"2"), 0), 6);
      }
    }
  }
  // The save reached the file.
  ASSERT_TRUE(profile().LoadUser(L"Tester"));
  // The value comes from the last case, which saved 2, 3 and 4 for survival.
  EXPECT_EQ(profile().GetInteger(L"survival_bonus_slot_3", 0), 4);
}

TEST_F(BonusUiTest, IconOffsetsComeByUidAndNoneOutsideTheList) {
  useLayouts(R"({"BonusDrawer": {"bonuses_offset": {"0": [3, 4], "1": [5], "2": [6, 7]}}})", "",
             "");
  // Slot 0 takes the offset of uid 2, so x is 6. Uid 1 lists a single number, so its y is 0.
  setSlots(L"bonus_slot_", 2, 1, -1);
  catalogue().AddRecordForTests(record(-3));
  bonusDrawer panel;
  EXPECT_EQ(panel.slots[0]->iconOffsetX, 6);
  EXPECT_EQ(panel.slots[1]->iconOffsetY, 0);
  EXPECT_EQ(panel.IconOffset(0), gameSystem::BonusIconOffset(3, 4));
  EXPECT_EQ(panel.IconOffset(1), gameSystem::BonusIconOffset(5, 0));
  // Uids past the end of the list and below zero both get (0, 0); they must not be used as an
  // index.
  for (int uid : {3, 17, -1, -3})
    EXPECT_EQ(panel.IconOffset(uid), gameSystem::BonusIconOffset(0, 0));
  // Uid -3 is negative but has a catalogue record, so it can reach a slot and ask for its offset
  // there.
  panel.PutInFirstFreeSlot(-3);
  EXPECT_EQ(panel.slots[2]->uid, -3);
  EXPECT_EQ(panel.slots[2]->iconOffsetX, 0);
}

TEST_F(BonusUiTest, TheShowButtonSlidesThePanelDownAndBack) {
  mApp->mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
  mApp->mDefaultProperties->SetString(bonusDrawer::kShowButtonTextKey, L"Bonuses");
  mApp->mDefaultProperties->SetString(bonusDrawer::kBackButtonTextKey, L"Back");
  bonusDrawer* panel = showPanel();
  ASSERT_NE(panel->showButton, nullptr);
  // A copy, since the button's own label changes with each press and is compared with this one
  // later.
  const std::wstring label = panel->showButton->mLabel;
  EXPECT_EQ(label, L"Bonuses");
  // Closed, the panel sits at y -112; fully open it is at 0.
  EXPECT_EQ(panel->mY, -112);
  EXPECT_EQ(panel->showButton->mX, 135);
  EXPECT_EQ(panel->showButton->mY, 150);
  EXPECT_EQ(panel->showButton->mWidth, 150);

  panel->ButtonDepress(0);
  EXPECT_EQ(panel->showButton->mLabel, L"Back");
  EXPECT_TRUE(panel->ShowsCloseLabel());
  std::vector<int> ys;
  // The limit of 40 ends the loop if the panel never arrives, and the size check then fails.
  while (panel->movingDown && ys.size() < 40) {
    panel->UpdateF(1.0f);
    ys.push_back(panel->mY);
  }
  // -112 + 14 x 8 = 0, one more step to 8, then onto 0.
  ASSERT_EQ(ys.size(), 16u);
  EXPECT_EQ(ys[0], -104);
  EXPECT_EQ(ys[14], 8);
  EXPECT_EQ(ys[15], 0);
  EXPECT_TRUE(panel->isOpen);
  // Having arrived, the panel must stay at 0 on further updates.
  panel->UpdateF(1.0f);
  EXPECT_EQ(panel->mY, 0);

  panel->ButtonDepress(0);
  EXPECT_EQ(panel->showButton->mLabel, label);
  EXPECT_TRUE(panel->movingUp);
  panel->UpdateF(1.0f);
  // The panel counts as open until it is back at -112, not from the press that starts the way up.
  EXPECT_TRUE(panel->isOpen);
  // A press while moving up changes nothing.
  panel->ButtonDepress(0);
  EXPECT_TRUE(panel->movingUp);
  EXPECT_FALSE(panel->movingDown);
  for (int i = 0; i < 40 && panel->movingUp; ++i) panel->UpdateF(1.0f);
  EXPECT_EQ(panel->mY, -112);
  EXPECT_FALSE(panel->isOpen);

  // A press while moving down turns it back at once.
  panel->ButtonDepress(0);
  // One step down first, so the next press meets a panel in motion rather than one at rest.
  panel->UpdateF(1.0f);
  panel->ButtonDepress(0);
  EXPECT_FALSE(panel->movingDown);
  EXPECT_TRUE(panel->movingUp);
  EXPECT_EQ(panel->showButton->mLabel, label);
  EXPECT_FALSE(panel->ShowsCloseLabel());
}

TEST_F(BonusUiTest, AClickNearASlotOpensTheChooserOnce) {
  bonusDrawer* panel = showPanel();
  panel->Update();
  ASSERT_EQ(panel->slotRects.size(), 3u);
  const Plumo::Rect first = panel->slotRects[0];
  EXPECT_EQ(first, Plumo::Rect(25, 24, 100, 90));
  // The slots lie 130 apart, which puts their left edges at 25, 155 and 285.
  EXPECT_EQ(panel->slotRects[2].x, 25 + 2 * 130);
  // Eleven pixels left, and below, miss.
  panel->MouseDown(first.x - 11, first.y + 5, 1);
  // The slot reaches 10 pixels beyond its rectangle, with the far edge excluded: y = 24 + 90 + 10
  // = 124 misses. On the left, x = 15 hits and 14 misses.
  panel->MouseDown(first.x + 5, first.y + first.height + 10, 1);
  EXPECT_EQ(topName(), L"bonusDrawer");
  panel->MouseDown(first.x - 10, first.y + 5, 1);
  ASSERT_EQ(topName(), L"bonusSelector");
  EXPECT_TRUE(panel->selectorOpen);
  // While it is open nothing more opens.
  panel->MouseDown(first.x + 5, first.y + 5, 1);
  // The panel and one chooser; a second chooser would make three.
  EXPECT_EQ(stage().GetActors().size(), 2u);
  stage().CloseTopActor(0, GameTheater::Stage::kNoTransition);
  // The flag is cleared by the close itself, before the next pass, so the panel can open a chooser
  // again.
  EXPECT_FALSE(panel->selectorOpen);
  pass();
  // The map tutorial's click.
  panel->MouseDown(panel->slotRects[0].x + 38, panel->slotRects[0].y + 38, 1);
  EXPECT_EQ(topName(), L"bonusSelector");
}

TEST_F(BonusUiTest, AChooserThatCannotBeMadeLeavesNoFlag) {
  // The panel's own layout can be read but the chooser's cannot, so the failure comes at the click
  // and not when the panel is made.
  useLayouts(R"({"BonusDrawer": {}})", "not json", "");
  bonusDrawer* alone = showPanel();
  alone->Update();
  alone->MouseDown(alone->slotRects[0].x, alone->slotRects[0].y, 1);
  EXPECT_EQ(topName(), L"bonusDrawer");
  // A flag left set would block later clicks, because a panel that thinks its chooser is open
  // ignores them.
  EXPECT_FALSE(alone->selectorOpen);
}

TEST_F(BonusUiTest, ASlotFadesOutOverTwentySixStepsThenTheOthersMoveLeft) {
  setSlots(L"bonus_slot_", 1, 2, 3);
  bonusDrawer panel;
  EXPECT_EQ(panel.CountFreeSlots(), 0);
  // With no slot free, the call changes nothing.
  panel.PutInFirstFreeSlot(4);
  EXPECT_EQ(slotUids(panel), (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(panel.StartRemoving(1));
  int steps = 0;
  for (int update = 1; update <= 400 && panel.slots[0]->uid == 1; ++update) {
    const int before = panel.slots[0]->alpha;
    // A slot that is fading out still holds its bonus and is not yet free, so nothing can be put
    // there before the fade ends.
    EXPECT_TRUE(panel.IsBonusInSlots(1));
    EXPECT_EQ(panel.CountFreeSlots(), 0);
    panel.Update();
    // The uid is compared as well because the last step empties the slot and moves the next bonus
    // in, whatever its alpha is.
    if (panel.slots[0]->alpha != before || panel.slots[0]->uid != 1) {
      ++steps;
      EXPECT_EQ(update % 10, 0);
    }
  }
  // The alpha goes down by 10 every tenth update: 25 steps bring 255 to 5, and the 26th ends the
  // fade after 260 updates.
  EXPECT_EQ(steps, 26);
  EXPECT_EQ(slotUids(panel), (std::vector<int>{2, 3, -1}));
  EXPECT_FALSE(panel.IsBonusInSlots(1));
  EXPECT_EQ(panel.CountFreeSlots(), 1);
  EXPECT_EQ(panel.GetFilledSlotUids(), (std::vector<int>{2, 3}));

  // In again: fading in, it cannot be taken out.
  panel.PutInFirstFreeSlot(1);
  EXPECT_TRUE(panel.slots[2]->fadingIn);
  EXPECT_EQ(panel.slots[2]->alpha, 0);
  // Three refusals: a bonus still fading in, the empty slot's -1, and a uid that is in no slot.
  EXPECT_FALSE(panel.StartRemoving(1));
  EXPECT_FALSE(panel.StartRemoving(-1));
  EXPECT_FALSE(panel.StartRemoving(6));
  // 26 steps of ten updates each would add up to 260, so the alpha stops at 255 and the fade ends.
  for (int i = 0; i < 260; ++i) panel.Update();
  EXPECT_EQ(panel.slots[2]->alpha, 255);
  EXPECT_FALSE(panel.slots[2]->fadingIn);
  EXPECT_TRUE(panel.StartRemoving(1));
}

TEST_F(BonusUiTest, TheSlotsDrawTheirFrameOrTheirFadingIcon) {
  setSlots(L"bonus_slot_", 2, -1, -1);
  bonusDrawer panel;
  // Gives the three slots three states: uid 2 loaded at full alpha, uid 3 fading in, and the last
  // one empty.
  panel.PutInFirstFreeSlot(3);
  // Ten updates make exactly one fade step, hence the alpha of 10 below.
  for (int i = 0; i < 10; ++i) panel.Update();
  testsupport::RecordingPlumoGraphics g;
  panel.Draw(&g);
  const auto images = g.Only("Image");
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(images[0].image, panel.background.Get());
  EXPECT_EQ(images[0].args, (std::vector<int>{0, 0}));
  EXPECT_EQ(images[1].image, panel.slots[0]->icon.Get());
  // An icon is drawn 8 pixels inside its slot's corner; the empty frame further down is drawn at
  // the corner itself.
  EXPECT_EQ(images[1].args, (std::vector<int>{25 + 8, 24 + 8}));
  EXPECT_TRUE(images[1].tint);
  EXPECT_EQ(images[1].color.GetAlpha(), 255);
  EXPECT_EQ(images[2].args, (std::vector<int>{155 + 8, 24 + 8}));
  EXPECT_EQ(images[2].color.GetAlpha(), 10);
  EXPECT_EQ(images[3].image, panel.emptySlotImage.Get());
  EXPECT_EQ(images[3].args, (std::vector<int>{285, 24}));
  EXPECT_FALSE(images[3].tint);
  // A filled slot is hit by the filled frame's size.
  EXPECT_EQ(panel.slotRects[0].width, 110);
  EXPECT_EQ(panel.slotRects[2].width, 100);
}

TEST_F(BonusUiTest, F4ReadsTheLayoutAgainAndABrokenFileKeepsIt) {
  useLayouts(R"({"BonusDrawer": {"position_x": 40, "position_y": 50}})", "", "");
  bonusDrawer* panel = showPanel();
  EXPECT_EQ(panel->mX, 40);
  // The layout does not name a width, and an absent number reads 1.
  EXPECT_EQ(panel->mWidth, 1);
  useLayouts("{ broken", "", "");
  // K_KEY_F1 + 3 is F4. The file is broken now, so the layout already loaded has to stay whole.
  panel->KeyDown(K_KEY_F1 + 3);
  EXPECT_EQ(panel->mX, 40);
  EXPECT_EQ(panel->layout.position_y, 50);
  useLayouts(R"({"BonusDrawer": {"position_x": 60, "showButton_x": 7}})", "", "");
  // F3 must not reload, although a good file is waiting.
  panel->KeyDown(K_KEY_F1 + 2);
  EXPECT_EQ(panel->mX, 40);
  panel->KeyDown(K_KEY_F1 + 3);
  EXPECT_EQ(panel->mX, 60);
  // The new file leaves position_y out, so it reads 1 and not the earlier 50: a reload replaces
  // the whole layout instead of merging into it.
  EXPECT_EQ(panel->mY, 1);
  EXPECT_EQ(panel->showButton->mX, 7);
}

TEST_F(BonusUiTest, AMissingLayoutThrowsAndAGoneDrawerLeavesTheTutorial) {
  gameSystem::SetBonusLayoutFolderForTests(platform::utf8ToUtf16(mFolder.path() + "/nowhere"));
  EXPECT_THROW({ bonusDrawer panel; }, bonusDrawer::cantLoadFile);
  // Needed before the next panel is made, which would otherwise throw as well.
  useShippedLayouts();
  auto* panel = new bonusDrawer();
  // The tutorial instance outlives the panel, so the destructor has to clear this pointer or it
  // would dangle.
  gameSystem::tutorial::Instance().activeBonusDrawer = panel;
  delete panel;
  EXPECT_EQ(gameSystem::tutorial::Instance().activeBonusDrawer, nullptr);
}

}  // namespace
}  // namespace bonusuitest

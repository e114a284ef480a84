// The interior upgrade window: which parts it offers, when its buttons show, their layout and
// fade, the preview under the pointer, the press that keeps a choice, the arrows' replay, and the
// level's offer that opens it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/sound/SoundManager.h"
#include "game/menus/interior/Inter_upg_Window.h"
#include "game/shell/TAudio.h"
#include "tests/game/menus/InteriorTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

using Plumo::Inter_upg_Window;
using testsupport::RecordingPlumoGraphics;

// Counts its own deletions.
class CountedWindow : public Inter_upg_Window {
 public:
  // The counter lives outside the window so that it can still be read after the window is gone; it
  // must outlive the window, whose destructor writes to it.
  explicit CountedWindow(int* deaths) : mDeaths(deaths) {}
  ~CountedWindow() override { ++*mDeaths; }
  int* mDeaths;
};

// Keeps only the texts drawn, not those measured.
class OverlayRecorder : public RecordingPlumoGraphics {
 public:
  std::int32_t WriteWordWrapped(const std::wstring& text, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t spacing,
                                std::int32_t justification, bool draw) override {
    // A measuring call is answered with 0, so text that is centred by its measured height starts
    // exactly at the middle of its box.
    if (!draw) return 0;
    return RecordingPlumoGraphics::WriteWordWrapped(text, x, y, width, spacing, justification,
                                                    draw);
  }
};

// Counts the sounds played.
class CountingSounds : public Plumo::SoundManager {
 public:
  using SoundManager::PlaySample;
  // Only this two-argument form is counted; the using declaration keeps the other overloads
  // callable, since the override would hide them.
  void PlaySample(std::uint32_t, std::uint32_t) override { ++plays; }
  int plays = 0;
};

class InteriorWindowTest : public interiortest::InteriorFixture {
 protected:
  // A test may end with its window still open. The window has to go here, while the application
  // and mDeaths still exist, because deleting a CountedWindow writes to mDeaths.
  ~InteriorWindowTest() override {
    if (Manager().mDialogMap.contains(Inter_upg_Window::kDialogId))
      Manager().RemoveDialog(Inter_upg_Window::kDialogId);
    mApp.DeleteQueuedObjects();
  }
  // A window over the running level, shown as the level shows it.
  CountedWindow& Open() {
    // The window passes to the dialog manager and is not deleted by the test. The returned
    // reference stays usable after the window closes, up to the next DeleteQueuedObjects.
    auto* window = new CountedWindow(&mDeaths);
    window->Resize(0, 0, 1024, 768);
    Manager().AddDialog(Inter_upg_Window::kDialogId, window);
    return *window;
  }
  // Frames until the panel is faded in far enough for the buttons.
  void FadeIn(Inter_upg_Window& window) {
    // The limit of 1000 frames ends the loop if the panel never reaches its threshold, so a broken
    // fade fails a test instead of hanging it.
    for (int frame = 0; frame < 1000; ++frame) {
      if (window.infoTween.GetFirstKeyTime() >= window.infoTween.mAlphaThreshold) break;
      window.UpdateF(1.0f);
    }
    // A step of zero time lets the window set its buttons' visibility from the alpha just reached
    // without moving the animation on.
    window.UpdateF(0.0f);
  }
  int mDeaths = 0;
};

TEST_F(InteriorWindowTest, AStoredFloorLeavesOnlyTheWallsTabItsArrowLabelAndBubble) {
  Store(L"Stage_1_floor", 1);
  Start(Plumo::GameMode::Classic, 1);
  Inter_upg_Window& window = Open();
  // The order in this array is floor tab, walls tab, the two floor looks, then the two walls
  // looks. A floor look of 1 counts as chosen, so only the walls tab at index 1 is left to offer.
  EXPECT_EQ(window.buttonShown, (std::array<bool, 6>{false, true, false, false, false, false}));
  FadeIn(window);
  EXPECT_FALSE(window.floorTab->mVisible);
  EXPECT_TRUE(window.wallsTab->mVisible);
  RecordingPlumoGraphics g;
  window.Draw(&g);
  std::vector<std::string> drawn;
  for (const auto& call : g.Only("Transform")) drawn.push_back(FileOf(call.image));
  EXPECT_EQ(drawn,
            (std::vector<std::string>{"data/upgrade/interior_info.png", "data/upgrade/arrow.png"}));
  OverlayRecorder overlay;
  window.DrawOverlay(&overlay, 0);
  const auto bubbles = overlay.Only("Image");
  ASSERT_EQ(bubbles.size(), 1u);
  EXPECT_EQ(bubbles[0].args, (std::vector<std::int32_t>{640, 96}));
  // The walls arrow's label, the walls bubble's text and the main text.
  const auto texts = overlay.Only("Text");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].args[0], 784);
  // The panel may still be moving when the buttons first show, so the label's height is worked out
  // from the live channel. The bubble and the main text have fixed places and do not use this
  // offset.
  const int offY = static_cast<int>(window.infoTween.mChannels[1].mValue) - window.infoRestOffset;
  EXPECT_EQ(texts[0].args[1], 24 + offY);
  EXPECT_EQ(texts[1].args[0], 670);
  // The bubble's text is centred in a height of 41 that starts at 108; with a measured height of 0
  // this gives 108 + 20 = 128.
  EXPECT_EQ(texts[1].args[1], 108 + 41 / 2);
  EXPECT_EQ(texts[2].args[0], 440 + 33);
  EXPECT_EQ(texts[2].args[1], 290 + 53);
}

TEST_F(InteriorWindowTest, NoButtonShowsBeforeThePanelsAlphaReachesTheThreshold) {
  Start(Plumo::GameMode::Classic, 1);
  Inter_upg_Window& window = Open();
  // Pressing the floor tab first makes four buttons wanted and leaves the walls pair unwanted, so
  // the loop checks both kinds on each side of the threshold.
  window.ButtonDepress(Inter_upg_Window::kFloorTabId);
  bool hidden = false, shown = false;
  for (int frame = 0; frame < 200; ++frame) {
    window.UpdateF(1.0f);
    const bool due = window.infoTween.GetFirstKeyTime() >= 200;
    (due ? shown : hidden) = true;
    const auto buttons = window.Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
      ASSERT_EQ(buttons[i]->mVisible, due && window.buttonShown[i]) << frame << " " << i;
  }
  // Both sides of the threshold must have been met, otherwise the checks in the loop would have
  // covered only one of them.
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(shown);
}

TEST_F(InteriorWindowTest, EachTabShowsItsPairAndRestartsItsFade) {
  Start(Plumo::GameMode::Classic, 1);
  Inter_upg_Window& window = Open();
  window.ButtonDepress(Inter_upg_Window::kFloorTabId);
  std::vector<int> states;
  for (int tick = 0; tick < 14; ++tick) {
    window.Update();
    states.push_back(window.floorLevel1Button->GetAlpha());
    EXPECT_EQ(window.floorLevel2Button->GetAlpha(), states.back());
  }
  // Each tick adds 20: the twelfth reaches 240, and the thirteenth would give 260 but stops at
  // 255, which also ends the fade.
  EXPECT_EQ(states,
            (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255, 255}));
  EXPECT_TRUE(window.floorLevel1Button->mFadeDone);

  window.ButtonDepress(Inter_upg_Window::kWallsTabId);
  EXPECT_EQ(window.buttonShown, (std::array<bool, 6>{true, true, false, false, true, true}));
  for (int tick = 0; tick < 3; ++tick) window.Update();
  EXPECT_EQ(window.wallsLevel1Button->GetAlpha(), 60);
  EXPECT_EQ(window.wallsLevel2Button->GetAlpha(), 60);

  window.ButtonDepress(Inter_upg_Window::kFloorTabId);
  EXPECT_EQ(window.buttonShown, (std::array<bool, 6>{true, true, true, true, false, false}));
  EXPECT_FALSE(window.floorLevel1Button->mFadeDone);
  // The floor pair starts again from 0 and is at 20 after one tick, while the hidden walls pair
  // stays at the 60 it had reached: only the pair on show fades.
  window.Update();
  EXPECT_EQ(window.floorLevel1Button->GetAlpha(), 20);
  EXPECT_EQ(window.wallsLevel1Button->GetAlpha(), 60);
}

TEST_F(InteriorWindowTest, TheButtonsFollowThePanelsOffsetAndScale) {
  Start(Plumo::GameMode::Classic, 1);
  Inter_upg_Window& window = Open();
  ASSERT_EQ(window.infoTween.mPivotX, 147);
  struct Case {
    int offY;
    float scale;
    int shift;
  };
  for (const Case& c : {Case{0, 1.0f, 0}, Case{-30, 1.3f, -14}, Case{12, 0.7f, 14}}) {
    SCOPED_TRACE(c.offY);
    // Channel 1 holds the vertical offset and channel 2 the scale. They are written directly so
    // that one Update lays out the buttons for exact values instead of whatever the animation has
    // reached.
    window.infoTween.mChannels[1].mValue = static_cast<float>(window.infoRestOffset + c.offY);
    window.infoTween.mChannels[2].mValue = c.scale;
    window.Update();
    // Width changes and height does not. In the second case the floor tab goes from 336, 115 and
    // 140 wide to 322, 85 and 168 wide, still 56 high.
    const int grow = 2 * std::abs(c.shift);
    const std::vector<std::vector<int>> expected = {
        {c.shift + 336, c.offY + 115, 140 + grow, 56}, {c.shift + 720, c.offY, 150 + grow, 56},
        {c.shift + 356, c.offY + 85, 36 + grow, 36},   {c.shift + 418, c.offY + 85, 36 + grow, 36},
        {c.shift + 740, c.offY + 57, 36 + grow, 36},   {c.shift + 812, c.offY + 57, 36 + grow, 36}};
    const auto buttons = window.Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
      EXPECT_EQ((std::vector<int>{buttons[i]->mX, buttons[i]->mY, buttons[i]->mWidth,
                                  buttons[i]->mHeight}),
                expected[i])
          << i;
  }
}

TEST_F(InteriorWindowTest, HoveringAnOptionPreviewsItAndLeavingTakesItBack) {
  TGame* level = Start(Plumo::GameMode::Classic, 1);
  Inter_upg_Window& window = Open();
  Plumo::interierManager& room = *level->interiorManager;
  // The preview writes to the record of the hovered part alone and needs no tab press first;
  // leaving puts back the 0 the part had before.
  window.ButtonMouseEnter(Inter_upg_Window::kFloorLevel2Id);
  EXPECT_EQ(room.floorRecord->level, 2);
  EXPECT_EQ(room.wallsRecord->level, 0);
  window.ButtonMouseLeave(Inter_upg_Window::kFloorLevel2Id);
  EXPECT_EQ(room.floorRecord->level, 0);
  window.ButtonMouseEnter(Inter_upg_Window::kWallsLevel1Id);
  EXPECT_EQ(room.wallsRecord->level, 1);
  window.ButtonMouseLeave(Inter_upg_Window::kWallsLevel1Id);
  EXPECT_EQ(room.wallsRecord->level, 0);
}

TEST_F(InteriorWindowTest, APressKeepsTheChoiceClosesTheWindowOnceAndResumesTheLevel) {
  auto sounds = std::make_unique<CountingSounds>();
  // Taken before the move, the reference stays valid because only ownership passes to the
  // application; the object itself stays where it is.
  CountingSounds& played = *sounds;
  mApp.mSoundManager = std::move(sounds);
  TAudio audio(&mApp);
  TGame* level = Start(Plumo::GameMode::Classic, 1);
  // The level is put by hand into the paused state that an offer leaves behind, so that the press
  // has something to resume.
  level->stopped = 1;
  level->stateLetter = 'p';
  level->interiorOfferLevel = 1;
  const std::int32_t money = level->money;
  Plumo::interierManager& room = *level->interiorManager;
  CountedWindow& window = Open();
  window.ButtonDepress(Inter_upg_Window::kWallsTabId);
  window.ButtonMouseEnter(Inter_upg_Window::kWallsLevel1Id);
  // Neither the tab press nor the hover has played a sound, so the single sound counted later
  // belongs to the choice.
  EXPECT_EQ(played.plays, 0);
  window.ButtonDepress(Inter_upg_Window::kWallsLevel1Id);
  // The pointer leaves after the press, which would normally take the preview back. Once the
  // window is closing the chosen look must stay, so the record is still at 1.
  window.ButtonMouseLeave(Inter_upg_Window::kWallsLevel1Id);
  EXPECT_TRUE(window.closing);
  EXPECT_EQ(room.wallsRecord->level, 1);
  EXPECT_FALSE(room.IsSecondUpgradeOn());
  EXPECT_EQ(played.plays, 1);
  EXPECT_EQ(Pending(L"Stage_1_walls"), 1);
  // The part that was not chosen is still recorded for this level with its unchanged look, not
  // left at the -99 fallback.
  EXPECT_EQ(Pending(L"Stage_1_floor"), 0);
  EXPECT_EQ(level->stopped, 0);
  EXPECT_EQ(level->interiorUpgradeDone, 1);
  EXPECT_TRUE(window.infoTween.mClosing);
  EXPECT_FALSE(Manager().mDialogMap.contains(Inter_upg_Window::kDialogId));
  EXPECT_FALSE(Manager().HasWidget(window.wallsLevel1Button.get()));
  // The window lives on to the end of the pass; a second press there changes nothing.
  EXPECT_EQ(mDeaths, 0);
  // The mark is cleared so that a second press that wrongly went through would be seen setting it
  // again.
  level->interiorUpgradeDone = 0;
  window.ButtonDepress(Inter_upg_Window::kWallsLevel2Id);
  EXPECT_EQ(room.wallsRecord->level, 1);
  EXPECT_EQ(played.plays, 1);
  EXPECT_EQ(level->interiorUpgradeDone, 0);
  mApp.DeleteQueuedObjects();
  EXPECT_EQ(mDeaths, 1);
  EXPECT_EQ(level->money, money);
}

TEST_F(InteriorWindowTest, WithoutALevelAPressStillRecordsTheChoiceAndCloses) {
  CountedWindow& window = Open();
  // No level has been started here, so the press must manage without a room to change and a game
  // to resume; the pending value and the closing do not depend on them.
  window.ButtonDepress(Inter_upg_Window::kFloorLevel2Id);
  EXPECT_EQ(Pending(L"Stage_1_floor"), 2);
  EXPECT_FALSE(Manager().mDialogMap.contains(Inter_upg_Window::kDialogId));
  mApp.DeleteQueuedObjects();
  EXPECT_EQ(mDeaths, 1);
}

TEST_F(InteriorWindowTest, TheArrowsReplayTheirStopPhaseUntilThePanelStops) {
  Start(Plumo::GameMode::Classic, 1);
  Inter_upg_Window& window = Open();
  TweenEffect& arrow = *window.arrows[0];
  auto untilClosed = [&] {
    // The arrow is advanced on its own, without the window, because the window's Update is what
    // restarts it; the frame limit keeps a broken arrow from looping forever.
    for (int frame = 0; frame < 2000 && !arrow.mClosed; ++frame) arrow.Update(1.0f);
    return arrow.mClosed;
  };
  // Two rounds show that the replay repeats: each time the arrow has closed, the window's next
  // Update puts it back into its closing phase.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(untilClosed());
    window.Update();
    EXPECT_FALSE(arrow.mClosed);
    EXPECT_TRUE(arrow.mClosing);
  }
  // Once the panel itself is stopping, the same Update leaves a finished arrow closed.
  window.infoTween.Stop();
  ASSERT_TRUE(untilClosed());
  window.Update();
  EXPECT_TRUE(arrow.mClosed);
}

TEST_F(InteriorWindowTest, TheFourthAndSixthLevelOfAStageOfferTheWindow) {
  struct Case {
    int level, floor, walls;
    bool window;
  };
  // One part still at look 0 is enough for an offer, as level 6 with walls at 2 shows. Level 4
  // with both parts chosen gets none, and neither does level 5 with both free.
  for (const Case& c :
       {Case{4, 0, 0, true}, Case{6, 0, 2, true}, Case{5, 0, 0, false}, Case{4, 1, 2, false}}) {
    SCOPED_TRACE(c.level);
    TGame* level = Start(Plumo::GameMode::Classic, 1);
    Levels().SetLevel(c.level);
    const int stage = Levels().GetStageOfLevel(c.level);
    Store(Plumo::StrFormat(L"Stage_%d_floor", stage).c_str(), c.floor);
    Store(Plumo::StrFormat(L"Stage_%d_walls", stage).c_str(), c.walls);
    // Cleared so that a value of 1 afterwards can only come from the offer.
    level->stopped = 0;
    level->OfferInteriorUpgrade();
    const auto it = Manager().mDialogMap.find(Inter_upg_Window::kDialogId);
    ASSERT_EQ(it != Manager().mDialogMap.end(), c.window);
    EXPECT_EQ(level->stopped, c.window ? 1 : 0);
    if (c.window) {
      EXPECT_EQ(level->stateLetter, 'p');
      EXPECT_NE(dynamic_cast<Inter_upg_Window*>(it->second), nullptr);
      EXPECT_EQ(it->second->mWidth, mApp.GetWidth());
      EXPECT_EQ(it->second->mHeight, mApp.GetHeight());
      // A window left in the map would be found by the next case even if that case made no offer.
      Manager().RemoveDialog(Inter_upg_Window::kDialogId);
    }
    // The looks are put back to 0 because the profile is shared by the cases.
    Store(Plumo::StrFormat(L"Stage_%d_floor", stage).c_str(), 0);
    Store(Plumo::StrFormat(L"Stage_%d_walls", stage).c_str(), 0);
  }
}

}  // namespace

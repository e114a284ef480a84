// The tutorial drawer without a window system: its animations, the mouse turned into step
// messages, the OK button, the skip box and what it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/shell/StageListener.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorialDrawer.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

using gameSystem::tutorial;
using gameSystem::tutorialDrawer;

struct Listener : GameTheater::StageListener {
  void OnTutorialMessage(std::string text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// Step 0: a small window at (100, 300) with OK; 1: no window, a rectangle and a picture;
// 2: the right-button step; 3: a window with skip box and OK, an unknown type, an arrow;
// 4: a window that does not glide; 5: the last.
constexpr const char* kSteps = R"({"Tutorial": {
  "a": {"uid": 1, "name": "OK_STEP", "group": "GAME_FIRST_TUTORIAL",
        "Window": {"haveButton": true, "windowPosX": 100, "windowPosY": 300,
                   "windowType": "SMALL", "buttonX": 10, "buttonY": 20, "buttonMessage": "OK_A"}},
  "b": {"uid": 2, "name": "RECT_STEP", "haveRect": true, "OnClickMessage": "CLICK_B",
        "OnMouseMoveMessage": "IN_B", "OnMouseOutMessage": "OUT_B", "haveMouseMoveOrOut": true,
        "clickingRect": [50, 60, 20, 10], "haveImage": true,
        "images": {"0": {"imageCoords": [7, 8], "imageBlinkTime": 100, "imageAlpha": 200}}},
  "c": {"uid": 3, "name": "GAME_FIRST_TUTORIAL_SEND_CLIENT_TO_SHOWER", "haveRect": true,
        "OnClickMessage": "SHOWER", "clickingRect": [0, 0, 100, 100], "haveRightClick": true,
        "rightClickCoords": [5, 6],
        "Window": {"haveButton": true, "windowPosX": 300, "windowPosY": 300,
                   "buttonMessage": "NOT_THIS"}},
  "d": {"uid": 4, "name": "SKIP_STEP",
        "Window": {"haveSkip": true, "haveButton": true, "haveArrow": true, "windowPosX": 200,
                   "windowPosY": 100, "windowType": "HUGE", "skipX": 10, "skipY": 20,
                   "buttonMessage": "OK_D", "arrowX": 30, "arrowY": 40, "arrowDestX": 230,
                   "arrowDestY": 140}},
  "e": {"uid": 5, "name": "JUMP_STEP",
        "Window": {"windowPosX": 600, "windowPosY": 500, "dontAnimate": true}},
  "f": {"uid": 6, "name": "LAST"}}})";

class TutorialDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Plumo::Levels_Manager::ResetForTests();
    Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
    GamePlay::Profile::Instance().CreateUser(L"Drawer");
    ASSERT_TRUE(GamePlay::Profile::Instance().AddUser(L"Drawer"));
    Lesson() = tutorial();
    Lesson().LoadFromText(kSteps);
    Lesson().listener = &mListener;
    Lesson().SetDrawer(&mDrawer);
    mDrawer.SetVisible(false);
  }
  void TearDown() override {
    Lesson() = tutorial();
    GamePlay::Profile::Instance().CreateUser(L"Drawer");
    Plumo::Levels_Manager::ResetForTests();
  }

  static tutorial& Lesson() { return tutorial::Instance(); }
  void Pass(int n = 1) {
    for (int i = 0; i < n; ++i) {
      mDrawer.Update();
      mDrawer.UpdateF(1.0f);
    }
  }
  // Shown at that step, settled and seen.
  void ShowAt(const std::string& name) {
    Lesson().GoToStep(name);
    Lesson().SendMessage("Showing");
    Pass(41 + tutorialDrawer::kReadTicks);
    ASSERT_FALSE(mDrawer.showing);
    ASSERT_TRUE(mDrawer.settled);
    mListener.messages.clear();
  }
  // The next step, glided to and seen.
  void Next() {
    Lesson().NextStep();
    Pass(41 + tutorialDrawer::kReadTicks);
    mListener.messages.clear();
  }

  Listener mListener;
  tutorialDrawer mDrawer;
};

TEST_F(TutorialDrawerTest, ShowSlidesUpFromBelowAndArmsTheButton) {
  Lesson().GoToStep("OK_STEP");
  Lesson().SendMessage("Showing");
  EXPECT_TRUE(mDrawer.mVisible);
  Pass(20);
  EXPECT_FLOAT_EQ(mDrawer.windowY, 300.0f + 400.0f * 0.5f);
  EXPECT_FLOAT_EQ(mDrawer.windowAlpha, 127.5f);
  mDrawer.MouseDown(0, 0, 1);  // during the show: ignored
  EXPECT_TRUE(mListener.messages.empty());
  Pass(20);
  EXPECT_FALSE(mDrawer.showing);
  EXPECT_FLOAT_EQ(mDrawer.windowY, 300.0f);
  EXPECT_EQ(mDrawer.windowAlpha, 255.0f);
  EXPECT_EQ(mDrawer.startY, 300.0f);
}

TEST_F(TutorialDrawerTest, AShowDuringTheCloseLeavesTheDrawerShown) {
  ShowAt("OK_STEP");
  Lesson().SendMessage("Closing");
  Pass(5);
  Lesson().NextStep();
  Lesson().SendMessage("Showing");
  Pass(80);
  EXPECT_TRUE(mDrawer.mVisible);
  EXPECT_FALSE(mDrawer.showing);
  EXPECT_FALSE(mDrawer.closing);
  EXPECT_EQ(mDrawer.windowAlpha, 255.0f);
}

TEST_F(TutorialDrawerTest, AnyClickPressesOkOncePerAnimation) {
  ShowAt("OK_STEP");
  mDrawer.MouseDown(900, 700, 1);
  mDrawer.ButtonDepress(tutorialDrawer::kOkButtonId);
  mDrawer.MouseDown(5, 5, -1);
  EXPECT_EQ(mListener.messages, std::vector<std::string>{"OK_A"});
  // The next step's glide re-arms it.
  Next();
  Lesson().GoToStep("SKIP_STEP");
  Pass(41 + tutorialDrawer::kReadTicks);
  mDrawer.ButtonDepress(tutorialDrawer::kOkButtonId);
  EXPECT_EQ(mListener.messages, std::vector<std::string>{"OK_D"});
}

// The OK button widget answers its step only once the window has stood shown: not while it slides
// in, glides to the next step, sinks away or is hidden, nor before the drawer has taken up the
// step the tutorial moved to, nor in the moment it comes to rest (a click then was on its way
// before the player saw the window). The press that was refused leaves the OK armed for the real
// one.
TEST_F(TutorialDrawerTest, OkIsTakenOnlyFromAWindowShownAndStill) {
  const char* const cases[] = {"sliding in",
                               "hidden over a pause",
                               "gliding to the next step",
                               "sinking away",
                               "a step not taken up yet",
                               "just come to rest",
                               "just glided to the next step"};
  for (const std::string when : cases) {
    SCOPED_TRACE(when);
    mDrawer.SetVisible(false);
    mDrawer.showing = mDrawer.closing = false;
    mDrawer.settled = mDrawer.inputArmed = true;
    if (when == "sliding in") {
      Lesson().GoToStep("OK_STEP");
      Lesson().SendMessage("Showing");
      Pass(5);
    } else if (when == "hidden over a pause") {
      ShowAt("OK_STEP");
      mDrawer.SetVisible(false);
    } else if (when == "gliding to the next step") {
      ShowAt("RECT_STEP");
      Lesson().NextStep();
      Pass(5);
    } else if (when == "sinking away") {
      ShowAt("OK_STEP");
      Lesson().SendMessage("Closing");
      Pass(5);
    } else if (when == "just come to rest") {
      Lesson().GoToStep("OK_STEP");
      Lesson().SendMessage("Showing");
      Pass(41 + tutorialDrawer::kReadTicks - 2);
      ASSERT_TRUE(mDrawer.settled && !mDrawer.showing);
    } else if (when == "just glided to the next step") {
      ShowAt("RECT_STEP");
      Lesson().NextStep();
      Pass(41 + tutorialDrawer::kReadTicks - 2);
      ASSERT_TRUE(mDrawer.settled);
    } else {
      ShowAt("RECT_STEP");
      Lesson().NextStep();
    }
    mListener.messages.clear();
    mDrawer.ButtonDepress(tutorialDrawer::kOkButtonId);
    EXPECT_TRUE(mListener.messages.empty());
    EXPECT_TRUE(mDrawer.inputArmed);
  }
  // Shown and still, the same press is taken.
  ShowAt("OK_STEP");
  mDrawer.ButtonDepress(tutorialDrawer::kOkButtonId);
  EXPECT_EQ(mListener.messages, std::vector<std::string>{"OK_A"});
}

TEST_F(TutorialDrawerTest, AStepWithoutAWindowStillTurnsClicksAndMovesIntoMessages) {
  ShowAt("OK_STEP");
  Next();
  EXPECT_EQ(mDrawer.step->name, "RECT_STEP");
  mDrawer.MouseMove(55, 65);
  mDrawer.MouseMove(70, 65);  // the right edge lies outside
  mDrawer.MouseDown(10, 10, 1);
  mDrawer.MouseDown(69, 69, 1);
  EXPECT_EQ(mListener.messages, (std::vector<std::string>{"IN_B", "OUT_B", "CLICK_B"}));
  testsupport::RecordingPlumoGraphics g;
  mDrawer.Draw(&g);
  EXPECT_EQ(g.Only("Image").size(), 1u);  // only its picture
  EXPECT_TRUE(g.Only("Text").empty());
}

TEST_F(TutorialDrawerTest, AStepWithoutAWindowHidesTheOkOfTheStepBefore) {
  mDrawer.AddedToManager(nullptr);
  ASSERT_NE(mDrawer.okButton, nullptr);
  ShowAt("OK_STEP");
  EXPECT_TRUE(mDrawer.okButton->mVisible);
  Next();
  ASSERT_EQ(mDrawer.step->name, "RECT_STEP");
  EXPECT_FALSE(mDrawer.okButton->mVisible);
  // The window after it brings its own.
  Next();
  EXPECT_TRUE(mDrawer.okButton->mVisible);
}

TEST_F(TutorialDrawerTest, RightButtonStepTakesOnlyTheRightButtonAndShowsTheHint) {
  ShowAt("GAME_FIRST_TUTORIAL_SEND_CLIENT_TO_SHOWER");
  mDrawer.MouseDown(50, 50, 1);
  mDrawer.MouseDown(50, 50, 3);
  EXPECT_TRUE(mListener.messages.empty());
  EXPECT_TRUE(mDrawer.inputArmed);  // not even OK
  mDrawer.MouseDown(50, 50, -1);
  EXPECT_EQ(mListener.messages, std::vector<std::string>{"SHOWER"});
  // Outside the rectangle a left click is OK.
  mDrawer.MouseDown(500, 500, 1);
  EXPECT_EQ(mListener.messages, (std::vector<std::string>{"SHOWER", "NOT_THIS"}));
  // The hint cell flips on every 60th tick.
  std::vector<int> cells;
  for (int i = 0; i < 240; ++i) {
    mDrawer.Update();
    if (mDrawer.mUpdateCount % 60 == 0) cells.push_back(mDrawer.mouseHintCell);
  }
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_NE(cells[0], cells[1]);
  EXPECT_NE(cells[1], cells[2]);
}

TEST_F(TutorialDrawerTest, NextStepGlidesFromThePreviousWindowWithADip) {
  ShowAt("OK_STEP");
  Lesson().GoToStep("SKIP_STEP");
  mDrawer.Update();
  EXPECT_FALSE(mDrawer.settled);
  mDrawer.UpdateF(1.0f);
  mDrawer.MouseDown(900, 700, 1);  // while moving: ignored
  for (int i = 1; i < 20; ++i) mDrawer.UpdateF(1.0f);
  EXPECT_FLOAT_EQ(mDrawer.windowAlpha, 255.0f * 0.5f);
  EXPECT_FLOAT_EQ(mDrawer.windowX, 250.0f);
  for (int i = 0; i < 20; ++i) mDrawer.UpdateF(1.0f);
  EXPECT_TRUE(mDrawer.settled);
  EXPECT_EQ(mDrawer.windowX, 200.0f);
  EXPECT_EQ(mDrawer.windowY, 100.0f);
  EXPECT_TRUE(mListener.messages.empty());
  // A window that does not glide jumps in one pass.
  Lesson().GoToStep("JUMP_STEP");
  mDrawer.Update();
  mDrawer.UpdateF(1.0f);
  EXPECT_TRUE(mDrawer.settled);
  EXPECT_EQ(mDrawer.windowX, 600.0f);
}

TEST_F(TutorialDrawerTest, TickedSkipThenOkFinishesTheTutorialAndStillSendsOk) {
  ShowAt("SKIP_STEP");
  const float boxX = 200 + 10 + 4, boxY = 100 + 20 + 2;
  mDrawer.MouseMove(static_cast<int>(boxX), static_cast<int>(boxY));
  EXPECT_TRUE(Lesson().IsSkipHovered());
  mDrawer.MouseMove(static_cast<int>(boxX) + 33, static_cast<int>(boxY));
  EXPECT_FALSE(Lesson().IsSkipHovered());
  mDrawer.MouseDown(static_cast<int>(boxX), static_cast<int>(boxY), 1);
  EXPECT_TRUE(mDrawer.skipChecked);
  EXPECT_EQ(mDrawer.skipCell, 1);
  EXPECT_TRUE(mListener.messages.empty());
  mDrawer.MouseDown(0, 0, 1);
  EXPECT_EQ(mListener.messages, std::vector<std::string>{"OK_D"});
  EXPECT_TRUE(Lesson().isSkipped);
  EXPECT_TRUE(mDrawer.closing);
  for (const char* group : tutorial::kGroups)
    EXPECT_TRUE(GamePlay::Profile::Instance().GetBool(
        std::wstring(group, group + std::char_traits<char>::length(group)), false));
  // The close sinks 200 and hides the drawer; the pictures are not drawn meanwhile.
  Pass(40);
  EXPECT_FALSE(mDrawer.mVisible);
  EXPECT_EQ(mDrawer.windowY, 300.0f);
}

TEST_F(TutorialDrawerTest, WindowTextSkipBoxAndArrowAreDrawnByType) {
  ShowAt("SKIP_STEP");
  testsupport::RecordingPlumoGraphics g;
  mDrawer.Draw(&g);
  // The window at its place.
  bool window = false;
  for (const auto& call : g.Only("Image"))
    window = window || (call.args[0] == 200 && call.args[1] == 100);
  EXPECT_TRUE(window);
  // With no arrow picture nothing turns; the skip label sits beside the box.
  bool label = false;
  for (const auto& call : g.Only("Text"))
    label = label || (call.args[0] == 200 + 10 + 60 && call.args[1] == 100 + 20 + 7);
  EXPECT_TRUE(label);
}

TEST_F(TutorialDrawerTest, ClosingWithoutAStepHidesAtOnce) {
  mDrawer.SetVisible(true);
  mDrawer.showing = false;
  mDrawer.HandleMessage("Closing");
  mDrawer.UpdateF(1.0f);
  EXPECT_FALSE(mDrawer.closing);
  EXPECT_FALSE(mDrawer.mVisible);
  mDrawer.HandleMessage("Other");
  EXPECT_FALSE(mDrawer.showing);
}

TEST_F(TutorialDrawerTest, PicturesBlinkEvenWhileHidden) {
  ShowAt("OK_STEP");
  Next();
  tutorial::StepImage& image = mDrawer.step->images[0];
  image.alpha = 200;
  image.blinkDirection = 1;
  mDrawer.SetVisible(false);
  std::vector<int> alphas;
  for (int i = 0; i < 6; ++i) {
    mDrawer.Update();
    alphas.push_back(image.alpha);
  }
  // It turns once past either end.
  EXPECT_EQ(alphas, (std::vector<int>{300, 200, 100, 0, -100, 0}));
}

}  // namespace

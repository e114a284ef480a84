#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/data/Profile.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorialDrawer.h"
#include "tests/game/devices/KindsSupport.h"

using devicetest::KindsBench;
using testsupport::SetTutorialMark;
using testsupport::SetTutorialSteps;

namespace {

const std::string kFirst = "GAME_FIRST_TUTORIAL";
const std::string kBroken = "GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED";
const std::wstring kRepaired = L"GAME_FOURTH_TUTORIAL_DEVICE_REPAIRED";

class TrackTutorialTest : public KindsBench {
 protected:
  void TearDown() override {
    GamePlay::Profile::Instance().RemoveInteger(kRepaired);
    SetTutorialMark("GAME_FOURTH_TUTORIAL", false);
    KindsBench::TearDown();
  }
  static std::string Step() { return gameSystem::tutorial::Instance().GetCurrentStepName(); }
};

TEST_F(TrackTutorialTest, TheRunningTrackHoldsHalfWayOnlyInTheFirstTutorialsHelpSteps) {
  const struct {
    const char* step;
    std::string group;
    bool held;
  } cases[] = {
      {"GAME_FIRST_TUTORIAL_CLIENT_CANT_TRAIN_WITHOUT_HELP_INFO", kFirst, true},
      {"GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON", kFirst, true},
      {"GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON", "GAME_THIRD_TUTORIAL", false},
      {"GAME_FIRST_TUTORIAL_WAIT_CUSTOMER_ON_RUNNING_TRACK", kFirst, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    SetTutorialSteps({c.step, "after"}, {c.group, c.group});
    gameSystem::deviceExercise* track = Make(9);
    Seat(track, {9});
    for (int i = 0; i < 600; ++i) track->Update();
    ASSERT_TRUE(track->working);
    EXPECT_EQ(track->progress, c.held ? 500 : 600);
    track->progress = 600;
    track->Update();
    EXPECT_EQ(track->progress, c.held ? 500 : 601);
    // The next step lets the client go on.
    gameSystem::tutorial::Instance().NextStep();
    track->Update();
    EXPECT_EQ(track->progress, c.held ? 501 : 602);
    track->client = nullptr;
  }
  // Skipped, the tutorial holds nothing.
  SetTutorialSteps({"GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON"}, {kFirst});
  gameSystem::tutorial::Instance().isSkipped = true;
  gameSystem::deviceExercise* track = Make(9);
  Seat(track, {9});
  EXPECT_EQ(RunCycle(track), 1001);
  track->client = nullptr;
}

// While the second lesson asks the player to send the trainer, the client on the walking track
// stops half way: the sign the step points at still waits for its click however long the player
// reads. Once a trainer is called, or on another step or level, the client trains on.
TEST_F(TrackTutorialTest, TheWalkingTrackHoldsHalfWayUntilTheSecondLessonsTrainerIsCalled) {
  const std::string second = "GAME_SECOND_TUTORIAL";
  const std::string sendTrainer = "GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING";
  const struct {
    const char* what;
    std::string step;
    int level;
    bool called, held;
  } cases[] = {
      {"the step current", sendTrainer, 2, false, true},
      {"the trainer called", sendTrainer, 2, true, false},
      {"another step", "GAME_SECOND_TUTORIAL_CLIENT_NEED_SAME_DEVICE_INFO", 2, false, false},
      {"a later level", sendTrainer, 4, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Play(Plumo::GameMode::Classic, c.level);
    SetTutorialSteps({c.step, "after"}, {second, second});
    gameSystem::deviceExercise* track = Make(10);
    Seat(track, {10});
    track->trainCalled = c.called;
    for (int i = 0; i < 3000; ++i) track->Update();
    EXPECT_EQ(track->working, c.held);
    if (c.held) {
      EXPECT_EQ(track->progress, 500);
      // The call lets the client go on.
      track->trainCalled = true;
      track->Update();
      EXPECT_EQ(track->progress, 501);
    }
    track->client = nullptr;
  }
}

TEST_F(TrackTutorialTest, AFinishedRunMovesTheWaitingStepsOnAndMarksTheClient) {
  const struct {
    const char* step;
    bool advances;
  } cases[] = {
      {"GAME_FIRST_TUTORIAL_WAIT_CUSTOMER_ON_RUNNING_TRACK", true},
      {"GameWaitForCustomerOnRunningTrackThird", true},
      {"GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    SetTutorialSteps({c.step, "after"}, {kFirst, kFirst});
    gameSystem::deviceExercise* track = Make(9);
    Plumo::Client& runner = Seat(track, {9});
    RunCycle(track);
    EXPECT_EQ(Step(), c.advances ? "after" : c.step);
    EXPECT_EQ(runner.tutorialMarker, c.advances);
    track->client = nullptr;
  }
}

TEST_F(TrackTutorialTest, TheWalkingTrackBreaksAfterItsFirstUseInTheFourthTutorial) {
  const std::string fourth = "GAME_FOURTH_TUTORIAL";
  const struct {
    const char* what;
    const char* step;
    int level;
    bool done, repaired, breaks;
  } cases[] = {
      {"the step current", kBroken.c_str(), 4, false, false, true},
      {"another step", "GAME_FOURTH_TUTORIAL_OTHER", 4, false, false, false},
      {"the tutorial done", kBroken.c_str(), 4, true, false, false},
      {"already repaired once", kBroken.c_str(), 4, false, true, false},
      // The step left current by the fourth level: an early level cannot break the track, and
      // a later one does not teach it.
      {"a replay of level 2", kBroken.c_str(), 2, false, false, false},
      {"level 5", kBroken.c_str(), 5, false, false, false},
  };
  for (const auto& c : cases) {
    Play(Plumo::GameMode::Classic, c.level);
    for (int limit : {5, 6, 7}) {
      SCOPED_TRACE(std::string(c.what) + " limit " + std::to_string(limit));
      testsupport::TutorialDrawerProbe drawer;
      SetTutorialSteps({"before", c.step}, {fourth, fourth});
      gameSystem::tutorial::Instance().NextStep();
      SetTutorialMark("GAME_FOURTH_TUTORIAL", c.done);
      if (c.repaired) {
        GamePlay::Profile::Instance().SetInteger(kRepaired, 1);
      } else {
        GamePlay::Profile::Instance().RemoveInteger(kRepaired);
      }
      gameSystem::deviceExercise* track = Make(10);
      track->wearLimit = limit;
      Plumo::Client& walker = Seat(track, {10, 10});
      for (int i = 0; i < 1001; ++i) track->Update();
      EXPECT_EQ(track->IsBroken(), c.breaks);
      EXPECT_EQ(track->useCount, c.breaks ? 7 : 1);
      EXPECT_EQ(drawer.Shown(), c.breaks);
      // The level that shows the step answers its OK and its rectangle.
      ASSERT_NE(track->game, nullptr);
      EXPECT_EQ(gameSystem::tutorial::Instance().listener == track->game, c.breaks);
      EXPECT_EQ(Step(), c.step);
      // Broken, the client leaves with its second use still open; otherwise it goes on.
      track->Update();
      EXPECT_EQ(track->working, !c.breaks);
      EXPECT_EQ(OpenItems(walker).size(), 1u);
      track->client = nullptr;
    }
  }
}

// The broken track's window slides in while the player is busy in the club: a press that lands on
// its OK before the window stands shown answers nothing. The repair marker is not written, so the
// lesson is not left waiting for a break that can no longer come; the OK of the window shown is.
TEST_F(TrackTutorialTest, TheBrokenTracksOkIsNotTakenBeforeItsWindowShows) {
  const std::string fourth = "GAME_FOURTH_TUTORIAL";
  Play(Plumo::GameMode::Classic, 4);
  testsupport::TutorialDrawerProbe probe;
  gameSystem::tutorialDrawer& drawer = probe.drawer;
  SetTutorialSteps({"before", kBroken}, {fourth, fourth});
  auto window = std::make_unique<gameSystem::tutorial::StepWindow>();
  window->haveButton = true;
  window->buttonMessage = "GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED_BUTTON_CLICK";
  gameSystem::tutorial::Instance().steps[1]->window = std::move(window);
  gameSystem::tutorial::Instance().NextStep();
  GamePlay::Profile::Instance().RemoveInteger(kRepaired);
  gameSystem::deviceExercise* track = Make(10);
  track->wearLimit = 5;
  Seat(track, {10, 10});
  for (int i = 0; i < 1001; ++i) track->Update();
  ASSERT_TRUE(track->IsBroken());
  ASSERT_TRUE(probe.Shown());
  const auto pass = [&drawer](int n) {
    for (int i = 0; i < n; ++i) {
      drawer.Update();
      drawer.UpdateF(1.0f);
    }
  };
  pass(5);
  drawer.ButtonDepress(gameSystem::tutorialDrawer::kOkButtonId);
  EXPECT_EQ(GamePlay::Profile::Instance().GetInteger(kRepaired, -1), -1);
  EXPECT_FALSE(probe.Closing());
  EXPECT_EQ(Step(), kBroken);
  pass(40 + gameSystem::tutorialDrawer::kReadTicks);
  ASSERT_FALSE(drawer.showing);
  drawer.ButtonDepress(gameSystem::tutorialDrawer::kOkButtonId);
  EXPECT_EQ(GamePlay::Profile::Instance().GetInteger(kRepaired, -1), 1);
  EXPECT_TRUE(probe.Closing());
  track->client = nullptr;
}

TEST_F(TrackTutorialTest, TheWalkingTrackBlinksEveryThirtyTicksOfItsStep) {
  auto* track = static_cast<gameSystem::deviceWalkingTrack*>(Make(10));
  SetTutorialSteps({"ClickOnWalkingTrackToStaffComing"});
  for (int i = 1; i <= 90; ++i) {
    track->Update();
    const bool expected = (i / 30) % 2 == 1;
    EXPECT_EQ(track->hovered, expected) << i;
  }
  EXPECT_TRUE(track->hovered);
  EXPECT_EQ(track->hintTicks, 90);
  SetTutorialSteps({"GAME_FOURTH_TUTORIAL_OTHER"});
  for (int i = 0; i < 60; ++i) track->Update();
  EXPECT_TRUE(track->hovered);
  EXPECT_EQ(track->hintTicks, 90);
}

}  // namespace

// The level tutorials played through in the game application on the assembled data tree, one
// update at a time: each level started by the game manager as the map starts it, each step
// answered as a player would (a click in its rectangle, OK, or waiting for the game), its
// rectangle checked to lie over the device it points at, and each answer checked to land on the
// step that comes next, up to the group's mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/window/KInputEvent.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/controls/DialogButton.h"
#include "framework/util/StringUtils.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/Staff_manager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/club/UI_folder_manager.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/map/Map.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/interior/interierManager.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorialDrawer.h"
#include "tests/game/tutorial/LessonClickTakers.h"
#include "tests/game/tutorial/LessonRunPlay.h"
#include "tests/support/FramePng.h"
#include "tests/support/RunConditions.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

namespace {

using namespace lessonrun;

// How the player answers a step.
enum class Answer {
  Ok,         // the OK button (a click away from the step's rectangle)
  Rect,       // a left click in the middle of the step's rectangle
  RightRect,  // a right click there
  RectOnce,   // one left click there, as a player gives it: not repeated
  Wait,       // nothing: a game event moves the tutorial on
};

// Play the run does not script through the drawer (the level's own events), before the answer
// and after it.
using Play = std::function<void(Harness&, TGame&)>;

struct Move {
  const char* step;
  Answer answer;
  Play before = nullptr;
  Play after = nullptr;
};

struct FreshStart {
  FreshStart() {
    Plumo::StartupStep = 0;
    Plumo::TInstances::ResetForTests();
    SoundIds::ResetAll();
  }
};

class LevelTutorialRunTest : public ::testing::Test {
 protected:
  // Starts classic level `number` for a new player whose earlier level tutorials are done, the
  // tutorial at step `from` when given (where the earlier level left it) and the bonus `bonus`
  // owned and in the first slot when it is not -1.
  // With `reached` past `number`, the level is a replay of an earlier one.
  TGame* StartLevel(Harness& h, int number, const std::vector<std::string>& done,
                    const std::string& from = "", std::int32_t bonus = -1, int reached = 0) {
    if (!stepUntilTop(h, "TitleScreen", 600) || !h.finishLoading() ||
        !stepUntilTop(h, "MainMenu", 800))
      return nullptr;
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.AddUser(L"Pupil");
    profile.CreateUser(L"Pupil");
    reached = std::max(reached, number);
    profile.SetInteger(L"Level", reached);
    for (int comic : {number, reached}) profile.SetInteger(L"Comics_" + std::to_wstring(comic), 1);
    for (const std::string& group : done) lesson().MarkDone(group);
    // The interior offer of the stage was taken before (the offer's window is its own screen).
    const std::int32_t levelStage = Plumo::Levels_Manager::Instance().GetStageOfLevel(number);
    for (std::int32_t part :
         {Plumo::interierManager::kFloorPart, Plumo::interierManager::kWallsPart})
      profile.SetInteger(Plumo::InteriorKey(part, levelStage), 1);
    if (bonus != -1) {
      profile.SetInteger(Plumo::StrFormat(L"Bonus_%02d", bonus), 1);
      profile.SetInteger(L"bonus_slot_1", bonus);
    }
    lesson().LoadState();
    if (!from.empty()) lesson().GoToStep(from);
    h->SetMusicVolume(0);
    h->SetVoiceVolume(0);
    if (TAudio* audio = Plumo::TInstances::Instance().Audio) audio->SetMusicVolume(0.0);
    stage().CloseTopActor(GameScreens::MainMenu::kPlay, 0);
    Plumo::GameManager* games = nullptr;
    if (!stepUntil(h, 200, [&] { return (games = stage().GetGameManager()) != nullptr; }) ||
        !stepUntil(h, 400, [&] { return games->GetMapScreen() != nullptr; }))
      return nullptr;
    h.step(100);
    if (reached > number) stage().RequestedLevel = number;
    games->GetMapScreen()->StartLevel();
    if (!stepUntilTop(h, "Statistic", 3000)) return nullptr;
    TGame* level = games->GetGameWidget()->GetLevel();
    stage().CloseTopActor(TGame::kIntroClosed, 0);
    return level;
  }

  // The drawer shows the step and takes clicks.
  static bool Settled() {
    const gameSystem::tutorialDrawer* drawer = lesson().GetDrawer();
    return drawer != nullptr && drawer->TakesAnswers();
  }

  // Plays the moves in order; the last one's answer must reach the group's mark, or the step
  // `until` when the run ends short of it.
  void Run(Harness& h, TGame& level, const std::vector<Move>& moves, const std::string& group,
           const std::string& until = "") {
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const Move& move = moves[i];
      SCOPED_TRACE(move.step);
      ASSERT_EQ(lesson().GetCurrentStepName(), move.step);
      gameSystem::tutorial::Step* step = lesson().GetCurrentStep();
      ASSERT_NE(step, nullptr);
      if (move.before) move.before(h, level);
      const auto& r = step->clickingRect;
      const int cx = r.x + r.width / 2, cy = r.y + r.height / 2;
      const std::string next = i + 1 < moves.size() ? moves[i + 1].step : until;
      auto movedOn = [&] {
        return next.empty() ? lesson().IsDone(group) : lesson().GetCurrentStepName() == next;
      };
      if (move.answer == Answer::Wait) {
        if (move.after) move.after(h, level);
        ASSERT_TRUE(stepUntil(h, 8000, movedOn)) << "now at " << lesson().GetCurrentStepName();
        continue;
      }
      // A player clicks again while the game is not ready (a client still thinking).
      const int x = move.answer == Answer::Ok ? 2 : cx;
      const int y = move.answer == Answer::Ok ? 2 : cy;
      bool moved = false;
      const int attempts = move.answer == Answer::RectOnce ? 1 : 20;
      for (int attempt = 0; attempt < attempts && !moved; ++attempt) {
        if (lesson().GetCurrentStepName() == move.step) {
          ASSERT_TRUE(stepUntil(h, 6000, [] { return Settled(); }));
          // What the player is shown to click takes the same click after the lesson.
          if (attempt == 0) lessonclicks::ExpectRectangleOnItsTaker(level, *step);
          const int button = move.answer == Answer::RightRect ? K_BUTTON_RIGHT : K_BUTTON_LEFT;
          pointer(h, K_EVENT_MOUSE_MOVE, x, y, 0);
          h.step();
          pointer(h, K_EVENT_MOUSE_DOWN, x, y, button);
          pointer(h, K_EVENT_MOUSE_UP, x, y, button);
          h.step();
          if (attempt == 0 && move.after) move.after(h, level);
        }
        moved = stepUntil(h, 200, movedOn);
      }
      ASSERT_TRUE(moved) << "now at " << lesson().GetCurrentStepName();
    }
  }

  void ReplayAfterTheFourthLessonWasLeft(int number);

  // The game application on the assembled data tree; by default on a display slow enough that
  // a batch of updates is all run before the next frame.
  Harness& Open(int displayRate = testsupport::kBatchingDisplayRate) {
    testsupport::AppHarnessOptions options;
    options.dataTree = VANTOREL_DATA_DIR;
    options.desktopFrequency = displayRate;
    mHarness = std::make_unique<Harness>(options);
    return *mHarness;
  }

  FreshStart mFresh;
  testsupport::TempDataHome mHome;
  std::unique_ptr<Harness> mHarness;
};

#define SKIP_UNDER_SANITIZERS()             \
  if (testsupport::underAddressSanitizer()) \
  GTEST_SKIP() << "minutes of drawing under the sanitizers; the message tests cover the rows"

TEST_F(LevelTutorialRunTest, FirstLevel) {
  SKIP_UNDER_SANITIZERS();
  // A frame every other update: the shower step's client is looked at as the step begins.
  Harness& h = Open(60);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  TGame* level = StartLevel(h, 1, {});
  ASSERT_NE(level, nullptr);
  // The client the shower step asks for stands in full view, right of the HUD column and inside
  // the step's rectangle; the step is kept as a review picture.
  auto clientInView = [](Harness& h, TGame& l) {
    Plumo::TDevice* track = firstOfKind(l, kRunningTrack);
    ASSERT_TRUE(track != nullptr && track->client != nullptr);
    const Plumo::Client& client = *track->client;
    float left = 0.0f, top = 0.0f;
    client.FootToTopLeft(left, top);
    const Plumo::Rect figure(static_cast<int>(left) + client.offsetX,
                             static_cast<int>(top) + client.offsetY, client.width, client.height);
    const auto& r = lesson().GetCurrentStep()->clickingRect;
    EXPECT_TRUE(r.x <= figure.x && r.y <= figure.y && figure.x + figure.width <= r.x + r.width &&
                figure.y + figure.height <= r.y + r.height)
        << "client at (" << figure.x << ", " << figure.y << ", " << figure.width << ", "
        << figure.height << ")";
    const Plumo::TXML_params& params = *Plumo::TInstances::Instance().Params;
    EXPECT_GE(figure.x, params.tablo_x + params.tablo_wid);
    ASSERT_TRUE(stepUntil(h, 6000, [] { return Settled(); }));
    h.step(30);
    const std::string folder =
        testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/tutorial");
    const std::vector<std::uint32_t> frame = h.frame();
    testsupport::saveFramePng(frame, h->GetWidth(), h->GetHeight(),
                              folder + "/level1_shower_step.png");
  };
  Run(h, *level,
      {{"GAME_FIRST_TUTORIAL_WAIT_CUSTOMER", Answer::Wait},
       {"GAME_FIRST_TUTORIAL_CLICK_ON_CLIENT", Answer::Rect},
       {"GAME_FIRST_TUTORIAL_PUT_CLIENT_ON_RUNNING_TRACK", Answer::Rect},
       {"GAME_FIRST_TUTORIAL_CLIENT_CANT_TRAIN_WITHOUT_HELP_INFO", Answer::Ok},
       {"GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON", Answer::Rect},
       {"GAME_FIRST_TUTORIAL_WAIT_CUSTOMER_ON_RUNNING_TRACK", Answer::Wait},
       {"GAME_FIRST_TUTORIAL_SEND_CLIENT_TO_SHOWER", Answer::RightRect, clientInView},
       {"GAME_FIRST_TUTORIAL_COMPLETE", Answer::Ok}},
      "GAME_FIRST_TUTORIAL");
  EXPECT_TRUE(level->timerRunning);
  // The client left the track for the shower.
  Plumo::TDevice* shower = firstOfKind(*level, kShower);
  ASSERT_NE(shower, nullptr);
  EXPECT_TRUE(shower->targeted || shower->client != nullptr);
}

// The fan the player took from the first award charges while the part runs and ends it.
TEST_F(LevelTutorialRunTest, SecondLevel) {
  SKIP_UNDER_SANITIZERS();
  Harness& h = Open();
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  TGame* level = StartLevel(h, 2, {"GAME_FIRST_TUTORIAL"}, "", kFanBonus);
  ASSERT_NE(level, nullptr);
  // The player reads the step and finds the sign only after the second client has come in
  // and ordered: the step waits for the call and takes one click.
  auto secondClientOrdered = [](Harness& h, TGame& l) {
    auto ordered = [&] {
      for (const Plumo::Client* c : l.clientsManager->clients)
        if (c != nullptr && c->tutorialMarker && c->order != nullptr) return true;
      return false;
    };
    ASSERT_TRUE(stepUntil(h, 3000, ordered));
    h.step(60);
    EXPECT_EQ(lesson().GetCurrentStepName(),
              "GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING");
  };
  Run(h, *level,
      {{"GAME_SECOND_TUTORIAL_BONUS_PRESENT", Answer::Ok},
       {"GAME_SECOND_TUTORIAL_WAIT_CUSTOMER", Answer::Wait},
       {"GAME_SECOND_TUTORIAL_CLICK_ON_FIRST_CLIENT", Answer::Rect},
       {"GAME_SECOND_TUTORIAL_CLICK_ON_WALKING_TRACK", Answer::Rect},
       {"GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING", Answer::RectOnce,
        secondClientOrdered},
       {"GAME_SECOND_TUTORIAL_CLIENT_NEED_SAME_DEVICE_INFO", Answer::Ok, trainerComes},
       {"GAME_SECOND_TUTORIAL_CLICK_ON_SECOND_CLIENT", Answer::Rect},
       {"GAME_SECOND_TUTORIAL_CLICK_ON_RELAX_CHAIR", Answer::Rect},
       {"GAME_SECOND_TUTORIAL_RELAX_CHAIR_INFORMATION", Answer::Ok},
       {"GAME_SECOND_TUTORIAL_FAN_CHARGE_COMPLETE_POPUP", Answer::Ok}},
      "GAME_SECOND_TUTORIAL");
  EXPECT_TRUE(level->timerRunning);
  // The popup came when the fan was charged: a click starts it.
  Plumo::TDevice* fan = firstOfKind(*level, kFan);
  ASSERT_NE(fan, nullptr);
  fan->MouseDown();
  EXPECT_TRUE(fan->working);
}

// A player whose first win did not buy the fan: the part skips the fan's present, ends after
// the relax chair, and clients keep coming. The player reads the trainer step for half a minute:
// the first client waits half way on the walking track, and the one click on the sign then still
// sends the trainer.
TEST_F(LevelTutorialRunTest, SecondLevelWithoutTheFan) {
  SKIP_UNDER_SANITIZERS();
  Harness& h = Open();
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  TGame* level = StartLevel(h, 2, {"GAME_FIRST_TUTORIAL"});
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(firstOfKind(*level, kFan), nullptr);
  auto slowReader = [](Harness& h, TGame& l) {
    Plumo::TDevice* track = firstOfKind(l, kWalkingTrack);
    ASSERT_NE(track, nullptr);
    stepUntil(h, 3000, [] { return false; });
    EXPECT_EQ(lesson().GetCurrentStepName(),
              "GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING");
    EXPECT_TRUE(track->working);
    EXPECT_EQ(track->progress, track->workLength / 2);
  };
  Run(h, *level,
      {{"GAME_SECOND_TUTORIAL_WAIT_CUSTOMER", Answer::Wait},
       {"GAME_SECOND_TUTORIAL_CLICK_ON_FIRST_CLIENT", Answer::Rect},
       {"GAME_SECOND_TUTORIAL_CLICK_ON_WALKING_TRACK", Answer::Rect},
       {"GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING", Answer::RectOnce, slowReader},
       {"GAME_SECOND_TUTORIAL_CLIENT_NEED_SAME_DEVICE_INFO", Answer::Ok, trainerComes},
       {"GAME_SECOND_TUTORIAL_CLICK_ON_SECOND_CLIENT", Answer::Rect},
       {"GAME_SECOND_TUTORIAL_CLICK_ON_RELAX_CHAIR", Answer::Rect},
       {"GAME_SECOND_TUTORIAL_RELAX_CHAIR_INFORMATION", Answer::Ok}},
      "GAME_SECOND_TUTORIAL");
  EXPECT_TRUE(level->timerRunning);
  // Arrivals go on: a third client comes within the longest gap between two.
  std::int32_t last = -1;
  for (const Plumo::Client* c : level->clientsManager->clients)
    if (c != nullptr) last = std::max(last, c->id);
  EXPECT_TRUE(stepUntil(h, 1500, [&] {
    for (const Plumo::Client* c : level->clientsManager->clients)
      if (c != nullptr && c->id > last) return true;
    return false;
  }));
}

// No start row: the part begins at the step where the second level's part ended. The first
// client's juice request opens the window on the update its workout ends, so the wait for the
// client at the juice table is passed on the way.
TEST_F(LevelTutorialRunTest, ThirdLevel) {
  SKIP_UNDER_SANITIZERS();
  Harness& h = Open();
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  TGame* level =
      StartLevel(h, 3,
                 {"MAP_FIRST_TUTORIAL", "GAME_FIRST_TUTORIAL", "STATISTIC_FIRST_TUTORIAL",
                  "MAP_SECOND_TUTORIAL", "GAME_SECOND_TUTORIAL"},
                 "GameWaitForCustomerThirdTutor");
  ASSERT_NE(level, nullptr);
  auto train = [](Harness& h, TGame& l) { seatedClientTo(h, l, kRunningTrack); };
  Run(h, *level,
      {{"GameWaitForCustomerThirdTutor", Answer::Wait},
       {"GameWaitForCustomerOnRunningTrackThird", Answer::Wait, nullptr, train},
       {"GAME_THIRD_TUTORIAL_JUICE_INFORMATION_POPUP", Answer::Ok},
       {"GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_START_COOKING", Answer::Rect},
       {"GAME_THIRD_TUTORIAL_WAIT_FOR_JUICE_COOKED", Answer::Wait},
       {"GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_SEND_IT_TO_CLIENT", Answer::RightRect},
       {"GAME_THIRD_TUTORIAL_COMPLETE", Answer::Ok}},
      "GAME_THIRD_TUTORIAL");
  EXPECT_TRUE(level->timerRunning);
  // The juice reached the client who asked for it: the club sold its water.
  auto sold = [&] {
    for (const Plumo::TaskRecord* task : level->taskList->GetTasks())
      if (task->kind == Plumo::TASK_SELL && task->sellId == 0) return task->counter >= 1;
    return false;
  };
  ASSERT_NE(level->taskList, nullptr);
  EXPECT_TRUE(stepUntil(h, 1000, sold));
}

TEST_F(LevelTutorialRunTest, FourthLevel) {
  SKIP_UNDER_SANITIZERS();
  Harness& h = Open();
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  TGame* level = StartLevel(h, 4, {"GAME_FIRST_TUTORIAL", "GAME_SECOND_TUTORIAL"});
  ASSERT_NE(level, nullptr);
  // The level's own money pays the hire the player is asked for, after the start banner.
  auto affordTheHire = [](Harness& h, TGame& l) {
    ASSERT_TRUE(stepUntil(h, 3000, [&] { return l.startBannerActive == 0; }));
    ASSERT_NE(l.staffManager, nullptr);
    EXPECT_GE(l.money, l.staffManager->GetHirePrice());
  };
  // Asked for the hire, the club is the player's again: its clock runs at once, before any client
  // orders, and on while the lesson waits for the track's first use.
  auto theClockRuns = [](Harness&, TGame& l) {
    EXPECT_TRUE(l.timerRunning) << "the clock stands after the hire";
  };
  // A client finishes a workout on the walking track, which breaks it; while its step shows,
  // the HUD's Menu button still opens the pause menu, and the step comes back after it.
  auto useTheWalkingTrack = [](Harness& h, TGame& l) {
    const std::int32_t elapsed = l.elapsed;
    h.step(50);
    EXPECT_GT(l.elapsed, elapsed) << "the clock stands after the hire";
    seatedClientTo(h, l, kWalkingTrack);
    ASSERT_TRUE(stepUntil(h, 3000, [] {
      return lesson().GetCurrentStepName() == "GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED" &&
             Settled();
    }));
    menuOpensThePause(h, l, true);
  };
  Run(h, *level,
      {{"GAME_FOURTH_TUTORIAL_STAFF_PLACE_INFORMATION", Answer::Ok},
       {"GAME_FOURTH_TUTORIAL_STAFF_BUTTON_INFORMATION", Answer::Rect, affordTheHire, theClockRuns},
       {"WaitingStaffBuyingCompleted", Answer::Wait},
       {"GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED", Answer::Rect, useTheWalkingTrack}},
      "GAME_FOURTH_TUTORIAL");
  EXPECT_EQ(level->staffCount, 2);
  // The club was the player's again after the hire: its clock runs.
  EXPECT_TRUE(level->timerRunning);
  Plumo::TDevice* track = firstOfKind(*level, kWalkingTrack);
  ASSERT_NE(track, nullptr);
  EXPECT_TRUE(track->repairCalled || track->staffComing || !track->IsBroken());
  // The trainer mends the track, and its smoke goes with the damage.
  ASSERT_NE(track->particles, nullptr);
  const std::int32_t smoke = track->smokeEffectId;
  EXPECT_TRUE(track->smokeOn);
  ASSERT_TRUE(stepUntil(h, 6000, [&] { return !track->IsBroken(); }));
  EXPECT_FALSE(track->smokeOn);
  h.step(300);
  EXPECT_FALSE(track->particles->IsEffectAlive(smoke)) << "smoke effect " << smoke;
}

// The fourth level's lesson left at its broken-track step, the player replays the second or
// the third level: a client's workout on the walking track ends as usual there, no lesson
// shows, the clock runs on and the HUD's Menu button opens the pause menu.
void LevelTutorialRunTest::ReplayAfterTheFourthLessonWasLeft(int number) {
  SKIP_UNDER_SANITIZERS();
  Harness& h = Open();
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  TGame* level =
      StartLevel(h, number,
                 {"MAP_FIRST_TUTORIAL", "GAME_FIRST_TUTORIAL", "STATISTIC_FIRST_TUTORIAL",
                  "MAP_SECOND_TUTORIAL", "GAME_SECOND_TUTORIAL", "GAME_THIRD_TUTORIAL"},
                 "GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED", -1, 5);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(Plumo::Levels_Manager::Instance().GetCurrentLevel(), number);
  ASSERT_TRUE(stepUntil(h, 3000, [&] { return level->startBannerActive == 0; }));
  Plumo::TDevice* track = firstOfKind(*level, kWalkingTrack);
  ASSERT_NE(track, nullptr);
  // Seated clients go to the track their order names, until one walks.
  Plumo::TDevice* article = firstOfKind(*level, kArticle);
  ASSERT_NE(article, nullptr);
  bool walks = false;
  for (int sent = 0; sent < 3 && !walks; ++sent) {
    ASSERT_TRUE(stepUntil(h, 6000, [&] {
      const Plumo::Client* c = article->client;
      return c != nullptr && !c->locked && c->orderTaken && level->heldObjectId == -1;
    }));
    walks = article->client->HasOrderFor(track->typeId);
    seatedClientTo(h, *level, walks ? kWalkingTrack : kRunningTrack);
  }
  ASSERT_TRUE(walks);
  // One workout to its end: the track's progress falls back.
  std::int32_t last = -1;
  ASSERT_TRUE(stepUntil(h, 3000,
                        [&] {
                          const bool ended = track->progress < last;
                          last = track->progress;
                          return ended;
                        }))
      << "the track at " << track->progress << ", working " << track->working;
  h.step(30);
  EXPECT_FALSE(lesson().GetDrawer()->mVisible) << "at " << lesson().GetCurrentStepName();
  EXPECT_FALSE(track->IsBroken());
  EXPECT_TRUE(level->timerRunning);
  menuOpensThePause(h, *level, false);
}

TEST_F(LevelTutorialRunTest, ReplayOfTheSecondLevelAfterTheFourthLessonWasLeft) {
  ReplayAfterTheFourthLessonWasLeft(2);
}

TEST_F(LevelTutorialRunTest, ReplayOfTheThirdLevelAfterTheFourthLessonWasLeft) {
  ReplayAfterTheFourthLessonWasLeft(3);
}

TEST_F(LevelTutorialRunTest, FifthLevel) {
  SKIP_UNDER_SANITIZERS();
  Harness& h = Open();
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  TGame* level = StartLevel(h, 5,
                            {"GAME_FIRST_TUTORIAL", "GAME_SECOND_TUTORIAL", "GAME_THIRD_TUTORIAL",
                             "GAME_FOURTH_TUTORIAL"});
  ASSERT_NE(level, nullptr);
  // The club earns the rest of the robot's price.
  auto earn = [](Harness&, TGame& l) { l.AddMoney(150 - l.money); };
  // The club's clock runs from the money step on, but stands while the price tag's step waits
  // for its click.
  auto clockStands = [](Harness& h, TGame& l) {
    EXPECT_TRUE(l.timerRunning);
    const std::int32_t before = l.elapsed;
    h.step(500);
    EXPECT_EQ(l.elapsed, before);
  };
  Run(h, *level,
      {{"GAME_FIFTH_TUTORIAL_THIS_TASK_NEED_MONEY", Answer::Ok},
       {"GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT", Answer::Ok, nullptr, earn},
       {"GAME_FIFTH_TUTORIAL_MONEY_ENOUGHT", Answer::Ok},
       {"GAME_FIFTH_TUTORIAL_BUY_BOXING_ROBOT", Answer::Rect, clockStands},
       {"GAME_FIFTH_TUTORIAL_COMPLETE", Answer::Ok}},
      "GAME_FIFTH_TUTORIAL");
  Plumo::TDevice* robot = firstOfKind(*level, kBoxingRobot);
  ASSERT_NE(robot, nullptr);
  EXPECT_TRUE(robot->bought || !robot->forSale);
}

}  // namespace

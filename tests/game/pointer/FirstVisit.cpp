#include "tests/game/pointer/FirstVisit.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/controls/ButtonWidget.h"
#include "framework/controls/DialogButton.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/accounts/Accounts.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/results/Statistic.h"
#include "game/shell/Stage.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorialDrawer.h"

namespace pointertest {
namespace {

// Typed with Shift and a space.
constexpr const char* kTypedName = "Zoe Ann";
// The shower's device kind.
constexpr std::int32_t kShower = 11;

gameSystem::tutorial& lesson() { return gameSystem::tutorial::Instance(); }

// How the player answers a lesson's step.
enum class Answer {
  Ok,         // the lesson's OK button
  Rect,       // a left click in the middle of the step's rectangle
  RightRect,  // a right click there
  Hover,      // the pointer into the step's rectangle
  MoveOut,    // the pointer out of it
  Wait,       // nothing: the game moves the lesson on
};

struct Step {
  const char* name;
  Answer answer;
};

class FirstVisit {
 public:
  explicit FirstVisit(GameWalk& walk) : mWalk(walk), mH(walk.h()), mP(walk.player()) {}

  // The lesson's window shows its step and takes clicks.
  static bool settled() {
    const gameSystem::tutorialDrawer* drawer = lesson().GetDrawer();
    return drawer != nullptr && drawer->TakesAnswers();
  }

  // Answers each step as a player does and waits for the next, up to the end of the group.
  void answer(const std::vector<Step>& steps, const std::string& group) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      SCOPED_TRACE(step.name);
      ASSERT_TRUE(mWalk.waitLong(
          [&] { return lesson().GetCurrentStepName() == step.name && settled(); }, 8000))
          << "the lesson is at " << lesson().GetCurrentStepName();
      const std::string next = i + 1 < steps.size() ? steps[i + 1].name : "";
      const auto movedOn = [&] {
        return next.empty() ? lesson().IsDone(group) : lesson().GetCurrentStepName() == next;
      };
      const auto& r = lesson().GetCurrentStep()->clickingRect;
      if (step.answer == Answer::Hover || step.answer == Answer::MoveOut) {
        const Point inside{r.x + r.width / 2, r.y + r.height / 2};
        const Point outside{r.x + r.width + 40, r.y + r.height + 40};
        mP.pointAt(step.answer == Answer::Hover ? inside : outside, Move::Relative);
      }
      if (step.answer == Answer::Wait || step.answer == Answer::Hover ||
          step.answer == Answer::MoveOut) {
        ASSERT_TRUE(mWalk.waitLong(movedOn, 8000))
            << "the game did not move the lesson on from " << step.name << " (the pointer at game "
            << mP.expected().x << ", " << mP.expected().y << ")";
        continue;
      }
      // A player clicks again while the game is not ready (a client still thinking).
      bool moved = false;
      for (int attempt = 0; attempt < 10 && !moved; ++attempt) {
        if (lesson().GetCurrentStepName() == step.name) {
          ASSERT_TRUE(mWalk.waitLong([] { return settled(); }, 6000));
          if (step.answer == Answer::Ok) {
            Plumo::ButtonWidget& ok = *lesson().GetDrawer()->okButton;
            mP.pointAt(ok, Move::Relative);
            if (attempt == 0) mP.expectHovered(ok, std::string("the OK of ") + step.name);
          } else {
            mP.pointAt({r.x + r.width / 2, r.y + r.height / 2}, Move::Relative);
            if (attempt == 0) mP.expectPointerWhereX(step.name, attempt == 0 && i == 1);
          }
          mP.click(step.answer == Answer::RightRect ? 3 : 1);
        }
        moved = mWalk.waitLong(movedOn, 200);
      }
      ASSERT_TRUE(moved) << "the answer did not reach the game; the lesson is at "
                         << lesson().GetCurrentStepName();
    }
  }

  void walk() {
    // Play, and the name box of a first start.
    GameScreens::MainMenu* menu = mH->GetMainMenu()->GetMainMenu();
    ASSERT_NE(menu, nullptr);
    mP.pointAt(*menu->mPlayButton, Move::Relative);
    mP.expectHovered(*menu->mPlayButton, "Play");
    mP.click();
    ASSERT_TRUE(mWalk.untilTop("AccountsStart", 300)) << "on top: " << topActor();
    auto* names = dynamic_cast<Plumo::Accounts*>(
        GameTheater::Stage::Instance().GetActors().back().GetWidget());
    ASSERT_TRUE(names != nullptr && names->mYesButton != nullptr);
    ASSERT_TRUE(mWalk.untilStill(*names->mYesButton)) << "the name box does not settle";
    mP.type(kTypedName);
    mP.pointAt(*names->mYesButton, Move::Relative);
    mP.expectHovered(*names->mYesButton, "the name box's OK");
    mP.click();
    Plumo::Map* map = mWalk.waitForMap();
    ASSERT_NE(map, nullptr) << "no map after the name; on top: " << topActor();
    EXPECT_EQ(GamePlay::Profile::Instance().GetUserName(), L"Zoe Ann");

    // The map's lessons, and its pointer at level 1, which starts the level.
    ASSERT_NO_FATAL_FAILURE(answer({{"MAP_FIRST_HELLO", Answer::Ok},
                                    {"MAP_FIRST_THIS_IS_YOUR_STARS", Answer::Ok},
                                    {"MAP_FIRST_CLICK_HERE_TO_START_PLAYING", Answer::Rect}},
                                   "MAP_FIRST_TUTORIAL"));
    TGame* level = mWalk.waitForLevel();
    ASSERT_NE(level, nullptr) << "level 1 did not start; on top: " << topActor();

    // Its opening page, closed with its OK.
    ASSERT_TRUE(mWalk.waitLong([] { return topActor() == "Statistic"; }, 3000))
        << "no opening page; on top: " << topActor();
    ASSERT_TRUE(level->resultScreen != nullptr && level->resultScreen->mOkButton != nullptr);
    Plumo::DialogButton& ok = *level->resultScreen->mOkButton;
    ASSERT_TRUE(mWalk.untilStill(ok)) << "the opening page does not settle";
    // The page's own lesson: its greeting, a zone's window opened by pointing into the step's
    // rectangle and closed by leaving it, and the best score.
    ASSERT_NO_FATAL_FAILURE(answer({{"STATISTIC_FIRST_TUTORIAL_INTRO", Answer::Ok},
                                    {"STATISTIC_FIRST_TUTORIAL_MOUSE_OVER", Answer::Hover},
                                    {"STATISTIC_FIRST_TUTORIAL_MOVE_OUT", Answer::MoveOut},
                                    {"STATISTIC_FIRST_TUTORIAL_BEST_SCORE", Answer::Ok}},
                                   "STATISTIC_FIRST_TUTORIAL"));
    ASSERT_TRUE(mWalk.waitLong([] { return !lesson().GetDrawer()->mVisible; }, 400))
        << "the lesson's window stays over the page";
    mP.pointAt(ok, Move::Relative);
    mP.expectHovered(ok, "the opening page's OK");
    mP.click();
    ASSERT_TRUE(mWalk.untilTop("Game", 1000)) << "on top: " << topActor();

    // The level's lesson: its first client seated, taken to the running track, trained and sent
    // to the shower.
    ASSERT_NO_FATAL_FAILURE(
        answer({{"GAME_FIRST_TUTORIAL_WAIT_CUSTOMER", Answer::Wait},
                {"GAME_FIRST_TUTORIAL_CLICK_ON_CLIENT", Answer::Rect},
                {"GAME_FIRST_TUTORIAL_PUT_CLIENT_ON_RUNNING_TRACK", Answer::Rect},
                {"GAME_FIRST_TUTORIAL_CLIENT_CANT_TRAIN_WITHOUT_HELP_INFO", Answer::Ok},
                {"GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON", Answer::Rect},
                {"GAME_FIRST_TUTORIAL_WAIT_CUSTOMER_ON_RUNNING_TRACK", Answer::Wait},
                {"GAME_FIRST_TUTORIAL_SEND_CLIENT_TO_SHOWER", Answer::RightRect},
                {"GAME_FIRST_TUTORIAL_COMPLETE", Answer::Ok}},
               "GAME_FIRST_TUTORIAL"));
    Plumo::TDevice* shower =
        level->deviceSystem ? level->deviceSystem->FindDeviceOfKind(kShower) : nullptr;
    ASSERT_NE(shower, nullptr);
    EXPECT_TRUE(shower->targeted || shower->client != nullptr) << "no client went to the shower";
  }

 private:
  GameWalk& mWalk;
  Harness& mH;
  XPlayer& mP;
};

}  // namespace

void walkFirstVisit(GameWalk& walk) { FirstVisit(walk).walk(); }

}  // namespace pointertest

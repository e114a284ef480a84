// The whole screen flow from the main-menu host through the map, loading, levels, comics, the
// pause menu and back, with the Stage's stack, the running level and deferred deletion checked
// at every step; then a seeded random walk of player actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/window/KKeys.h"
#include "game/club/TGame.h"
#include "game/club/Task_dialog.h"
#include "game/comics/Comics.h"
#include "game/data/Profile.h"
#include "game/map/Map.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/shell/GameManager.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TMyDialog.h"
#include "tests/game/shell/GameFlowSupport.h"

namespace gameflowtest {
namespace {

using Names = std::vector<std::string>;

// A level that notes its own end in the flow's log.
class NotingGame : public TGame {
 public:
  NotingGame(Plumo::TGameWidget* owner, std::vector<std::string>* log) : TGame(owner), mLog(log) {}
  ~NotingGame() override { mLog->push_back("level deleted"); }

 private:
  std::vector<std::string>* mLog;
};

// The game application's side: hears the host's actor close.
class AppListener : public GameTheater::StageListener {
 public:
  void OnActorClosed(std::wstring name, std::int32_t result) override {
    closed.push_back(Narrow(name) + "," + std::to_string(result));
  }
  std::vector<std::string> closed;
};

class GameFlowTest : public GameShellFixture {
 protected:
  void SetUp() override {
    mHost = std::make_unique<Plumo::TMainMenu_Parent>();
    Stage().ShowActor(L"MainMenuParent", mHost.get(), &mApp2, false, 0);
  }
  void TearDown() override {
    // Shutdown: the loop has ended, the Stage goes, then the queue is deleted.
    mApp.mRunLoopEnded = true;
    while (Transitions::TransitionFade* fade = Fade()) Manager().RemoveWidget(fade);
    Manager().RemoveWidget(&Stage());
    mApp.DeleteQueuedObjects();
    EXPECT_TRUE(mApp.mDeletionQueue.empty());
    EXPECT_EQ(Plumo::TInstances::Instance().Game, nullptr);
    EXPECT_EQ(Plumo::TInstances::Instance().GetComics(), nullptr);
    mHost.reset();
  }

  Plumo::GameManager* GameManager() { return mHost->GetGameManager(); }

  // One drawn frame's step (the dialogs' tweens move there), then a pass.
  void Frame() {
    Manager().UpdateFrameF(1.0f);
    Pass();
  }

  // Passes until done holds (at most ten seconds of updates).
  template <class Done>
  void PassUntil(Done done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
      Frame();
      CheckInvariants();
    }
    ASSERT_TRUE(done());
  }

  // Passes until no fade runs; the number of passes it took.
  int Run() {
    int passes = 0;
    do {
      Pass();
      ++passes;
      CheckInvariants();
    } while (Fade() != nullptr && passes < 400);
    return passes;
  }

  // Swaps in a level that notes its deletion.
  void NoteLevel() {
    Plumo::TGameWidget* widget = GameManager()->GetGameWidget();
    widget->ReplaceLevelForTests(new NotingGame(widget, &mLog));
  }
  TGame* Level() {
    Plumo::TGameWidget* widget = GameManager()->GetGameWidget();
    return widget != nullptr ? widget->GetLevel() : nullptr;
  }

  // Play on the menu: the first press starts the countdown, the second starts the game for a
  // player who has named the profile.
  void PressPlay(GameScreens::MainMenu* menu = nullptr) {
    if (menu == nullptr) menu = TopWidget<GameScreens::MainMenu>();
    GamePlay::Profile::Instance().SetBool(L"PlayerAccoundUsed", true);
    menu->ButtonDepress(GameScreens::MainMenu::kPlayId);
    menu->ButtonDepress(GameScreens::MainMenu::kPlayId);
  }

  // The level shows its intro or result screen.
  void ShowStatistic() {
    Stage().ShowActor(L"Statistic", &mStatistic, GameManager()->GetGameWidget(), false, 0);
  }

  // The map leaves for the level, as its start does once a level is chosen.
  void StartFromMap(int level) {
    Stage().RequestedLevel = level;
    GameManager()->GetMapScreen()->StartLevel();
  }

  // The loading screen's close.
  void FinishLoading() {
    ASSERT_EQ(GameManager()->ScreenCode, Plumo::GameManager::kLoadLevel);
    Settle();
    ASSERT_EQ(ActorNames().back(), "LoadThread");
    Stage().CloseTopActor(13, 0);
  }

  void CheckInvariants() {
    const std::vector<GameTheater::StageActor>& actors = {Stage().GetActors().begin(),
                                                          Stage().GetActors().end()};
    ASSERT_FALSE(actors.empty());
    EXPECT_EQ(Narrow(actors.front().GetName()), "MainMenuParent");
    bool hasGame = false;
    int managers = 0;
    for (const GameTheater::StageActor& a : actors) {
      if (a.GetName() == L"Game") hasGame = true;
      if (a.GetName() == L"GameManager") ++managers;
      if (a.GetName() == L"Comics") {
        EXPECT_EQ(Plumo::TInstances::Instance().GetComics(), a.GetWidget());
      }
    }
    EXPECT_LE(managers, 1);
    TGame* running = Plumo::TInstances::Instance().Game;
    if (hasGame) {
      ASSERT_NE(GameManager(), nullptr);
      EXPECT_EQ(running, Level());
    } else if (Fade() == nullptr) {
      // Between levels nothing runs.
      EXPECT_EQ(running, nullptr);
    }
  }

  std::unique_ptr<Plumo::TMainMenu_Parent> mHost;
  AppListener mApp2;
  Plumo::Widget mStatistic;
  std::vector<std::string> mLog;
};

TEST_F(GameFlowTest, MainMenuToALevelAndBackToTheMap) {
  EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "MainMenu"}));
  PressPlay();
  EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "GameManager"}));
  EXPECT_EQ(Stage().GetGameManager(), GameManager());
  EXPECT_EQ(mHost->GetMainMenu(), nullptr);

  // The first update asks for the map behind a fade: pushed at 55 updates, gone after 115.
  Pass();
  int passes = 1;
  while (TopName() != "bonusDrawer") {
    Pass();
    ++passes;
  }
  EXPECT_EQ(passes, 55);
  while (Fade() != nullptr) {
    Pass();
    ++passes;
  }
  EXPECT_EQ(passes, 115);
  EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "GameManager", "Map", "bonusDrawer"}));

  StartFromMap(1);
  EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "GameManager"}));
  FinishLoading();
  Run();
  EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "GameManager", "Game", "Statistic"}));
  CloseIntro();
  NoteLevel();
  TGame* level = Level();
  EXPECT_EQ(Plumo::TInstances::Instance().Game, level);

  ShowStatistic();
  Stage().CloseTopActor(TGame::kIntroClosed, 0);
  EXPECT_EQ(level->stopped, 0);
  ShowStatistic();
  level->levelScore = 300;
  Stage().CloseTopActor(TGame::kGoOn, 0);
  // The level read its own field after its actor closed: it is still alive until the pass ends.
  EXPECT_EQ(level->stopped, 1);
  EXPECT_TRUE(mLog.empty());
  EXPECT_EQ(Plumo::TInstances::Instance().Game, nullptr);
  Pass();
  EXPECT_EQ(mLog, (Names{"level deleted"}));
  Run();
  EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "GameManager", "Map", "bonusDrawer"}));
  EXPECT_EQ(Levels().GetLevel(), 2);
  EXPECT_EQ(Profile().GetInteger(L"Level", 0), 2);
  EXPECT_EQ(mLog, (Names{"level deleted"}));
}

TEST_F(GameFlowTest, ComicsLevelPauseRestartAndExit) {
  mParams.comics = {1};
  PressPlay();
  Run();
  ASSERT_EQ(TopName(), "Comics");
  TopWidget<Plumo::Comics>()->Skip();
  Run();
  EXPECT_EQ(Profile().GetInteger(L"Comics_1", 0), 1);
  ASSERT_EQ(TopName(), "bonusDrawer");

  StartFromMap(1);
  FinishLoading();
  Run();
  CloseIntro();
  NoteLevel();
  TGame* first = Level();
  // Pause, then restart: the menu closes with 11 behind a fade, the level closes its actor with 9
  // and the new level registers before the old one is deleted at pass end.
  first->Pause(0);
  ASSERT_EQ(TopName(), "PauseMenu");
  TopWidget<Plumo::PauseMenu>()->ButtonDepress(Plumo::PauseMenu::kRestartId);
  EXPECT_TRUE(mLog.empty());
  PassUntil([&] { return !mLog.empty(); });
  EXPECT_EQ(mLog, (Names{"level deleted"}));
  TGame* second = Level();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Plumo::TInstances::Instance().Game, second);
  Run();
  CloseIntro();
  EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "GameManager", "Game"}));

  // Pause, then exit and confirm: the fade closes the menu and the level, and the map follows.
  NoteLevel();
  Level()->Pause(0);
  TopWidget<Plumo::PauseMenu>()->ButtonDepress(Plumo::PauseMenu::kExitId);
  ASSERT_EQ(TopName(), "PauseMenu_Sure");
  TopWidget<Plumo::TMyDialog>()->ButtonDepress(Plumo::TMyDialog::kYesId);
  PassUntil([&] { return TopName() == "bonusDrawer" && Fade() == nullptr; });
  EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "GameManager", "Map", "bonusDrawer"}));
  EXPECT_EQ(mLog, (Names{"level deleted", "level deleted"}));
  EXPECT_EQ(GameManager()->GetGameWidget(), nullptr);
}

TEST_F(GameFlowTest, EndComicsThenTheGameIsComplete) {
  mParams.comics = {81};
  Profile().SetInteger(L"Level", 80);
  PressPlay();
  Run();
  StartFromMap(80);
  FinishLoading();
  Run();
  ShowStatistic();
  Stage().CloseTopActor(TGame::kGoOn, 0);
  Run();
  ASSERT_EQ(ActorNames(), (Names{"MainMenuParent", "GameManager", "Comics"}));
  TopWidget<Plumo::Comics>()->Skip();
  Run();
  EXPECT_EQ(Profile().GetInteger(L"GameComplete", 0), 1);
  EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "GameManager", "Map", "bonusDrawer"}));
}

TEST_F(GameFlowTest, TheMapsMainMenuButtonAndEscapeShowAFreshMainMenu) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    PressPlay();
    Run();
    ASSERT_EQ(TopName(), "bonusDrawer");
    Plumo::Map* map = GameManager()->GetMapScreen();
    if (escape) {
      map->KeyDown(K_KEY_ESCAPE);
    } else {
      map->ButtonDepress(Plumo::Map::kMainMenuButtonId);
    }
    Run();
    EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "MainMenu"}));
    // The game manager and the map went at the end of their pass; the program runs on.
    EXPECT_EQ(GameManager(), nullptr);
    EXPECT_EQ(Stage().GetGameManager(), nullptr);
    EXPECT_TRUE(mApp.mDeletionQueue.empty());
    EXPECT_TRUE(mApp2.closed.empty());
    // The new menu is the Stage's only child.
    EXPECT_EQ(Stage().mChildren, (std::vector<Plumo::Widget*>{TopWidget<GameScreens::MainMenu>()}));
    EXPECT_EQ(mHost->GetMainMenu(), TopWidget<GameScreens::MainMenu>());
  }
  // And play again from it.
  PressPlay();
  Run();
  EXPECT_EQ(TopName(), "bonusDrawer");
}

TEST_F(GameFlowTest, ThePlayButtonLetsTheStarCounterFinishThenLoadsTheLevel) {
  PressPlay();
  Run();
  ASSERT_EQ(TopName(), "bonusDrawer");
  GameManager()->GetMapScreen()->ButtonDepress(1);
  // The first tick hurries the counter, the next ends it and starts the level: the panel and
  // the map close with 3 and the game manager asks for the loading screen.
  Pass();
  EXPECT_EQ(TopName(), "bonusDrawer");
  Pass();
  EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "GameManager"}));
  EXPECT_EQ(GameManager()->ScreenCode, Plumo::GameManager::kLoadLevel);
  EXPECT_EQ(Stage().RequestedLevel, 1);
  EXPECT_EQ(GameManager()->BestTimeHolder, L"");
  EXPECT_EQ(GameManager()->BestTime, -1);
  Settle();
  EXPECT_EQ(ActorNames(), (Names{"MainMenuParent", "GameManager", "LoadThread"}));
}

TEST_F(GameFlowTest, PlayQueuesTheOldMenuOnceAndShutdownBuildsNoNewOne) {
  GameScreens::MainMenu* menu = mHost->GetMainMenu();
  ASSERT_EQ(TopWidget<GameScreens::MainMenu>(), menu);
  PressPlay(menu);
  EXPECT_EQ(std::count(mApp.mDeletionQueue.begin(), mApp.mDeletionQueue.end(), menu), 1);
  Pass();
  EXPECT_TRUE(mApp.mDeletionQueue.empty());
  Run();
  ASSERT_EQ(TopName(), "bonusDrawer");
  // Shutdown with the game manager up: it closes with -2 and no menu is made.
  mApp.mRunLoopEnded = true;
  Manager().RemoveWidget(&Stage());
  EXPECT_EQ(mHost->GetMainMenu(), nullptr);
  EXPECT_EQ(mHost->GetGameManager(), nullptr);
  EXPECT_EQ(Stage().GetGameManager(), nullptr);
  EXPECT_TRUE(Stage().GetActors().empty());
  EXPECT_EQ(mApp2.closed, (Names{"MainMenuParent,-2"}));
}

TEST_F(GameFlowTest, QuittingTheMainMenuClosesTheHost) {
  TopWidget<GameScreens::MainMenu>()->ButtonDepress(GameScreens::MainMenu::kExitId);
  ASSERT_EQ(TopName(), "Sure");
  Stage().CloseTopActor(15, 0);  // the question answered yes
  EXPECT_TRUE(Stage().GetActors().empty());
  EXPECT_EQ(mApp2.closed, (Names{"MainMenuParent,0"}));
  // Shown again so that the teardown finds the host at the bottom.
  Stage().ShowActor(L"MainMenuParent", mHost.get(), &mApp2, false, 0);
}

TEST_F(GameFlowTest, ShutdownDuringALevel) {
  PressPlay();
  Run();
  StartFromMap(1);
  FinishLoading();
  Run();
  CloseIntro();
  NoteLevel();
  Level()->Pause(0);
  // The teardown shuts down with the pause menu open; the level goes with the queue.
}

// Player actions chosen by a seeded generator from what the top of the stack offers.
TEST_F(GameFlowTest, RandomWalkKeepsTheInvariants) {
  mParams.comics = {1, 4, 9};
  std::mt19937 random(20261214);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::set<std::string> seen;
  for (int step = 0; step < 2000; ++step) {
    const std::string top = TopName();
    seen.insert(top);
    if (top == "MainMenu") {
      PressPlay();
    } else if (top == "bonusDrawer") {
      if (pick(6) == 0) {
        GameManager()->GetMapScreen()->BackToMainMenu();
      } else {
        const int reached = Levels().GetLevel();
        StartFromMap(pick(2) == 0 ? reached : 1 + pick(reached));
      }
    } else if (top == "Comics") {
      TopWidget<Plumo::Comics>()->Skip();
    } else if (top == "GameManager" || top == "LoadThread") {
      FinishLoading();
    } else if (top == "Game") {
      TGame* level = Level();
      switch (pick(4)) {
        case 0:
          level->Pause(0);
          break;
        case 1:
          ShowStatistic();
          break;
        case 2:
          GameManager()->GetGameWidget()->OpenTaskDialog();
          if (Plumo::Task_dialog* dialog = GameManager()->GetGameWidget()->GetTaskDialog())
            dialog->ButtonDepress(0);
          break;
        default:
          level->elapsed = pick(10000);
          level->levelScore = pick(1000);
          level->stars = pick(4);
          level->smiles = pick(100);
          ShowStatistic();
          break;
      }
    } else if (top == "PauseMenu") {
      const int ids[] = {Plumo::PauseMenu::kResumeId, Plumo::PauseMenu::kRestartId,
                         Plumo::PauseMenu::kExitId};
      TopWidget<Plumo::PauseMenu>()->ButtonDepress(ids[pick(3)]);
      // The menu's tweens move with the drawn frames.
      PassUntil([&] { return TopName() != top && Fade() == nullptr; });
    } else if (top == "PauseMenu_Sure") {
      TopWidget<Plumo::TMyDialog>()->ButtonDepress(pick(2));
      PassUntil([&] { return TopName() != top && Fade() == nullptr; });
    } else if (top == "Statistic") {
      const int results[] = {TGame::kIntroClosed, TGame::kReplay, TGame::kGoOn};
      Stage().CloseTopActor(results[pick(3)], 0);
    } else {
      FAIL() << "unexpected top " << top;
    }
    Run();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(seen, (std::set<std::string>{"LoadThread", "Game", "Comics", "MainMenu", "PauseMenu",
                                         "PauseMenu_Sure", "Statistic", "bonusDrawer"}));
  EXPECT_GT(Levels().GetLevel(), 4);
}

}  // namespace
}  // namespace gameflowtest

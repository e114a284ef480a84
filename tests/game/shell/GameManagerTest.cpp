// The game manager's screens and the profile values it writes when a level ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/club/TGame.h"
#include "game/map/Comics.h"
#include "game/map/Map.h"
#include "game/shell/GameManager.h"
#include "game/shell/TGameWidget.h"
#include "tests/game/shell/GameFlowSupport.h"

namespace gameflowtest {
namespace {

// A game manager shown as "GameManager" above a host listener, as the main-menu host does.
class GameManagerTest : public GameShellFixture {
 protected:
  void SetUp() override {
    mManagerWidget = new Plumo::GameManager(Plumo::GameManager::kStartPlay);
    Stage().SetGameManager(mManagerWidget);
    Stage().ShowActor(L"GameManager", mManagerWidget, &mHost, true, 0);
  }
  void TearDown() override {
    // The host queues the manager when its actor closes; here the test owns it.
    Manager().RemoveWidget(&Stage());
    mApp.mRunLoopEnded = true;
    mApp.DeleteQueuedObjects();
    delete mManagerWidget;
  }

  // Shows the screen of the code (through the first update when the manager has not had one)
  // and lets its fade finish.
  void Switch(char code) {
    mManagerWidget->ScreenCode = code;
    if (mManagerWidget->IsStarted()) {
      mManagerWidget->SwitchScreen();
    } else {
      Pass();
    }
    Settle();
  }
  // Starts a level the way the loading screen's close does.
  TGame* StartLevel() {
    Switch(Plumo::GameManager::kPlayLevel);
    return mManagerWidget->GetGameWidget()->GetLevel();
  }
  // Ends the running level as its result screen does.
  void EndLevel(std::int32_t result) { Stage().CloseTopActor(result, 0); }

  std::int32_t Int(const std::wstring& key) { return Profile().GetInteger(key, -99); }

  GameTheater::StageListener mHost;
  Plumo::GameManager* mManagerWidget = nullptr;
};

TEST_F(GameManagerTest, FirstUpdateShowsUnseenComicsThenTheMapAfterIt) {
  mParams.comics = {5, 12};
  Profile().SetInteger(L"Level", 5);
  Pass();
  EXPECT_TRUE(mManagerWidget->IsStarted());
  Settle();
  ASSERT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Comics"}));
  auto* comics = TopWidget<Plumo::Comics>();
  ASSERT_NE(comics, nullptr);
  EXPECT_EQ(comics->GetLevel(), 5);
  EXPECT_EQ(Plumo::TInstances::Instance().GetComics(), comics);
  // Later updates switch nothing.
  Pass();
  Pass();
  EXPECT_EQ(TopName(), "Comics");

  comics->Skip();
  Settle();
  EXPECT_EQ(Int(L"Comics_5"), 1);
  EXPECT_EQ(Plumo::TInstances::Instance().GetComics(), nullptr);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Map", "bonusDrawer"}));
  ASSERT_NE(mManagerWidget->GetMapScreen(), nullptr);
  // The comics' close asked the next map to keep its selection; that map set it for the next.
  EXPECT_TRUE(mManagerWidget->GetMapScreen()->KeptSelection());
  EXPECT_TRUE(Levels().GetKeepMapSelection());
}

TEST_F(GameManagerTest, SeenComicsAndOtherModesGoStraightToTheMap) {
  struct Case {
    Plumo::GameMode mode;
    std::int32_t seen;
    std::int32_t reached;
  };
  mParams.comics = {0, 5};
  for (const Case c : {Case{Plumo::GameMode::Classic, 1, 5}, Case{Plumo::GameMode::Survival, 1, 0},
                       Case{Plumo::GameMode::Relax, 1, 0}}) {
    Levels().SetMode(c.mode);
    Profile().SetInteger(L"Level", 5);
    Profile().SetInteger(L"Comics_0", c.seen);
    Profile().SetInteger(L"Comics_5", c.seen);
    Switch(Plumo::GameManager::kStartPlay);
    EXPECT_EQ(TopName(), "bonusDrawer");
    EXPECT_EQ(Levels().GetLevel(), c.reached);
  }
}

TEST_F(GameManagerTest, MapStartReachesTheLoadingStepAndOtherResultsDoNothing) {
  Switch(Plumo::GameManager::kStartPlay);
  Plumo::Map* map = mManagerWidget->GetMapScreen();
  ASSERT_NE(map, nullptr);
  map->StartLevel(4, L"Best", 1234);
  EXPECT_EQ(Stage().RequestedLevel, 4);
  EXPECT_EQ(mManagerWidget->RecordText, L"Best");
  EXPECT_EQ(mManagerWidget->RecordValue, 1234);
  EXPECT_EQ(mManagerWidget->ScreenCode, Plumo::GameManager::kLoadLevel);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager"}));
}

TEST_F(GameManagerTest, OrdinaryLevelEndAddsTheScoreStoresTheValuesAndShowsTheMap) {
  Levels().SetLevel(3);
  Profile().SetInteger(L"Level", 3);
  Stage().RequestedLevel = 3;
  TGame* level = StartLevel();
  EXPECT_EQ(Plumo::TInstances::Instance().Game, level);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Game"}));
  Profile().SetInteger(L"CurrentMoney", 100);
  level->elapsed = 6000;
  level->totalCash = 50;
  level->money = 30;
  level->levelScore = 700;
  level->totalScore = 2000;
  level->totalStars = 9;
  level->stars = 3;
  level->smiles = 44;
  level->stateLetter = 'G';
  EndLevel(7);
  EXPECT_EQ(Plumo::TInstances::Instance().Game, nullptr);
  EXPECT_EQ(mManagerWidget->GetGameWidget(), nullptr);
  EXPECT_EQ(Levels().GetLevel(), 4);
  EXPECT_EQ(Stage().RequestedLevel, GameTheater::Stage::kNoRequestedLevel);
  EXPECT_EQ(Int(L"CurrentMoney"), 800);
  // Pending values carry the level they were set for; the commit adds "Level" - 1.
  EXPECT_EQ(Int(L"Level"), 4);
  EXPECT_EQ(Int(L"Time_3_03"), 6000);
  EXPECT_EQ(Int(L"Money_3_03"), 80);
  EXPECT_EQ(Int(L"ServedBran_3_03"), 700);
  EXPECT_EQ(Int(L"SmilesNum_3_03"), 44);
  EXPECT_EQ(Int(L"Brand_3_03"), 2000);
  EXPECT_EQ(Int(L"Stars_3_03"), 9);
  EXPECT_EQ(Int(L"WinMode_3_03"), 'G');
  EXPECT_EQ(Int(L"ServedStars_3_03"), 3);
  EXPECT_EQ(Int(L"RelaxSurv_exist"), -99);
  Settle();
  EXPECT_EQ(TopName(), "bonusDrawer");
}

}  // namespace
}  // namespace gameflowtest

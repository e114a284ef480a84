// The game manager shown as the main-menu host shows it, for the tests of its screens and of
// the values it writes when a level ends.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/club/TGame.h"
#include "game/shell/GameManager.h"
#include "game/shell/TGameWidget.h"
#include "tests/game/shell/GameFlowSupport.h"

namespace gameflowtest {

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
  // Starts a level the way the loading screen's close does; a map on top is left first, as the
  // map does when it starts a level.
  TGame* StartLevel() {
    if (TopName() == "bonusDrawer") {
      mManagerWidget->GetMapScreen()->StartLevel();
      Settle();
      // The level loading screen closes with 13 once the level's pictures are in.
      EXPECT_EQ(TopName(), "LoadThread");
      Stage().CloseTopActor(13, 0);
      Settle();
    } else {
      Switch(Plumo::GameManager::kPlayLevel);
    }
    CloseIntro();
    return mManagerWidget->GetGameWidget()->GetLevel();
  }
  // Ends the running level as its result screen does.
  void EndLevel(std::int32_t result) { Stage().CloseTopActor(result, 0); }

  std::int32_t Int(const std::wstring& key) { return Profile().GetInteger(key, -99); }

  GameTheater::StageListener mHost;
  Plumo::GameManager* mManagerWidget = nullptr;
};

// Fills the level's end values.
inline void SetResults(TGame* level, std::int32_t score, std::int32_t stars, std::int32_t elapsed,
                       std::int32_t smiles) {
  level->levelScore = score;
  level->stars = stars;
  level->elapsed = elapsed;
  level->smiles = smiles;
  level->stateLetter = 'S';
}

}  // namespace gameflowtest

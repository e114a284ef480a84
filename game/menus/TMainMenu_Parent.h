// Stand-in for the main-menu host: shows the main menu, replaces it by the game manager when play
// starts, closes its own actor when the player quits, and shows a fresh main menu when the game
// manager's actor closes while the run loop still runs.
#pragma once

#include <cstdint>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/Widget.h"
#include "game/menus/MainMenu.h"
#include "game/shell/GameManager.h"
#include "game/shell/Stage.h"
#include "game/shell/StageListener.h"

namespace Plumo {

class TMainMenu_Parent : public Widget, public GameTheater::StageListener {
 public:
  static constexpr std::int32_t kMainMenuScreen = 0;
  static constexpr std::int32_t kGameManagerScreen = 1;

  TMainMenu_Parent() = default;
  // Deletes a main menu still held; the game manager is the application's to delete.
  ~TMainMenu_Parent() override { delete mMainMenu; }

  // Creates the main menu; the host has no children to hand the manager to.
  void AddedToManager(WidgetManager* m) override {
    (void)m;
    CreateScreen(kMainMenuScreen);
  }
  void RemovedFromManager(WidgetManager* m) override { (void)m; }
  void Update() override {}

  void CreateScreen(std::int32_t which) {
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    if (which == kMainMenuScreen) {
      if (mMainMenu != nullptr) return;
      mMainMenu = new GameScreens::MainMenu(this);
      stage.ShowActor(L"MainMenu", mMainMenu, this, true, GameTheater::Stage::kNoTransition);
    } else if (which == kGameManagerScreen) {
      if (mGameManager != nullptr) return;
      mGameManager = new GameManager(GameManager::kStartPlay);
      stage.SetGameManager(mGameManager);
      stage.ShowActor(L"GameManager", mGameManager, this, true, GameTheater::Stage::kNoTransition);
    }
  }

  void OnActorClosed(std::wstring name, std::int32_t result) override {
    if (name == L"GameManager") {
      if (mGameManager != nullptr) QueueDelete(mGameManager);
      mGameManager = nullptr;
      // The map's main-menu button empties the stack down to here: show the menu again.
      if (gApp != nullptr && !gApp->HasRunLoopEnded() && result != GameTheater::Stage::kClosedAll)
        CreateScreen(kMainMenuScreen);
    } else if (name == L"MainMenu") {
      if (result == GameScreens::MainMenu::kQuit) {
        GameTheater::Stage::Instance().CloseTopActor(0, GameTheater::Stage::kNoTransition);
      } else if (result == GameScreens::MainMenu::kPlay) {
        if (mMainMenu != nullptr) QueueDelete(mMainMenu);
        mMainMenu = nullptr;
        CreateScreen(kGameManagerScreen);
      }
    }
  }

  GameScreens::MainMenu* GetMainMenu() const { return mMainMenu; }
  GameManager* GetGameManager() const { return mGameManager; }

 private:
  static void QueueDelete(Widget* widget) {
    if (gApp != nullptr) {
      gApp->QueueForDeletion(widget);
    } else {
      delete widget;
    }
  }

  GameScreens::MainMenu* mMainMenu = nullptr;
  GameManager* mGameManager = nullptr;
};

}  // namespace Plumo

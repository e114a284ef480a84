// Stand-in for the map of stages: shows its bonus drawer above itself, starts a level or goes
// back to the main menu when told, and queues itself for deletion when it leaves the tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/Widget.h"
#include "game/data/Levels_Manager.h"
#include "game/shell/GameManager.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/Stage.h"
#include "game/shell/StageListener.h"
#include "game/shell/TResources.h"

namespace Plumo {

class Map : public Widget, public GameTheater::StageListener {
 public:
  static constexpr std::int32_t kLevelStarted = 3;

  // Reads and clears the keep-map-selection flag.
  Map() : mBonusDrawer(std::make_unique<Widget>()) {
    Resize(GameTheater::ScreenRect());
    Levels_Manager& levels = Levels_Manager::Instance();
    mKeptSelection = levels.GetKeepMapSelection();
    levels.ClearKeepMapSelection();
  }

  // Opens the bonus drawer above the map.
  void AddedToManager(WidgetManager* m) override {
    Widget::AddedToManager(m);
    GameTheater::Stage::Instance().ShowActor(L"bonusDrawer", mBonusDrawer.get(), this, false,
                                             GameTheater::Stage::kNoTransition);
  }
  void RemovedFromManager(WidgetManager* m) override {
    Widget::RemovedFromManager(m);
    if (gApp != nullptr) gApp->QueueForDeletion(this);
  }

  // The player starts the level from its level point.
  void StartLevel(std::int32_t level, const std::wstring& recordText, std::int32_t recordValue) {
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    stage.RequestedLevel = level;
    if (GameManager* manager = stage.GetGameManager()) {
      manager->RecordText = recordText;
      manager->RecordValue = recordValue;
    }
    TResources::Instance().UnloadGroup(TResources::kGroupMainMenu);
    stage.CloseTopActor(kLevelStarted, GameTheater::Stage::kNoTransition);  // the bonus drawer
    stage.CloseTopActor(kLevelStarted, GameTheater::Stage::kNoTransition);  // the map
  }
  // The main-menu button.
  void BackToMainMenu() {
    TResources::Instance().UnloadGroup(TResources::kGroupMap);
    GameTheater::Stage::Instance().CloseActorsAbove(L"MainMenu", 0, GameTheater::Stage::kFade);
  }

  bool KeptSelection() const { return mKeptSelection; }
  Widget* GetBonusDrawer() const { return mBonusDrawer.get(); }

 private:
  std::unique_ptr<Widget> mBonusDrawer;
  bool mKeptSelection = false;
};

}  // namespace Plumo

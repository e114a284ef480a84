// Stand-in for the pause menu: resumes, restarts or exits when told, and queues itself for
// deletion when it leaves the widget tree.
#pragma once

#include <cstdint>

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/Widget.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/Stage.h"

namespace Plumo {

class PauseMenu : public Widget {
 public:
  static constexpr char kResume = 'R';
  static constexpr char kExit = 'E';
  static constexpr std::int32_t kResumed = 10;
  static constexpr std::int32_t kRestart = 11;
  static constexpr std::int32_t kBackToMap = 8;

  PauseMenu() { Resize(GameTheater::ScreenRect()); }

  void RemovedFromManager(WidgetManager* m) override {
    Widget::RemovedFromManager(m);
    if (gApp != nullptr) gApp->QueueForDeletion(this);
  }

  // Closes the menu as resumed.
  void Resume() {
    mResult = kResume;
    Finish();
  }
  // Leaves the level for the map.
  void Exit() {
    mResult = kExit;
    Finish();
  }
  // Plays the level again.
  void Restart() { GameTheater::Stage::Instance().CloseTopActor(kRestart, 0); }
  // Acts on the result letter.
  void Finish() {
    if (mResult == kResume) {
      GameTheater::Stage::Instance().CloseTopActor(kResumed, 0);
    } else if (mResult == kExit) {
      GameTheater::Stage::Instance().CloseActorsAbove(L"GameManager", kBackToMap,
                                                      GameTheater::Stage::kFade);
    }
  }

  char mResult = 0;
};

}  // namespace Plumo

// Stand-in for the interior upgrade window: a full-screen widget that hands its close to the
// running level.
#pragma once

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/Widget.h"
#include "game/club/TGame.h"
#include "game/shell/TInstances.h"

namespace Plumo {

class Inter_upg_Window : public Widget {
 public:
  void RemovedFromManager(WidgetManager* m) override {
    Widget::RemovedFromManager(m);
    if (gApp != nullptr) gApp->QueueForDeletion(this);
  }
  // The player closes the window.
  void Close() {
    if (mManager != nullptr) mManager->RemoveWidget(this);
    if (TGame* level = TInstances::Instance().Game) level->OnInteriorUpgraded();
  }
};

}  // namespace Plumo

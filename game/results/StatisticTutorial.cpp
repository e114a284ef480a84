// The result screen's first-time tutorial: the opening page hands itself to the tutorial and
// answers the drawer's messages as the player clicks and points through the steps.
#include <cstdint>
#include <string>

#include "framework/widgets/WidgetManager.h"
#include "game/results/Statistic.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

void Statistic::StartTutorial() {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  if (!tutorial.IsActive() || tutorial.IsDone(kTutorialGroup)) return;
  tutorial.GoToStep(std::string(kTutorialGroup) + "_INTRO");
  tutorial.listener = this;
  tutorial.SendMessage("Showing");
  if (mManager != nullptr && tutorial.GetDrawer() != nullptr)
    mManager->SetFocus(tutorial.GetDrawer());
}

void Statistic::OnTutorialMessage(std::string text) {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  const std::string group = kTutorialGroup;
  if (text == group + "_INTRO_BUTTON_CLICK") {
    tutorial.NextStep();
  } else if (text == group + "_MOUSE_OVER_MESSAGE") {
    tutorial.NextStep();
    // The lesson points at the layout's first information zone and opens its window.
    if (!mZones.empty()) {
      const sZone& zone = mZones.front();
      MouseMove(static_cast<std::int32_t>(zone.x + std::int64_t{zone.wid} / 2),
                static_cast<std::int32_t>(zone.y + std::int64_t{zone.hei} / 2));
    }
  } else if (text == group + "_MOUSE_OVER_MESSAGE_BUTTON") {
    tutorial.NextStep();
    tutorial.NextStep();
  } else if (text == group + "_MOVE_OUT_MESSAGE") {
    tutorial.NextStep();
    MouseMove(0, 0);
  } else if (text == group + "_BEST_SCORE_BUTTON_CLICK") {
    tutorial.SendMessage("Closing");
    if (mManager != nullptr) mManager->SetFocus(this);
    tutorial.NextStep();
    tutorial.MarkDone(group);
    tutorial.Skip();
  }
}

}  // namespace Plumo

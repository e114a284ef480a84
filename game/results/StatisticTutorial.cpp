// The result screen's first-time tutorial: the opening page hands itself to the tutorial and
// answers the drawer's messages as the player clicks and points through the steps.
#include <string>

#include "framework/widgets/WidgetManager.h"
#include "game/results/Statistic.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

// The point inside the layout's first information zone the tutorial shows.
constexpr std::int32_t kShownZoneX = 550;
constexpr std::int32_t kShownZoneY = 230;

}  // namespace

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
    MouseMove(kShownZoneX, kShownZoneY);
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

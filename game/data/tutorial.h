// Stand-in for the tutorial: the current step by name, moving on, the messages handed to the
// drawer, as the club bases call them, and the drawer itself (kept until exit).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/data/tutorialDrawer.h"

namespace GameTheater {
class StageListener;
}

namespace Plumo {
class Widget;
}

namespace gameSystem {

class tutorial {
 public:
  static tutorial& Instance();

  // Classic mode, a current step inside the list, not skipped.
  bool IsActive() const;
  // "" when there is no current step.
  std::string GetCurrentStepName() const;
  // Past the last step the tutorial is finished.
  void NextStep();
  void SendMessage(const std::string& message);
  // Forgets the listener when it is this one.
  void ClearListener(GameTheater::StageListener* leaving);
  // Takes the drawer the steps are shown through; one handed over before is deleted.
  void SetDrawer(tutorialDrawer* drawer) { mDrawer.reset(drawer); }
  tutorialDrawer* GetDrawer() const { return mDrawer.get(); }

  // Receives the step messages; not owned.
  GameTheater::StageListener* listener = nullptr;
  // The bonus drawer the map shows; not owned.
  Plumo::Widget* bonusDrawer = nullptr;
  std::vector<std::string> stepNames;
  std::size_t currentStep = 0;
  bool isSkipped = false;
  // What SendMessage handed on (there is no drawer here).
  std::vector<std::string> sentMessages;

 private:
  std::unique_ptr<tutorialDrawer> mDrawer;
};

}  // namespace gameSystem

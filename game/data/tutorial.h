// Stand-in for the tutorial: the current step by name and group, moving on, the names marked
// done, the messages handed to the drawer, as the club bases call them, and the drawer itself
// (kept until exit).
#pragma once

#include <cstddef>
#include <cstdint>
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
  // The current step's group; "" when there is no current step or it has none.
  std::string GetCurrentStepGroup() const;
  // While active: the name was marked done; otherwise true.
  bool IsDone(const std::string& name) const;
  // Makes the step of that name current; nothing for an unknown name.
  void GoToStep(const std::string& name);
  // A drawer is set and shown.
  bool IsDrawerShown() const { return mDrawer && mDrawer->mVisible; }
  // Past the last step the tutorial is finished.
  void NextStep();
  void SendMessage(const std::string& message);
  // Reloads the skipped flag and the step from the profile; here it only counts the calls.
  void LoadState() { ++stateLoads; }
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
  // By step, beside stepNames; a missing entry is no group.
  std::vector<std::string> stepGroups;
  std::vector<std::string> doneNames;
  std::size_t currentStep = 0;
  bool isSkipped = false;
  // What SendMessage handed on (there is no drawer here).
  std::vector<std::string> sentMessages;
  std::int32_t stateLoads = 0;

 private:
  std::unique_ptr<tutorialDrawer> mDrawer;
};

}  // namespace gameSystem

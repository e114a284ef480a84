/*
 * Keeps the player's place in the tutorial as an index into stepNames, with stepGroups read at the
 * same index. NextStep and GoToStep move the index, and IsActive combines it with the game mode
 * and the skipped flag.
 */
#include "game/data/tutorial.h"

#include <algorithm>

#include "game/data/Levels_Manager.h"

namespace gameSystem {

tutorial& tutorial::Instance() {
  static tutorial instance;
  return instance;
}

bool tutorial::IsActive() const {
  return Plumo::Levels_Manager::Instance().IsClassic() && currentStep < stepNames.size() &&
         !isSkipped;
}

std::string tutorial::GetCurrentStepName() const {
  return currentStep < stepNames.size() ? stepNames[currentStep] : std::string();
}

std::string tutorial::GetCurrentStepGroup() const {
  // Checked against both lists, since stepGroups may be shorter.
  return currentStep < stepNames.size() && currentStep < stepGroups.size() ? stepGroups[currentStep]
                                                                           : std::string();
}

bool tutorial::IsDone(const std::string& name) const {
  // Outside the tutorial everything counts as done.
  if (!IsActive()) return true;
  return std::find(doneNames.begin(), doneNames.end(), name) != doneNames.end();
}

void tutorial::GoToStep(const std::string& name) {
  const auto found = std::find(stepNames.begin(), stepNames.end(), name);
  // The skipped flag stays as it is, so this does not reopen a finished tutorial.
  if (found != stepNames.end()) currentStep = static_cast<std::size_t>(found - stepNames.begin());
}

void tutorial::NextStep() {
  if (isSkipped) return;
  ++currentStep;
  // With three steps, moving on from index 2 gives 3 and ends the tutorial.
  if (currentStep >= stepNames.size()) isSkipped = true;
}

void tutorial::SendMessage(const std::string& message) { sentMessages.push_back(message); }

void tutorial::ClearListener(GameTheater::StageListener* leaving) {
  if (listener == leaving) listener = nullptr;
}

}  // namespace gameSystem

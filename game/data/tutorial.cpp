#include "game/data/tutorial.h"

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

void tutorial::NextStep() {
  if (isSkipped) return;
  ++currentStep;
  if (currentStep >= stepNames.size()) isSkipped = true;
}

void tutorial::SendMessage(const std::string& message) { sentMessages.push_back(message); }

void tutorial::ClearListener(GameTheater::StageListener* leaving) {
  if (listener == leaving) listener = nullptr;
}

}  // namespace gameSystem

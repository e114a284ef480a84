#include "game/menus/interior/interierManager.h"

namespace Plumo {

std::int32_t interierManager::DoorCelCount() const {
  if (doorImage.empty() || doorImage.front().Get() == nullptr) return kDoorCels;
  PlumoImage* picture = doorImage.front().Get();
  const std::int32_t cels = picture->GetNumRows() * picture->GetNumCols();
  return cels > 0 ? cels : kDoorCels;
}

void interierManager::UpdateDoor() {
  const std::int32_t cels = DoorCelCount();
  if (doorOpenRequest) {
    if (++doorHoldTicks >= doorHoldLimit) {
      doorHoldTicks = 0;
      doorOpenRequest = false;
    }
    doorAnimating = true;
    if (doorStep == -1) {
      doorFrame = cels - 1;
      doorTimer = 0;
    }
  }
  if (doorAnimating) {
    const std::size_t which = doorStep == 1 ? 0 : 1;
    const std::int32_t delay = which < doorFrameDelays.size() ? doorFrameDelays[which] : 1;
    if (++doorTimer >= delay) {
      doorTimer = 0;
      doorFrameDue = true;
    }
  }
  if (doorAnimating && doorFrameDue) {
    doorFrameDue = false;
    doorFrame += doorStep;
    if (doorFrame >= cels) {
      doorFrame = cels - 1;
      doorStep = -doorStep;
    } else if (doorFrame < 0) {
      doorFrame = 0;
      doorStep = -doorStep;
      doorAnimating = false;
    }
  }
}

}  // namespace Plumo

// Stand-in for the level's interior manager: the stage decor calls, the two upgrade queries and
// the entrance door with its animation, as the level uses them.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class Object;

class interierManager {
 public:
  static constexpr std::int32_t kDoorCels = 5;

  void LoadStageDecor() { ++decorLoads; }
  // Appends the three upgrade objects (none here).
  void AddObjects(std::vector<Object*>& list) { (void)list; }
  bool IsFirstUpgradeOn() const { return firstUpgrade; }
  bool IsSecondUpgradeOn() const { return secondUpgrade; }
  // One tick of the entrance door: a request opens it, holds it and lets it close again.
  void UpdateDoor();
  // Cels of the door picture; kDoorCels without one.
  std::int32_t DoorCelCount() const;

  bool firstUpgrade = false;
  bool secondUpgrade = false;
  std::int32_t decorLoads = 0;

  std::vector<SharedItemRef<PlumoImage>> doorImage;
  bool doorAnimating = false;
  std::int32_t doorStep = 1;
  std::int32_t doorFrame = 0;
  std::int32_t doorTimer = 0;
  std::vector<std::int32_t> doorFrameDelays{5, 10};
  bool doorFrameDue = false;
  // Set by clients passing the entrance.
  bool doorOpenRequest = false;
  std::int32_t doorHoldTicks = 0;
  std::int32_t doorHoldLimit = 100;
};

}  // namespace Plumo

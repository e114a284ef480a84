// The exercise bike: a 5 x 4 work sheet pedalled in step with its client, the shared behaviour
// of the exercise devices.
#pragma once

#include <cstdint>

#include "game/devices/kinds/deviceExercise.h"

namespace gameSystem {

class deviceBike : public deviceExercise {
 public:
  static constexpr const char* kWorkPicture = "data/devices/bike/work";
  static constexpr const char* kBrokenPicture = "data/devices/bike/broken";
  static constexpr std::int32_t kColumns = 5;
  static constexpr std::int32_t kRows = 4;

  deviceBike() = default;
  ~deviceBike() override = default;

  // The bike's pictures, grid and layout offsets.
  static KindLayout Layout();
  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);
};

}  // namespace gameSystem

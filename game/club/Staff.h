// Stand-in for a staff member: a device with its idle counter, as the device base uses it.
#pragma once

#include <cstdint>

#include "game/club/TDevice.h"

namespace Plumo {

class Staff : public TDevice {
 public:
  ~Staff() override = default;

  // Updates since the staff member last worked.
  std::int32_t idleTicks = 0;
};

}  // namespace Plumo

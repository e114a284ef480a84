// Stand-in for the staff button: a priced HUD button that knows its folder index.
#pragma once

#include <cstdint>

#include "game/club/UI_button.h"

namespace Plumo {

class Staffs_UI_button : public UI_button {
 public:
  void Init(std::int32_t index) override { instanceId = index; }
};

}  // namespace Plumo

// The player's own character: the first staff member hired in a level, with its own pictures.
#pragma once

#include "game/club/Staff.h"

namespace Plumo {

class Hero : public Staff {
 public:
  Hero() {
    look = kLookHero;
    isHero = true;
  }
  ~Hero() override = default;
};

}  // namespace Plumo

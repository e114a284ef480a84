// The exercise kinds that add nothing but their pictures and layout to the shared behaviour.
#pragma once

#include <cstdint>

#include "game/devices/kinds/deviceExercise.h"

namespace gameSystem {

// The pictures, grid and layout of each kind but the bike, by type id; null for other ids.
const deviceExercise::KindLayout* FindKindLayout(std::int32_t type);

// A kind laid out from the table row of its type id.
template <std::int32_t Type>
class deviceKindOf : public deviceExercise {
 public:
  static constexpr std::int32_t kType = Type;

  void Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
    LoadKindOf(Type, px, py, layer);
  }
};

class deviceArmWeight : public deviceKindOf<1> {};
class deviceBallsBath : public deviceKindOf<19> {};
class deviceBoxingRobot : public deviceKindOf<3> {};
class deviceDanceCentral : public deviceKindOf<20> {};
class deviceHammer : public deviceKindOf<4> {};
class deviceLegsWeight : public deviceKindOf<6> {};
class deviceRockClimber : public deviceKindOf<8> {};

}  // namespace gameSystem

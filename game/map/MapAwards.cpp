// Stand-in steps of the award room with empty bodies until it is built.
#include "game/map/Map.h"

namespace Plumo {

void Map::HoverAwardRoom(std::int32_t, std::int32_t) {}

void Map::StepBonusFlyers(float) {}

}  // namespace Plumo

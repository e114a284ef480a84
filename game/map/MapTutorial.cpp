// Stand-in steps of the map tutorials with empty bodies until they are built.
#include "game/map/Map.h"

namespace Plumo {

void Map::StepTutorialScrollBack() {}

void Map::OnTutorialMessage(std::string) {}

}  // namespace Plumo

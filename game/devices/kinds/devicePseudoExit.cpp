/*
 * Sets up a door point with an empty hit box that neither wears nor takes clients.
 */
#include "game/devices/kinds/devicePseudoExit.h"

namespace gameSystem {

namespace {

constexpr float kExitBarRise = 10.0f;

}  // namespace

void devicePseudoExit::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  Place(px, py, layer, 0, 0);
  walkPointX = x;
  walkPointY = y;
  // The height is 0 here, so the landing offset becomes (0, 90).
  PlaceSpot(x, y + kSpotDrop);
  PlaceBarAndSign(x, y - kExitBarRise, y);
  wears = false;
  takesClients = false;
}

}  // namespace gameSystem

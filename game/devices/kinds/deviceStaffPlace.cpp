/*
 * Lays out a square with nine standing spots and hands them out one by one. Load must place the
 * square before building the grid, since the cell centres come from its position and size.
 */
#include "game/devices/kinds/deviceStaffPlace.h"

namespace gameSystem {

namespace {

constexpr float kCentre = 64.0f;
constexpr float kBarDrop = 118.0f;

}  // namespace

void deviceStaffPlace::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  Place(px, py, layer, kSize, kSize);
  walkPointX = x + kCentre;
  walkPointY = y + kCentre;
  PlaceSpot(x + kCentre, y + kCentre);
  PlaceBarAndSign(x + kCentre, y + kBarDrop, y + kCentre);
  wears = false;
  takesClients = false;
  BuildSpotGrid();
}

void deviceStaffPlace::BuildSpotGrid() {
  freeSpots.clear();
  // Integer division: 128 / 3 is 42, so the centres lie 21, 63 and 105 from the edge.
  const std::int32_t cw = width / kGrid;
  const std::int32_t ch = height / kGrid;
  for (std::int32_t c = 0; c < kGrid; ++c) {
    for (std::int32_t r = 0; r < kGrid; ++r) {
      const auto cell = static_cast<std::size_t>(c * kGrid + r);
      spotX[cell] = Plumo::TruncFloat(x + static_cast<float>(c * cw)) + cw / 2;
      spotY[cell] = Plumo::TruncFloat(y + static_cast<float>(r * ch)) + ch / 2;
    }
  }
  freeSpots = {{0, 0}, {1, 1}, {2, 2}, {0, 2}, {2, 0}, {0, 1}, {1, 0}, {2, 1}, {1, 2}};
}

void deviceStaffPlace::NextFreeSpot(std::int32_t& outX, std::int32_t& outY) {
  // The tenth call refills the list and gives cell (0, 0) again.
  if (freeSpots.empty()) BuildSpotGrid();
  // Copied by value, because the erase below removes the element.
  const auto [c, r] = freeSpots.front();
  freeSpots.erase(freeSpots.begin());
  const auto cell = static_cast<std::size_t>(c * kGrid + r);
  outX = spotX[cell];
  outY = spotY[cell];
}

}  // namespace gameSystem

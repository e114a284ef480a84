// The invisible square where hired staff members stand while idle. It hands out standing spots
// from a 3 x 3 grid, the diagonal first, and starts over once all nine are given.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/devices/kinds/deviceServicePoint.h"

namespace gameSystem {

class deviceStaffPlace : public deviceServicePoint {
 public:
  static constexpr std::int32_t kSize = 128;
  static constexpr std::int32_t kGrid = 3;

  deviceStaffPlace() = default;
  ~deviceStaffPlace() override = default;

  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);
  // Every spot free again, with the cell centres of the current position.
  void BuildSpotGrid();
  // The centre of the next free spot; the grid is rebuilt once every spot is given.
  void NextFreeSpot(std::int32_t& outX, std::int32_t& outY);

  // (column, row) of the spots not yet given, in hand-out order.
  std::vector<std::pair<std::int32_t, std::int32_t>> freeSpots;
  // Cell centres by column * 3 + row.
  std::array<std::int32_t, kGrid * kGrid> spotX{};
  std::array<std::int32_t, kGrid * kGrid> spotY{};
};

}  // namespace gameSystem

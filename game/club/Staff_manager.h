// Stand-in for the level's staff manager: the staff it owns, the two robots, hiring at a place
// and placing the robots, as the registry and the level's set-up use them.
#pragma once

#include <cstdint>
#include <vector>

namespace Plumo {

class Staff;
class TDevice;
class robotFixer;
class robotTrainer;

class Staff_manager {
 public:
  Staff_manager() = default;
  ~Staff_manager();
  Staff_manager(const Staff_manager&) = delete;
  Staff_manager& operator=(const Staff_manager&) = delete;

  std::vector<Staff*> GetStaff() const { return staff; }
  // A new staff member standing at the place, which becomes its staff; nothing without a place.
  void HireStaff(TDevice* place);
  // A robot with its home at (x + 64, y + 64); nothing when the level has no staff place.
  void AddRobotTrainer(std::int32_t x, std::int32_t y);
  void AddRobotFixer(std::int32_t x, std::int32_t y);

  std::vector<Staff*> staff;  // owned
  Plumo::robotTrainer* robotTrainer = nullptr;
  Plumo::robotFixer* robotFixer = nullptr;
  std::int32_t lookSet = 1;
};

}  // namespace Plumo

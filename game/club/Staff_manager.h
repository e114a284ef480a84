// The level's staff: hires them at the staff place and gives each a look, keeps the hero and the
// two robots, updates them every tick and frame, hands them to the level's lists and puts a staff
// member the player moved onto its new place. Owns every staff member.
#pragma once

#include <cstdint>
#include <vector>

class TGame;

namespace Plumo {

class Object;
class Staff;
class TDevice;
class robotFixer;
class robotTrainer;

class Staff_manager {
 public:
  static constexpr std::int32_t kHireEmitter = 11;
  static constexpr std::int32_t kHireEffectLifetime = 50;
  static constexpr std::int32_t kRobotDepthBias = 600;
  static constexpr float kRobotHomeOffset = 64.0f;
  // The price of every hire outside classic when the level has no staff prices.
  static constexpr std::int32_t kDefaultHirePrice = 150;

  // level: the level the staff belong to; may be null.
  explicit Staff_manager(TGame* level);
  ~Staff_manager();
  Staff_manager(const Staff_manager&) = delete;
  Staff_manager& operator=(const Staff_manager&) = delete;

  // A fresh start; the hire index from the level's staff count.
  void Init();
  void Update();
  void UpdateF(float step);
  // The level's staff maximum minus its staff count.
  std::int32_t FreeStaffSlots() const;
  // Some staff member has the device as its target.
  bool IsStaffAtDevice(const TDevice* device) const;
  std::vector<Staff*> GetStaff() const { return staff; }
  void AppendStaff(std::vector<TDevice*>& out) const;
  void AppendStaff(std::vector<Object*>& out) const;
  // A new staff member standing at the place, which becomes its staff; nothing without a place.
  // The first hire of a level is the hero.
  void HireStaff(TDevice* place);
  // Hires at the level's staff place with the hiring effect; nobody without a place.
  void HireAtStaffPlace();
  // Man and blonde by turns, in random order within each pair.
  std::int32_t TakeRandomLook();
  // A robot with its home at (x + 64, y + 64); nothing when the level has no staff place.
  void AddRobotTrainer(std::int32_t x, std::int32_t y);
  void AddRobotFixer(std::int32_t x, std::int32_t y);
  // Puts the held staff member at the level's current place and lets it go.
  void DropHeldStaff();
  // Classic: "costs" by hire index, 0 past its end; otherwise the level's staff price ladder.
  std::int32_t GetHirePrice() const;

  std::vector<Staff*> staff;  // owned
  Plumo::robotTrainer* robotTrainer = nullptr;
  Plumo::robotFixer* robotFixer = nullptr;
  Staff* heldStaff = nullptr;
  bool heroHired = false;
  std::int32_t lookSet = 1;
  std::int32_t hireIndex = 0;
  // The level the staff belong to (tests may point it at a stand-in).
  TGame* game = nullptr;
  std::vector<std::int32_t> lookBag;

 private:
  TDevice* StaffPlace() const;
  // Flags, depth, home and the Init of a robot at the staff place; it becomes a staff member.
  void PlaceRobot(Staff* robot, std::int32_t x, std::int32_t y, std::int32_t look);
};

}  // namespace Plumo

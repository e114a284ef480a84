#include "game/club/Staff_manager.h"

#include "framework/util/Random.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TGame.h"
#include "game/devices/kinds/deviceStaffPlace.h"
#include "game/devices/robots/robotFixer.h"
#include "game/devices/robots/robotTrainer.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr std::int32_t kRobotDepthBias = 600;
constexpr float kRobotHomeOffset = 64.0f;

TDevice* LevelStaffPlace() {
  TGame* level = TInstances::Instance().Game;
  if (level == nullptr || level->deviceSystem == nullptr) return nullptr;
  return level->deviceSystem->FindStaffPlace();
}

void PlaceRobot(Staff* robot, std::int32_t x, std::int32_t y, TDevice* place) {
  robot->depthBias = kRobotDepthBias;
  robot->homeX = static_cast<float>(x) + kRobotHomeOffset;
  robot->homeY = static_cast<float>(y) + kRobotHomeOffset;
  robot->x = robot->homeX;
  robot->y = robot->homeY;
  robot->kind = Object::kKindStaff;
  robot->targetDevice = place;
  robot->staff = robot;
}

}  // namespace

Staff_manager::~Staff_manager() {
  for (Staff* member : staff) delete member;
}

void Staff_manager::HireStaff(TDevice* place) {
  if (place == nullptr) return;
  auto* member = new Staff();
  if (auto* spots = dynamic_cast<gameSystem::deviceStaffPlace*>(place)) {
    std::int32_t spotX = 0;
    std::int32_t spotY = 0;
    spots->NextFreeSpot(spotX, spotY);
    member->homeX = static_cast<float>(spotX);
    member->homeY = static_cast<float>(spotY);
  } else {
    member->homeX = place->x + 40.0f + static_cast<float>(RandRange(2) * 48);
    member->homeY = place->y + 40.0f + static_cast<float>(RandRange(2) * 48);
  }
  member->x = member->homeX;
  member->y = member->homeY;
  member->kind = Object::kKindStaff;
  member->instanceId = 0;
  member->targetDevice = place;
  member->clickPriority = place->clickPriority + 1;
  place->staff = member;
  staff.push_back(member);
}

void Staff_manager::AddRobotTrainer(std::int32_t x, std::int32_t y) {
  TDevice* place = LevelStaffPlace();
  if (place == nullptr) return;
  auto* robot = new Plumo::robotTrainer();
  PlaceRobot(robot, x, y, place);
  robotTrainer = robot;
  staff.push_back(robot);
}

void Staff_manager::AddRobotFixer(std::int32_t x, std::int32_t y) {
  TDevice* place = LevelStaffPlace();
  if (place == nullptr) return;
  auto* robot = new Plumo::robotFixer();
  PlaceRobot(robot, x, y, place);
  robotFixer = robot;
  staff.push_back(robot);
}

}  // namespace Plumo

/*
 * Translates between device names and numeric type ids, and from ids to picture folders. One name
 * table, built on first use, serves both directions: a key lookup for a name, a scan for an id.
 * The ids have gaps, as 25 and 26 belong to no name.
 */
#include "game/data/DeviceTypes.h"

namespace {

const std::map<std::string, std::int32_t>& Table() {
  static const std::map<std::string, std::int32_t> table = BuildDeviceTypeTable();
  return table;
}

}  // namespace

std::map<std::string, std::int32_t> BuildDeviceTypeTable() {
  return {
      {"DEVICE_CLIENT_ARTICLE", 0},
      {"DEVICE_ARMS_WEIGHT", 1},
      {"DEVICE_BIKE", 2},
      {"DEVICE_BOXING_ROBOT", 3},
      {"DEVICE_HAMMER", 4},
      {"DEVICE_JUMPING_ROPE", 5},
      {"DEVICE_LEGS_WEIGHT", 6},
      {"DEVICE_RELAX_CHAIR", 7},
      {"DEVICE_ROCK_CLIMBER", 8},
      {"DEVICE_RUNNING_TRACK", 9},
      {"DEVICE_WALKING_TRACK", 10},
      {"DEVICE_SHOWER", 11},
      {"BONUS_FAN", 12},
      {"BONUS_FREEZE", 13},
      {"BONUS_ENERGY_BAR", 14},
      {"BONUS_SHOP", 15},
      {"FREE_PLACE_1", 16},
      {"FREE_PLACE_2", 17},
      {"FREE_PLACE_3", 18},
      {"DEVICE_BALLS_BATH", 19},
      {"DEVICE_DANCE_CENTRAL", 20},
      {"DEVICE_JUICE", 21},
      {"DEVICE_TOWEL", 22},
      {"STAFF_PLACE", 23},
      {"PSEUDO_EXIT_DEVICE", 24},
      {"BONUS_ADVERT_ROBOT", 27},
  };
}

// An unknown name gives 28, and DeviceTypeName(28) gives "DEVICE_NONE"; that text is no key of the
// table either, so it reads back as 28.
std::int32_t DeviceTypeFromName(const std::string& name) {
  const auto found = Table().find(name);
  return found == Table().end() ? kDeviceTypeNone : found->second;
}

std::string DeviceTypeName(std::int32_t id) {
  // The map iterates in key order, which is what makes the alphabetically first name win if ids
  // are ever shared.
  for (const auto& [name, value] : Table()) {
    if (value == id) return name;
  }
  return "DEVICE_NONE";
}

// Having a name does not imply having a folder: 19 and 20 are in the name table but give an empty
// string here.
std::string GetDeviceImageFolder(std::int32_t id) {
  static const std::map<std::int32_t, std::string> folders = {
      {0, "data/devices/deviceClientArticle"},
      {1, "data/devices/armsWeight"},
      {2, "data/devices/bike"},
      {3, "data/devices/boxingRobot"},
      {4, "data/devices/hammer"},
      {5, "data/devices/jumpingRope"},
      {6, "data/devices/legsWeight"},
      {7, "data/devices/relaxChair"},
      {8, "data/devices/rockClimber"},
      {9, "data/devices/runningTrack"},
      {10, "data/devices/walkingTrack"},
      {11, "data/devices/shower"},
      {21, "data/devices/juice"},
      {22, "data/devices/towel"},
  };
  const auto found = folders.find(id);
  return found == folders.end() ? std::string() : found->second;
}

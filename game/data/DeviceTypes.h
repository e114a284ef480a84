// The names of the things a level places on the club floor, their type ids and picture folders.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Type id of a name outside the table.
constexpr std::int32_t kDeviceTypeNone = 28;

// A new map from each of the 26 names to its id.
std::map<std::string, std::int32_t> BuildDeviceTypeTable();
// The id of the name (compared exactly), kDeviceTypeNone when it is not in the table.
std::int32_t DeviceTypeFromName(const std::string& name);
// The first name in alphabetical order with this id, "DEVICE_NONE" when none has it.
std::string DeviceTypeName(std::int32_t id);
// The picture folder of an exercise or service device, empty for any other id.
std::string GetDeviceImageFolder(std::int32_t id);

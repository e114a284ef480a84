// One wanted service of a client's order: the device type name, its type id, the hand-object
// kind of a hand-object name and whether it is still to be served.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Plumo {

struct OrderItem {
  // Type id of a name that is no device type.
  static constexpr std::int32_t kNoDevice = 28;
  // Room in the order bubble.
  static constexpr std::size_t kMaxItems = 4;

  // An open item of that name; a hand-object name gets its kind.
  static OrderItem FromName(const std::string& name);
  // An open item of a device type, named as the type table names it.
  static OrderItem FromType(std::int32_t type);

  std::string name;
  std::int32_t deviceType = kNoDevice;
  std::int32_t handObjectKind = 0;
  bool open = true;
};

using Order = std::vector<OrderItem>;

}  // namespace Plumo

// "HO_JUICE" 2, "HO_TOWEL" 1, any other name 0.
std::int32_t HandObjectKindFromName(const std::string& name);

/*
 * Builds open order items from a name or from a device type id, filling in the matching half from
 * the type table.
 */
#include "game/club/OrderItem.h"

#include "game/data/DeviceTypes.h"

namespace Plumo {

OrderItem OrderItem::FromName(const std::string& name) {
  OrderItem item;
  item.name = name;
  item.deviceType = DeviceTypeFromName(name);
  // Hand objects are tried after device types, so an item that names a device keeps kind 0.
  if (item.deviceType == kNoDevice) item.handObjectKind = HandObjectKindFromName(name);
  return item;
}

OrderItem OrderItem::FromType(std::int32_t type) {
  OrderItem item;
  item.name = DeviceTypeName(type);
  item.deviceType = type;
  return item;
}

}  // namespace Plumo

std::int32_t HandObjectKindFromName(const std::string& name) {
  if (name == "HO_JUICE") return 2;
  if (name == "HO_TOWEL") return 1;
  return 0;
}

// Orders for test clients: give one by device types, read back the open types.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/club/Client.h"

namespace clubtest {

// Gives the client an order of open items of these device types.
inline void GiveOrder(Plumo::Client& client, const std::vector<std::int32_t>& types) {
  client.order = std::make_unique<Plumo::Order>();
  for (const std::int32_t t : types) client.order->push_back(Plumo::OrderItem::FromType(t));
}

// An order of those types, the closed ones given by a negative type.
inline std::unique_ptr<Plumo::Order> OrderOf(const std::vector<std::int32_t>& types) {
  auto order = std::make_unique<Plumo::Order>();
  for (const std::int32_t t : types) {
    order->push_back(Plumo::OrderItem::FromType(t < 0 ? -t : t));
    order->back().open = t >= 0;
  }
  return order;
}

// The device types of the client's open items.
inline std::vector<std::int32_t> OpenTypes(const Plumo::Client& client) {
  std::vector<std::int32_t> types;
  if (client.order)
    for (const Plumo::OrderItem& item : *client.order)
      if (item.open) types.push_back(item.deviceType);
  return types;
}

}  // namespace clubtest

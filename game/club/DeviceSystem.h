// Stand-in for the level's device registry: the work-speed bonus, the staff-call queue with its
// marker picture, the lookup by type and the sale-price rise, as the device base calls them.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class TDevice;

class DeviceSystem {
 public:
  static constexpr const char* kTickPicture = "data/objects/tick";

  // Loads the queue marker picture.
  DeviceSystem();

  // The first device of that type, or none.
  TDevice* FindDeviceOfKind(std::int32_t typeId) const;
  // The device's place in the staff-call queue, -1 when absent.
  std::int32_t FindInStaffQueue(const TDevice* device) const;
  void RaiseSalePrices() { ++salePriceRaises; }

  bool workSpeedBonusOn = false;
  std::int32_t workSpeedBonus = 0;
  SharedItemRef<PlumoImage> tickImage;
  std::vector<TDevice*> staffQueue;  // not owned
  std::vector<TDevice*> devices;     // not owned here
  std::int32_t salePriceRaises = 0;
};

}  // namespace Plumo

// What the factory knows of each device type id: the kind it builds, the looping work sound, and
// whether the kind shows its state signs and may stand for sale.
#pragma once

#include <cstdint>

namespace Plumo {
class TDevice;
}

namespace gameSystem {

// Builds the kind of a type at (x, y) on the drawing layer, laid out by its loader.
using DeviceCreator = Plumo::TDevice* (*)(std::int32_t type, std::int32_t x, std::int32_t y,
                                          std::int32_t layer);

// The creator of a type id; null for the free places and the ids that build nothing.
DeviceCreator FindDeviceCreator(std::int32_t type);
// The work sound path (without extension) of a type id; null for the silent kinds.
const char* DeviceWorkSound(std::int32_t type);
// The exercise kinds and the towel table show the broken, staff-wanted and for-sale signs.
bool DeviceShowsSigns(std::int32_t type);
// The exercise kinds and the juice and towel tables may stand for sale.
bool DeviceMayBeForSale(std::int32_t type);

}  // namespace gameSystem

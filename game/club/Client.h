// Stand-in for the club's client: the device animation folders the picture loader asks for, the
// waiting flag and the drawing offsets the device base uses.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {

class Client {
 public:
  // The client's animation folder for the device kind ("devices/bike"), empty for kinds without
  // a client animation.
  static std::string GetDeviceAnimFolder(std::int32_t deviceType);

  // The client type's drawing offset on a device of that type.
  std::int32_t GetDeviceOffsetX(std::int32_t) const { return deviceOffsetX; }
  std::int32_t GetDeviceOffsetY(std::int32_t) const { return deviceOffsetY; }

  // Patience runs only while it is set; the device clears it while it works.
  bool waiting = false;
  std::int32_t deviceOffsetX = 0;
  std::int32_t deviceOffsetY = 0;
};

}  // namespace Plumo

// Stand-in for the club's client: only the device animation folders the picture loader asks for.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {

class Client {
 public:
  // The client's animation folder for the device kind ("devices/bike"), empty for kinds without
  // a client animation.
  static std::string GetDeviceAnimFolder(std::int32_t deviceType);
};

}  // namespace Plumo

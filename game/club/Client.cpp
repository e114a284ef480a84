#include "game/club/Client.h"

namespace Plumo {

std::string Client::GetDeviceAnimFolder(std::int32_t deviceType) {
  switch (deviceType) {
    case 1:
      return "devices/armsWeight";
    case 2:
      return "devices/bike";
    case 3:
      return "devices/boxingRobot";
    case 4:
      return "devices/hammer";
    case 5:
      return "devices/jump";
    case 6:
      return "devices/legsWeight";
    case 7:
      return "devices/relaxChair";
    case 8:
      return "devices/rock";
    case 9:
      return "devices/runningTrack";
    case 10:
      return "devices/walkingTrack";
    case 19:
      return "devices/bath";
    case 20:
      return "devices/dance";
    default:
      return {};
  }
}

}  // namespace Plumo

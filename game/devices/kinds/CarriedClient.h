// What the player carries, as the device kinds that take a dropped client ask for it.
#pragma once

#include <cstdint>

namespace Plumo {
class Client;
class TDevice;
}  // namespace Plumo

namespace gameSystem {

// The client the player carries in the device's level; null when none is carried or the device
// has no level or client manager.
Plumo::Client* CarriedClient(const Plumo::TDevice& device);
// The player holds an object of the hand kind in the device's level.
bool Carries(const Plumo::TDevice& device, std::int32_t handKind);

}  // namespace gameSystem

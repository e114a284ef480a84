// The client the player carries, as the device kinds that take a dropped client ask for it.
#pragma once

namespace Plumo {
class Client;
class TDevice;
}  // namespace Plumo

namespace gameSystem {

// The client the player carries in the device's level; null when none is carried or the device
// has no level or client manager.
Plumo::Client* CarriedClient(const Plumo::TDevice& device);

}  // namespace gameSystem

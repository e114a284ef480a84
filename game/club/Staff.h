// Stand-in for a staff member: a device with its walking body, the dispatch flags, the home spot
// and the walk to a device, as the device base, the registry and the walking graph use them.
#pragma once

#include <cstdint>

#include "game/club/TBody.h"
#include "game/club/TDevice.h"

namespace Plumo {

class Staff : public TDevice {
 public:
  // The walking body the staff member owns.
  class sBody : public TBody {
   public:
    ~sBody() override = default;
  };

  Staff() { typeId = 28; }
  ~Staff() override = default;

  // Walks along the graph's route from one device to the other.
  void GoTo(TDevice* from, TDevice* to);
  // A robot's rest timer restarts when it is made available.
  void SetAvailable(bool value);
  // Forgets the dispatch: sent, dispatched and the idle count.
  void ClearStaffLinks() {
    sent = false;
    dispatched = false;
    idleTicks = 0;
  }

  bool available = true;
  bool sent = false;
  bool isRobotTrainer = false;
  bool isRobotFixer = false;
  bool isRobot = false;
  float homeX = 0.0f, homeY = 0.0f;
  bool atDevice = false;
  sBody body;
  bool dispatched = false;
  TDevice* targetDevice = nullptr;
  // Updates since the staff member last worked.
  std::int32_t idleTicks = 0;
};

}  // namespace Plumo

// Stand-in for the device kinds until their own classes land: one 128 x 128 kind that does what
// the club asks of every kind, simply: it starts work when a client who wants it lands, steps the
// work, ends it for the client, is bought when clicked for sale and calls staff when clicked.
#pragma once

#include <cstdint>

#include "game/club/TDevice.h"

namespace gameSystem {

class StandInDevice : public Plumo::TDevice {
 public:
  static constexpr std::int32_t kSize = 128;
  static constexpr std::int32_t kWorkLength = 1000;
  static constexpr std::int32_t kLayer = 6;

  // Lays the device out at (x, y) with the given type.
  StandInDevice(std::int32_t type, std::int32_t px, std::int32_t py);
  ~StandInDevice() override = default;

  void StartUse() override;
  void Update() override;
  // Buys it, or queues a repair or trainer call.
  void MouseDown() override;
  void CancelStaffCall() override;
};

}  // namespace gameSystem

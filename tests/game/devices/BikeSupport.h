// A bike placed by the factory at (100, 200), and clients seated on it.
#pragma once

#include <vector>

#include "game/devices/kinds/deviceBike.h"
#include "tests/game/devices/DeviceBench.h"

namespace devicetest {

class BikeBench : public DeviceBench {
 protected:
  void SetUp() override {
    DeviceBench::SetUp();
    bike = Place<gameSystem::deviceBike>("DEVICE_BIKE", 100, 200);
    ASSERT_NE(bike, nullptr);
  }
  // A client who has taken its order and reached the bike, with open items of these types.
  Plumo::Client& Seat(const std::vector<std::int32_t>& types) {
    Plumo::Client& c = NewClient(types);
    c.orderTaken = true;
    c.thinkingDone = true;
    c.landed = true;
    c.device = bike;
    bike->client = &c;
    return c;
  }
  // Ticks until the running cycle (or the one the first tick starts) has ended.
  int RunCycle(int limit = 5000) {
    int ticks = 0;
    do {
      bike->Update();
      ++ticks;
    } while (bike->working && ticks < limit);
    return ticks;
  }
  // The bike broken now (classic level 5).
  void Break() {
    Play(Plumo::GameMode::Classic, 5);
    bike->useCount = bike->wearLimit;
  }

  gameSystem::deviceBike* bike = nullptr;
};

}  // namespace devicetest

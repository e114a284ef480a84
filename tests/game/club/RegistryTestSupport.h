// A level stand-in whose registry owns the devices a test places, with a staff manager.
#pragma once

#include <memory>
#include <vector>

#include "game/club/Client.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "tests/game/club/ClientOrderSupport.h"
#include "tests/game/club/DeviceTestSupport.h"

namespace clubtest {

class RegistryTest : public DeviceTest {
 public:
  // A device that is broken now (classic level 5).
  static void Break(Plumo::TDevice& d) {
    Play(Plumo::GameMode::Classic, 5);
    d.useCount = d.wearLimit;
  }

 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    Level().staffManager = &mStaff;
    mStaff.game = &Level();
  }
  void TearDown() override {
    for (Plumo::TDevice* d : mRegistry.devices) delete d;
    mRegistry.devices.clear();
    mRegistry.staffQueue.clear();
    DeviceTest::TearDown();
  }

  // A device of that type at (x, y), 128 x 128, walking point at its bottom-right corner.
  Device* Place(int type, float x = 0.0f, float y = 0.0f) {
    auto* d = new Device();
    d->typeId = type;
    d->x = x;
    d->y = y;
    d->width = 128;
    d->height = 128;
    d->walkPointX = x + 128.0f;
    d->walkPointY = y + 128.0f;
    mRegistry.devices.push_back(d);
    return d;
  }
  // A staff member standing at (x, y).
  Plumo::Staff* Hire(float x, float y) {
    auto* s = new Plumo::Staff();
    s->x = x;
    s->y = y;
    mStaff.staff.push_back(s);
    return s;
  }
  Plumo::Staff_manager mStaff{nullptr};
};

}  // namespace clubtest

// A level with a staff place, a work device and the staff tables: staff members are hired through
// the level's own staff manager.
#pragma once

#include <memory>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "game/data/TXML_params.h"
#include "tests/game/club/DeviceTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace clubtest {

// A placed bonus whose effect is switched by the test (the freeze bonus).
class Switched : public Plumo::TDevice {
 public:
  explicit Switched(int type) { typeId = type; }
  bool IsWorking() override { return on; }
  bool on = true;
};

class StaffTest : public DeviceTest {
 protected:
  static constexpr float kSpeed = 2.5f;

  void SetUp() override {
    DeviceTest::SetUp();
    mParams.staffScale = 1.0;
    mParams.staffSpeeds = {kSpeed};
    for (std::size_t a = 0; a < Plumo::TXML_params::kStaffAnims; ++a) {
      mParams.staffRects[a].assign(Plumo::TXML_params::kStaffLooks, {2, 4, 64, 112});
      mParams.staffCels[a].assign(Plumo::TXML_params::kStaffLooks, {4, 8});
    }
    Plumo::TInstances::Instance().Params = &mParams;
    Level();
    mPlace = AddDevice(Plumo::DeviceSystem::kTypeStaffPlace, 100.0f, 200.0f);
    mPlace->clickPriority = 5;
    mWork = AddDevice(1, 400.0f, 300.0f);
    mWork->walkPointX = 450.0f;
    mWork->walkPointY = 420.0f;
  }
  void TearDown() override {
    mGame.reset();
    for (Plumo::TDevice* d : mRegistry.devices) delete d;
    mRegistry.devices.clear();
    mRegistry.staffQueue.clear();
    DeviceTest::TearDown();
  }

  template <class Kind = Device>
  Kind* AddDevice(int type, float x, float y) {
    auto* d = new Kind();
    d->typeId = type;
    d->x = x;
    d->y = y;
    mRegistry.devices.push_back(d);
    return d;
  }
  Plumo::Staff_manager& Manager() { return *Level().staffManager; }
  // A staff member hired at the staff place.
  Plumo::Staff* Hire() {
    Manager().HireStaff(mPlace);
    return Manager().staff.back();
  }
  // A picture of cols x rows cels of 64 x 112.
  Plumo::PlumoImage* Sheet(int cols, int rows) {
    auto image = std::make_unique<Plumo::PlumoImage>();
    image->Create(64 * cols, 112 * rows);
    image->SetNumCols(cols);
    image->SetNumRows(rows);
    mPictures.push_back(std::move(image));
    return mPictures.back().get();
  }

  Plumo::TXML_params mParams{Plumo::TXML_params::NoLoad{}};
  std::vector<std::unique_ptr<Plumo::PlumoImage>> mPictures;
  Device* mPlace = nullptr;
  Device* mWork = nullptr;
};

}  // namespace clubtest

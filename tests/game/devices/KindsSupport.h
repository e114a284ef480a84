// The exercise kinds made one by one with pictures the test owns: the bar background and the
// broken sign of odd sizes (so that their halves truncate), and the kind's own sheets.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "game/devices/kinds/deviceBike.h"
#include "game/devices/kinds/deviceJumpingRope.h"
#include "game/devices/kinds/deviceKinds.h"
#include "game/devices/kinds/deviceTracks.h"
#include "tests/game/devices/DeviceBench.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace devicetest {

class KindsBench : public DeviceBench {
 protected:
  // The bar background is 61 x 11, the broken sign 41 x 37.
  static constexpr int kBarWidth = 61, kBarHeight = 11, kSignWidth = 41, kSignHeight = 37;

  void SetUp() override {
    DeviceBench::SetUp();
    bar = Picture(kBarWidth, kBarHeight);
    sign = Picture(kSignWidth, kSignHeight);
  }
  Plumo::PlumoImage* Picture(int width, int height, int columns = 1, int rows = 1) {
    auto image = std::make_unique<Plumo::PlumoImage>();
    image->Create(width, height);
    image->SetNumCols(columns);
    image->SetNumRows(rows);
    mPictures.push_back(std::move(image));
    return mPictures.back().get();
  }
  // A kind of that type laid out at (x, y) with the bench's bar and sign, owned by the
  // registry; null for a type that is not an exercise kind.
  gameSystem::deviceExercise* Make(int type, int x = 100, int y = 200) {
    gameSystem::deviceExercise* d = nullptr;
    switch (type) {
      case 1:
        d = Load<gameSystem::deviceArmWeight>(x, y);
        break;
      case 2:
        d = Load<gameSystem::deviceBike>(x, y);
        break;
      case 3:
        d = Load<gameSystem::deviceBoxingRobot>(x, y);
        break;
      case 4:
        d = Load<gameSystem::deviceHammer>(x, y);
        break;
      case 5:
        d = Load<gameSystem::deviceJumpingRope>(x, y);
        break;
      case 6:
        d = Load<gameSystem::deviceLegsWeight>(x, y);
        break;
      case 8:
        d = Load<gameSystem::deviceRockClimber>(x, y);
        break;
      case 9:
        d = Load<gameSystem::deviceRunningTrack>(x, y);
        break;
      case 10:
        d = Load<gameSystem::deviceWalkingTrack>(x, y);
        break;
      case 19:
        d = Load<gameSystem::deviceBallsBath>(x, y);
        break;
      case 20:
        d = Load<gameSystem::deviceDanceCentral>(x, y);
        break;
      default:
        return nullptr;
    }
    d->typeId = type;
    Registry().devices.push_back(d);
    return d;
  }
  // A client who has taken its order and reached the device, with open items of these types.
  Plumo::Client& Seat(Plumo::TDevice* device, const std::vector<std::int32_t>& types) {
    Plumo::Client& c = NewClient(types);
    c.orderTaken = true;
    c.thinkingDone = true;
    c.landed = true;
    c.device = device;
    device->client = &c;
    return c;
  }
  // Ticks until the running cycle (or the one the first tick starts) has ended.
  static int RunCycle(Plumo::TDevice* device, int limit = 5000) {
    int ticks = 0;
    do {
      device->Update();
      ++ticks;
    } while (device->working && ticks < limit);
    return ticks;
  }

  static constexpr int kExerciseTypes[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 19, 20};

  Plumo::PlumoImage* bar = nullptr;
  Plumo::PlumoImage* sign = nullptr;
  std::vector<std::unique_ptr<Plumo::PlumoImage>> mPictures;

 private:
  template <class Kind>
  Kind* Load(int x, int y) {
    auto* d = new Kind();
    testsupport::PointAt(d->scaleBackImage, bar);
    testsupport::PointAt(d->brokenSign, sign);
    d->Load(x, y, 6);
    return d;
  }
};

}  // namespace devicetest

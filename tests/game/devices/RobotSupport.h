// The robots on the device bench: a sound manager that also records stops and releases and
// fails on a negative id, robots loaded at a home point, and a bike to send them to.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/devices/kinds/deviceBike.h"
#include "game/devices/robots/robotFixer.h"
#include "game/devices/robots/robotTrainer.h"
#include "tests/game/devices/DeviceBench.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace devicetest {

class RobotSoundManager : public audiotest::RecordingSoundManager {
 public:
  explicit RobotSoundManager(testsupport::CallLog& log) : RecordingSoundManager(log), mLog(log) {}
  void PlaySample(std::uint32_t id) override {
    Check(id);
    RecordingSoundManager::PlaySample(id);
  }
  using RecordingSoundManager::PlaySample;
  void StopSample(std::uint32_t id) override {
    Check(id);
    mLog.add(testsupport::makeCall("StopSample", double(id)));
    SoundManager::StopSample(id);
  }
  void ReleaseSample(std::uint32_t id) override {
    Check(id);
    mLog.add(testsupport::makeCall("ReleaseSample", double(id)));
    SoundManager::ReleaseSample(id);
  }
  bool IsSamplePlaying(std::uint32_t id) override {
    Check(id);
    return RecordingSoundManager::IsSamplePlaying(id);
  }

 private:
  static void Check(std::uint32_t id) {
    if (id >= kSampleCount) ADD_FAILURE() << "sample id " << static_cast<std::int32_t>(id);
  }
  testsupport::CallLog& mLog;
};

class RobotBench : public DeviceBench {
 protected:
  void SetUp() override {
    DeviceBench::SetUp();
    auto sounds = std::make_unique<RobotSoundManager>(mCalls);
    mSounds = sounds.get();
    mApp->mSoundManager = std::move(sounds);
    bar.Create(61, 11);
    bike = Place<gameSystem::deviceBike>("DEVICE_BIKE", 100, 200);
  }
  // A robot loaded with its home at (hx, hy), owned by the staff manager.
  template <class Robot>
  Robot* Make(float hx = 500.0f, float hy = 300.0f) {
    auto* robot = new Robot();
    robot->homeX = hx;
    robot->homeY = hy;
    testsupport::PointAt(robot->scaleBackImage, &bar);
    robot->LoadAnimations(-1);
    Level().staffManager->staff.push_back(robot);
    return robot;
  }
  // Ticks until the robot leaves that state (at most limit).
  static int TicksIn(Plumo::FlyingRobot* robot, std::int32_t state, int limit = 5000) {
    int ticks = 0;
    while (robot->state == state && ticks < limit) {
      robot->Update();
      ++ticks;
    }
    return ticks;
  }
  // The bike broken and called for repair (classic level 5).
  void BreakBike() {
    Play(Plumo::GameMode::Classic, 5);
    bike->useCount = bike->wearLimit;
    bike->repairCalled = true;
    Registry().AddToStaffQueue(bike);
  }

  Plumo::PlumoImage bar;
  gameSystem::deviceBike* bike = nullptr;
};

}  // namespace devicetest

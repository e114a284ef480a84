// A device of no particular kind on a level stand-in, with the play position, the tutorial and
// the registry reset for each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "game/club/Client.h"
#include "game/club/DeviceSystem.h"
#include "game/club/Staff.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace clubtest {

class Device : public Plumo::TDevice {};

// A placed fan whose effect runs or not.
class Fan : public Plumo::TDevice {
 public:
  explicit Fan(bool on) : mOn(on) { typeId = kTypeFan; }
  bool IsWorking() override { return mOn; }

 private:
  bool mOn;
};

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Plumo::TInstances::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
    testsupport::ResetTutorial();
    Play(Plumo::GameMode::Classic, 1);
  }
  void TearDown() override { Plumo::TInstances::ResetForTests(); }

  // Classic mode at that level, or another mode.
  static void Play(Plumo::GameMode mode, int levelNumber = 1) {
    Plumo::Levels_Manager::Instance().SetMode(mode);
    Plumo::Levels_Manager::Instance().SetLevel(levelNumber);
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
  }
  // A level stand-in with a registry and a task list; devices made after it belong to it.
  TGame& Level() {
    if (!mGame) {
      mGame = std::make_unique<TGame>(nullptr);
      mGame->deviceSystem = &mRegistry;
      mGame->taskList = &mTasks;
      mTasks.game = mGame.get();
      // Re-sorts are counted from here on, not those of the construction.
      mGame->sortRequests = 0;
    }
    return *mGame;
  }

  Plumo::DeviceSystem mRegistry;
  Plumo::TaskList mTasks{nullptr};
  std::unique_ptr<TGame> mGame;
};

}  // namespace clubtest

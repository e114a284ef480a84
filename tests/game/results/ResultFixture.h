// What every result-screen test stands on: the build folder as the working and program folder,
// an application with its image cache, classic mode, and a level made from a record of our own
// with five open tasks. App is the application type (the game's own where a test needs its tables).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/levelsSystem.h"
#include "platform/seams/Seams.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/game/TaskTestSupport.h"

namespace resulttest {

template <class App>
class ResultFixtureOn : public testing::Test {
 protected:
  ResultFixtureOn() {
    mOldDir = std::filesystem::current_path();
    // Pictures are named below the build folder, the layout below the program's folder.
    const std::filesystem::path build = std::filesystem::path(VANTOREL_DATA_DIR).parent_path();
    std::filesystem::current_path(build);
    UseProgramFolder(build.string());
    mApp.mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
    Plumo::Levels_Manager::ResetForTests();
    Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
    mRecord.levelScore = 10;
    mRecord.smileScore = 3;
    mRecord.goldScore = 140;
    mRecord.silverScore = 40;
    mRecord.scorePerSecond = 1;
    mGame = std::make_unique<TGame>(nullptr);
    mGame->record = &mRecord;
    tasktest::SetTaskCount(mTasks, 5);
    mGame->taskList = &mTasks;
    mTasks.game = mGame.get();
  }
  ~ResultFixtureOn() override {
    mGame.reset();
    mApp.mSharedImageCache.reset();
    Plumo::Levels_Manager::ResetForTests();
    UseProgramFolder("");
    std::filesystem::current_path(mOldDir);
  }

  static void UseProgramFolder(const std::string& folder) {
    platform::setModuleFileName(folder.empty() ? std::string() : folder + "/vantorel");
    KMiscTools::refreshDataPath();
  }

  testsupport::RecordingRendererScope mRenderer;
  App mApp;
  std::filesystem::path mOldDir;
  gameSystem::levelsSystem::LevelRecord mRecord;
  Plumo::TaskList mTasks{nullptr};
  std::unique_ptr<TGame> mGame;
};

using ResultFixture = ResultFixtureOn<Plumo::PlumoAppBase>;

}  // namespace resulttest

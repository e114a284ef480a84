// A headless application for the main menu's tests: a shared picture cache over the recording
// renderer, the profile in a temporary folder and the shipped layout file from the source tree.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/TInstances.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDataHome.h"

namespace menutest {

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(mOldDir, sizeof mOldDir), nullptr);
    ASSERT_EQ(chdir(VANTOREL_SOURCE_DIR), 0);
    Plumo::TInstances::ResetForTests();
    GamePlay::Profile::Instance().ForgetForTests();
    gameSystem::bonusSystem::UseForTests("{}");
    mApp = std::make_unique<Plumo::PlumoAppBase>();
    mApp->mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
  }
  void TearDown() override {
    mMenus.clear();
    mApp.reset();
    KMiscTools::clearDrawingThread();
    Plumo::TInstances::ResetForTests();
    ASSERT_EQ(chdir(mOldDir), 0);
  }

  GameScreens::MainMenu& NewMenu() {
    mMenus.push_back(std::make_unique<GameScreens::MainMenu>(nullptr));
    return *mMenus.back();
  }

  testsupport::TempDataHome mHome;
  testsupport::RecordingRendererScope mRenderer;
  std::unique_ptr<Plumo::PlumoAppBase> mApp;
  std::vector<std::unique_ptr<GameScreens::MainMenu>> mMenus;
  char mOldDir[4096] = {};
};

}  // namespace menutest

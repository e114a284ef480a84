// The game application on an assembled data tree, its logos closed and its loading finished, for
// the tests that draw screens of it. Skips the test without a display.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/data/Profile.h"
#include "game/shell/GameApp.h"
#include "game/shell/TInstances.h"
#include "tests/support/app/AppHarness.h"

namespace testsupport {

using GameAppHarness = AppHarness<Plumo::GameApp>;

// Callers return when the test was skipped or failed: `if (IsSkipped() || HasFatalFailure())`.
inline void OpenLoadedGameApp(std::unique_ptr<GameAppHarness>& harness, const char* dataTree) {
  Plumo::StartupStep = 0;
  Plumo::TInstances::ResetForTests();
  GamePlay::Profile::Instance().ForgetForTests();
  AppHarnessOptions options;
  options.dataTree = dataTree;
  harness = std::make_unique<GameAppHarness>(options);
  if (!harness->hasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(harness->initResult());
  (*harness)->OnActorClosed(L"", 0);  // the logos closed: the loading thread starts
  ASSERT_TRUE(harness->finishLoading());
}

}  // namespace testsupport

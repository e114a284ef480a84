// A headless game shell for the game manager and in-game widget tests: an application with its
// widget manager, the Stage in it, a fresh profile in a temporary per-user folder, settings
// tables with a few stages and comics, and passes that update the tree and then delete what was
// queued, as the run loop does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/data/bonusSystem.h"
#include "game/data/levelsSystem.h"
#include "game/devices/bonus_ui/BonusLayouts.h"
#include "game/map/Map.h"
#include "game/shell/Stage.h"
#include "game/shell/StageActor.h"
#include "game/shell/TInstances.h"
#include "game/shell/TransitionFade.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDataHome.h"

namespace gameflowtest {

inline std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

class GameShellFixture : public ::testing::Test {
 protected:
  GameShellFixture() : mParams(Plumo::TXML_params::NoLoad{}) {
    ProfileHome();
    mApp.mWidgetManager = std::make_unique<Plumo::WidgetManager>(&mApp);
    Plumo::TInstances::ResetForTests();
    gameSystem::bonusSystem::UseForTests("{}");
    Plumo::Levels_Manager::ResetForTests();
    Plumo::TInstances::Instance().Params = &mParams;
    // Eight stages of ten levels; the last level is 80.
    for (int stage = 0; stage < 8; ++stage)
      mParams.levels.push_back({stage * 10 + 1, stage * 10 + 10});
    mParams.gameCompleteLevel = 80;
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.AddUser(L"Tester");
    profile.CommitLevelValues();
    profile.CreateUser(L"Tester");
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    stage.PendingOperation = GameTheater::Stage::kNothing;
    stage.RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
    stage.SetGameManager(nullptr);
    Manager().AddWidget(&stage);
    // Level records for every level of the three modes, so that levels start.
    gameSystem::levelsSystem::ResetForTests();
    std::string levels = R"({"Levels": {)";
    for (int n = 0; n < 80; ++n) {
      if (n > 0) levels += ",";
      levels += "\"" + std::to_string(n) + R"(": {"tasks": [{"TASK_SERVE": 3}]})";
    }
    levels += "}}";
    for (int mode = 0; mode < 3; ++mode)
      gameSystem::levelsSystem::Instance().LoadFromText(mode, levels, "levels.json");
    // A map file without points, so that maps can be built.
    Plumo::Map::SetFileForTests(
        platform::utf8ToUtf16(mMapFolder.write("map.json", R"({"Map": {}})")));
    // The map's bonus panel reads the shipped layout files.
    gameSystem::SetBonusLayoutFolderForTests(platform::utf8ToUtf16(VANTOREL_SOURCE_DIR));
  }

  ~GameShellFixture() override {
    // As at shutdown: the loop has ended, the Stage goes, then the queue is deleted.
    mApp.mRunLoopEnded = true;
    // A fade still running is removed, which queues it.
    while (Transitions::TransitionFade* fade = Fade()) Manager().RemoveWidget(fade);
    Manager().RemoveWidget(&GameTheater::Stage::Instance());
    mApp.DeleteQueuedObjects();
    GameTheater::Stage::Instance().SetGameManager(nullptr);
    Plumo::TInstances::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
    Plumo::Map::SetFileForTests(L"");
    gameSystem::SetBonusLayoutFolderForTests(L"");
    gameSystem::levelsSystem::ResetForTests();
  }

  Plumo::WidgetManager& Manager() { return *mApp.mWidgetManager; }
  GamePlay::Profile& Profile() { return GamePlay::Profile::Instance(); }
  Plumo::Levels_Manager& Levels() { return Plumo::Levels_Manager::Instance(); }
  GameTheater::Stage& Stage() { return GameTheater::Stage::Instance(); }

  // One update of the tree, then the deferred deletions.
  void Pass() {
    Manager().UpdateFrame();
    mApp.DeleteQueuedObjects();
  }
  // Passes until no fade runs (at most three seconds of updates).
  void Settle() {
    for (int i = 0; i < 300 && Fade() != nullptr; ++i) Pass();
    ASSERT_EQ(Fade(), nullptr);
  }

  Transitions::TransitionFade* Fade() {
    for (Plumo::Widget* w : Manager().mChildren) {
      if (auto* fade = dynamic_cast<Transitions::TransitionFade*>(w)) return fade;
    }
    return nullptr;
  }

  // The Stage's actor names, bottom first.
  std::vector<std::string> ActorNames() {
    std::vector<std::string> names;
    for (const GameTheater::StageActor& a : Stage().GetActors())
      names.push_back(Narrow(a.GetName()));
    return names;
  }
  std::string TopName() {
    return Stage().GetActors().empty() ? std::string()
                                       : Narrow(Stage().GetActors().back().GetName());
  }
  template <class T>
  T* TopWidget() {
    return Stage().GetActors().empty() ? nullptr
                                       : dynamic_cast<T*>(Stage().GetActors().back().GetWidget());
  }

  // A level's first tick opens its intro board; closing it with 5 starts play.
  void CloseIntro() {
    if (TopName() == "Statistic") Stage().CloseTopActor(5, 0);
  }

  // The profile store keeps the folder it was first made with: one per process.
  static void ProfileHome() { static testsupport::TempDataHome home; }

  testsupport::TempFolder mMapFolder;
  Plumo::PlumoAppBase mApp;
  Plumo::TXML_params mParams;
};

}  // namespace gameflowtest

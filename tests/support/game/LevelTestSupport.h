// A running level for the level object's tests: the headless game shell with small level tables
// of the three modes, a real in-game widget on the Stage, a seeded generator, a fixed clock and a
// log sink that keeps the level's lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/data/levelsSystem.h"
#include "game/results/Statistic.h"
#include "game/shell/Stage.h"
#include "game/shell/StageActor.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "platform/seams/Seams.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/game/FixedClock.h"

namespace leveltest {

// Level 1 of every mode: gold 90 s, silver 150 s, no devices and no tasks; level 2 has one task.
inline std::string LevelTable() {
  const std::string level =
      R"("scores": {"goldTime": 90, "silverTime": 150, "goldScore": 140, "silverScore": 40},
      "properties": {"levelScore": 10, "smileScore": 3, "scorePerSecond": 1, "startMoney": 100,
                     "smilesLimit": 8, "staffAtStart": 1, "staffMax": 2})";
  return R"({"Levels": {"0": {)" + level + R"(, "devices": [], "tasks": []},
      "1": {)" +
         level + R"(, "devices": [], "tasks": [{"TASK_SERVE": 3}]}}})";
}

// A device that notes the ids handed to it.
class Station : public Plumo::TDevice {
 public:
  void Reserve(std::int32_t id) override { reserved.push_back(id); }
  std::vector<std::int32_t> reserved;
};

// The headless shell: an application with its widget manager, the Stage in it, a fresh profile
// in a temporary per-user folder and settings tables read from nothing.
class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture() : mParams(Plumo::TXML_params::NoLoad{}) {
    static testsupport::TempDataHome home;
    mApp.mWidgetManager = std::make_unique<Plumo::WidgetManager>(&mApp);
    Plumo::TInstances::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
    Plumo::TInstances::Instance().Params = &mParams;
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.AddUser(L"Tester");
    profile.CommitLevelValues();
    profile.CreateUser(L"Tester");
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    stage.PendingOperation = GameTheater::Stage::kNothing;
    stage.RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
    stage.SetGameManager(nullptr);
    Manager().AddWidget(&stage);
  }
  ~ShellFixture() override {
    mApp.mRunLoopEnded = true;
    Manager().RemoveWidget(&GameTheater::Stage::Instance());
    mApp.DeleteQueuedObjects();
    Plumo::TInstances::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
  }

  Plumo::WidgetManager& Manager() { return *mApp.mWidgetManager; }
  GamePlay::Profile& Profile() { return GamePlay::Profile::Instance(); }
  Plumo::Levels_Manager& Levels() { return Plumo::Levels_Manager::Instance(); }
  GameTheater::Stage& Stage() { return GameTheater::Stage::Instance(); }
  std::string TopName() {
    if (Stage().GetActors().empty()) return std::string();
    const std::wstring& name = Stage().GetActors().back().GetName();
    return std::string(name.begin(), name.end());
  }

  Plumo::PlumoAppBase mApp;
  Plumo::TXML_params mParams;
};

class LevelFixture : public ShellFixture {
 protected:
  LevelFixture() {
    gameSystem::levelsSystem::ResetForTests();
    for (int mode = 0; mode < 3; ++mode)
      gameSystem::levelsSystem::Instance().LoadFromText(mode, LevelTable(), "levels.json");
    Plumo::GetGlobalRand().SRand(20261214);
    testsupport::FixEngineClock(5000);
    Plumo::SetGameLogSink([this](const std::string& line) {
      if (line.rfind("TGame", 0) == 0) lines.push_back(line);
    });
  }
  ~LevelFixture() override {
    Plumo::SetGameLogSink({});
    testsupport::ReleaseEngineClock();
    Finish();
    gameSystem::levelsSystem::ResetForTests();
  }

  // Takes every actor off the Stage and deletes the widget with its level.
  void Finish() {
    if (!mWidget) return;
    while (!Stage().GetActors().empty()) Stage().CloseTopActor(0, 0);
    mApp.DeleteQueuedObjects();
    mWidget.reset();
  }

  // The level of that mode and number, built by its widget shown as "Game".
  TGame* Start(Plumo::GameMode mode, int number = 1,
               int requested = GameTheater::Stage::kNoRequestedLevel) {
    Levels().SetMode(mode);
    Levels().SetLevel(number);
    Stage().RequestedLevel = requested;
    Finish();
    lines.clear();
    mWidget = std::make_unique<Plumo::TGameWidget>();
    Stage().ShowActor(L"Game", mWidget.get(), &mListener, true, 0);
    return mWidget->GetLevel();
  }
  // Ticks (and one frame step each) as the run loop gives them.
  void Run(int ticks, float dt = 1.0f) {
    for (int i = 0; i < ticks; ++i) {
      Manager().UpdateFrame();
      Manager().UpdateFrameF(dt);
      mApp.DeleteQueuedObjects();
    }
  }
  // The first tick opens the intro; closing it starts play.
  TGame* Play(Plumo::GameMode mode, int number = 1) {
    TGame* level = Start(mode, number);
    Run(1);
    if (TopName() == "Statistic") Stage().CloseTopActor(Plumo::Statistic::kIntroClosed, 0);
    return level;
  }

  // Records the closing of the "Game" actor.
  class ClosingListener : public GameTheater::StageListener {
   public:
    void OnActorClosed(std::wstring, std::int32_t result) override { results.push_back(result); }
    std::vector<std::int32_t> results;
  };

  std::vector<std::string> lines;
  ClosingListener mListener;
  std::unique_ptr<Plumo::TGameWidget> mWidget;
};

}  // namespace leveltest

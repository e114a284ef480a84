// The result screen shown on the Stage as the level shows it, with its close reports logged, and
// stepped as the main loop steps it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/widgets/WidgetManager.h"
#include "game/results/Statistic.h"
#include "game/shell/Stage.h"
#include "tests/game/results/ResultFixture.h"

namespace resulttest {

struct ClosedLog : GameTheater::StageListener {
  void OnActorClosed(std::wstring name, std::int32_t result) override {
    closes.push_back({std::string(name.begin(), name.end()), result});
  }
  std::vector<std::pair<std::string, std::int32_t>> closes;
};

template <class App>
class OnStage : public ResultFixtureOn<App> {
 protected:
  OnStage() {
    this->mApp.mWidgetManager = std::make_unique<Plumo::WidgetManager>(&this->mApp);
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    stage.PendingOperation = GameTheater::Stage::kNothing;
    this->mApp.mWidgetManager->AddWidget(&stage);
  }
  ~OnStage() override {
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    while (!stage.GetActors().empty()) stage.CloseTopActor(0, 0);
    stage.PendingOperation = GameTheater::Stage::kNothing;
    this->mApp.mWidgetManager->RemoveWidget(&stage);
    this->mApp.mRunLoopEnded = true;
    this->mApp.DeleteQueuedObjects();
  }

  // The screen for the letter, shown on the Stage as the level shows it.
  Plumo::Statistic& Show(char letter) {
    this->mGame->stateLetter = letter;
    mScreen = new Plumo::Statistic(this->mGame.get());
    GameTheater::Stage::Instance().ShowActor(L"Statistic", mScreen, &mLog, false, 0);
    return *mScreen;
  }
  // Fixed steps, each followed by a frame step, as the main loop runs them.
  void Run(int steps) {
    for (int i = 0; i < steps && mLog.closes.empty(); ++i) {
      mScreen->Update();
      if (mLog.closes.empty()) mScreen->UpdateF(1.0f);
    }
  }
  // Lets a Stage fade run through the widget manager until it has removed itself.
  void FinishFade() {
    Plumo::WidgetManager& manager = *this->mApp.mWidgetManager;
    for (int i = 0; i < 1000 && manager.mChildren.size() > 1; ++i) manager.UpdateFrame();
    this->mApp.DeleteQueuedObjects();
  }
  // Closes every actor, deletes them and forgets their reports.
  void CloseAll() {
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    while (!stage.GetActors().empty()) stage.CloseTopActor(0, 0);
    this->mApp.DeleteQueuedObjects();
    mLog.closes.clear();
  }

  Plumo::Statistic* mScreen = nullptr;  // the Stage's; deleted at the end of the pass
  ClosedLog mLog;
};

}  // namespace resulttest

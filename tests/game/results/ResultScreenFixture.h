// What the result screen's drawing tests on the game window stand on: the game application
// loaded from the assembled data tree, a level of our own with three tasks and a best time, the
// screen shown on the Stage and stepped as the loop steps it, and the shipped pictures' pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/levelsSystem.h"
#include "game/results/Statistic.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameManager.h"
#include "game/shell/Stage.h"
#include "tests/support/FramePng.h"
#include "tests/support/PngPixels.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/game/LoadedGameApp.h"
#include "tests/support/game/TaskTestSupport.h"

namespace resultscreen {

using Plumo::GameMode;
using Plumo::Statistic;

inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;
inline constexpr int kBackground = 0x40;  // grey level of every channel
// One byte of a pixel: 0 red, 1 green, 2 blue, 3 alpha.
inline int Channel(std::uint32_t pixel, int n) {
  return static_cast<int>((pixel >> (8 * n)) & 0xFFu);
}

// A shipped picture's pixels, in the frame's byte order.
struct Picture : testsupport::PngPixels {
  bool Opaque(int x, int y) const { return Channel(At(x, y), 3) == 255; }
};

inline Picture LoadPicture(const std::string& name) {
  return {testsupport::LoadPngPixels(std::string(VANTOREL_DATA_DIR) + "/" + name + ".png")};
}

class ResultScreenTest : public ::testing::Test {
 protected:
  // A task of the level's list with its icon from the data tree.
  struct TaskSpec {
    std::int32_t kind, target, param;
    const char* icon;
  };
  // The level's tasks become these, in order.
  void SetTasks(const std::vector<TaskSpec>& tasks) {
    mTasks.tasks.clear();
    for (const TaskSpec& t : tasks) {
      Plumo::TaskRecord& task = tasktest::AddTask(mTasks, t.kind, t.target, t.param);
      task.icon = Plumo::LoadClubPicture(t.icon);
      task.deviceIcon = task.icon;
    }
  }

  void SetUp() override {
    testsupport::OpenLoadedGameApp(mHarness, VANTOREL_DATA_DIR);
    if (IsSkipped() || HasFatalFailure()) return;
    // The opening page's first-time tutorial has its own tests.
    GamePlay::Profile::Instance().SetBool(L"STATISTIC_FIRST_TUTORIAL", true);
    GamePlay::Profile::Instance().SetInteger(L"Level", 3);
    // As after the main menu: no level picked on the map, so level 3 is the one shown.
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
    Plumo::Levels_Manager::Instance().SetLevel(3);
    mRecord.levelScore = 10;
    mRecord.smileScore = 3;
    mRecord.goldScore = 140;
    mRecord.silverScore = 40;
    mRecord.scorePerSecond = 1;
    mGame = std::make_unique<TGame>(nullptr);
    mGame->record = &mRecord;
    SetTasks({{Plumo::TASK_SERVE, 12, 0, "data/tasks/clients"},
              {Plumo::TASK_SELL, 5, 1, "data/tasks/foods/DEVICE_TOWEL"},
              {Plumo::TASK_TRAIN, 8, 2, "data/tasks/devices/DEVICE_RUNNING_TRACK"}});
    mGame->taskList = &mTasks;
    mTasks.game = mGame.get();
    mGame->smiles = 12;
    mGame->elapsed = 37250;
    mGame->goldTime = 42000;
    mGame->silverTime = 60000;
    mGame->stars = 4;
    // The level's best time, handed over by the map.
    mManager.BestTime = 4150;
    mManager.BestTimeHolder = L"Player";
    GameTheater::Stage::Instance().SetGameManager(&mManager);
  }
  void TearDown() override {
    GameTheater::Stage::Instance().SetGameManager(nullptr);
    if (mHarness && mHarness->hasDisplay()) {
      GameTheater::Stage& stage = GameTheater::Stage::Instance();
      while (stage.GetActors().size() > mBaseActors) stage.CloseTopActor(0, 0);
      (*mHarness)->DeleteQueuedObjects();
    }
    mGame.reset();
    mHarness.reset();
  }

  Plumo::WidgetManager& Manager() { return *(*mHarness)->mWidgetManager; }

  // Shows the widget on the Stage above what the start-up left there.
  template <class W>
  W& Show(W* widget) {
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    if (mBaseActors == 0) mBaseActors = stage.GetActors().size();
    stage.ShowActor(L"Review", widget, nullptr, false, 0);
    mShown = widget;
    return *widget;
  }
  Statistic& ShowScreen(char letter, GameMode mode = GameMode::Classic) {
    Plumo::Levels_Manager::Instance().SetMode(mode);
    mGame->stateLetter = letter;
    return Show(new Statistic(mGame.get()));
  }
  void Close() {
    GameTheater::Stage::Instance().CloseTopActor(0, 0);
    (*mHarness)->DeleteQueuedObjects();
    mShown = nullptr;
  }
  // Update passes of the widget tree, each with the frame step before it, as the loop runs them.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      Manager().UpdateFrameF(1.0f);
      Manager().UpdateFrame();
    }
  }
  // The shown widget with its children over the grey background; the frame read back and saved.
  std::vector<std::uint32_t> Review(const std::string& name) {
    Plumo::Graphics g;
    g.SetColor(Plumo::Color(kBackground, kBackground, kBackground, 255));
    g.FillRect(0, 0, kWidth, kHeight);
    Plumo::ModalFlags flags;
    flags.mIsOver = true;
    flags.mOverFlags = Plumo::DrawFlag;
    mShown->DrawAll(flags, &g);
    std::vector<std::uint32_t> frame = mHarness->frame();
    const std::string folder =
        testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/results");
    EXPECT_TRUE(testsupport::saveFramePng(frame, kWidth, kHeight, folder + "/" + name + ".png"));
    return frame;
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& frame, int x, int y) {
    return frame[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  }

  testsupport::TempDataHome mHome;
  Plumo::GameManager mManager{'m'};
  std::unique_ptr<testsupport::AppHarness<Plumo::GameApp>> mHarness;
  gameSystem::levelsSystem::LevelRecord mRecord;
  Plumo::TaskList mTasks{nullptr};
  std::unique_ptr<TGame> mGame;
  Plumo::Widget* mShown = nullptr;
  std::size_t mBaseActors = 0;
};

}  // namespace resultscreen

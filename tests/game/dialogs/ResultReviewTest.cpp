// The level result screen and the relax dialogs drawn from the assembled data tree on the game
// window: each page read back, checked where its pixels are known and saved as a review picture
// into build/review/results/.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/FadeAnim.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/levelsSystem.h"
#include "game/map/Statistic.h"
#include "game/map/TRelax_restart_sure.h"
#include "game/map/relaxStageInfo.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "tests/support/FramePng.h"
#include "tests/support/PixelReadback.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/game/LoadedGameApp.h"
#include "tests/support/game/TaskTestSupport.h"

namespace {

using Plumo::GameMode;
using Plumo::Statistic;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::uint32_t kBackground = 0xFF404040u;  // RGBA bytes, red lowest

class ResultReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::OpenLoadedGameApp(mHarness, VANTOREL_DATA_DIR);
    if (IsSkipped() || HasFatalFailure()) return;
    // The opening page's first-time tutorial has its own tests.
    GamePlay::Profile::Instance().SetBool(L"STATISTIC_FIRST_TUTORIAL", true);
    GamePlay::Profile::Instance().SetInteger(L"Level", 3);
    Plumo::Levels_Manager::Instance().SetLevel(3);
    mRecord.levelScore = 10;
    mRecord.smileScore = 3;
    mRecord.goldScore = 140;
    mRecord.silverScore = 40;
    mRecord.scorePerSecond = 1;
    mGame = std::make_unique<TGame>(nullptr);
    mGame->record = &mRecord;
    tasktest::AddTask(mTasks, Plumo::TASK_SERVE, 12);
    tasktest::AddTask(mTasks, Plumo::TASK_SELL, 5, 1);
    tasktest::AddTask(mTasks, Plumo::TASK_TRAIN, 8, 2);
    mGame->taskList = &mTasks;
    mGame->smiles = 12;
    mGame->elapsed = 37250;
    mGame->goldTime = 42000;
    mGame->silverTime = 60000;
    mGame->stars = 4;
  }
  void TearDown() override {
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
    g.SetColor(Plumo::Color(0x40, 0x40, 0x40, 255));
    g.FillRect(0, 0, kWidth, kHeight);
    Plumo::ModalFlags flags;
    flags.mIsOver = true;
    flags.mOverFlags = Plumo::DrawFlag;
    mShown->DrawAll(flags, &g);
    std::vector<std::uint32_t> frame = testsupport::readFrame(kWidth, kHeight);
    const std::string folder = std::string(VANTOREL_DATA_DIR) + "/../review/results";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(testsupport::saveFramePng(frame, kWidth, kHeight, folder + "/" + name + ".png"));
    return frame;
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& frame, int x, int y) {
    return frame[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  }

  testsupport::TempDataHome mHome;
  std::unique_ptr<testsupport::AppHarness<Plumo::GameApp>> mHarness;
  gameSystem::levelsSystem::LevelRecord mRecord;
  Plumo::TaskList mTasks;
  std::unique_ptr<TGame> mGame;
  Plumo::Widget* mShown = nullptr;
  std::size_t mBaseActors = 0;
};

TEST_F(ResultReviewTest, OpeningPage) {
  Statistic& s = ShowScreen('i');
  Steps(600);
  ASSERT_TRUE(s.mPanelTween->IsFinished());
  const std::vector<std::uint32_t> frame = Review("opening_page");
  (void)frame;

  s.MouseMove(550, 230);
  Steps(200);
  EXPECT_TRUE(s.mInfoOpened);
  Review("opening_page_zone_window");
}

TEST_F(ResultReviewTest, ClassicBoards) {
  Statistic& gold = ShowScreen('G');
  // The time bonus starts counting with the first counting item.
  for (int i = 0; i < 2000 && !gold.mBonusCounting; ++i) Steps(1);
  Steps(10);
  Review("gold_mid_count");
  Steps(2000);
  Review("gold_at_rest");
  Close();
  for (const auto& [letter, name] : {std::pair{'S', "silver"}, {'N', "none"}}) {
    ShowScreen(letter);
    Steps(2000);
    Review(name);
    Close();
  }
}

TEST_F(ResultReviewTest, SmallPanels) {
  struct Case {
    char letter;
    GameMode mode;
    const char* name;
  };
  for (const Case& c :
       {Case{'U', GameMode::Survival, "survival"}, Case{'U', GameMode::Relax, "relax"},
        Case{'l', GameMode::Classic, "lost"}}) {
    ShowScreen(c.letter, c.mode);
    Steps(600);
    Review(c.name);
    Close();
  }
}

TEST_F(ResultReviewTest, RelaxDialogs) {
  Show(new Plumo::TRelax_restart_sure());
  Steps(600);
  Review("relax_restart");
  Close();
  for (int mode : {0, 1, 2}) {
    Show(new Plumo::relaxStageInfo(mode, mode == 0 ? 1500 : 2));
    Steps(600);
    Review("unlock_mode_" + std::to_string(mode));
    Close();
  }
}

}  // namespace

// The level result screen and the relax dialogs drawn from the assembled data tree on the game
// window: each page read back, checked where its pixels are known (against the shipped pictures)
// and saved as a review picture into build/review/results/.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/images/KImage.h"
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
constexpr int kBackground = 0x40;  // grey level of every channel
// The veils' maximum: level 100 drawn at 15 more, black over the background.
constexpr int kVeilAlpha = 115;
constexpr std::uint32_t kVeiled = 0x010101u * (kBackground * (255 - kVeilAlpha) / 255);

int Channel(std::uint32_t pixel, int n) { return static_cast<int>((pixel >> (8 * n)) & 0xFFu); }

// Red, green and blue each within the tolerance.
::testing::AssertionResult Near(std::uint32_t got, std::uint32_t want, int tolerance) {
  for (int n = 0; n < 3; ++n) {
    if (std::abs(Channel(got, n) - Channel(want, n)) > tolerance)
      return ::testing::AssertionFailure()
             << std::hex << "got 0x" << (got & 0xFFFFFFu) << ", want 0x" << (want & 0xFFFFFFu);
  }
  return ::testing::AssertionSuccess();
}

// A shipped picture's pixels, in the frame's byte order.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool Opaque(int x, int y) const { return Channel(At(x, y), 3) == 255; }
};

Picture LoadPicture(const std::string& name) {
  std::ifstream in(std::string(VANTOREL_DATA_DIR) + "/" + name + ".png", std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  Picture picture;
  KImage image;
  if (bytes.empty() ||
      !image.decode(K_IMAGE_PNG, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
    return picture;
  picture.width = image.getWidth();
  picture.height = image.getHeight();
  picture.pixels.assign(image.getPixels(), image.getPixels() + picture.width * picture.height);
  return picture;
}

class ResultReviewTest : public ::testing::Test {
 protected:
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
    g.SetColor(Plumo::Color(kBackground, kBackground, kBackground, 255));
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
  // At rest the panel stands at its layout place, moved down by its resting offset.
  const int px = s.mPanelTween->mX;
  const int py = s.mPanelTween->mY + s.mPanelBaseY;
  const Picture panel = LoadPicture("statistic/tasks");
  const Picture cup = LoadPicture("statistic/gold_cup");
  const Picture portrait = LoadPicture("statistic/daisy/daisy_intro");
  ASSERT_GT(panel.width, 0);
  ASSERT_GT(cup.width, 0);
  ASSERT_GT(portrait.width, 0);
  // Bare panel, left of the task box and below the portrait.
  ASSERT_TRUE(panel.Opaque(30, 330));
  EXPECT_TRUE(Near(At(frame, px + 30, py + 330), panel.At(30, 330), 1));
  // The gold cup, a fifth of its size, centred on its point: its middle shows the cup, a point
  // that the full-size cup would cover shows the panel.
  const int cupX = px + s.mIntroGoldCupPos.x;
  const int cupY = s.mIntroGoldCupPos.y;
  ASSERT_TRUE(cup.Opaque(cup.width / 2, cup.height / 2));
  EXPECT_TRUE(Near(At(frame, cupX, cupY), cup.At(cup.width / 2, cup.height / 2), 12));
  const int above = cupY - cup.height / 4;
  EXPECT_TRUE(Near(At(frame, cupX, above), panel.At(cupX - px, above - py), 1));
  // The advisor at its screen place, over everything but the sparkles.
  const int faceX = portrait.width / 2;
  const int faceY = portrait.height / 3;
  ASSERT_TRUE(portrait.Opaque(faceX, faceY));
  EXPECT_TRUE(
      Near(At(frame, s.mPortraitX + faceX, s.mPortraitY + faceY), portrait.At(faceX, faceY), 1));
  // The veil at its maximum over the background, away from the panel and the sparkles.
  EXPECT_TRUE(Near(At(frame, 5, 5), kVeiled, 1));
  EXPECT_TRUE(Near(At(frame, kWidth - 5, kHeight - 5), kVeiled, 1));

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
    const std::vector<std::uint32_t> frame = Review("unlock_mode_" + std::to_string(mode));
    EXPECT_TRUE(Near(At(frame, 5, 5), kVeiled, 1)) << "mode " << mode;
    Close();
  }
}

}  // namespace

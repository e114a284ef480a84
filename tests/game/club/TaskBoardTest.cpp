// The HUD task board: its glow, its label, its click, and the tasks as the board shows them in
// classic and in survival on the recording drawing context.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "game/club/TaskList.h"
#include "game/club/Task_UI_tablo.h"
#include "game/data/TXML_params.h"
#include "tests/game/club/DeviceTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/game/TaskTestSupport.h"

namespace {

using Call = testsupport::RecordingPlumoGraphics::Call;
using Plumo::PlumoImage;
using tasktest::AddTask;
using testsupport::PointAt;

class TaskBoardTest : public clubtest::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    mParams.taskUI_x = 10;
    mParams.taskUI_y = 250;
    mParams.taskUIPic = {0, 0, 141, 280};
    mParams.textsTask = {80, 262};
    mParams.taskUICoords = {{18, 292}, {18, 324}, {18, 356}, {18, 388}};
    mParams.taskUITextCoords = {{56, 300}, {56, 332}, {56, 364}, {56, 396}};
    mParams.taskUICheckCoords = {{128, 296}, {128, 328}, {128, 360}, {128, 392}};
    Plumo::TInstances::Instance().Params = &mParams;
    Level();
  }
  PlumoImage* Picture(int width, int height, int columns = 1, int rows = 1) {
    auto image = std::make_unique<PlumoImage>();
    image->Create(width, height);
    image->SetNumCols(columns);
    image->SetNumRows(rows);
    mPictures.push_back(std::move(image));
    return mPictures.back().get();
  }
  std::vector<Call> Texts() const {
    std::vector<Call> texts;
    for (const Call& c : g.Only("Text"))
      if (c.args.size() > 3 && c.args[3] == 0) texts.push_back(c);
    return texts;
  }

  testsupport::RecordingPlumoGraphics g;
  std::vector<std::unique_ptr<PlumoImage>> mPictures;
  Plumo::TXML_params mParams{Plumo::TXML_params::NoLoad{}};
};

TEST_F(TaskBoardTest, SetUpFromTheSettings) {
  Plumo::Task_UI_tablo board;
  board.Init();
  EXPECT_FLOAT_EQ(board.x, 10.0f);
  EXPECT_FLOAT_EQ(board.y, 250.0f);
  EXPECT_EQ(board.GetRect(), Plumo::Rect(10, 250, 141, 280));
  EXPECT_EQ(board.clickPriority, 101);
  EXPECT_EQ(board.images.size(), 2u);
  EXPECT_EQ(board.glowPictures.size(), 1u);
  EXPECT_EQ(board.glowStep, 10);
}

TEST_F(TaskBoardTest, GlowsAfterAThousandIdleTicksFiveTimesThenRests) {
  Plumo::Task_UI_tablo board;
  board.Init();
  for (int i = 0; i < 999; ++i) board.Update();
  EXPECT_FALSE(board.glowing);
  std::vector<int> alphas;
  int ticks = 0;
  do {
    board.Update();
    if (alphas.empty() || alphas.back() != board.glowAlpha) alphas.push_back(board.glowAlpha);
  } while (board.glowing && ++ticks < 2000);
  EXPECT_FALSE(board.glowing);
  EXPECT_EQ(board.idleTicks, 0);
  ASSERT_GE(alphas.size(), 52u);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(alphas[i], 10 * (i + 1));  // 10 ... 260
  EXPECT_EQ(alphas[52], -10);                                       // then down to -10
  // Five rises to 260 and five falls to -10.
  EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 260), 5);
  EXPECT_EQ(std::count(alphas.begin(), alphas.end(), -10), 5);
  // Quiet again for another thousand ticks.
  board.Update();
  EXPECT_FALSE(board.glowing);
}

TEST_F(TaskBoardTest, ProgressDuringTheGlowResetsTheIdleCountButNotTheGlow) {
  Plumo::Task_UI_tablo board;
  board.Init();
  AddTask(mTasks, Plumo::TASK_SERVE, 5);
  for (int i = 0; i < 1010; ++i) board.Update();
  ASSERT_TRUE(board.glowing);
  mTasks.AddProgress(Plumo::TASK_SERVE, 1);
  board.Update();
  EXPECT_EQ(board.idleTicks, 0);
  EXPECT_FALSE(mTasks.changed);
  EXPECT_TRUE(board.glowing);
  int ticks = 0;
  while (board.glowing && ++ticks < 2000) board.Update();
  EXPECT_EQ(board.glowPhase, 0);
  EXPECT_LT(ticks, 2000);
}

TEST_F(TaskBoardTest, DrawsItsGlowAndItsLabel) {
  Plumo::Task_UI_tablo board;
  board.Init();
  PlumoImage* glow = Picture(148, 296);
  PointAt(board.glowPictures[0], glow);
  board.Draw(g);
  EXPECT_TRUE(g.Only("Image").empty());
  board.glowing = true;
  board.glowAlpha = 120;
  board.Draw(g);
  const std::vector<Call> images = g.Only("Image");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].image, glow);
  EXPECT_EQ(images[0].args, (std::vector<int>{7, 242}));
  EXPECT_EQ(images[0].color.GetAlpha(), 120);
  EXPECT_TRUE(images[0].tint);
  const std::vector<Call> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].args[0], 80);
  EXPECT_EQ(texts[1].args[1], 262);
}

TEST_F(TaskBoardTest, AClickStopsTheLevelForTheDialog) {
  Plumo::Task_UI_tablo board;
  board.Init();
  mGame->stopped = 0;
  mGame->stateLetter = 'i';
  board.MouseDown();
  EXPECT_EQ(mGame->stopped, 1);
  EXPECT_EQ(mGame->stateLetter, 'p');
  EXPECT_EQ(mGame->cursorChanged, 1);
}

TEST_F(TaskBoardTest, ClassicBoardShowsCountersOfOpenTasksAndTicksOfDoneOnes) {
  PlumoImage* icon = Picture(64, 64);
  PlumoImage* tick = Picture(28, 28);
  PointAt(mTasks.tickPicture, tick);
  Plumo::TaskRecord& open = AddTask(mTasks, Plumo::TASK_SERVE, 5);
  open.counter = 3;
  PointAt(open.icon, icon);
  Plumo::TaskRecord& done = AddTask(mTasks, Plumo::TASK_REPAIR, 2);
  done.done = true;
  done.counter = 2;
  PointAt(done.icon, icon);
  AddTask(mTasks, Plumo::TASK_MONEY, 100);  // no icon: nothing drawn for it, no failure
  mTasks.DrawBoard(g);

  const std::vector<Call> icons = g.Only("Transform");
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_FLOAT_EQ(icons[0].x, 10 + 18 + 16 + 11);
  EXPECT_FLOAT_EQ(icons[0].y, 250 + 292 + 16 + 12);
  EXPECT_FLOAT_EQ(icons[0].matrix.m[0][0], 0.5f);
  EXPECT_FLOAT_EQ(icons[1].y, 250 + 324 + 16 + 12);
  const std::vector<Call> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);  // the open task and the money task
  EXPECT_EQ(texts[0].text, L"3/5");
  EXPECT_EQ(texts[0].args[0], 10 + 56);
  EXPECT_EQ(texts[0].args[1], 250 + 300);
  EXPECT_EQ(texts[1].text, L"0/100");
  const std::vector<Call> ticks = g.Only("Image");
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].image, tick);
  EXPECT_EQ(ticks[0].args, (std::vector<int>{10 + 128, 250 + 328}));
  EXPECT_EQ(ticks[0].color.GetAlpha(), 255);
}

TEST_F(TaskBoardTest, ClassicReminderGlowsBehindAnOpenIcon) {
  PlumoImage* glow = Picture(64, 64);
  PointAt(mTasks.glowPicture, glow);
  Plumo::TaskRecord& task = AddTask(mTasks, Plumo::TASK_SERVE, 5);
  task.reminderIdle = 2000;
  task.reminderAlpha = 80;
  mTasks.DrawBoard(g);
  const std::vector<Call> drawn = g.Only("Transform");
  ASSERT_EQ(drawn.size(), 1u);  // the glow; the task has no icon
  EXPECT_EQ(drawn[0].image, glow);
  EXPECT_FLOAT_EQ(drawn[0].x, 10 + 18 + 16 - 5);
  EXPECT_FLOAT_EQ(drawn[0].y, 250 + 292 + 16 + 2);
  EXPECT_EQ(drawn[0].color.GetAlpha(), 80);
}

// Outside classic each task owns a block of three rows: its counter, "/" and target stacked 30 px
// left of the text points, its icon and tick beside the middle row; no two tasks share a row.
TEST_F(TaskBoardTest, OutsideClassicEachTaskStacksItsNumbersInABlockOfItsOwn) {
  constexpr int kRows = 9;
  mParams.taskUICoords.clear();
  mParams.taskUITextCoords.clear();
  mParams.taskUICheckCoords.clear();
  for (int r = 0; r < kRows; ++r) {
    mParams.taskUICoords.push_back({18, 292 + 20 * r});
    mParams.taskUITextCoords.push_back({56, 300 + 20 * r});
    mParams.taskUICheckCoords.push_back({128, 296 + 20 * r});
  }
  PlumoImage* icon = Picture(64, 64);
  PlumoImage* tick = Picture(28, 28);
  PointAt(mTasks.tickPicture, tick);
  for (const Plumo::GameMode mode : {Plumo::GameMode::Survival, Plumo::GameMode::Relax}) {
    for (const int count : {2, 3}) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", " << count);
      Play(mode);
      mTasks.tasks.clear();
      g.mCalls.clear();
      for (int t = 0; t < count; ++t) {
        Plumo::TaskRecord& task = AddTask(mTasks, Plumo::TASK_SERVE, 20 + t);
        task.counter = t;
        task.done = t == 1;
        PointAt(task.icon, icon);
      }
      mTasks.DrawBoard(g);

      const std::vector<Call> texts = Texts();
      const std::vector<Call> icons = g.Only("Transform");
      const std::vector<Call> ticks = g.Only("Image");
      ASSERT_EQ(texts.size(), 3u * count);
      ASSERT_EQ(icons.size(), static_cast<std::size_t>(count));
      ASSERT_EQ(ticks.size(), 1u);
      for (int t = 0; t < count; ++t) {
        SCOPED_TRACE(t);
        const int top = 250 + 300 + 20 * 3 * t;
        const int alpha = t == 1 ? 150 : 255;
        const std::wstring shown[] = {std::to_wstring(t == 1 ? 21 : t), L"/",
                                      std::to_wstring(20 + t)};
        for (int k = 0; k < 3; ++k) {
          const Call& c = texts[3 * t + k];
          EXPECT_EQ(c.text, shown[k]);
          EXPECT_EQ(c.args[0], 10 + 56 - 30);
          EXPECT_EQ(c.args[1], top + 20 * k);
          EXPECT_EQ(c.color.GetAlpha(), alpha);
        }
        EXPECT_FLOAT_EQ(icons[t].y, 250 + 292 + 20 * (3 * t + 1) + 16 + 12);
      }
      EXPECT_EQ(ticks[0].args, (std::vector<int>{10 + 128 - 30, 250 + 296 + 20 * 4}));
    }
  }
}

TEST_F(TaskBoardTest, ShortLayoutArraysSkipTheirTasks) {
  Play(Plumo::GameMode::Survival);
  mParams.taskUITextCoords.resize(3);
  for (int i = 0; i < 4; ++i) AddTask(mTasks, Plumo::TASK_SERVE, 5);
  mTasks.DrawBoard(g);
  EXPECT_EQ(Texts().size(), 3u);  // only the first task's block of three rows is there
}

}  // namespace

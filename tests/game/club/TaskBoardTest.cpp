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

// Checks the board's timing by counting Update calls, and its looks by reading the draw calls
// recorded in g. Task_UI_tablo handles the glow, the label and the click, while
// TaskList::DrawBoard draws the task rows. SetUp lays out four rows 32 pixels apart and publishes
// mParams through TInstances before it builds the level. Row points are relative to the board's
// corner at (10, 250), so expected positions are written as sums. The label point is used as it
// stands.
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
  // mPictures owns the image, so the returned pointer stays good until the test ends, even when
  // the vector grows.
  PlumoImage* Picture(int width, int height, int columns = 1, int rows = 1) {
    auto image = std::make_unique<PlumoImage>();
    image->Create(width, height);
    image->SetNumCols(columns);
    image->SetNumRows(rows);
    mPictures.push_back(std::move(image));
    return mPictures.back().get();
  }
  // Keeps text calls whose fourth argument is 0. Other text calls are recorded too, such as those
  // that only measure, and would upset the counts.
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
  // The corner comes from taskUI_x and taskUI_y, the size from the last two numbers of taskUIPic.
  EXPECT_EQ(board.GetRect(), Plumo::Rect(10, 250, 141, 280));
  EXPECT_EQ(board.clickPriority, 101);
  EXPECT_EQ(board.images.size(), 2u);
  EXPECT_EQ(board.glowPictures.size(), 1u);
  EXPECT_EQ(board.glowStep, 10);
}

TEST_F(TaskBoardTest, GlowsAfterAThousandIdleTicksFiveTimesThenRests) {
  Plumo::Task_UI_tablo board;
  board.Init();
  // One short of the limit: the thousandth Update, the first in the loop below, starts the glow.
  for (int i = 0; i < 999; ++i) board.Update();
  EXPECT_FALSE(board.glowing);
  std::vector<int> alphas;
  int ticks = 0;
  do {
    board.Update();
    // Only changes are noted, so an alpha held for several ticks appears once and the indices
    // below count steps, not ticks.
    if (alphas.empty() || alphas.back() != board.glowAlpha) alphas.push_back(board.glowAlpha);
  } while (board.glowing && ++ticks < 2000);
  EXPECT_FALSE(board.glowing);
  EXPECT_EQ(board.idleTicks, 0);
  ASSERT_GE(alphas.size(), 52u);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(alphas[i], 10 * (i + 1));  // 10 ... 260
  // The peak of 260 is at index 25; falling to -10 takes 27 steps of 10, which gives index 52.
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
  // The glow starts on the thousandth update, so after 1010 it is well under way but far from
  // done.
  for (int i = 0; i < 1010; ++i) board.Update();
  ASSERT_TRUE(board.glowing);
  // Progress marks the list as changed. The board's next Update sees the mark, clears it and sets
  // the idle count to 0.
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
  // The glow picture is present, but nothing is drawn from it while glowing is false. The label is
  // drawn all the same.
  board.Draw(g);
  EXPECT_TRUE(g.Only("Image").empty());
  board.glowing = true;
  board.glowAlpha = 120;
  board.Draw(g);
  const std::vector<Call> images = g.Only("Image");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].image, glow);
  // The glow is larger than the board, so it starts 3 pixels left of and 8 above the corner: 10 -
  // 3 and 250 - 8.
  EXPECT_EQ(images[0].args, (std::vector<int>{7, 242}));
  EXPECT_EQ(images[0].color.GetAlpha(), 120);
  EXPECT_TRUE(images[0].tint);
  const std::vector<Call> texts = Texts();
  // Both Draw calls add a label, one each, so index 1 is the label of the second.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].args[0], 80);
  EXPECT_EQ(texts[1].args[1], 262);
}

TEST_F(TaskBoardTest, AClickStopsTheLevelForTheDialog) {
  Plumo::Task_UI_tablo board;
  board.Init();
  // Starting values that differ from the expected ones, so the checks can't pass unless the click
  // changes them.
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
  // Board corner 10, row 18, then 16 for half of the icon as drawn (64 pixels at scale 0.5 is 32),
  // then a fixed 11: 55 in all.
  EXPECT_FLOAT_EQ(icons[0].x, 10 + 18 + 16 + 11);
  EXPECT_FLOAT_EQ(icons[0].y, 250 + 292 + 16 + 12);
  EXPECT_FLOAT_EQ(icons[0].matrix.m[0][0], 0.5f);
  EXPECT_FLOAT_EQ(icons[1].y, 250 + 324 + 16 + 12);
  const std::vector<Call> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);  // the open task and the money task
  EXPECT_EQ(texts[0].text, L"3/5");
  EXPECT_EQ(texts[0].args[0], 10 + 56);
  EXPECT_EQ(texts[0].args[1], 250 + 300);
  // The done task in the second row has no counter text, so the second text recorded belongs to
  // the third row.
  EXPECT_EQ(texts[1].text, L"0/100");
  const std::vector<Call> ticks = g.Only("Image");
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].image, tick);
  // The tick uses the check point of the done task's own row, the second: (138, 578).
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
  // A task without an icon still gets its reminder glow, so the two are drawn independently.
  ASSERT_EQ(drawn.size(), 1u);  // the glow; the task has no icon
  EXPECT_EQ(drawn[0].image, glow);
  // Built up like the icon's position, but shifted by -5 and 2 instead of 11 and 12, giving (39,
  // 560).
  EXPECT_FLOAT_EQ(drawn[0].x, 10 + 18 + 16 - 5);
  EXPECT_FLOAT_EQ(drawn[0].y, 250 + 292 + 16 + 2);
  EXPECT_EQ(drawn[0].color.GetAlpha(), 80);
}

// In every mode each task keeps a row of its own: its counter and target on one line at its
// text point, its icon beside it, a done task's tick at its check point.
TEST_F(TaskBoardTest, EveryModeShowsEachTaskOnOneLineOfItsOwnRow) {
  PlumoImage* icon = Picture(64, 64);
  PlumoImage* tick = Picture(28, 28);
  PointAt(mTasks.tickPicture, tick);
  for (const Plumo::GameMode mode :
       {Plumo::GameMode::Classic, Plumo::GameMode::Survival, Plumo::GameMode::Relax}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Play(mode);
    // Tasks and recorded calls from the mode before are dropped, or the counts below would add up
    // over the three modes.
    mTasks.tasks.clear();
    g.mCalls.clear();
    const std::int32_t kinds[] = {Plumo::TASK_SERVE, Plumo::TASK_MONEY, Plumo::TASK_REPAIR};
    const int targets[] = {20, 200, 2};
    const int counters[] = {0, 50, 2};
    for (int t = 0; t < 3; ++t) {
      Plumo::TaskRecord& task = AddTask(mTasks, kinds[t], targets[t]);
      task.counter = counters[t];
      // Only the last task is done: it swaps its counter line for a tick, so two texts and one
      // tick are expected beside three icons.
      task.done = t == 2;
      PointAt(task.icon, icon);
    }
    mTasks.DrawBoard(g);

    const std::vector<Call> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    const std::wstring lines[] = {L"0/20", L"50/200"};
    for (int t = 0; t < 2; ++t) {
      EXPECT_EQ(texts[t].text, lines[t]);
      EXPECT_EQ(texts[t].args[0], 10 + 56);
      // Rows are 32 pixels apart, so the second line is at 250 + 332.
      EXPECT_EQ(texts[t].args[1], 250 + 300 + 32 * t);
      EXPECT_EQ(texts[t].color.GetAlpha(), 255);
    }
    const std::vector<Call> icons = g.Only("Transform");
    ASSERT_EQ(icons.size(), 3u);
    for (int t = 0; t < 3; ++t) {
      EXPECT_FLOAT_EQ(icons[t].x, 10 + 18 + 16 + 11);
      EXPECT_FLOAT_EQ(icons[t].y, 250 + 292 + 32 * t + 16 + 12);
    }
    const std::vector<Call> ticks = g.Only("Image");
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].args, (std::vector<int>{10 + 128, 250 + 360}));
  }
}

TEST_F(TaskBoardTest, ShortLayoutArraysSkipTheirTasks) {
  Play(Plumo::GameMode::Survival);
  // Three points for four tasks: the board must check the array's length for each row and pass
  // over the task that has none.
  mParams.taskUITextCoords.resize(3);
  for (int i = 0; i < 4; ++i) AddTask(mTasks, Plumo::TASK_SERVE, 5);
  mTasks.DrawBoard(g);
  EXPECT_EQ(Texts().size(), 3u);  // the fourth task has no text point
}

}  // namespace

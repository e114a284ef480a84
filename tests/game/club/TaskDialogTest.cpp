// The task dialog over a running level (opening fade, OK, the level running on or staying
// stopped) and the shared task list drawing of the dialog ('T') and the result screen ('S').
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "framework/images/PlumoImage.h"
#include "game/club/TaskList.h"
#include "game/club/Task_UI_tablo.h"
#include "game/club/Task_dialog.h"
#include "game/club/UI_folder_manager.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/club/LevelTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/game/TaskTestSupport.h"

namespace leveltest {
namespace {

using Call = testsupport::RecordingPlumoGraphics::Call;
using Plumo::PlumoImage;
using tasktest::AddTask;
using testsupport::PointAt;

// Follows the task dialog from the click that opens it to the level running again, and checks the
// list drawing it shares with the result screen. A click on the board stops the level and opens
// the dialog; once the dialog has a result, the widget removes it on the next tick and decides
// whether the level goes on. The drawing tests use WithTasks to give a level the fixture's own
// list, then compare the calls kept by Drawn. In the layout arrays set by the constructor, index 0
// serves the open task and index 1 the done one.
class TaskDialogTest : public LevelFixture {
 protected:
  TaskDialogTest() {
    mParams.taskDialogTitleText = {300, 124};
    mParams.taskDialogTask = {{40, 150}, {40, 230}};
    mParams.taskDialogCurrNum = {{450, 190}, {450, 270}};
    mParams.taskDialogNum = {{530, 190}, {530, 270}};
    mParams.taskDialogCheck = {{470, 162}, {470, 242}};
    mParams.taskDialogText = {{110, 150, 300, 64}, {110, 230, 300, 64}};
    mParams.statisticTasks = {{336, 300}, {336, 356}};
    mParams.statisticTasksNum = {{672, 316}, {672, 372}};
    mParams.statisticTasksText = {{392, 302, 250, 44}, {392, 358, 250, 44}};
  }
  // A running level with one open and one done task, both with an icon.
  TGame* WithTasks(Plumo::GameMode mode = Plumo::GameMode::Classic) {
    TGame* level = Play(mode, 2);
    // The list and the level are linked both ways: the level draws from mTasks, and mTasks, built
    // without a game, needs the level set as its own.
    level->taskList = &mTasks;
    mTasks.game = level;
    mIcon.Create(64, 64);
    Plumo::TaskRecord& open = AddTask(mTasks, Plumo::TASK_SERVE, 5);
    open.counter = 3;
    PointAt(open.icon, &mIcon);
    Plumo::TaskRecord& done = AddTask(mTasks, Plumo::TASK_TRAIN, 2, 2);
    done.done = true;
    done.counter = 2;
    // The training task is given a device and takes its picture from deviceIcon, where the serving
    // task uses icon.
    PointAt(done.deviceIcon, &mIcon);
    return level;
  }
  static std::vector<Call> Drawn(const testsupport::RecordingPlumoGraphics& g) {
    std::vector<Call> drawn;
    for (const Call& c : g.mCalls) {
      // A fourth argument of -1 marks a call that only measures text. It puts nothing on the
      // screen and is left out, so the order of the rest is the order of drawing.
      const bool measure = c.name == "Text" && c.args.size() > 3 && c.args[3] == -1;
      if ((c.name == "Text" && !measure) || c.name == "Image" || c.name == "Transform")
        drawn.push_back(c);
    }
    return drawn;
  }
  Plumo::Task_dialog* OpenByBoard(TGame* level) {
    // The board is expected as folder 1; the cast gives null if some other kind of folder is
    // there.
    auto* board = dynamic_cast<Plumo::Task_UI_tablo*>(level->uiFolderManager->folders.at(1).get());
    EXPECT_NE(board, nullptr);
    board->MouseDown();
    return mWidget->GetTaskDialog();
  }

  testsupport::RecordingPlumoGraphics g;
  PlumoImage mIcon;
  Plumo::TaskList mTasks{nullptr};
};

TEST_F(TaskDialogTest, OkShowsFromAlpha200AndClosesIntoTheRunningLevel) {
  TGame* level = Play(Plumo::GameMode::Classic, 2);
  Plumo::Task_dialog* dialog = OpenByBoard(level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(level->stopped, 1);
  EXPECT_EQ(level->stateLetter, 'p');
  // A second request while it is open does nothing.
  mWidget->OpenTaskDialog();
  EXPECT_EQ(mWidget->GetTaskDialog(), dialog);

  int frames = 0;
  // The frame cap ends the loop if the button never shows, and the assertion after it then fails.
  while (!dialog->okButton->mVisible && frames < 500) {
    dialog->UpdateF(1.0f);
    ++frames;
    // The alpha is cut down to a whole number before it is compared, so 199.9 still counts as 199
    // and keeps the button hidden.
    const std::int32_t alpha = static_cast<std::int32_t>(dialog->tween->mChannels[0].mValue);
    EXPECT_EQ(dialog->okButton->mVisible, alpha >= 200) << frames;
  }
  ASSERT_TRUE(dialog->okButton->mVisible);

  const std::int32_t elapsed = level->elapsed;
  // The timer is switched on while the level is still stopped, so elapsed can grow as soon as the
  // level is released.
  level->SetTimerRunning(true);
  dialog->ButtonDepress(Plumo::Task_dialog::kOkButtonId);
  // The click gives the result at once, without waiting for the closing run to play out.
  EXPECT_EQ(dialog->GetResult(false), Plumo::Task_dialog::kDone);
  Run(1);  // the widget removes it and the level runs again
  EXPECT_EQ(mWidget->GetTaskDialog(), nullptr);
  EXPECT_EQ(level->stopped, 0);
  // A second tick is needed because the first only removes the dialog and releases the level.
  Run(1);
  EXPECT_GT(level->elapsed, elapsed);
}

TEST_F(TaskDialogTest, TheLevelStaysStoppedWhenItsResultScreenOpenedMeanwhile) {
  TGame* level = Play(Plumo::GameMode::Classic, 2);
  Plumo::Task_dialog* dialog = OpenByBoard(level);
  ASSERT_NE(dialog, nullptr);
  // The level is scored meanwhile: its result screen opens.
  level->stateLetter = 'c';
  Run(1);
  ASSERT_NE(level->resultScreen, nullptr);
  dialog->ButtonDepress(Plumo::Task_dialog::kOkButtonId);
  Run(1);
  EXPECT_EQ(mWidget->GetTaskDialog(), nullptr);
  // Closing the dialog must not release the level here, since the result screen now needs it
  // stopped.
  EXPECT_EQ(level->stopped, 1);
}

TEST_F(TaskDialogTest, TheEndOfTheClosingRunGivesTheResult) {
  TGame* level = Play(Plumo::GameMode::Classic, 2);
  Plumo::Task_dialog* dialog = OpenByBoard(level);
  ASSERT_NE(dialog, nullptr);
  // Starts the closing run directly, without the OK button, so the result can come only from the
  // run's end.
  dialog->tween->Stop();
  int frames = 0;
  while (!dialog->tween->mClosed && ++frames < 2000) dialog->UpdateF(1.0f);
  ASSERT_TRUE(dialog->tween->mClosed);
  // The closed tween alone is not yet a result; it takes the dialog's own Update to notice it and
  // set kDone.
  EXPECT_NE(dialog->GetResult(false), Plumo::Task_dialog::kDone);
  dialog->Update();
  EXPECT_EQ(dialog->GetResult(false), Plumo::Task_dialog::kDone);
}

TEST_F(TaskDialogTest, DialogDrawsTheTitleAndTheListAtItsSlide) {
  WithTasks();
  Plumo::Task_dialog dialog;
  const std::int32_t dy =
      static_cast<std::int32_t>(dialog.tween->mChannels[1].mValue) - dialog.baseOffsetY;
  // A new dialog rests at its base offset, so the title is drawn exactly at its layout point.
  // During a slide it would be moved by this difference.
  EXPECT_EQ(dy, 0);
  dialog.Draw(&g);
  const std::vector<Call> texts = g.Only("Text");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].args[0], 300);
  EXPECT_EQ(texts[0].args[1], 124);
}

TEST_F(TaskDialogTest, DialogListShowsNumbersOfOpenTasksAndChecksOfDoneOnes) {
  TGame* level = WithTasks();
  PlumoImage check;
  // The list takes its alpha from the context's current colour, so 180 must show up in the texts
  // drawn below.
  g.SetColor(Plumo::Color(255, 255, 255, 180));
  level->DrawTaskList(g, 0, -10, 'T');
  const std::vector<Call> drawn = Drawn(g);
  std::vector<std::string> names;
  for (const Call& c : drawn) names.push_back(c.name);
  // Open task: icon, counter, " / ", target, caption. Done task: icon, caption (the check
  // picture is not in this tree's cache).
  ASSERT_EQ(names,
            (std::vector<std::string>{"Image", "Text", "Text", "Text", "Text", "Image", "Text"}));
  // The offset of -10 moves everything up: the icon from 150 to 140, the counter from 190 to 180.
  EXPECT_EQ(drawn[0].args, (std::vector<int>{40, 140}));
  EXPECT_EQ(drawn[1].text, L"3");
  EXPECT_EQ(drawn[1].args[0], 450);
  EXPECT_EQ(drawn[1].args[1], 180);
  EXPECT_EQ(drawn[2].text, L" / ");
  // The separator stands halfway between the counter at 450 and the target at 530.
  EXPECT_EQ(drawn[2].args[0], 490);
  EXPECT_EQ(drawn[3].text, L"5");
  EXPECT_EQ(drawn[3].args[0], 530);
  EXPECT_EQ(drawn[4].text, L"IDS_GAME_TASK_TEXT_SERVE");
  EXPECT_EQ(drawn[4].args[0], 120);
  EXPECT_EQ(drawn[1].color.GetAlpha(), 180);
  EXPECT_EQ(drawn[6].text, L"IDS_GAME_TASK_TEXT_TRAIN");
  EXPECT_EQ(drawn[6].color.GetAlpha(), 180);
  // Ends in white at the caller's alpha.
  EXPECT_EQ(g.GetColor().GetAlpha(), 180);
  EXPECT_EQ(g.GetColor().GetRed(), 255);
}

TEST_F(TaskDialogTest, SurvivalDialogShowsOnlyTheTargetOfAnOpenTask) {
  TGame* level = WithTasks(Plumo::GameMode::Survival);
  // The same two tasks as in the classic test, but the open one loses its counter "3" and the
  // separator and keeps only the target "5".
  level->DrawTaskList(g, 0, 0, 'T');
  std::vector<std::wstring> texts;
  for (const Call& c : Drawn(g))
    if (c.name == "Text") texts.push_back(c.text);
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"5", L"IDS_GAME_TASK_TEXT_SERVE",
                                              L"IDS_GAME_TASK_TEXT_TRAIN"}));
}

TEST_F(TaskDialogTest, ResultListShowsEveryTargetAndDoneOnesFaded) {
  TGame* level = WithTasks();
  level->DrawTaskList(g, 100, 20, 'S');
  const std::vector<Call> drawn = Drawn(g);
  std::vector<std::string> names;
  for (const Call& c : drawn) names.push_back(c.name);
  // In this layout both tasks show their target and neither a counter. The icons are scaled, so
  // they are recorded as Transform, not Image.
  ASSERT_EQ(names,
            (std::vector<std::string>{"Transform", "Text", "Text", "Transform", "Text", "Text"}));
  // The layout point (336, 300) plus the offset (100, 20) passed in.
  EXPECT_FLOAT_EQ(drawn[0].x, 436.0f);
  EXPECT_FLOAT_EQ(drawn[0].y, 320.0f);
  EXPECT_FLOAT_EQ(drawn[0].matrix.m[0][0], 0.62f);
  EXPECT_EQ(drawn[1].text, L"5");
  // The number sits 4 pixels above its layout point: 20 + 316 - 4 = 332.
  EXPECT_EQ(drawn[1].args[1], 20 + 316 - 4);
  EXPECT_EQ(drawn[1].color.GetAlpha(), 255);
  EXPECT_EQ(drawn[4].text, L"2");
  // Only the number of a done task is faded; its caption stays at full alpha.
  EXPECT_EQ(drawn[4].color.GetAlpha(), 130);
  EXPECT_EQ(drawn[5].color.GetAlpha(), 255);
}

TEST_F(TaskDialogTest, ShortLayoutArraysSkipTheirEntries) {
  TGame* level = WithTasks();
  mParams.taskDialogText.resize(1);
  // Without target points the open task's counter goes too, although taskDialogCurrNum is
  // untouched. The shortened text array takes away the done task's caption, which leaves one text.
  mParams.taskDialogNum.clear();
  level->DrawTaskList(g, 0, 0, 'T');
  std::vector<std::wstring> texts;
  for (const Call& c : Drawn(g))
    if (c.name == "Text") texts.push_back(c.text);
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"IDS_GAME_TASK_TEXT_SERVE"}));
}

}  // namespace
}  // namespace leveltest

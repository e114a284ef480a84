// The level's tasks: reading them from the level's record, the three counts, the live values,
// the completion effects on the next tick and the reminder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/properties/PlumoProperties.h"
#include "game/club/TaskList.h"
#include "game/club/UI_folder_manager.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/particles/ParticleSystem.h"
#include "tests/game/club/LevelTestSupport.h"
#include "tests/support/game/TaskTestSupport.h"

namespace leveltest {
namespace {

using Entry = gameSystem::levelsSystem::LevelTaskEntry;
using tasktest::AddTask;

// Tests here add records straight to mTasks, either handing the list to a level through Running or
// building a separate list when reading itself is under test. The level and the list point at each
// other, so changes to the level reach the records and finished records reach the level's HUD.
class TaskListTest : public LevelFixture {
 protected:
  // A running level (classic unless told) whose own list holds nothing; the tests fill mTasks.
  TGame* Running(Plumo::GameMode mode = Plumo::GameMode::Classic) {
    // Play comes first and the list is exchanged afterwards, so whatever the level read into its
    // own list plays no part in the counts that follow.
    TGame* level = Play(mode, 1);
    level->taskList = &mTasks;
    // mTasks is constructed without a level. The live values, such as money and smiles, are taken
    // from the level during Update, so this pointer has to be set before the first one.
    mTasks.game = level;
    mParams.taskUI_x = 10;
    mParams.taskUI_y = 250;
    // One pair per board row, relative to taskUI_x and taskUI_y. A burst takes the pair at its
    // task's place in the list.
    mParams.taskUITextCoords = {{56, 300}, {56, 332}, {56, 364}};
    return level;
  }
  // The particle system holds the HUD's effects together, whoever spawned them, so the tests
  // compare this number with one taken beforehand instead of expecting a fixed value.
  std::size_t Bursts(TGame* level) {
    return level->uiFolderManager->particles->GetEffects().size();
  }

  Plumo::TaskList mTasks{nullptr};
};

TEST_F(TaskListTest, ReadsTheRecordsEntriesByExactName) {
  TGame* level = Start(Plumo::GameMode::Classic, 1);
  // Both values are set before Init because live tasks take their starting counter while being
  // read: the money task is expected at 450 of 500 and the staff task at 2 of 3.
  level->money = 450;
  level->hireCount = 2;
  // Each caption shows its key's text.
  mApp.mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
  for (const wchar_t* key :
       {L"IDS_GAME_TASK_TEXT_TRAIN", L"IDS_GAME_TASK_TEXT_SELL_JUICE",
        L"IDS_GAME_TASK_TEXT_SELL_TOWEL", L"IDS_GAME_TASK_TEXT_STAFF", L"IDS_GAME_TASK_TEXT_MONEY",
        L"IDS_GAME_TASK_TEXT_SMILES", L"IDS_GAME_TASK_TEXT_REPAIR"})
    mApp.mDefaultProperties->SetString(key, key);
  gameSystem::levelsSystem::LevelRecord record;
  // Two kinds of odd name behave differently. A task name in the wrong case drops its entry
  // altogether, while the unknown device name DEVICE_NOTHING keeps its entry and gives device type
  // 28.
  record.tasks = {Entry{"TASK_TRAIN", "DEVICE_BIKE", 3},
                  Entry{"task_serve", "", 2},
                  Entry{"TASK_SELL", "SELL_WATER", 4},
                  Entry{"TASK_SELL", "DEVICE_TOWEL", 1},
                  Entry{"TASK_TRAIN", "DEVICE_NOTHING", 2},
                  Entry{"TASK_STAFF", "", 3},
                  Entry{"TASK_MONEY", "", 500},
                  Entry{"TASK_SMILES", "", 20},
                  Entry{"TASK_REPAIR", "", 2}};
  level->record = &record;
  Plumo::TaskList list(level);
  list.Init();
  struct Expected {
    std::int32_t kind, target, counter, sellId, deviceType;
    const wchar_t* caption;
  };
  // The rows follow the record's order without the skipped entry, so the second row here belongs
  // to the record's third entry.
  const Expected expected[] = {
      {Plumo::TASK_TRAIN, 3, 0, 0, 2, L"IDS_GAME_TASK_TEXT_TRAIN"},
      {Plumo::TASK_SELL, 4, 0, 0, 0, L"IDS_GAME_TASK_TEXT_SELL_JUICE"},
      {Plumo::TASK_SELL, 1, 0, 1, 0, L"IDS_GAME_TASK_TEXT_SELL_TOWEL"},
      {Plumo::TASK_TRAIN, 2, 0, 0, 28, L"IDS_GAME_TASK_TEXT_TRAIN"},
      {Plumo::TASK_STAFF, 3, 2, 0, 0, L"IDS_GAME_TASK_TEXT_STAFF"},
      {Plumo::TASK_MONEY, 500, 450, 0, 0, L"IDS_GAME_TASK_TEXT_MONEY"},
      {Plumo::TASK_SMILES, 20, 0, 0, 0, L"IDS_GAME_TASK_TEXT_SMILES"},
      {Plumo::TASK_REPAIR, 2, 0, 0, 0, L"IDS_GAME_TASK_TEXT_REPAIR"},
  };
  // An assertion that stops the test, since the loop below indexes the list by the expected rows.
  ASSERT_EQ(list.Count(), 8);  // the lower-case name is skipped
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const Plumo::TaskRecord& t = *list.tasks[i];
    EXPECT_EQ(t.kind, expected[i].kind);
    EXPECT_EQ(t.target, expected[i].target);
    EXPECT_EQ(t.counter, expected[i].counter);
    EXPECT_EQ(t.sellId, expected[i].sellId);
    EXPECT_EQ(t.deviceType, expected[i].deviceType);
    EXPECT_EQ(t.caption, expected[i].caption);
    EXPECT_FALSE(t.done);
    EXPECT_EQ(t.reminderPeriod, 2000);
    EXPECT_EQ(t.reminderStep, 2);
  }
  // Starting a live task at its current value, as with the 450 above, does not count as a change.
  EXPECT_FALSE(list.changed);
  // The result screen's copy keeps the order.
  const std::vector<Plumo::TaskRecord*> copy = list.GetTasks();
  ASSERT_EQ(copy.size(), 8u);
  // The vector is new but its pointers lead to the list's own records, so they are valid just as
  // long as the list keeps those records.
  EXPECT_EQ(copy[2], list.tasks[2].get());
}

TEST_F(TaskListTest, ALevelWithoutRecordReadsNothingAndSaysSo) {
  std::vector<std::string> said;
  Plumo::SetGameLogSink([&said](const std::string& line) { said.push_back(line); });
  TGame* level = Start(Plumo::GameMode::Classic, 1);
  // Without a record ReadTasks returns normally with an empty list; the failure shows up as a log
  // line and does not reach the caller.
  level->record = nullptr;
  Plumo::TaskList list(level);
  list.ReadTasks();
  EXPECT_EQ(list.Count(), 0);
  // An empty list counts as finished, which is what lets a level without tasks close its door.
  EXPECT_TRUE(list.AllDone());
  EXPECT_NE(std::find(said.begin(), said.end(), "task point catched exception level not found"),
            said.end());
}

TEST_F(TaskListTest, AnEmptyListClosesTheDoorOnTheFirstRunningTick) {
  TGame* level = Play(Plumo::GameMode::Classic, 1);
  EXPECT_EQ(level->taskList->Count(), 0);
  EXPECT_EQ(level->doorClosed, 0);
  // The door is still open after Play. One tick finds a list with nothing open and closes it.
  Run(1);
  EXPECT_EQ(level->doorClosed, 1);
}

TEST_F(TaskListTest, CountsFillTheFirstOpenMatchInListOrder) {
  Plumo::TaskList list(nullptr);
  // The last argument is what a count is matched against: the device type for training and the id
  // of the sold thing for selling.
  Plumo::TaskRecord& first = AddTask(list, Plumo::TASK_TRAIN, 3, 2);
  Plumo::TaskRecord& second = AddTask(list, Plumo::TASK_TRAIN, 2, 2);
  Plumo::TaskRecord& water = AddTask(list, Plumo::TASK_SELL, 2, 0);
  Plumo::TaskRecord& towels = AddTask(list, Plumo::TASK_SELL, 2, 1);
  list.AddTrainProgress(5, 1);  // another device
  EXPECT_FALSE(list.changed);
  // Five workouts meet targets of 3 and 2. The first three go to the first record, which is then
  // done, and the last two go to the second, so a full record passes later counts on.
  for (int workout = 1; workout <= 5; ++workout) {
    list.AddTrainProgress(2, 1);
    EXPECT_TRUE(list.changed);
    // Counting raises the flag and does not lower it, so it is cleared here to make the next
    // workout raise it anew.
    list.changed = false;
    EXPECT_EQ(first.done, workout >= 3) << workout;
  }
  EXPECT_EQ(first.counter, 3);
  EXPECT_EQ(second.counter, 2);
  EXPECT_TRUE(second.done);
  // Nothing open of that kind: no change at all.
  list.AddTrainProgress(2, 1);
  EXPECT_FALSE(list.changed);
  EXPECT_EQ(second.counter, 2);

  // Both selling tasks are open and of the same kind, so the id alone decides: 0 counts for the
  // water and 1 for the towels.
  list.AddSellProgress(0, 1);
  EXPECT_EQ(water.counter, 1);
  EXPECT_EQ(towels.counter, 0);
  list.AddSellProgress(1, 1);
  EXPECT_EQ(towels.counter, 1);
  EXPECT_FALSE(list.AllDone());
  list.AddSellProgress(0, 1);
  list.AddSellProgress(1, 1);
  EXPECT_TRUE(list.AllDone());
}

TEST_F(TaskListTest, LiveTasksFollowTheLevelUntilDone) {
  TGame* level = Running();
  Plumo::TaskRecord& money = AddTask(mTasks, Plumo::TASK_MONEY, 500);
  Plumo::TaskRecord& smiles = AddTask(mTasks, Plumo::TASK_SMILES, 10);
  Plumo::TaskRecord& hires = AddTask(mTasks, Plumo::TASK_STAFF, 2);
  AddTask(mTasks, Plumo::TASK_SERVE, 99);  // keeps the level open
  // A row holds the level's values and the counters expected after one Update. The order of the
  // rows matters, because a task done in one row stays done in the next.
  struct Step {
    std::int32_t money, smiles, hires;
    std::int32_t moneyCounter;
    bool moneyDone;
    std::int32_t smilesCounter, hiresCounter;
  };
  // In the third row the counters stop at their targets: 510 gives 500, and 12 smiles give 10. The
  // fourth row lowers the level's values again without moving them.
  const Step steps[] = {
      {450, 4, 1, 450, false, 4, 1},
      {300, 3, 0, 300, false, 3, 0},  // down as well as up while open
      {510, 12, 2, 500, true, 10, 2},
      {300, 1, 0, 500, true, 10, 2},  // pinned once done
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.money);
    level->money = s.money;
    level->smiles = s.smiles;
    level->hireCount = s.hires;
    mTasks.Update();
    EXPECT_EQ(money.counter, s.moneyCounter);
    EXPECT_EQ(money.done, s.moneyDone);
    EXPECT_EQ(smiles.counter, s.smilesCounter);
    EXPECT_EQ(hires.counter, s.hiresCounter);
  }
}

TEST_F(TaskListTest, ADoneTaskIsCelebratedOnTheNextTickOnceAndTheLastWithoutBurst) {
  // Relative file names resolve from the source tree from here on. The working directory belongs
  // to the whole process, not just to this test.
  ASSERT_EQ(chdir(VANTOREL_SOURCE_DIR), 0);
  Plumo::DaisyTalkingSystem advisor;
  // Which remark is chosen is not checked, so the plays of all event ids are added up and any one
  // remark raises the sum by 1.
  const auto said = [&advisor] {
    int count = 0;
    for (int id = 0; id < Plumo::DaisyTalkingSystem::kEventCount; ++id) count += advisor.Played(id);
    return count;
  };
  TGame* level = Running();
  Plumo::UI_folder_manager& hud = *level->uiFolderManager;
  Plumo::TaskRecord& serve = AddTask(mTasks, Plumo::TASK_SERVE, 1);
  Plumo::TaskRecord& repair = AddTask(mTasks, Plumo::TASK_REPAIR, 1);
  // Both baselines are taken after the level has started, so effects and remarks from the start
  // are not mistaken for those of a finished task.
  const std::size_t before = Bursts(level);
  const int remarks = said();
  EXPECT_FALSE(hud.particlesOn);

  // Progress marks the task done at once but leaves the celebration to Update, hence no burst yet
  // and announced still false.
  mTasks.AddProgress(Plumo::TASK_SERVE, 1);
  EXPECT_TRUE(serve.done);
  EXPECT_FALSE(serve.announced);
  EXPECT_EQ(Bursts(level), before);
  mTasks.Update();
  EXPECT_TRUE(serve.announced);
  EXPECT_TRUE(hud.particlesOn);
  ASSERT_EQ(Bursts(level), before + 1);
  const ParticleSystem::EffectRecord& burst = hud.particles->GetEffects().back();
  // The first row's place: 10 + 56 = 66 across, and 250 + 300 + 13 = 563 down.
  EXPECT_FLOAT_EQ(burst.x, 66.0f);
  EXPECT_FLOAT_EQ(burst.y, 563.0f);
  EXPECT_EQ(said(), remarks + 1);
  // The announced flag keeps a done task from being celebrated again, although it stays in the
  // list.
  mTasks.Update();
  EXPECT_EQ(Bursts(level), before + 1);

  // The last task: sound and remark, particles on, no burst.
  mTasks.AddProgress(Plumo::TASK_REPAIR, 1);
  mTasks.Update();
  EXPECT_TRUE(repair.announced);
  EXPECT_EQ(Bursts(level), before + 1);
}

// Outside classic too each task owns its board row; its burst rises from it.
TEST_F(TaskListTest, OutsideClassicTheBurstRisesFromTheTasksOwnRow) {
  TGame* level = Running(Plumo::GameMode::Survival);
  mParams.taskUITextCoords = {{56, 300}, {56, 332}, {56, 364}, {56, 396}, {56, 428}, {56, 460}};
  AddTask(mTasks, Plumo::TASK_SERVE, 5);
  // The second task finishes while the first stays open, so list place and order of completion
  // differ. The burst must use the second row, y 250 + 332 + 13 = 595, and not the first row's
  // 563.
  AddTask(mTasks, Plumo::TASK_REPAIR, 1);
  const std::size_t before = Bursts(level);
  mTasks.AddProgress(Plumo::TASK_REPAIR, 1);
  mTasks.Update();
  ASSERT_EQ(Bursts(level), before + 1);
  const ParticleSystem::EffectRecord& burst =
      level->uiFolderManager->particles->GetEffects().back();
  EXPECT_FLOAT_EQ(burst.x, 10.0f + 56.0f);
  EXPECT_FLOAT_EQ(burst.y, 250.0f + 332.0f + 13.0f);
}

TEST_F(TaskListTest, ABurstPastTheLayoutIsSkippedAndLoggedOnce) {
  std::vector<std::string> said;
  TGame* level = Running();
  Plumo::SetGameLogSink([&said](const std::string& line) { said.push_back(line); });
  // One row remains for four tasks, so of the three finished below the first has a place for its
  // burst and the next two have none.
  mParams.taskUITextCoords.resize(1);
  for (int i = 0; i < 3; ++i) AddTask(mTasks, Plumo::TASK_SERVE, 1);
  // This task stays open, so none of the three finished ones is the last, which would go without a
  // burst for a different reason.
  AddTask(mTasks, Plumo::TASK_REPAIR, 1);
  const std::size_t before = Bursts(level);
  // A count goes to the first open match, so three calls finish three separate tasks before a
  // single Update handles them together.
  for (int i = 0; i < 3; ++i) mTasks.AddProgress(Plumo::TASK_SERVE, 1);
  mTasks.Update();
  EXPECT_EQ(Bursts(level), before + 1);
  EXPECT_EQ(std::count_if(said.begin(), said.end(),
                          [](const std::string& line) {
                            return line.find("TaskUI_coords text") != std::string::npos;
                          }),
            1);
}

TEST_F(TaskListTest, TheReminderPlaysAfterTwoThousandIdleTicks) {
  Running();
  Plumo::TaskRecord& task = AddTask(mTasks, Plumo::TASK_SERVE, 5);
  // One update short of the wait: alpha is still 0. The 2000th update makes the first step, which
  // is 2.
  for (int i = 0; i < 1999; ++i) mTasks.Update();
  EXPECT_EQ(task.reminderAlpha, 0);
  mTasks.Update();
  EXPECT_EQ(task.reminderAlpha, 2);
  // Six reversals: up to 256, down to 0, three times; then the wait starts again.
  int reversals = 0;
  int ticks = 0;
  int last = task.reminderStep;
  // The idle count returns to 0 when the reminder has played out, which ends the loop. Six legs of
  // about 128 updates need some 768, so the limit of 5000 matters just when the reminder never
  // ends.
  while (task.reminderIdle != 0 && ticks < 5000) {
    mTasks.Update();
    ++ticks;
    // A turn shows as a change of sign in the step. The end of the third fall, from -2 back to 2,
    // is the sixth.
    if (task.reminderStep != last) ++reversals;
    last = task.reminderStep;
  }
  EXPECT_EQ(reversals, 6);
  EXPECT_EQ(task.reminderAlpha, 0);
  EXPECT_EQ(task.reminderPhase, 0);

  // A count in the middle of the reminder stops it at once.
  for (int i = 0; i < 2100; ++i) mTasks.Update();
  // Of the 2100 updates 2000 are the wait and its first step; a hundred more steps of 2 bring
  // alpha to about 202, still on the first rise.
  ASSERT_GT(task.reminderAlpha, 0);
  mTasks.AddProgress(Plumo::TASK_SERVE, 1);
  EXPECT_EQ(task.reminderAlpha, 0);
  EXPECT_EQ(task.reminderIdle, 0);
  // The step must be positive again, or a reminder stopped during a fall would begin the next one
  // downwards from 0.
  EXPECT_EQ(task.reminderStep, 2);
}

TEST_F(TaskListTest, TheLevelRestartsTheRemindersOfItsLiveTasks) {
  TGame* level = Running();
  Plumo::TaskRecord& money = AddTask(mTasks, Plumo::TASK_MONEY, 5000);
  money.done = true;  // done or not
  // The state of a running reminder is set by hand, past the 2000 updates of waiting, to avoid
  // running them.
  money.reminderIdle = 2050;
  money.reminderAlpha = 100;
  Plumo::TaskRecord& second = AddTask(mTasks, Plumo::TASK_MONEY, 9000);
  second.reminderIdle = 2050;
  // No Update follows, so the restart seen below is done by AddMoney itself, through the list the
  // level points to.
  level->AddMoney(10);
  EXPECT_EQ(money.reminderIdle, 0);
  EXPECT_EQ(money.reminderAlpha, 0);
  EXPECT_EQ(second.reminderIdle, 2050);  // only the first of the kind
  // Restarting a reminder is not progress: the counter of a money task moves in Update, so the
  // flag stays down here.
  EXPECT_FALSE(mTasks.changed);
}

}  // namespace
}  // namespace leveltest

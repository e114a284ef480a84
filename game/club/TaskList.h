// The level's tasks: read from the level's record, counted by the club's events and the live
// values of the level, announced once done, reminded after a while without progress, and drawn on
// the HUD task board.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/club/TaskListLayout.h"

class TGame;

namespace Plumo {

class Graphics;

enum TaskKind : std::int32_t {
  TASK_TRAIN = 0,
  TASK_SERVE = 1,
  TASK_REPAIR = 2,
  TASK_SELL = 3,
  TASK_STAFF = 4,
  TASK_MONEY = 5,
  TASK_SMILES = 6,
};

struct TaskRecord {
  static constexpr std::int32_t kReminderPeriod = 2000;
  static constexpr std::int32_t kReminderStep = 2;

  std::int32_t kind = TASK_SERVE;
  bool done = false;
  bool announced = false;
  std::int32_t target = 0;
  std::int32_t counter = 0;
  SharedItemRef<PlumoImage> icon;
  SharedItemRef<PlumoImage> sellIcon;    // TASK_SELL: the same picture as icon
  SharedItemRef<PlumoImage> deviceIcon;  // TASK_TRAIN: the same picture as icon
  std::int32_t sellId = 0;               // 0 water, 1 towel
  std::int32_t deviceType = 0;
  std::wstring caption;
  std::int32_t reminderIdle = 0;
  std::int32_t reminderPeriod = kReminderPeriod;
  std::int32_t reminderPhase = 0;
  std::int32_t reminderAlpha = 0;
  std::int32_t reminderStep = kReminderStep;

  // The reminder waits from the start again.
  void RestartReminder();
  // One count of progress; done once the target is reached.
  void Count(std::int32_t n);
};

class TaskList {
 public:
  static constexpr const char* kGlowPicture = "data/tasks/taskGlow";
  static constexpr const char* kTickPicture = "data/ui/tick";
  static constexpr std::int32_t kBurstEmitter = 10;
  static constexpr std::int32_t kBurstLifetime = 50;
  static constexpr std::int32_t kReminderReversals = 6;

  // level: the level the list belongs to; without one the tasks come from the tables' current
  // level and no live values are followed.
  explicit TaskList(TGame* level);
  ~TaskList();
  TaskList(const TaskList&) = delete;
  TaskList& operator=(const TaskList&) = delete;

  // Loads the two pictures and reads the tasks; changed starts cleared.
  void Init();
  // The tasks of the current level's record; an unknown name is skipped.
  void ReadTasks();
  // True for an empty list.
  bool AllDone() const;
  // n more for the first unfinished task of the kind (serve, repair).
  void AddProgress(std::int32_t kind, std::int32_t n);
  // sellId 1 towels, 0 juices.
  void AddSellProgress(std::int32_t sellId, std::int32_t n);
  void AddTrainProgress(std::int32_t deviceType, std::int32_t n);
  // The reminder of the first task of the kind, done or not, starts waiting again.
  void RestartProgressAnimation(std::int32_t kind);
  std::int32_t Count() const { return static_cast<std::int32_t>(tasks.size()); }
  // The tasks in list order (the result screen reads their captions).
  std::vector<TaskRecord*> GetTasks() const;
  // Per running tick: announcements, reminders, live values.
  void Update();
  // The tasks on the HUD task board.
  void DrawBoard(Graphics& g);

  // The text key of a kind's caption (sellId tells water from towels); empty for no kind.
  static std::wstring CaptionKeyOf(std::int32_t kind, std::int32_t sellId);
  // That caption's text from the text table.
  static std::wstring CaptionOf(std::int32_t kind, std::int32_t sellId);

  std::vector<std::unique_ptr<TaskRecord>> tasks;
  SharedItemRef<PlumoImage> glowPicture;
  // Set by every count that finds its task; the task board reads and clears it.
  bool changed = false;
  SharedItemRef<PlumoImage> tickPicture;
  // Layout arrays shorter than the list are reported once each.
  LayoutChecker layout;
  // The level the list belongs to (tests may point it at a stand-in); may be null.
  TGame* game = nullptr;

 private:
  // The first unfinished task the test accepts; null when none.
  template <class Match>
  TaskRecord* FirstOpen(Match match);
  void CountFor(TaskRecord* task, std::int32_t n);
  // Sound, remark and burst of the task at index i.
  void CelebrateTask(std::size_t i);
  void FollowLiveValues(TGame& level);
};

}  // namespace Plumo

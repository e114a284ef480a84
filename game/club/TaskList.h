// Stand-in for the level's task list: the progress counting the club bases and kinds call, the
// per-tick update, the sale count and the all-done test that closes the level's door.
#pragma once

#include <array>
#include <cstdint>

namespace Plumo {

enum TaskKind : std::int32_t {
  TASK_TRAIN = 0,
  TASK_SERVE = 1,
  TASK_REPAIR = 2,
  TASK_SELL = 3,
  TASK_STAFF = 4,
  TASK_MONEY = 5,
  TASK_SMILES = 6,
};

class TaskList {
 public:
  // Reads the level's tasks (none here).
  void Init() {}
  // Adds n to the tasks of that kind.
  void AddProgress(std::int32_t kind, std::int32_t n);
  // A finished workout on a device of that type.
  void AddTrainProgress(std::int32_t deviceType, std::int32_t n) {
    (void)deviceType;
    AddProgress(TASK_TRAIN, n);
  }
  // A towel (1) or a juice (0) sold.
  void AddSellProgress(std::int32_t parameter, std::int32_t n) {
    sales[parameter == 1 ? 1 : 0] += n;
  }
  // The progress animation of the first task of that kind starts again.
  void RestartProgressAnimation(std::int32_t kind) { ++restarted[Index(kind)]; }
  void Update() { ++updates; }
  // True also for an empty list.
  bool AllDone() const { return openTasks <= 0; }

  // The number of the level's tasks.
  std::int32_t Count() const { return openTasks; }
  std::int32_t openTasks = 0;
  // What was counted, by kind.
  std::array<std::int32_t, 7> counted{};
  std::array<std::int32_t, 7> restarted{};
  // Juices, towels.
  std::array<std::int32_t, 2> sales{};
  std::int32_t updates = 0;

 private:
  static std::size_t Index(std::int32_t kind) {
    return kind >= 0 && kind < 7 ? static_cast<std::size_t>(kind) : 0;
  }
};

}  // namespace Plumo

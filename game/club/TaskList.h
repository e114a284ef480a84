// Stand-in for the level's task list: only the progress counting the club bases and kinds call.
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
  // Adds n to the tasks of that kind.
  void AddProgress(std::int32_t kind, std::int32_t n);
  // A finished workout on a device of that type.
  void AddTrainProgress(std::int32_t deviceType, std::int32_t n) {
    (void)deviceType;
    AddProgress(TASK_TRAIN, n);
  }

  // The number of the level's tasks.
  std::int32_t Count() const { return openTasks; }
  std::int32_t openTasks = 0;
  // What was counted, by kind.
  std::array<std::int32_t, 7> counted{};
};

}  // namespace Plumo

// Tasks made by hand for the tests of the task list and of what counts or draws tasks.
#pragma once

#include <cstdint>
#include <memory>

#include "game/club/TaskList.h"

namespace tasktest {

// Appends an open task; param is the sell id of a sale and the device type of a workout. Its
// caption is its text key, so that tests need no text table.
inline Plumo::TaskRecord& AddTask(Plumo::TaskList& list, std::int32_t kind, std::int32_t target,
                                  std::int32_t param = 0) {
  auto task = std::make_unique<Plumo::TaskRecord>();
  task->kind = kind;
  task->target = target;
  if (kind == Plumo::TASK_SELL) task->sellId = param;
  if (kind == Plumo::TASK_TRAIN) task->deviceType = param;
  task->caption = Plumo::TaskList::CaptionKeyOf(kind, task->sellId);
  list.tasks.push_back(std::move(task));
  return *list.tasks.back();
}

// Exactly n open serve tasks.
inline void SetTaskCount(Plumo::TaskList& list, std::int32_t n) {
  list.tasks.clear();
  for (std::int32_t i = 0; i < n; ++i) AddTask(list, Plumo::TASK_SERVE, 3);
}

}  // namespace tasktest

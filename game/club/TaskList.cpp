#include "game/club/TaskList.h"

namespace Plumo {

void TaskList::AddProgress(std::int32_t kind, std::int32_t n) {
  if (kind < 0 || static_cast<std::size_t>(kind) >= counted.size()) return;
  counted[static_cast<std::size_t>(kind)] += n;
}

}  // namespace Plumo

// The task board's rows and bounds-checked reads of the task layout arrays of uigame.json: an
// index past the end of an array gives nothing and is logged once per array for the list's level.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace Plumo {

// The rows of the board's layout arrays that task i takes. Classic: one row, the count written
// on it. Otherwise a block of three rows of its own (counter, "/", target), the icon and the
// tick beside the middle one, so no two tasks share a row.
struct BoardRows {
  std::size_t icon, counter, slash, target;
};

constexpr BoardRows BoardRowsOf(std::size_t task, bool stacked) {
  if (!stacked) return {task, task, task, task};
  const std::size_t first = 3 * task;
  return {first + 1, first, first + 1, first + 2};
}

class LayoutChecker {
 public:
  // Entry i of the array, null (logged the first time for that name) when it is too short.
  template <class T>
  const T* At(const std::vector<T>& list, std::size_t i, const char* name) {
    if (i < list.size()) return &list[i];
    Report(name, i);
    return nullptr;
  }

 private:
  void Report(const char* name, std::size_t i);
  std::set<std::string> mReported;
};

}  // namespace Plumo

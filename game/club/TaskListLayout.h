// Bounds-checked reads of the task layout arrays of uigame.json: an index past the end of an array
// gives nothing and is logged once per array for the list's level.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace Plumo {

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

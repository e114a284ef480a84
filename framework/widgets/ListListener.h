// What a list widget reports to its owner; a line index of -1 means none.
#pragma once

#include <cstdint>

namespace Plumo {

class ListListener {
 public:
  virtual ~ListListener() = default;

  virtual void ListClicked(std::int32_t id, std::int32_t lineIndex, std::int32_t clickCount) {
    (void)id, (void)lineIndex, (void)clickCount;
  }
  // The list left the widget manager's tree.
  virtual void ListClosed(std::int32_t id) { (void)id; }
  virtual void ListHiliteChanged(std::int32_t id, std::int32_t oldIndex, std::int32_t newIndex) {
    (void)id, (void)oldIndex, (void)newIndex;
  }
};

}  // namespace Plumo

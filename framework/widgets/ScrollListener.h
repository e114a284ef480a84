// What a scroll bar reports to its owner.
#pragma once

#include <cstdint>

namespace Plumo {

class ScrollListener {
 public:
  virtual ~ScrollListener() = default;

  virtual void ScrollPosition(std::int32_t id, double position) { (void)id, (void)position; }
};

}  // namespace Plumo

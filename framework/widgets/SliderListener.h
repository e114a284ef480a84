// What a slider reports to its owner.
#pragma once

#include <cstdint>

namespace Plumo {

class SliderListener {
 public:
  virtual ~SliderListener() = default;

  virtual void SliderValueChanged(std::int32_t id, double value) { (void)id, (void)value; }
};

}  // namespace Plumo

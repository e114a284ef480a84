// What a check box reports to its owner.
#pragma once

#include <cstdint>

namespace Plumo {

class CheckboxListener {
 public:
  virtual ~CheckboxListener() = default;

  virtual void CheckboxChecked(std::int32_t id, bool checked) { (void)id, (void)checked; }
};

}  // namespace Plumo

// What a list asks of a scroll bar attached to it. No scroll bar class is built yet; one that is
// to drive a list implements this and reports its position through the list's ScrollPosition.
#pragma once

#include "framework/widgets/Widget.h"

namespace Plumo {

class ScrollbarWidget : public Widget {
 public:
  virtual void SetMaxValue(double maxValue) = 0;
  virtual void SetPageSize(double pageSize) = 0;
  virtual void SetValue(double value) = 0;
  virtual double GetValue() = 0;
};

}  // namespace Plumo

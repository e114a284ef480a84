// Stand-in for the tutorial drawer: the widget the tutorial system shows its steps through.
#pragma once

#include "framework/widgets/Widget.h"

namespace gameSystem {

class tutorialDrawer : public Plumo::Widget {
 public:
  tutorialDrawer() = default;

  // Set while its window closes.
  bool mClosing = false;
};

}  // namespace gameSystem

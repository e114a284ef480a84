// Hears a transition's turning point, the moment the screen is fully covered.
#pragma once

namespace Transitions {

class TransitionListener {
 public:
  virtual ~TransitionListener() = default;
  virtual void OnTransition() {}
};

}  // namespace Transitions

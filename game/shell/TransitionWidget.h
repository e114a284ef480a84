// A full-screen widget that covers the screen, tells its listener at the turning point, reveals
// the screen again and then leaves the widget tree; the application deletes it afterwards.
#pragma once

#include <cstdint>

#include "framework/util/Color.h"
#include "framework/widgets/Widget.h"

namespace Transitions {

class TransitionListener;

class TransitionWidget : public Plumo::Widget {
 public:
  enum Phase : std::int32_t { kCovering = 0, kRevealing = 1, kFinished = 2 };

  TransitionWidget(std::int32_t step, const Plumo::Color& color, TransitionListener* listener);
  ~TransitionWidget() override = default;

  // Covers the whole screen and lets what lies beneath be redrawn with it.
  void AddedToManager(Plumo::WidgetManager* m) override;
  // Queues itself for deletion with the application.
  void RemovedFromManager(Plumo::WidgetManager* m) override;

  // The tag is stored and handed on without effect.
  virtual void BeginCover(std::int32_t tag) { (void)tag; }
  virtual void BeginReveal(std::int32_t tag) { (void)tag; }

  // Alpha units per step.
  std::int32_t mStep;
  std::int32_t mPhase = kCovering;
  std::int32_t mTag = 0;
  // Not owned; null hears nothing.
  TransitionListener* mListener;
  Plumo::Color mColor;
};

}  // namespace Transitions

// A fade through a solid colour: every fifth update the alpha moves by the step, up to 255
// (the turning point) and back to 0; then the fade leaves the widget tree.
#pragma once

#include <cstdint>

#include "game/shell/TransitionWidget.h"

namespace Transitions {

class TransitionFade : public TransitionWidget {
 public:
  // Updates between two steps.
  static constexpr std::int32_t kUpdatesPerStep = 5;

  TransitionFade(std::int32_t step, const Plumo::Color& color, TransitionListener* listener);

  void Update() override;
  // The colour's red, green and blue at the alpha one step ahead, 100 pixels past each side.
  void Draw(Plumo::Graphics* g) override;
  void BeginCover(std::int32_t tag) override;
  void BeginReveal(std::int32_t tag) override;

  // 0..255
  std::int32_t mAlpha = 0;
};

}  // namespace Transitions

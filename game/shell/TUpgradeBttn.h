// A push button showing one picture of its own that its owner fades in, with a white label
// centred on it; label and picture shift while it is held.
#pragma once

#include <cstdint>

#include "framework/controls/ButtonWidget.h"

namespace Plumo {

class TUpgradeBttn : public ButtonWidget {
 public:
  TUpgradeBttn(PlumoImage* image, std::int32_t id, ButtonListener* listener);

  void Draw(Graphics* g) override;
  // Not clamped: the owner keeps it within 0..255.
  void SetAlpha(std::int32_t alpha) { mAlpha = alpha; }
  std::int32_t GetAlpha() const { return mAlpha; }

  std::int32_t mAlpha = 0;
  PlumoImage* mImage = nullptr;  // not owned; none draws as a plain button
  // The press and label offsets are the button's own fields (1, 1 and 0, 0).
  // Set by the owner once the fade-in is done; the button does not read it.
  bool mFadeDone = false;
};

}  // namespace Plumo

// A button drawn as centred, underlined text that changes colour while hovered.
#pragma once

#include <cstdint>

#include "framework/controls/ButtonWidget.h"

namespace Plumo {

class HyperlinkWidget : public ButtonWidget {
 public:
  HyperlinkWidget(std::int32_t id, ButtonListener* listener);
  ~HyperlinkWidget() override;

  void Draw(Graphics* g) override;
  void MouseEnter() override;
  void MouseLeave() override;

  Color mColor = Color(255, 255, 255);
  Color mOverColor = Color(255, 255, 255);
  std::int32_t mUnderlineSize = 1;
};

}  // namespace Plumo

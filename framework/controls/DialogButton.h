// A dialog's button: one component picture stretched over the button, optionally cut into state
// cels, with a centred label.
#pragma once

#include <cstdint>

#include "framework/controls/ButtonWidget.h"

namespace Plumo {

class DialogButton : public ButtonWidget {
 public:
  DialogButton(PlumoImage* componentImage, std::int32_t id, ButtonListener* listener);

  void Draw(Graphics* g) override;

  PlumoImage* mComponentImage = nullptr;  // not owned; none draws as a plain button
  std::int32_t mTranslateX = 1;
  std::int32_t mTranslateY = 1;
  std::int32_t mTextOffsetX = 0;
  std::int32_t mTextOffsetY = 0;
};

}  // namespace Plumo

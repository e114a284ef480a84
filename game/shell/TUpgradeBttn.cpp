/*
 * Draws a picture button in one of two ways, chosen by whether it has a source rectangle, with the
 * label on top in both. Without a picture the base class draws it.
 */
#include "game/shell/TUpgradeBttn.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"

namespace Plumo {

TUpgradeBttn::TUpgradeBttn(PlumoImage* image, std::int32_t id, ButtonListener* listener)
    : ButtonWidget(id, listener), mImage(image) {
  mHandCursor = true;
  static const std::int32_t kColors[6][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                             {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
  SetColors(kColors, 6);
}

void TUpgradeBttn::Draw(Graphics* g) {
  if (mNoDraw) return;
  if (mImage == nullptr) {
    ButtonWidget::Draw(g);
    return;
  }
  // A label without a font draws nothing at all, picture included.
  if (mFont == nullptr && !mLabel.empty()) return;
  const bool pressed = IsButtonDown();
  // Only the whole-picture branch applies mAlpha here. Both branches shift the origin before the
  // label, and the last line undoes that because no graphics state is pushed.
  if (mNormalRect.width != 0) {
    DrawStateCel(g, mImage, pressed);
    if (pressed) g->Translate(mPressOffsetX, mPressOffsetY);
  } else {
    if (pressed) g->Translate(mPressOffsetX, mPressOffsetY);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, mAlpha));
    g->DrawImage(mImage, 0, 0);
    g->SetColorizeImages(false);
  }
  DrawCenteredLabel(g, mLabelOffsetX, mLabelOffsetY);
  if (pressed) g->Translate(-mPressOffsetX, -mPressOffsetY);
}

}  // namespace Plumo

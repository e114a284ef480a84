/*
 * Draws a dialog button from one picture, either stretched whole or cut into state cels, with a
 * centred label on top; without a picture the drawing is left to ButtonWidget.
 */
#include "framework/controls/DialogButton.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"

namespace Plumo {

DialogButton::DialogButton(PlumoImage* componentImage, std::int32_t id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage) {
  mHandCursor = true;
  static const std::int32_t kColors[6][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                             {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
  SetColors(kColors, 6);
}

void DialogButton::Draw(Graphics* g) {
  if (mNoDraw) return;
  if (mComponentImage == nullptr) {
    ButtonWidget::Draw(g);
    return;
  }
  if (mFont == nullptr && !mLabel.empty()) return;
  const bool down = IsButtonDown();
  const Rect whole(0, 0, mWidth, mHeight);
  // A width of 0 means no cels were set. The whole picture then shifts together with the label
  // while pressed, whereas a cel is drawn before the shift and stays in place.
  if (mNormalRect.width == 0) {
    if (down) g->Translate(mTranslateX, mTranslateY);
    const Rect src(0, 0, mComponentImage->GetWidth(), mComponentImage->GetHeight());
    g->DrawImage(mComponentImage, whole, src);
  } else {
    DrawStateCel(g, mComponentImage, down);
    if (down) g->Translate(mTranslateX, mTranslateY);
  }
  DrawCenteredLabel(g, mTextOffsetX, mTextOffsetY);
  // Takes the shift back, so the caller's Graphics keeps its origin.
  if (down) g->Translate(-mTranslateX, -mTranslateY);
}

}  // namespace Plumo

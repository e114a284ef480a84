/*
 * Draws a centred label with an underline in one of two colours, chosen by the hover state, and
 * asks for a full redraw whenever the pointer enters or leaves.
 */
#include "framework/controls/HyperlinkWidget.h"

#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"

namespace Plumo {

HyperlinkWidget::HyperlinkWidget(std::int32_t id, ButtonListener* listener)
    : ButtonWidget(id, listener) {
  mHandCursor = true;
}

HyperlinkWidget::~HyperlinkWidget() = default;

void HyperlinkWidget::Draw(Graphics* g) {
  // A missing font measures -1, like a font that failed to load.
  const std::int32_t w = mFont != nullptr ? mFont->StringWidth(mLabel) : -1;
  const std::int32_t ascent = mFont != nullptr ? mFont->GetAscent() : 0;
  const std::int32_t x = (mWidth - w) / 2;
  const std::int32_t y = mHeight / 2 - ascent / 2;
  g->SetColor(mIsOver ? mOverColor : mColor);
  g->SetFont(mFont);
  g->DrawStringPlain(mLabel, x, y);
  // Each pass adds a row one pixel high: with y 10, ascent 12 and size 2 the rows lie at 22 and
  // 23.
  for (std::int32_t i = 0; i < mUnderlineSize; ++i) g->FillRect(x, y + ascent + i, w, 1);
}

void HyperlinkWidget::MouseEnter() {
  ButtonWidget::MouseEnter();
  MarkDirtyFull();
}

void HyperlinkWidget::MouseLeave() {
  ButtonWidget::MouseLeave();
  MarkDirtyFull();
}

}  // namespace Plumo

/*
 * Turns mouse events into listener calls and paints the button from its current state. The
 * handlers report to the listener and mark the button dirty, while the painting happens later in
 * Draw, which picks either the bevelled face or the pictures. The hover strength mOverAlpha ties
 * the parts together: entering and leaving set its starting point, Update moves it between 0 and
 * 1, and drawing blends the over picture by it. The flags mIsDown and mIsOver are only read here,
 * never set.
 */
#include "framework/controls/ButtonWidget.h"

#include <algorithm>

#include "framework/controls/ControlSupport.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"

namespace Plumo {

namespace {

// In the order of ColorIndex, which the constructor's loop and ColorAt rely on. Both label colours
// are black, so by default hovering alone does not change the label.
const Color kButtonDefaultColors[] = {
    Color(0, 0, 0),       Color(0, 0, 0),       Color(0, 0, 0),
    Color(255, 255, 255), Color(132, 132, 132), Color(212, 212, 212),
};

}  // namespace

ButtonWidget::ButtonWidget(std::int32_t id, ButtonListener* listener)
    : mId(id), mListener(listener) {
  mTranslucent = true;
  for (std::int32_t i = 0; i < 6; ++i) SetColor(i, kButtonDefaultColors[i]);
  // Takes the shared default font. After the run loop has ended SetFont does nothing and mFont
  // stays null, which is why the drawing code tests it.
  SetFont(nullptr);
}

ButtonWidget::~ButtonWidget() = default;

Color ButtonWidget::ColorAt(std::int32_t index) {
  return controls::TableColor(this, index, kButtonDefaultColors);
}

void ButtonWidget::SetFont(PlumoFont* font) {
  if (controls::RunLoopEnded()) return;
  if (font != nullptr) {
    // The pointer moves to the new font before the default is released, so it never points at a
    // font the button has let go. The caller must keep the given font alive.
    mFont = font;
    mDefaultFont.Release();
    return;
  }
  mDefaultFont = controls::GetArialFont(L"a12");
  mFont = mDefaultFont.Get();
}

// Dragging off a held button lifts the pressed look, and dragging back restores it.
bool ButtonWidget::IsButtonDown() { return mIsDown && mIsOver && !mDisabled; }

void ButtonWidget::Update() {
  Widget::Update();
  // Repeats on each update while the button is held with the pointer over it.
  if (mIsDown && mIsOver && mListener != nullptr) mListener->ButtonHeld(mId);
  // Fades out only once the button is neither hovered nor held. From 1 with a speed of 0.25 it
  // takes four updates; with no speed it drops to 0 in one.
  if (!mIsDown && !mIsOver && mOverAlpha > 0) {
    mOverAlpha = mOverAlphaSpeed > 0 ? std::max(0.0, mOverAlpha - mOverAlphaSpeed) : 0.0;
    MarkDirty();
  }
  if (mIsOver && mOverAlphaFadeInSpeed > 0 && mOverAlpha < 1) {
    mOverAlpha = std::min(1.0, mOverAlpha + mOverAlphaFadeInSpeed);
    MarkDirty();
  }
}

void ButtonWidget::SetDisabled(bool disabled) {
  Widget::SetDisabled(disabled);
  if (HasDisabledState()) MarkDirty();
}

bool ButtonWidget::HoverChangesLook() {
  // A held button must repaint because IsButtonDown depends on the pointer being over it.
  // Otherwise only an over picture or a different label colour matters.
  return mIsDown || HasOverState() || !(ColorAt(COLOR_LABEL_OVER) == ColorAt(COLOR_LABEL));
}

void ButtonWidget::MouseEnter() {
  // Without a fade-in, a strength left from an unfinished fade-out, say 0.4, would keep the over
  // picture faint. At 0 the drawing takes the plain hover branch and shows it in full.
  if (mOverAlphaFadeInSpeed == 0 && mOverAlpha > 0) mOverAlpha = 0;
  if (HoverChangesLook()) MarkDirty();
  if (mListener != nullptr) mListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave() {
  if (mOverAlphaSpeed == 0 && mOverAlpha > 0) {
    mOverAlpha = 0;
  } else if (mOverAlphaSpeed > 0 && mOverAlpha == 0) {
    // After a hover without fade-in the strength is still 0, and Update would have nothing to
    // fade. A strength already above 0 is kept, so leaving at 0.6 fades from there.
    mOverAlpha = 1;
  }
  if (HoverChangesLook()) MarkDirty();
  if (mListener != nullptr) mListener->ButtonMouseLeave(mId);
}

void ButtonWidget::MouseMove(std::int32_t x, std::int32_t y) {
  if (mListener != nullptr) mListener->ButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDown(std::int32_t, std::int32_t, std::int32_t, std::int32_t clickCount) {
  // The listener runs before MarkDirty, so it must not destroy the button during the call. The
  // same holds for a click in MouseUp.
  if (mListener != nullptr) mListener->ButtonPress(mId, clickCount);
  MarkDirty();
}

void ButtonWidget::MouseUp(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  // Releasing outside the button, or while the program lacks focus, is no click; the repaint
  // follows regardless.
  if (mIsOver && controls::AppHasFocus(this) && mListener != nullptr) {
    mListener->ButtonDepress(mId);
  }
  MarkDirty();
}

void ButtonWidget::DrawButtonImage(Graphics* g, PlumoImage* image, const Rect& cel, std::int32_t x,
                                   std::int32_t y) {
  // The state tests are also true for a cel without a picture, so a null picture can arrive here.
  if (image == nullptr) return;
  if (cel.width != 0) {
    g->DrawImage(image, x, y, cel);
  } else {
    g->DrawImage(image, x, y);
  }
}

void ButtonWidget::DrawAtOverAlpha(Graphics* g, const std::function<void()>& draw) {
  g->SetColorizeImages(true);
  // A strength of 0.5 gives an alpha of 127. This colour stays set afterwards, so callers must
  // choose their own before drawing a label.
  g->SetColor(Color(255, 255, 255, static_cast<std::int32_t>(mOverAlpha * 255.0)));
  draw();
  g->SetColorizeImages(false);
}

void ButtonWidget::DrawStateCel(Graphics* g, PlumoImage* image, bool down) {
  const Rect whole(0, 0, mWidth, mHeight);
  if (mDisabled && mDisabledRect.width > 0 && mDisabledRect.height > 0) {
    g->DrawImage(image, whole, mDisabledRect);
  } else if (down) {
    g->DrawImage(image, whole, mDownRect);
  } else if (mOverAlpha <= 0) {
    // At strength 0 there is no blend, only one cel or the other. Between 0 and 1 the normal cel
    // lies beneath the tinted over cel; at 1 it is left out.
    g->DrawImage(image, whole, mIsOver ? mOverRect : mNormalRect);
  } else {
    if (mOverAlpha < 1) g->DrawImage(image, whole, mNormalRect);
    DrawAtOverAlpha(g, [&] { g->DrawImage(image, whole, mOverRect); });
  }
}

void ButtonWidget::DrawCenteredLabel(Graphics* g, std::int32_t offsetX, std::int32_t offsetY) {
  if (mFont == nullptr) return;
  g->SetFont(mFont);
  g->SetColor(ColorAt(mIsOver ? COLOR_LABEL_OVER : COLOR_LABEL));
  const std::int32_t x = offsetX + (mWidth - mFont->StringWidth(mLabel)) / 2;
  const std::int32_t y = offsetY + mHeight / 2 - mFont->GetHeight() / 2;
  g->DrawStringPlain(mLabel, x, y);
}

void ButtonWidget::Draw(Graphics* g) {
  if (mNoDraw) return;
  // An inverted button looks pressed at rest and raised while it is held.
  const bool pressedLook = IsButtonDown() != mInverted;
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (mFont != nullptr) {
    const std::int32_t labelWidth = mFont->StringWidth(mLabel);
    if (mLabelJustify == 0) {
      x = (mWidth - labelWidth) / 2;
    } else if (mLabelJustify == 1) {
      x = mWidth - labelWidth;
    }
    // Centres on the ascent rather than the full height: a button 40 high with an ascent of 12
    // starts the text at 14. DrawCenteredLabel uses the full height instead.
    y = mHeight / 2 - mFont->GetAscent() / 2;
    if (mFont->mSpecFont) y -= mFont->GetPointSize() / 2;
  }
  x += mLabelOffsetX;
  y += mLabelOffsetY;
  g->SetFont(mFont);
  // Only the normal and down pictures decide this; a button with just an over picture still gets
  // the face.
  if (mButtonImage == nullptr && mDownImage == nullptr) {
    DrawFace(g, pressedLook, x, y);
  } else {
    DrawImageLook(g, pressedLook, x, y);
  }
}

void ButtonWidget::DrawFace(Graphics* g, bool pressedLook, std::int32_t x, std::int32_t y) {
  const std::int32_t w = mWidth;
  const std::int32_t h = mHeight;
  if (!mFrameNoDraw) {
    g->SetColor(ColorAt(COLOR_FACE));
    g->FillRect(0, 0, w, h);
    // The light edge on the top-left for a raised face, on the bottom-right for a sunken one.
    g->SetColor(ColorAt(pressedLook ? COLOR_DARK_EDGE : COLOR_LIGHT_EDGE));
    g->FillRect(0, 0, w - 1, 1);
    g->FillRect(0, 0, 1, h - 1);
    // Drawn after the first pair of edges and at full length, so this colour owns the top-right
    // and bottom-left corners.
    g->SetColor(ColorAt(pressedLook ? COLOR_LIGHT_EDGE : COLOR_DARK_EDGE));
    g->FillRect(0, h - 1, w, 1);
    g->FillRect(w - 1, 0, 1, h);
    g->SetColor(ColorAt(COLOR_SHADOW));
    // The shadow lies one pixel inside the edge, at the top-left when sunken and at the
    // bottom-right when raised. At 100 by 30 the raised one runs along y 28 and x 98.
    if (pressedLook) {
      g->FillRect(1, 1, w - 3, 1);
      g->FillRect(1, 1, 1, h - 3);
    } else {
      g->FillRect(1, h - 2, w - 2, 1);
      g->FillRect(w - 2, 1, 1, h - 2);
    }
  }
  if (pressedLook) {
    x += mPressOffsetX;
    y += mPressOffsetY;
  }
  g->SetColor(ColorAt(mIsOver ? COLOR_LABEL_OVER : COLOR_LABEL));
  g->DrawStringPlain(mLabel, x, y);
}

void ButtonWidget::DrawImageLook(Graphics* g, bool pressedLook, std::int32_t x, std::int32_t y) {
  if (pressedLook) {
    // Without a down state the over or normal picture stands in, moved by one pixel so that the
    // press still shows.
    if (HasDownState()) {
      DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
    } else if (HasOverState()) {
      DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
    } else if (HasNormalState()) {
      DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
    }
    g->SetColor(ColorAt(COLOR_LABEL_OVER));
    g->DrawStringPlain(mLabel, x + mPressOffsetX, y + mPressOffsetY - 6);
    return;
  }
  // The order matters: disabled wins over hovering, and a running fade wins over the plain hover
  // picture, which would otherwise hide the blend.
  if (mDisabled && HasDisabledState()) {
    DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
  } else if (mOverAlpha > 0 && HasOverState()) {
    if (HasNormalState() && mOverAlpha < 1) DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
    DrawAtOverAlpha(g, [&] { DrawButtonImage(g, mOverImage, mOverRect, 0, 0); });
  } else if ((mIsOver || mIsDown) && HasOverState()) {
    DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
  } else if (HasNormalState()) {
    DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
  }
  g->SetColor(ColorAt(mIsOver ? COLOR_LABEL_OVER : COLOR_LABEL));
  g->DrawStringPlain(mLabel, x, y - 6);
}

}  // namespace Plumo

/*
 * Flips its state on a press, reports the new state to the listener, and draws it from two
 * pictures, from two cels of one picture, or as a plain box with a cross.
 */
#include "framework/controls/Checkbox.h"

#include "framework/graphics/Graphics.h"

namespace Plumo {

Checkbox::Checkbox(PlumoImage* uncheckedImage, PlumoImage* checkedImage, PlumoImage* disabledImage,
                   std::int32_t id, CheckboxListener* listener)
    : mListener(listener),
      mId(id),
      mUncheckedImage(uncheckedImage),
      mCheckedImage(checkedImage),
      mDisabledImage(disabledImage) {
  mHandCursor = true;
}

void Checkbox::SetChecked(bool checked, bool notify) {
  // Stored before the listener is told, so the listener already sees the new state. It is told
  // even when the value did not change, unless notify is false.
  mChecked = checked;
  if (notify && mListener != nullptr) mListener->CheckboxChecked(mId, mChecked);
  MarkDirty();
}

bool Checkbox::IsChecked() { return mChecked; }

void Checkbox::SetShowDisabled(bool show) { mShowDisabled = show; }

bool Checkbox::GetShowDisabled() { return mShowDisabled; }

void Checkbox::MouseDown(std::int32_t x, std::int32_t y, std::int32_t button,
                         std::int32_t clickCount) {
  Widget::MouseDown(x, y, button, clickCount);
  // The second press of a double click is ignored, so a double click flips the state once, not
  // twice.
  if (clickCount == 2 || clickCount == -2) return;
  mChecked = !mChecked;
  if (mListener != nullptr) mListener->CheckboxChecked(mId, mChecked);
  MarkDirty();
}

void Checkbox::Draw(Graphics* g) {
  if (mShowDisabled) {
    g->DrawImage(mDisabledImage, 0, 0);
    return;
  }
  // The width of the checked cel selects the mode: 0 needs both pictures, anything else treats the
  // unchecked picture as a sheet holding both states.
  if (mCheckedRect.width == 0 && mUncheckedImage != nullptr && mCheckedImage != nullptr) {
    g->DrawImage(mChecked ? mCheckedImage : mUncheckedImage, 0, 0);
  } else if (mCheckedRect.width != 0 && mUncheckedImage != nullptr) {
    g->DrawImage(mUncheckedImage, 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
  } else if (mUncheckedImage == nullptr && mCheckedImage == nullptr) {
    g->SetColor(mOutlineColor);
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(mBackgroundColor);
    // Covers all but a one-pixel border of the outline colour: a 20 by 20 box gets an 18 by 18
    // inside.
    g->FillRect(1, 1, mWidth - 2, mHeight - 2);
    if (mChecked) {
      g->SetColor(mCheckColor);
      g->DrawLine(1, 1, mWidth - 2, mHeight - 2);
      g->DrawLine(mWidth - 1, 1, 1, mHeight - 2);
    }
  }
  g->SetColorizeImages(false);
}

}  // namespace Plumo

// A two-state box drawn from pictures, or as a plain box with a cross, toggled by any single
// click and reported to a listener.
#pragma once

#include <cstdint>

#include "framework/controls/CheckboxListener.h"
#include "framework/widgets/Widget.h"

namespace Plumo {

class PlumoImage;

class Checkbox : public Widget {
 public:
  Checkbox(PlumoImage* uncheckedImage, PlumoImage* checkedImage, PlumoImage* disabledImage,
           std::int32_t id, CheckboxListener* listener);

  void Draw(Graphics* g) override;
  using Widget::MouseDown;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t button,
                 std::int32_t clickCount) override;

  // With notify the listener hears the state, also when it did not change.
  virtual void SetChecked(bool checked, bool notify);
  virtual bool IsChecked();
  // Requests no redraw.
  virtual void SetShowDisabled(bool show);
  virtual bool GetShowDisabled();

  CheckboxListener* mListener = nullptr;  // not owned
  std::int32_t mId = 0;
  bool mChecked = false;
  PlumoImage* mUncheckedImage = nullptr;  // not owned
  PlumoImage* mCheckedImage = nullptr;
  PlumoImage* mDisabledImage = nullptr;
  // With a width, both states are cut from the unchecked picture.
  Rect mCheckedRect;
  Rect mUncheckedRect;
  Color mOutlineColor = Color(255, 255, 255, 255);
  Color mBackgroundColor = Color(80, 80, 80, 255);
  Color mCheckColor = Color(255, 255, 0, 255);
  bool mShowDisabled = false;
};

}  // namespace Plumo

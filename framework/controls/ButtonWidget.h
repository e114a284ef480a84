// The framework's push button: a label, a font, up to four state pictures with optional cels, a
// hover cross-fade, and a listener told of presses, clicks, hovering and holding. Without
// pictures it draws a bevelled face from its colour table.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/util/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

namespace Plumo {

class PlumoFont;
class PlumoImage;

class ButtonWidget : public Widget {
 public:
  // Colour table entries.
  enum ColorIndex : std::int32_t {
    COLOR_LABEL = 0,
    COLOR_LABEL_OVER = 1,
    COLOR_DARK_EDGE = 2,
    COLOR_LIGHT_EDGE = 3,
    COLOR_SHADOW = 4,
    COLOR_FACE = 5,
  };

  ButtonWidget(std::int32_t id, ButtonListener* listener);
  ~ButtonWidget() override;

  void Update() override;
  void Draw(Graphics* g) override;
  void SetDisabled(bool disabled) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove(std::int32_t x, std::int32_t y) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t button,
                 std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t button,
               std::int32_t clickCount) override;
  // The cel of the picture when its width is not 0, else the whole picture.
  virtual void DrawButtonImage(Graphics* g, PlumoImage* image, const Rect& cel, std::int32_t x,
                               std::int32_t y);
  // Null takes the shared default font; ignored once the run loop has ended.
  virtual void SetFont(PlumoFont* font);
  virtual bool IsButtonDown();

  // The colour of the table entry, or the button's default when the table is shorter.
  Color ColorAt(std::int32_t index);
  bool HasNormalState() const { return mButtonImage != nullptr || mNormalRect.width != 0; }
  bool HasOverState() const { return mOverImage != nullptr || mOverRect.width != 0; }
  bool HasDownState() const { return mDownImage != nullptr || mDownRect.width != 0; }
  bool HasDisabledState() const { return mDisabledImage != nullptr || mDisabledRect.width != 0; }

  std::int32_t mId = 0;
  std::wstring mLabel;
  // 0 centred, 1 right, anything else left.
  std::int32_t mLabelJustify = 0;
  PlumoFont* mFont = nullptr;  // not owned
  PlumoImage* mButtonImage = nullptr;
  PlumoImage* mOverImage = nullptr;
  PlumoImage* mDownImage = nullptr;
  PlumoImage* mDisabledImage = nullptr;
  Rect mNormalRect;
  Rect mOverRect;
  Rect mDownRect;
  Rect mDisabledRect;
  bool mInverted = false;
  bool mNoDraw = false;
  bool mFrameNoDraw = false;
  ButtonListener* mListener = nullptr;  // not owned
  double mOverAlpha = 0.0;
  double mOverAlphaSpeed = 0.0;
  double mOverAlphaFadeInSpeed = 0.0;
  std::int32_t mLabelOffsetX = 0;
  std::int32_t mLabelOffsetY = 0;
  std::int32_t mPressOffsetX = 1;
  std::int32_t mPressOffsetY = 1;

 protected:
  // Whether hovering changes the look, so that entering or leaving must repaint.
  bool HoverChangesLook();
  // Runs draw with pictures tinted white at the hover strength, then stops tinting.
  void DrawAtOverAlpha(Graphics* g, const std::function<void()>& draw);
  // The state's cel of the picture stretched over the button: disabled (with a positive size),
  // down, over or normal, or the hover cross-fade of normal and over.
  void DrawStateCel(Graphics* g, PlumoImage* image, bool down);
  // With a font: the label centred on the font's height, moved by the offsets, in colour 1
  // while hovered, else 0.
  void DrawCenteredLabel(Graphics* g, std::int32_t offsetX, std::int32_t offsetY);

 private:
  void DrawFace(Graphics* g, bool pressedLook, std::int32_t x, std::int32_t y);
  void DrawImageLook(Graphics* g, bool pressedLook, std::int32_t x, std::int32_t y);

  // Keeps the default font alive while the button points at it.
  SharedItemRef<PlumoFont> mDefaultFont;
};

}  // namespace Plumo

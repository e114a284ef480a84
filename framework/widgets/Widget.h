// The base of every control, screen and dialog: visibility, disabled and focus state, hover and
// press state set by the widget manager, a colour table, and the input and drawing hooks.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/util/Color.h"
#include "framework/widgets/Insets.h"
#include "framework/widgets/WidgetContainer.h"

namespace Plumo {

class Widget : public WidgetContainer {
 public:
  Widget() = default;
  // Leaves its parent (and so the manager's records) when it is still in a container.
  ~Widget() override;

  virtual void OrderChanged();
  virtual void SetVisible(bool visible);
  // count entries of red, green, blue, alpha; the table is replaced.
  virtual void SetColors(const std::int32_t (*colors)[4], std::int32_t count);
  // count entries of red, green, blue with alpha 255; the table is replaced.
  virtual void SetColors(const std::int32_t (*colors)[3], std::int32_t count);
  // An index outside 0..kMaxColorIndex is ignored.
  virtual void SetColor(std::int32_t index, const Color& color);
  virtual Color GetColor(std::int32_t index, const Color& fallback);
  virtual const Color& GetColor(std::int32_t index);
  virtual void SetDisabled(bool disabled);
  virtual void SetHandCursor(bool show);
  virtual void Resize(const Rect& rect);
  // A negative width or height keeps the current one.
  virtual void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  virtual void Move(std::int32_t x, std::int32_t y);
  virtual bool WantsFocus();
  virtual void DrawOverlay(Graphics* g, std::int32_t priority);
  virtual void DrawOverlay(Graphics* g);
  virtual void GotFocus();
  virtual void LostFocus();
  virtual void KeyChar(char16_t c);
  // Tab moves the focus to tabNext, Shift+Tab to tabPrev.
  virtual void KeyDown(std::int32_t key);
  virtual void KeyUp(std::int32_t key);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseMove(std::int32_t x, std::int32_t y);
  // button 0 left, 1 right, 2 middle.
  virtual void MouseDown(std::int32_t x, std::int32_t y, std::int32_t button,
                         std::int32_t clickCount);
  // Click code 1 left, 2 left double, -1 right, -2 right double, 3 middle.
  virtual void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCode);
  virtual void MouseUp(std::int32_t x, std::int32_t y, std::int32_t button,
                       std::int32_t clickCount);
  virtual void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCode);
  virtual void MouseUp(std::int32_t x, std::int32_t y);
  virtual void MouseDrag(std::int32_t x, std::int32_t y);
  virtual void MouseWheel(std::int32_t notches);
  // (x, y) in the widget's own coordinates.
  virtual bool AcceptsPoint(std::int32_t x, std::int32_t y);
  virtual std::int32_t CountDigits(std::int32_t n);
  // (x, y) in the parent's coordinates.
  virtual bool Contains(std::int32_t x, std::int32_t y);
  virtual Rect GetInsetRect();

  // Asks the manager to call DrawOverlay(g, priority) later in this draw pass.
  void DeferOverlay(std::int32_t priority);

  // Colour tables are small; a larger index is a caller's mistake, not a reason to grow.
  static constexpr std::int32_t kMaxColorIndex = 1023;

  bool mVisible = true;
  bool mMouseVisible = true;
  bool mDisabled = false;
  bool mHasFocus = false;
  bool mIsDown = false;
  bool mIsOver = false;
  bool mSeeThrough = false;
  std::vector<Color> mColors;
  Insets mInsets;
  bool mHandCursor = false;
  bool mWantsFocus = false;
  Widget* mTabPrev = nullptr;
  Widget* mTabNext = nullptr;
};

}  // namespace Plumo

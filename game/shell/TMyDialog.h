// The base of the game's small modal dialogs: a framed picture with a yes and a no button that
// fades and slides in when shown and out when a button is released, and then asks the Stage to
// close it with 15 (yes) or -1 (no). A subclass's title and text are drawn over the frame in the
// tween's alpha and slide. The framework deletes it once the Stage has removed it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/shell/StageListener.h"

class TweenEffect;

namespace Plumo {

class DialogButton;
class PlumoFont;

class TMyDialog : public Widget, public ButtonListener, public GameTheater::StageListener {
 public:
  static constexpr std::int32_t kYesId = 0;
  static constexpr std::int32_t kNoId = 1;
  // What the Stage hears.
  static constexpr std::int32_t kYesClose = 15;
  static constexpr std::int32_t kNoClose = -1;
  // The engine's code of the Escape key.
  static constexpr std::int32_t kEscapeKey = 24;

  TMyDialog();
  ~TMyDialog() override;

  void AddedToManager(WidgetManager* manager) override;
  void RemovedFromManager(WidgetManager* manager) override;
  void Update() override;
  void UpdateF(float dt) override;
  void Draw(Graphics* g) override;
  using Widget::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  void KeyUp(std::int32_t key) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  virtual void OnFrame(float dt);

  using ButtonListener::ButtonPress;
  void ButtonDepress(std::int32_t id) override;
  void ButtonMouseEnter(std::int32_t id) override;

  // What the dialog asks of its tween, for tests and subclasses; null until it is shown.
  TweenEffect* GetTween() const { return mTween.get(); }
  // The vertical offset of the last frame, by which the buttons slide with the frame.
  std::int32_t GetSlideOffset() const { return mSlideOffset; }

  DialogButton* mYesButton = nullptr;  // owned as a child widget
  DialogButton* mNoButton = nullptr;   // owned as a child widget
  bool mSingleButton = false;
  std::int32_t mFrameX = -100;
  std::int32_t mFrameY = -100;
  std::int32_t mYesOffsetX = -1000;
  std::int32_t mYesOffsetY = -1000;
  std::int32_t mNoOffsetX = -1000;
  std::int32_t mNoOffsetY = -1000;
  // Where subclasses centre their title and put their text, from the dialog position.
  std::int32_t mTitleX = 0;
  std::int32_t mTitleY = 0;
  std::int32_t mTextX = 0;
  std::int32_t mTextY = 0;
  std::int32_t mButtonSourceX = 4;
  std::int32_t mButtonSourceY = 4;
  std::int32_t mButtonWidth = 157;
  std::int32_t mButtonHeight = 47;
  // 1 after the yes button, 2 after the no button, -1 before either.
  std::int32_t mResult = -1;
  SharedItemRef<PlumoImage> mFrameImage;

 protected:
  // The title and text over the frame, with white colourising already set; dy is the tween's
  // slide, truncated.
  virtual void DrawTexts(Graphics& g, std::int32_t dy);
  // One line centred on frameX + titleX at frameY + titleY + dy.
  void DrawTitle(Graphics& g, PlumoFont* font, const std::wstring& title, std::int32_t dy) const;
  // Word-wrapped and centred in the box's width; with centred, placed at the box's vertical
  // middle (the half rounds toward zero). Returns the wrapped height.
  static std::int32_t DrawTextBox(Graphics& g, const std::wstring& text, Rect box, bool centred);
  // Word-wrapped and centred in width below (x, y), without a box to fit.
  static void DrawWrappedText(Graphics& g, const std::wstring& text, std::int32_t x, std::int32_t y,
                              std::int32_t width);

 private:
  void CreateButtons();
  void PlaceButtons(std::int32_t slide);
  void RestoreCursor();

  std::unique_ptr<TweenEffect> mTween;
  std::int32_t mSlideOffset = 0;
};

}  // namespace Plumo

// A movable dialog box shown by the widget manager under an id, optionally modal: a header line,
// word-wrapped body lines, an optional footer line and up to two buttons over a stretched frame
// picture or a plain default frame. Any click reported to it removes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/util/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

namespace Plumo {

class DialogButton;
class PlumoFont;
class PlumoImage;

class Dialog : public Widget, public ButtonListener {
 public:
  // 0 none, 1 "YES" and "NO", 2 "OK" and "CANCEL", 3 one button labelled with the footer.
  enum ButtonMode : std::int32_t {
    BUTTONS_NONE = 0,
    BUTTONS_YES_NO = 1,
    BUTTONS_OK_CANCEL = 2,
    BUTTONS_FOOTER = 3,
  };
  static constexpr std::int32_t kYesButtonId = 1000;
  static constexpr std::int32_t kNoButtonId = 1001;
  static constexpr std::int32_t kNoResult = 2147483647;
  static constexpr std::int32_t kColorCount = 7;

  Dialog(PlumoImage* frameImage, PlumoImage* buttonImage, std::int32_t id, bool modal,
         const std::wstring& header, const std::wstring& lines, const std::wstring& footer,
         std::int32_t buttonMode);
  ~Dialog() override;

  void AddedToManager(WidgetManager* m) override;
  void RemovedFromManager(WidgetManager* m) override;
  void UpdateF(float frac) override;
  void Draw(Graphics* g) override;
  void OrderChanged() override;
  void SetColor(std::int32_t index, const Color& color) override;
  using Widget::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t button,
                 std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t button,
               std::int32_t clickCount) override;
  void MouseDrag(std::int32_t x, std::int32_t y) override;

  virtual void SetButtonFont(PlumoFont* font);
  // A plain font, not owned.
  virtual void SetHeaderFont(PlumoFont* font);
  // One count on the reference's shared font.
  virtual void SetHeaderFont(SharedItemRef<PlumoFont> font);
  virtual void SetLinesFont(PlumoFont* font);
  virtual void SetLinesFont(SharedItemRef<PlumoFont> font);
  virtual std::int32_t GetPreferredHeight(std::int32_t width);
  virtual bool IsModal() { return mIsModal; }
  virtual std::int32_t GetResult(bool flag) {
    (void)flag;
    return mResult;
  }

  using ButtonListener::ButtonPress;
  void ButtonPress(std::int32_t id) override;
  void ButtonDepress(std::int32_t id) override;

  // The colour table every dialog starts from; a dialog without a button picture blackens
  // entries 3 and 4 for itself and every later dialog.
  static Color* SharedColors();

  PlumoImage* mFrameImage = nullptr;  // not owned; none draws the default frame
  std::unique_ptr<DialogButton> mYesButton;
  std::unique_ptr<DialogButton> mNoButton;
  std::wstring mHeader;
  std::wstring mFooter;
  std::wstring mLines;
  std::int32_t mButtonMode = BUTTONS_NONE;
  // Each font is a plain pointer (not owned) or a counted shared one.
  PlumoFont* mHeaderFontPlain = nullptr;
  SharedItemRef<PlumoFont> mHeaderFont;
  PlumoFont* mLinesFontPlain = nullptr;
  SharedItemRef<PlumoFont> mLinesFont;
  std::int32_t mTextJustify = 0;
  std::int32_t mLineSpacingOffset = 0;
  std::int32_t mButtonHeight = 24;
  Insets mBackgroundInsets;
  Insets mContentInsets{24, 24, 24, 24};
  std::int32_t mSpaceAfterHeader = 10;
  bool mDragging = false;
  std::int32_t mDragGrabX = 0;
  std::int32_t mDragGrabY = 0;
  std::int32_t mId = 0;
  bool mIsModal = false;
  std::int32_t mResult = kNoResult;
  std::int32_t mButtonSpacing = 8;
  std::int32_t mButtonSideMargin = 0;

 protected:
  // Takes the default "arial.ttf" fonts for a header or lines font not set yet.
  void EnsureFonts();
  PlumoFont* HeaderFont() { return mHeaderFontPlain ? mHeaderFontPlain : mHeaderFont.Get(); }
  PlumoFont* LinesFont() { return mLinesFontPlain ? mLinesFontPlain : mLinesFont.Get(); }

 private:
  WidgetManager* Manager();
};

}  // namespace Plumo

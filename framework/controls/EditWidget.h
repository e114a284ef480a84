// A one-line text entry field: a caret, a selection, horizontal scrolling and a one-step undo,
// edited from keys and characters, optionally masked and limited by characters or pixels, with
// the clipboard; a listener may refuse keys, characters and results.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/widgets/EditListener.h"
#include "framework/widgets/Widget.h"

namespace Plumo {

class PlumoFont;

class EditWidget : public Widget {
 public:
  // The text inset a field starts with.
  static constexpr std::int32_t kDefaultTextInset = 4;
  enum ColorIndex : std::int32_t {
    COLOR_BACKGROUND = 0,
    COLOR_FRAME = 1,
    COLOR_TEXT = 2,
    COLOR_SELECTION = 3,
    COLOR_SELECTED_TEXT = 4,
  };
  // Engine key codes the field handles.
  enum Key : std::int32_t {
    KEY_LEFT = 0,
    KEY_RIGHT = 3,
    KEY_LSHIFT = 5,
    KEY_RSHIFT = 6,
    KEY_RETURN = 7,
    KEY_LCTRL = 8,
    KEY_RCTRL = 9,
    KEY_BACKSPACE = 22,
    KEY_END = 93,
    KEY_HOME = 94,
    KEY_DELETE = 95,
    KEY_NONE = 100,
  };

  EditWidget(std::int32_t id, EditListener* listener);
  ~EditWidget() override;

  void AddWidthLimit(PlumoFont* font, std::int32_t maxWidth);
  // The text, or as many mask characters.
  std::wstring GetDisplayText();
  void EnforceMaxPixels();

  using Widget::MarkDirty;
  // A see-through background repaints what lies beneath.
  void MarkDirty() override;
  void Update() override;
  void Draw(Graphics* g) override;
  using Widget::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  bool WantsFocus() override { return true; }
  void GotFocus() override;
  void LostFocus() override;
  void KeyChar(char16_t c) override;
  void KeyDown(std::int32_t key) override;
  void MouseEnter() override;
  void MouseLeave() override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t button,
                 std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t button,
               std::int32_t clickCount) override;
  void MouseDrag(std::int32_t x, std::int32_t y) override;

  virtual void ProcessKey(std::int32_t key, char16_t c);
  virtual void SelectWord();
  virtual void SetFont(PlumoFont* font, PlumoFont* limitFont = nullptr);
  // Selects the whole new text.
  virtual void SetText(const std::wstring& text, bool scrollToStart);
  virtual bool IsWordChar(char16_t c);
  virtual std::int32_t CharIndexAt(std::int32_t x, std::int32_t y);
  virtual void ScrollToCursor(bool bigSteps);

  std::int32_t mId = 0;
  std::wstring mText;
  std::wstring mMaskedText;
  PlumoFont* mFont = nullptr;  // not owned; none draws nothing and takes no characters
  std::vector<std::pair<PlumoFont*, std::int32_t>> mWidthLimits;
  EditListener* mListener = nullptr;  // not owned
  bool mCaretShown = false;
  bool mSelectingWords = false;
  std::int32_t mCursor = 0;
  // The selection's other end; -1 none.
  std::int32_t mAnchor = -1;
  std::int32_t mBlinkCounter = 0;
  std::int32_t mBlinkInterval = 40;
  std::int32_t mScrollStart = 0;
  std::int32_t mMaxChars = -1;
  std::int32_t mMaxPixels = -1;
  // Room between the field's left edge and its text (and, for scrolling, its right edge).
  std::int32_t mTextInset = kDefaultTextInset;
  char16_t mMaskChar = 0;
  std::wstring mUndoText;
  std::int32_t mUndoCursor = 0;
  std::int32_t mUndoAnchor = 0;
  // Joins a run of typing, Backspace or Delete at one place into one undo step.
  std::int32_t mEditRunPos = 0;
  bool mMousePressed = false;
  bool mIgnoreReturn = false;

 private:
  Color ColorAt(std::int32_t index);
  bool HasSelection() const { return mAnchor != -1 && mAnchor != mCursor; }
  // The width of the display text's first count characters (count bounded by the length).
  std::int32_t PrefixWidth(const std::wstring& display, std::int32_t count);
  // Whether the font has a visible glyph for the character.
  bool FontTakes(char16_t c);
  bool ListenerAllowsChar(char16_t c);
  // Replaces the characters between the selection's ends; the caret goes to the lower end.
  void ReplaceSelection(const std::wstring& with);
  // False when the clipboard was empty.
  bool Paste();
  void MoveLeft(bool shift, bool ctrl);
  void MoveRight(bool shift, bool ctrl);
  // False when the character was not taken.
  bool Type(char16_t c, bool& changed);
};

}  // namespace Plumo

// The editing half of the text entry field: keys, characters, the clipboard, undo and limits.
#include <algorithm>

#include "framework/controls/ControlSupport.h"
#include "framework/controls/EditWidget.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/widgets/WidgetManager.h"

namespace Plumo {

namespace {

// Each code is the place of its letter in the alphabet, as Ctrl with a letter gives it: C is 3, X
// is 24, V is 22, Z is 26. All lie below 32, so Type would refuse them.
constexpr char16_t kCopy = 3;
constexpr char16_t kCut = 24;
constexpr char16_t kPaste = 22;
constexpr char16_t kUndo = 26;

}  // namespace

// A character that measures zero or less is refused; with no font at all nothing can be typed or
// pasted.
bool EditWidget::FontTakes(char16_t c) {
  return mFont != nullptr && mFont->StringWidth(std::wstring(1, static_cast<wchar_t>(c))) > 0;
}

bool EditWidget::ListenerAllowsChar(char16_t c) {
  return mListener == nullptr || mListener->AllowChar(mId, c);
}

// Needs a selection: with mAnchor at -1 the low end would clamp to 0 and the text before the caret
// would go. The caret is left at the start of the new text, and callers step past it. With
// "hello", caret 4, anchor 1 and "X" the result is "hXo" with the caret at 1, which Type then
// moves to 2.
void EditWidget::ReplaceSelection(const std::wstring& with) {
  const auto length = static_cast<std::int32_t>(mText.size());
  const std::int32_t lo = std::clamp(std::min(mCursor, mAnchor), 0, length);
  const std::int32_t hi = std::clamp(std::max(mCursor, mAnchor), lo, length);
  mText.replace(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo), with);
  mCursor = lo;
  mAnchor = -1;
}

bool EditWidget::Paste() {
  const std::wstring clip = controls::GetClipboard();
  std::wstring kept;
  for (wchar_t c : clip) {
    // Only the first line is taken, so "ab", a line break and "cd" paste as "ab".
    if (c == L'\r' || c == L'\n') break;
    const auto unit = static_cast<char16_t>(c);
    if (FontTakes(unit) && ListenerAllowsChar(unit)) kept += c;
  }
  if (clip.empty()) return false;
  if (mAnchor == -1) {
    mCursor = std::clamp(mCursor, 0, static_cast<std::int32_t>(mText.size()));
    mText.insert(static_cast<std::size_t>(mCursor), kept);
  } else {
    ReplaceSelection(std::wstring());
    mText.insert(static_cast<std::size_t>(mCursor), kept);
  }
  mCursor += static_cast<std::int32_t>(kept.size());
  return true;
}

// May leave the caret at -1; ProcessKey clamps it after every move. Without shift, a plain step
// drops a selection by going to its left end.
void EditWidget::MoveLeft(bool shift, bool ctrl) {
  const auto at = [this](std::int32_t i) {
    return IsWordChar(static_cast<char16_t>(mText[static_cast<std::size_t>(i)]));
  };
  mCursor = std::clamp(mCursor, 0, static_cast<std::int32_t>(mText.size()));
  // Skips what lies between words, then the word itself. If letters are word characters and spaces
  // are not, "foo bar" takes the caret from 7 to 4, then to 0.
  if (ctrl) {
    while (mCursor > 0 && !at(mCursor - 1)) --mCursor;
    while (mCursor > 0 && at(mCursor - 1)) --mCursor;
  } else if (mAnchor != -1 && !shift) {
    mCursor = std::min(mCursor, mAnchor);
  } else {
    --mCursor;
  }
}

void EditWidget::MoveRight(bool shift, bool ctrl) {
  const auto length = static_cast<std::int32_t>(mText.size());
  const auto at = [this](std::int32_t i) {
    return IsWordChar(static_cast<char16_t>(mText[static_cast<std::size_t>(i)]));
  };
  // The loops look one character ahead and stop just before the next word; the step below lands on
  // it. In "foo bar" the caret goes from 0 to 2, then 3, and ends at 4.
  if (ctrl) {
    mCursor = std::max(mCursor, 0);
    while (mCursor < length - 1 && at(mCursor + 1)) ++mCursor;
    while (mCursor < length - 1 && !at(mCursor + 1)) ++mCursor;
  }
  if (mAnchor != -1 && !shift) {
    mCursor = std::max(mCursor, mAnchor);
  } else {
    ++mCursor;
  }
}

// Returns false when the character is refused, which tells ProcessKey that nothing was edited.
bool EditWidget::Type(char16_t c, bool& changed) {
  if (c < 32 || c > 255 || !FontTakes(c) || !ListenerAllowsChar(c)) return false;
  const std::wstring one(1, static_cast<wchar_t>(c));
  if (HasSelection()) {
    ReplaceSelection(one);
    changed = true;
  } else {
    mCursor = std::clamp(mCursor, 0, static_cast<std::int32_t>(mText.size()));
    mText.insert(static_cast<std::size_t>(mCursor), one);
    // Only the first character of a typing run asks for an undo snapshot. After an edit elsewhere,
    // typing at 5 sets changed and stores 5; the next one, at 6, equals 5 + 1 and leaves the
    // snapshot alone.
    changed = mCursor != mEditRunPos + 1;
    mEditRunPos = mCursor;
  }
  ++mCursor;
  mAnchor = -1;
  ScrollToCursor(false);
  return true;
}

// Applies one key in a fixed order: edit or move, cut to the limits, clamp the caret, ask the
// listener, then store undo. Later steps rely on the earlier ones, as the moves may leave the
// caret out of range.
void EditWidget::ProcessKey(std::int32_t key, char16_t c) {
  const bool shift =
      mManager != nullptr && (mManager->IsKeyDown(KEY_LSHIFT) || mManager->IsKeyDown(KEY_RSHIFT));
  const bool ctrl =
      mManager != nullptr && (mManager->IsKeyDown(KEY_LCTRL) || mManager->IsKeyDown(KEY_RCTRL));
  if (key == KEY_LSHIFT || key == KEY_RSHIFT || key == KEY_LCTRL || key == KEY_RCTRL) return;
  bool collapse = !shift;
  bool changed = false;
  // Anchors the selection before the caret moves. If it does not move, the empty selection is
  // dropped again near the end.
  if (shift && mAnchor == -1) mAnchor = mCursor;
  const std::wstring oldText = mText;
  const std::int32_t oldCursor = mCursor;
  const std::int32_t oldAnchor = mAnchor;

  if ((c == kCopy || c == kCut) && HasSelection()) {
    const std::int32_t lo = std::min(mCursor, mAnchor);
    // The copy comes from the displayed text, so the range is clamped to that string's length and
    // not to that of mText.
    const std::wstring display = GetDisplayText();
    const auto length = static_cast<std::int32_t>(display.size());
    const std::int32_t from = std::clamp(lo, 0, length);
    const std::int32_t to = std::clamp(std::max(mCursor, mAnchor), from, length);
    controls::SetClipboard(
        display.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    if (c == kCopy) {
      collapse = false;
    } else {
      ReplaceSelection(std::wstring());
      changed = true;
    }
  } else if (c == kPaste) {
    changed = Paste();
  } else if (c == kUndo) {
    mEditRunPos = -1;
    // Swapping instead of copying makes a second undo bring the text back.
    std::swap(mText, mUndoText);
    std::swap(mCursor, mUndoCursor);
    std::swap(mAnchor, mUndoAnchor);
    collapse = false;
  } else if (key == KEY_LEFT) {
    MoveLeft(shift, ctrl);
  } else if (key == KEY_RIGHT) {
    MoveRight(shift, ctrl);
  } else if (key == KEY_BACKSPACE && !mText.empty()) {
    if (HasSelection()) {
      ReplaceSelection(std::wstring());
      changed = true;
    } else {
      mCursor = std::clamp(mCursor, 0, static_cast<std::int32_t>(mText.size()));
      if (mCursor > 0) mText.erase(static_cast<std::size_t>(mCursor - 1), 1);
      --mCursor;
      mAnchor = -1;
      // Backspacing from 5 leaves the caret at 4 and stores 3, so the next backspace, ending at 3,
      // continues the same undo run.
      changed = mCursor != mEditRunPos;
      mEditRunPos = mCursor - 1;
    }
  } else if (key == KEY_DELETE && !mText.empty()) {
    if (HasSelection()) {
      ReplaceSelection(std::wstring());
      changed = true;
    } else {
      if (mCursor >= 0 && mCursor < static_cast<std::int32_t>(mText.size())) {
        mText.erase(static_cast<std::size_t>(mCursor), 1);
      }
      // Delete leaves the caret in place, so a run continues while the position stays equal.
      changed = mCursor != mEditRunPos;
      mEditRunPos = mCursor;
    }
  } else if (key == KEY_HOME) {
    mCursor = 0;
  } else if (key == KEY_END) {
    mCursor = static_cast<std::int32_t>(mText.size());
  } else if (key == KEY_RETURN) {
    if (!mIgnoreReturn && mListener != nullptr) mListener->TextEntered(mId, mText);
  } else if (!Type(c, changed)) {
    // A key that edits nothing keeps the selection.
    collapse = false;
  }

  // -1 means no limit on the length; the excess is cut from the end.
  if (mMaxChars != -1 && static_cast<std::int32_t>(mText.size()) > mMaxChars) {
    mText.resize(static_cast<std::size_t>(std::max(mMaxChars, 0)));
  }
  EnforceMaxPixels();
  const auto length = static_cast<std::int32_t>(mText.size());
  mCursor = std::clamp(mCursor, 0, length);
  // A cut by the limits may leave the selection's other end past the text.
  if (mAnchor != -1) mAnchor = std::clamp(mAnchor, 0, length);
  if (mCursor != oldCursor) {
    mBlinkCounter = 0;
    mCaretShown = true;
  }
  ScrollToCursor(true);
  if (collapse || mAnchor == mCursor) mAnchor = -1;
  // The listener judges the text as cut by the limits; a refusal restores text, caret and anchor
  // together.
  if (mListener != nullptr && !mListener->AllowText(mId, mText)) {
    mText = oldText;
    mCursor = oldCursor;
    mAnchor = oldAnchor;
  } else if (changed) {
    mUndoText = oldText;
    mUndoCursor = oldCursor;
    mUndoAnchor = oldAnchor;
  }
  MarkDirty();
}

// Cuts characters off the end until the text fits. With mWidthLimits set it must fit in each
// listed font, and an entry below 1 falls back to mMaxPixels: with 100 for one font, 0 for another
// and mMaxPixels 80, the second is held to 80.
void EditWidget::EnforceMaxPixels() {
  const auto cut = [this](PlumoFont* font, std::int32_t limit) {
    if (font == nullptr || limit < 1) return;
    while (!mText.empty() && font->StringWidth(mText) > limit) mText.pop_back();
  };
  if (mWidthLimits.empty()) {
    cut(mFont, mMaxPixels);
    return;
  }
  for (const auto& [font, maxWidth] : mWidthLimits)
    cut(font, maxWidth >= 1 ? maxWidth : mMaxPixels);
}

}  // namespace Plumo

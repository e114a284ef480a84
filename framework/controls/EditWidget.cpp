/*
 * Keeps a line of text with a caret, a selection and a scroll position, and draws it. Caret,
 * selection anchor and scroll start are character indices; the masked text is as long as the real
 * one, so the same indices serve both. Characters and keys go to ProcessKey once the listener
 * allows them, while the mouse methods set caret and anchor directly. ScrollToCursor then brings
 * the caret into view, and Draw turns the indices into pixels.
 */
#include "framework/controls/EditWidget.h"

#include <algorithm>
#include <cstdlib>

#include "framework/controls/ControlSupport.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"

namespace Plumo {

namespace {

const Color kEditDefaultColors[] = {
    Color(255, 255, 255), Color(0, 0, 0), Color(0, 0, 0), Color(0, 0, 0), Color(255, 255, 255),
};

constexpr int kTextCursor = 3;

// At most count characters from start, both bounded by the text.
std::wstring Part(const std::wstring& text, std::int32_t start, std::int32_t count) {
  const auto size = static_cast<std::int32_t>(text.size());
  start = std::clamp(start, 0, size);
  // A count that is too large means up to the end: "hello" from 3 with a count of 5 gives "lo".
  // Draw relies on this when it passes the full length.
  count = std::clamp(count, 0, size - start);
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

}  // namespace

EditWidget::EditWidget(std::int32_t id, EditListener* listener) : mId(id), mListener(listener) {
  for (std::int32_t i = 0; i < 5; ++i) SetColor(i, kEditDefaultColors[i]);
}

EditWidget::~EditWidget() = default;

Color EditWidget::ColorAt(std::int32_t index) {
  return controls::TableColor(this, index, kEditDefaultColors);
}

void EditWidget::AddWidthLimit(PlumoFont* font, std::int32_t maxWidth) {
  mWidthLimits.emplace_back(font, maxWidth);
}

std::wstring EditWidget::GetDisplayText() {
  if (mMaskChar == 0) return mText;
  // The mask is cached and rebuilt when the length or the mask character differs. Looking at the
  // first character is enough, since they are all the same.
  if (mMaskedText.size() != mText.size() ||
      (!mMaskedText.empty() && mMaskedText[0] != static_cast<wchar_t>(mMaskChar))) {
    mMaskedText.assign(mText.size(), static_cast<wchar_t>(mMaskChar));
  }
  return mMaskedText;
}

std::int32_t EditWidget::PrefixWidth(const std::wstring& display, std::int32_t count) {
  return mFont != nullptr ? mFont->StringWidth(Part(display, 0, count)) : 0;
}

void EditWidget::MarkDirty() {
  if (ColorAt(COLOR_BACKGROUND).GetAlpha() == 255) {
    Widget::MarkDirty();
  } else {
    MarkDirtyFull();
  }
}

void EditWidget::Update() {
  Widget::Update();
  if (!mHasFocus) return;
  // With the default interval of 40 the caret flips on every 41st update, as the counter has to
  // exceed the interval.
  if (++mBlinkCounter > mBlinkInterval) {
    MarkDirty();
    mBlinkCounter = 0;
    mCaretShown = !mCaretShown;
  }
}

void EditWidget::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Widget::Resize(x, y, width, height);
  // A new width changes the room for the text, so the caret may have left the visible part.
  ScrollToCursor(false);
}

void EditWidget::GotFocus() {
  Widget::GotFocus();
  mCaretShown = true;
  mBlinkCounter = 0;
  MarkDirty();
}

void EditWidget::LostFocus() {
  Widget::LostFocus();
  // Update stops blinking without the focus, so a caret still shown here would stay on the screen.
  mCaretShown = false;
  MarkDirty();
}

void EditWidget::KeyChar(char16_t c) {
  if (ListenerAllowsChar(c)) ProcessKey(KEY_NONE, c);
}

void EditWidget::KeyDown(std::int32_t key) {
  // Letter keys arrive as characters.
  if (key < 65 || key > 89) {
    if (mListener == nullptr || mListener->AllowKey(mId, key)) ProcessKey(key, 0);
  }
  Widget::KeyDown(key);
}

void EditWidget::MouseEnter() { controls::SetCursor(kTextCursor); }

void EditWidget::MouseLeave() { controls::SetCursor(controls::kArrowCursor); }

// Drops the earlier width limits, so further limits have to be added after the font is set.
void EditWidget::SetFont(PlumoFont* font, PlumoFont* limitFont) {
  mFont = font;
  mWidthLimits.clear();
  if (limitFont != nullptr) AddWidthLimit(limitFont, -1);
}

void EditWidget::SetText(const std::wstring& text, bool scrollToStart) {
  mText = text;
  mCursor = static_cast<std::int32_t>(mText.size());
  // An anchor at 0 with the caret at the end selects everything. For an empty text both are 0,
  // which HasSelection treats as no selection.
  mAnchor = 0;
  if (scrollToStart) {
    mScrollStart = 0;
  } else {
    ScrollToCursor(true);
  }
  MarkDirty();
}

bool EditWidget::IsWordChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         (c >= 0xC0 && c <= 0xFF) || c == u'_';
}

std::int32_t EditWidget::CharIndexAt(std::int32_t x, std::int32_t) {
  if (mFont == nullptr) return 0;
  const std::wstring display = GetDisplayText();
  const auto length = static_cast<std::int32_t>(display.size());
  std::int32_t result = 0;
  std::int32_t b = mFont->StringWidth(std::wstring());
  for (std::int32_t i = std::max(mScrollStart, 0); i < length; ++i) {
    const std::int32_t a = b;
    b = mFont->StringWidth(Part(display, mScrollStart, i - mScrollStart + 1));
    // The caret goes behind a character once x reaches its middle. With characters 10 wide, an
    // inset of 4 and no scrolling, index 1 starts at x = 5 + 4 + 1 = 10 and index 2 at x = 20, so
    // a click at 12 gives 1.
    if (x >= (a + b) / 2 + mTextInset + 1) result = i + 1;
  }
  return result;
}

void EditWidget::ScrollToCursor(bool bigSteps) {
  const std::int32_t step = bigSteps ? 10 : 1;
  while (mCursor < mScrollStart) {
    mScrollStart = std::max(mScrollStart - step, 0);
    MarkDirty();
  }
  if (mFont == nullptr) return;
  const std::wstring display = GetDisplayText();
  const auto length = static_cast<std::int32_t>(display.size());
  const std::int32_t room = mWidth - 2 * mTextInset;
  const std::int32_t cursorWidth = PrefixWidth(display, mCursor);
  // Scrolls right until the caret fits. A field 100 wide with insets of 4 has room for 92; with
  // characters 10 wide and the caret at 12, small steps stop at start 3, where 120 - 30 = 90. A
  // field without room is skipped, as no step could satisfy it.
  while (room > 0 && cursorWidth - PrefixWidth(display, mScrollStart) >= room) {
    const std::int32_t next = std::min(mScrollStart + step, length - 1);
    // A last character at least as wide as the field can never be reached: stop there.
    if (next <= mScrollStart) return;
    mScrollStart = next;
    MarkDirty();
  }
  // Once the whole text fits, nothing may stay hidden on the left, for instance after characters
  // were deleted.
  if (PrefixWidth(display, length) < room) mScrollStart = 0;
}

// Puts the anchor at the start of the word and the caret behind its last character: in "one two"
// with the caret at 5, they become 4 and 7. A caret at the end of the text changes nothing.
// Working on the display text keeps a mask from revealing where words end.
void EditWidget::SelectWord() {
  const std::wstring display = GetDisplayText();
  const auto length = static_cast<std::int32_t>(display.size());
  if (mCursor < 0 || mCursor >= length) return;
  const auto at = [&display](std::int32_t i) {
    return static_cast<char16_t>(display[static_cast<std::size_t>(i)]);
  };
  mAnchor = mCursor;
  while (mAnchor > 0 && IsWordChar(at(mAnchor - 1))) --mAnchor;
  while (mCursor < length - 1 && IsWordChar(at(mCursor + 1))) ++mCursor;
  if (mCursor < length) ++mCursor;
}

void EditWidget::MouseDown(std::int32_t x, std::int32_t y, std::int32_t, std::int32_t clickCount) {
  mAnchor = -1;
  mCursor = CharIndexAt(x, y);
  if (clickCount > 1) {
    mSelectingWords = true;
    SelectWord();
  }
  mMousePressed = true;
  MarkDirty();
  ScrollToCursor(false);
}

void EditWidget::MouseDrag(std::int32_t x, std::int32_t y) {
  // The first drag step fixes the anchor where the press put the caret; later steps move only the
  // caret.
  if (mAnchor == -1) mAnchor = mCursor;
  mCursor = CharIndexAt(x, y);
  MarkDirty();
  ScrollToCursor(false);
}

void EditWidget::MouseUp(std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) {
  // A drag that ends where it began leaves no selection.
  if (mAnchor == mCursor) mAnchor = -1;
  // After a multiple click the word under the release point is selected, replacing whatever a drag
  // marked in between.
  if (mSelectingWords) {
    mAnchor = -1;
    mCursor = CharIndexAt(x, y);
    mSelectingWords = false;
    SelectWord();
  }
  mMousePressed = false;
  MarkDirty();
}

void EditWidget::Draw(Graphics* g) {
  if (mFont == nullptr) return;
  g->SetFont(mFont);
  g->SetColor(ColorAt(COLOR_BACKGROUND));
  g->FillRect(0, 0, mWidth, mHeight);
  const std::wstring display = GetDisplayText();
  const std::int32_t scrollWidth = PrefixWidth(display, mScrollStart);
  // Pixel position of an index within the visible text: indices scrolled off the left give 0, and
  // those beyond the right edge give the full room.
  const auto offset = [&](std::int32_t index) {
    return std::max(0,
                    std::min(PrefixWidth(display, index) - scrollWidth, mWidth - 2 * mTextInset));
  };
  const std::int32_t caretX = offset(mCursor);
  const std::int32_t anchorX = HasSelection() ? offset(mAnchor) : caretX;
  std::int32_t boxLeft = std::min(caretX, anchorX) + mTextInset;
  std::int32_t boxWidth = std::abs(anchorX - caretX);
  // The caret is drawn as 2 extra pixels of the selection box, on the caret's side. With the caret
  // at 30, the anchor at 50 and an inset of 4, the box grows from 34 with width 20 to 32 with
  // width 22. Without a selection only the 2 pixels remain.
  if (mCaretShown) {
    boxWidth += 2;
    if (anchorX > caretX) boxLeft -= 2;
  }
  if (boxWidth > 0) {
    g->SetColor(ColorAt(COLOR_SELECTION));
    g->FillRect(boxLeft, 0, boxWidth, mHeight);
  }
  const std::int32_t y = mHeight / 2 - mFont->GetHeight() / 2;
  g->SetColor(ColorAt(COLOR_TEXT));
  g->DrawStringClipped(Part(display, mScrollStart, static_cast<std::int32_t>(display.size())),
                       mTextInset, y);
  if (mAnchor != -1) {
    // The selected part is drawn again over the normal text in its own colour. An anchor scrolled
    // off the left is replaced by the scroll start, which matches its pixel offset of 0.
    const std::int32_t hi = std::max(mAnchor, mScrollStart);
    g->SetColor(ColorAt(COLOR_SELECTED_TEXT));
    g->DrawStringClipped(Part(display, std::min(mCursor, hi), std::abs(mCursor - hi)),
                         std::min(caretX, anchorX) + mTextInset, y);
  }
  g->SetColor(ColorAt(COLOR_FRAME));
  g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

}  // namespace Plumo

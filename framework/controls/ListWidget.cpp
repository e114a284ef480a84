/*
 * Keeps lines of text with a colour for each, draws the visible ones and turns pointer movement
 * into a hilited line. Lists linked through mParentList and mChildList act as columns of one
 * table: adding, removing, sorting, colouring, hiliting and selecting walk the whole chain, while
 * SetLine changes one column. Scrolling starts at the scroll bar, whose position arrives in
 * ScrollPosition and is passed down to the children. Draw and MouseMove both work from mPosition
 * and the line height, so their formulas must stay in step.
 */
#include "framework/controls/ListWidget.h"

#include <algorithm>
#include <cmath>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ControlSupport.h"
#include "framework/controls/ScrollbarWidget.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"

namespace Plumo {

namespace {

// Ordered as ColorIndex; a new colour needs an entry here and a higher bound in the constructor's
// loop.
const Color kListDefaultColors[] = {
    Color(255, 255, 255), Color(255, 255, 255), Color(0, 0, 0),
    Color(0, 192, 0),     Color(0, 0, 128),     Color(255, 255, 255),
};

constexpr int kHandCursor = 1;

// Code unit by code unit; a proper prefix is smaller.
bool Less(const std::wstring& a, const std::wstring& b) { return a < b; }

}  // namespace

ListWidget::ListWidget(std::int32_t id, PlumoFont* font, ListListener* listener)
    : mId(id), mFont(font), mListener(listener) {
  // The font's height is fixed here, so giving mFont another font later leaves the line height
  // alone unless mItemHeight is set too.
  mItemHeight = font != nullptr ? font->GetHeight() : -1;
  for (std::int32_t i = 0; i < 6; ++i) Widget::SetColor(i, kListDefaultColors[i]);
}

ListWidget::~ListWidget() = default;

Color ListWidget::ColorAt(std::int32_t index) {
  return controls::TableColor(this, index, kListDefaultColors);
}

// Resize and MouseMove divide by this, hence the floor of 1.
std::int32_t ListWidget::LineHeight() {
  std::int32_t h = mItemHeight;
  if (h == -1) h = mFont != nullptr ? mFont->GetHeight() : 1;
  // A font that failed to load measures -1.
  return std::max(h, 1);
}

// Climbs to the head, then follows the children, so a call on one column reaches them all. Parent
// and child links must agree, and the parent links must end in null or in a list that is its own
// parent. A ring of children ends on coming back to the head.
void ListWidget::ForEachInChain(const std::function<void(ListWidget&)>& fn) {
  ListWidget* head = this;
  while (head->mParentList != nullptr && head->mParentList != this) head = head->mParentList;
  ListWidget* list = head;
  do {
    fn(*list);
    list = list->mChildList;
  } while (list != nullptr && list != head);
}

void ListWidget::RemovedFromManager(WidgetManager* m) {
  Widget::RemovedFromManager(m);
  if (mListener != nullptr) mListener->ListClosed(mId);
}

void ListWidget::OrderChanged() {
  WidgetManager* manager = gApp != nullptr ? gApp->GetWidgetManager() : nullptr;
  if (manager == nullptr) return;
  if (mChildList != nullptr) manager->PutInFront(mChildList, this);
  if (mScrollbar != nullptr) manager->PutInFront(mScrollbar, this);
}

void ListWidget::SetColor(std::int32_t index, const Color& color) {
  Widget::SetColor(index, color);
}

void ListWidget::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Widget::Resize(x, y, width, height);
  const std::int32_t h = LineHeight();
  // Lines that fit between margins of 4 above and below, with fractions kept: height 118 and line
  // height 20 give 5.5. A list too low for more than one line counts as 1.
  mPageSize = mHeight > h + 8 ? (mHeight - 8.0) / h : 1.0;
  if (mScrollbar != nullptr) mScrollbar->SetPageSize(mPageSize);
}

void ListWidget::MouseLeave() {
  ForEachInChain([](ListWidget& list) {
    // Each column reports its own change, and only if it had a hilite to lose.
    if (list.mHiliteIdx != -1) {
      const std::int32_t old = list.mHiliteIdx;
      list.mHiliteIdx = -1;
      if (list.mListener != nullptr) list.mListener->ListHiliteChanged(list.mId, old, -1);
    }
    list.MarkDirty();
  });
  controls::SetCursor(controls::kArrowCursor);
}

void ListWidget::MouseMove(std::int32_t, std::int32_t y) {
  const double line = (y - 4) / static_cast<double>(LineHeight()) + mPosition;
  // Truncated toward zero: a point just above the first line still counts as line 0.
  std::int32_t idx = -1;
  // The range is tested before the conversion, so the cast only sees values that fit an index.
  if (line > -1.0 && line < static_cast<double>(mLines.size())) {
    idx = static_cast<std::int32_t>(line);
  }
  if (idx != mHiliteIdx) {
    ForEachInChain([idx](ListWidget& list) {
      const std::int32_t old = list.mHiliteIdx;
      list.mHiliteIdx = idx;
      if (old != idx && list.mListener != nullptr) {
        list.mListener->ListHiliteChanged(list.mId, old, idx);
      }
      list.MarkDirty();
    });
  }
  controls::SetCursor(mHiliteIdx != -1 && mItemHandCursor ? kHandCursor : controls::kArrowCursor);
}

void ListWidget::MouseDown(std::int32_t, std::int32_t, std::int32_t, std::int32_t clickCount) {
  // The coordinates are not used: the clicked line is the one the last MouseMove hilited.
  if (mHiliteIdx != -1 && mListener != nullptr) {
    mListener->ListClicked(mId, mHiliteIdx, clickCount);
  }
}

void ListWidget::MouseWheel(std::int32_t notches) {
  if (mScrollbar == nullptr || notches == 0) return;
  // A call moves five lines whatever the number of notches; a positive count goes towards the top.
  mScrollbar->SetValue(mScrollbar->GetValue() + (notches > 0 ? -5.0 : 5.0));
}

void ListWidget::ScrollPosition(std::int32_t id, double position) {
  // Passes the position down only, so columns above this one in the chain do not scroll with it.
  if (mChildList != nullptr) mChildList->ScrollPosition(id, position);
  mPosition = position;
  MarkDirty();
}

// Pads the text with zeros on the left to mSortKeyWidth so that numbers sort by value: at width 2,
// "9" becomes "09" and comes before "10". Longer texts stay whole. The child's key for the same
// row is joined on, which in turn includes its own child's.
std::wstring ListWidget::GetSortKey(std::int32_t index) {
  if (!ValidIndex(index)) return std::wstring();
  std::wstring key = mLines[static_cast<std::size_t>(index)];
  const auto width = static_cast<std::size_t>(std::max(mSortKeyWidth, 0));
  if (key.size() < width) key.insert(0, width - key.size(), L'0');
  if (mChildList == nullptr) return key;
  const std::wstring childKey = mChildList->GetSortKey(index);
  return mSortChildFirst ? childKey + key : key + childKey;
}

// Sorts the keys first and carries the old row numbers along in order, then rearranges the columns
// by it. The lines "c", "a", "b" give the order 1, 2, 0. The keys cover this list and its
// children, not its parents, though the parents' rows move too.
void ListWidget::Sort(bool ascending) {
  std::vector<std::wstring> keys;
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < mLines.size(); ++i) {
    keys.push_back(GetSortKey(static_cast<std::int32_t>(i)));
    order.push_back(i);
  }
  // A bubble sort: equal keys keep their order.
  for (std::size_t pass = keys.size(); pass > 1; --pass) {
    for (std::size_t i = 0; i + 1 < pass; ++i) {
      const bool swap = ascending ? Less(keys[i + 1], keys[i]) : Less(keys[i], keys[i + 1]);
      if (!swap) continue;
      std::swap(keys[i], keys[i + 1]);
      std::swap(order[i], order[i + 1]);
    }
  }
  ForEachInChain([&order](ListWidget& list) {
    // A column of another length is left as it is, since order would not match its rows.
    if (list.mLines.size() != order.size() || list.mLineColors.size() != order.size()) return;
    std::vector<std::wstring> lines;
    std::vector<Color> colors;
    for (std::size_t from : order) {
      lines.push_back(list.mLines[from]);
      colors.push_back(list.mLineColors[from]);
    }
    list.mLines = std::move(lines);
    list.mLineColors = std::move(colors);
    list.MarkDirty();
  });
}

std::wstring ListWidget::GetStringAt(std::int32_t index) {
  return ValidIndex(index) ? mLines[static_cast<std::size_t>(index)] : std::wstring();
}

std::int32_t ListWidget::AddLine(const std::wstring& text, bool alphabetical) {
  std::size_t at = mLines.size();
  if (alphabetical) {
    // Stops at the first greater line, so an equal text goes after those already there: adding "c"
    // to "a", "c", "d" returns 2. This gives a sorted list only if the lines are sorted already.
    const auto it = std::find_if(mLines.begin(), mLines.end(),
                                 [&text](const std::wstring& line) { return Less(text, line); });
    at = static_cast<std::size_t>(it - mLines.begin());
  }
  const Color color = ColorAt(COLOR_NEW_LINE);
  ForEachInChain([&](ListWidget& list) {
    // A shorter column gets its "-" at the end.
    const std::size_t where = std::min(at, list.mLines.size());
    list.mLines.insert(list.mLines.begin() + static_cast<std::ptrdiff_t>(where),
                       &list == this ? text : std::wstring(L"-"));
    const std::size_t colorAt = std::min(where, list.mLineColors.size());
    list.mLineColors.insert(list.mLineColors.begin() + static_cast<std::ptrdiff_t>(colorAt), color);
    list.MarkDirty();
  });
  if (mScrollbar != nullptr) mScrollbar->SetMaxValue(static_cast<double>(mLines.size()));
  return static_cast<std::int32_t>(at);
}

void ListWidget::SetLine(std::int32_t index, const std::wstring& text) {
  if (!ValidIndex(index)) return;
  mLines[static_cast<std::size_t>(index)] = text;
  MarkDirty();
}

std::int32_t ListWidget::GetLineCount() { return static_cast<std::int32_t>(mLines.size()); }

std::int32_t ListWidget::GetLineIdx(const std::wstring& text) {
  const auto it = std::find(mLines.begin(), mLines.end(), text);
  return it == mLines.end() ? -1 : static_cast<std::int32_t>(it - mLines.begin());
}

void ListWidget::SetLineColor(const std::wstring& text, const Color& color) {
  SetLineColor(GetLineIdx(text), color);
}

void ListWidget::SetLineColor(std::int32_t index, const Color& color) {
  if (!ValidIndex(index)) return;
  const auto i = static_cast<std::size_t>(index);
  ForEachInChain([i, &color](ListWidget& list) {
    if (i < list.mLineColors.size()) list.mLineColors[i] = color;
    list.MarkDirty();
  });
}

void ListWidget::RemoveLine(std::int32_t index) {
  if (!ValidIndex(index)) return;
  const auto i = static_cast<std::ptrdiff_t>(index);
  ForEachInChain([i](ListWidget& list) {
    // The index was checked against this list alone, so each column tests its own sizes.
    if (static_cast<std::size_t>(i) < list.mLines.size())
      list.mLines.erase(list.mLines.begin() + i);
    if (static_cast<std::size_t>(i) < list.mLineColors.size()) {
      list.mLineColors.erase(list.mLineColors.begin() + i);
    }
    list.MarkDirty();
  });
  if (mScrollbar != nullptr) mScrollbar->SetMaxValue(static_cast<double>(mLines.size()));
}

void ListWidget::RemoveAll() {
  ForEachInChain([](ListWidget& list) {
    list.mLines.clear();
    list.mLineColors.clear();
    list.mSelectIdx = -1;
    list.mHiliteIdx = -1;
    list.MarkDirty();
  });
  if (mScrollbar != nullptr) mScrollbar->SetMaxValue(0.0);
}

std::int32_t ListWidget::GetOptimalWidth() {
  std::int32_t widest = 0;
  if (mFont != nullptr) {
    for (const std::wstring& line : mLines) widest = std::max(widest, mFont->StringWidth(line));
  }
  return 16 + widest;
}

std::int32_t ListWidget::GetOptimalHeight() {
  // Matches Resize: ten lines of 20 need 208, and a height of 208 gives a page of exactly 10.
  return static_cast<std::int32_t>(mLines.size()) * LineHeight() + 8;
}

// The index is not checked; -1, or one with no line, selects nothing visible. Listeners are not
// told.
void ListWidget::SetSelect(std::int32_t index) {
  ForEachInChain([index](ListWidget& list) {
    list.mSelectIdx = index;
    list.MarkDirty();
  });
}

void ListWidget::Draw(Graphics* g) {
  g->SetColor(ColorAt(COLOR_BACKGROUND));
  g->FillRect(0, 0, mWidth, mHeight);
  const auto count = static_cast<std::int32_t>(mLines.size());
  // A position or page that is infinite or not a number would make the casts below undefined, so
  // no lines are drawn then.
  if (count > 0 && std::isfinite(mPosition) && std::isfinite(mPageSize)) {
    const double firstLine = std::clamp(std::trunc(mPosition), 0.0, count - 1.0);
    const double lastLine =
        std::min(firstLine + std::trunc(std::max(mPageSize, 0.0)) + 1, count - 1.0);
    const auto first = static_cast<std::int32_t>(firstLine);
    const auto last = static_cast<std::int32_t>(lastLine);
    const bool ownHeight = mItemHeight != -1;
    const std::int32_t fontHeight = mFont != nullptr ? mFont->GetHeight() : 0;
    const std::int32_t h = ownHeight ? mItemHeight : fontHeight;
    // Centres the text in a line of set height: 20 with a font of 14 shifts it down by 3.
    const std::int32_t yOff = ownHeight ? (mItemHeight - fontHeight) / 2 : 0;
    const auto lineTop = [&](std::int32_t i) {
      return static_cast<std::int32_t>((i - mPosition) * h) + 4;
    };
    g->PushState();
    // The bars go first, under the text, and span the full width; the text gets a second clip, 4
    // in from each side.
    g->ClipRect(0, 4, mWidth, mHeight - 8);
    g->SetColor(ColorAt(COLOR_SELECT_BAR));
    for (std::int32_t i = first; i <= last; ++i) {
      if (i == mSelectIdx || (i == mHiliteIdx && mHiliteBar)) g->FillRect(0, lineTop(i), mWidth, h);
    }
    g->PopState();
    g->PushState();
    g->ClipRect(4, 4, mWidth - 8, mHeight - 8);
    g->SetFont(mFont);
    for (std::int32_t i = first; i <= last; ++i) {
      const std::wstring& line = mLines[static_cast<std::size_t>(i)];
      // The hilite colour wins over the selection's, and a line that is neither uses its own.
      if (i == mHiliteIdx) {
        g->SetColor(ColorAt(COLOR_HILITE_TEXT));
      } else if (i == mSelectIdx && mColors.size() > 5) {
        g->SetColor(ColorAt(COLOR_SELECT_TEXT));
      } else {
        const auto c = static_cast<std::size_t>(i);
        g->SetColor(c < mLineColors.size() ? mLineColors[c] : ColorAt(COLOR_NEW_LINE));
      }
      const std::int32_t w = mFont != nullptr ? mFont->StringWidth(line) : 0;
      // With width 100 and a text of 30, x is 4, 35 or 66.
      const std::int32_t x = mJustify == 0 ? 4 : mJustify == 1 ? (mWidth - w) / 2 : mWidth - w - 4;
      g->DrawStringClipped(line, x, lineTop(i) + yOff);
    }
    g->PopState();
  }
  if (mDrawOutline) {
    g->SetColor(ColorAt(COLOR_OUTLINE));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
  }
}

}  // namespace Plumo

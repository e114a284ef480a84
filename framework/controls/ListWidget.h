// A vertical list of text lines in one font, with a hovered (hilited) and a selected line, line
// colours and sorting. Lists can be chained into the columns of one table: the columns share
// their lines' count, hilite, selection and colours.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/ListListener.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/Widget.h"

namespace Plumo {

class PlumoFont;
class ScrollbarWidget;

class ListWidget : public Widget, public ScrollListener {
 public:
  enum ColorIndex : std::int32_t {
    COLOR_BACKGROUND = 0,
    COLOR_OUTLINE = 1,
    COLOR_NEW_LINE = 2,
    COLOR_HILITE_TEXT = 3,
    COLOR_SELECT_BAR = 4,
    COLOR_SELECT_TEXT = 5,
  };

  ListWidget(std::int32_t id, PlumoFont* font, ListListener* listener);
  ~ListWidget() override;

  void RemovedFromManager(WidgetManager* m) override;
  void Draw(Graphics* g) override;
  void OrderChanged() override;
  void SetColor(std::int32_t index, const Color& color) override;
  using Widget::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  void MouseLeave() override;
  void MouseMove(std::int32_t x, std::int32_t y) override;
  using Widget::MouseDown;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t button,
                 std::int32_t clickCount) override;
  void MouseWheel(std::int32_t notches) override;
  void ScrollPosition(std::int32_t id, double position) override;

  // Lines out of range give an empty text (GetStringAt, GetSortKey) or change nothing.
  virtual std::wstring GetSortKey(std::int32_t index);
  virtual void Sort(bool ascending);
  virtual std::wstring GetStringAt(std::int32_t index);
  // Returns the new line's index; the other columns get "-" there.
  virtual std::int32_t AddLine(const std::wstring& text, bool alphabetical);
  virtual void SetLine(std::int32_t index, const std::wstring& text);
  virtual std::int32_t GetLineCount();
  // -1 when no line has that text.
  virtual std::int32_t GetLineIdx(const std::wstring& text);
  virtual void SetLineColor(const std::wstring& text, const Color& color);
  virtual void SetLineColor(std::int32_t index, const Color& color);
  virtual void RemoveLine(std::int32_t index);
  virtual void RemoveAll();
  virtual std::int32_t GetOptimalWidth();
  virtual std::int32_t GetOptimalHeight();
  virtual void SetSelect(std::int32_t index);

  std::int32_t mId = 0;
  PlumoFont* mFont = nullptr;             // not owned
  ScrollbarWidget* mScrollbar = nullptr;  // not owned
  // 0 left, 1 centred, anything else right.
  std::int32_t mJustify = 0;
  std::vector<std::wstring> mLines;
  std::vector<Color> mLineColors;
  // The first visible line, fractional.
  double mPosition = 0.0;
  double mPageSize = 0.0;
  std::int32_t mHiliteIdx = -1;
  std::int32_t mSelectIdx = -1;
  ListListener* mListener = nullptr;  // not owned
  ListWidget* mParentList = nullptr;
  ListWidget* mChildList = nullptr;
  bool mSortChildFirst = false;
  bool mDrawOutline = true;
  std::int32_t mSortKeyWidth = 0;
  // -1: the font's height at each use.
  std::int32_t mItemHeight = -1;
  bool mHiliteBar = false;
  bool mItemHandCursor = true;

 private:
  Color ColorAt(std::int32_t index);
  // The line height, never below 1.
  std::int32_t LineHeight();
  bool ValidIndex(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < mLines.size();
  }
  // Every column of the chain, from its head.
  void ForEachInChain(const std::function<void(ListWidget&)>& fn);
};

}  // namespace Plumo

/*
 * Lays out, draws and drags a dialog box, and asks the manager to remove it when a button reports
 * ButtonDepress. The buttons are separate widgets owned by the dialog: they join and leave the
 * manager with it, are put back in front of it and get their places from Resize.
 * GetPreferredHeight adds up the same header, body and footer blocks that Draw paints, so a change
 * to one usually needs a change to the other. Both fetch default fonts first.
 */
#include "framework/controls/Dialog.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ControlSupport.h"
#include "framework/controls/DialogButton.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/widgets/WidgetManager.h"

namespace Plumo {

namespace {

constexpr int kDragCursor = 2;

// Metrics of a font that may be missing: none measures 0.
std::int32_t HeightOf(PlumoFont* f) { return f ? f->GetHeight() : 0; }
std::int32_t LineSpacingOf(PlumoFont* f) { return f ? f->GetLineSpacing() : 0; }
std::int32_t TopGapOf(PlumoFont* f) { return f ? f->GetTopGap() : 0; }

}  // namespace

// There is one static table, so a write through the returned pointer lasts for the rest of the
// run. Draw also reads it for its fallback colours.
Color* Dialog::SharedColors() {
  static Color colors[kColorCount] = {
      Color(255, 255, 255), Color(255, 255, 0), Color(255, 255, 255), Color(255, 255, 255),
      Color(255, 255, 255), Color(80, 80, 80),  Color(255, 255, 255),
  };
  return colors;
}

Dialog::Dialog(PlumoImage* frameImage, PlumoImage* buttonImage, std::int32_t id, bool modal,
               const std::wstring& header, const std::wstring& lines, const std::wstring& footer,
               std::int32_t buttonMode)
    : mFrameImage(frameImage),
      mHeader(header),
      mFooter(footer),
      mLines(lines),
      mButtonMode(buttonMode),
      mId(id),
      mIsModal(modal) {
  // Without buttons both pointers stay null, so the other methods test them before use. In footer
  // mode the footer text moves into the button's label, and the separate footer line is then left
  // out of both measuring and drawing.
  if (buttonMode == BUTTONS_YES_NO || buttonMode == BUTTONS_OK_CANCEL) {
    mYesButton = std::make_unique<DialogButton>(buttonImage, kYesButtonId, this);
    mNoButton = std::make_unique<DialogButton>(buttonImage, kNoButtonId, this);
    const bool yesNo = buttonMode == BUTTONS_YES_NO;
    mYesButton->mLabel = yesNo ? L"YES" : L"OK";
    mNoButton->mLabel = yesNo ? L"NO" : L"CANCEL";
  } else if (buttonMode == BUTTONS_FOOTER) {
    mYesButton = std::make_unique<DialogButton>(buttonImage, kYesButtonId, this);
    mYesButton->mLabel = footer;
  }
  mButtonHeight = buttonImage != nullptr ? buttonImage->GetHeight() : 24;
  mTranslucent = true;
  mPriority = 1;
  Color* shared = SharedColors();
  if (buttonImage == nullptr) shared[3] = shared[4] = Color(0, 0, 0);
  // SetColor hands entries 3 and 4 on to the buttons, so this loop has to run after they are
  // created.
  for (std::int32_t i = 0; i < kColorCount; ++i) SetColor(i, shared[i]);
}

Dialog::~Dialog() = default;

// Falls back to the application's manager, so that the screen limits of a drag and the closing
// still work while mManager is null.
WidgetManager* Dialog::Manager() {
  if (mManager != nullptr) return mManager;
  return gApp != nullptr ? gApp->GetWidgetManager() : nullptr;
}

// The manager gets raw pointers while the dialog keeps ownership, so RemovedFromManager has to
// take the buttons out again before the dialog is destroyed.
void Dialog::AddedToManager(WidgetManager* m) {
  Widget::AddedToManager(m);
  if (mYesButton) m->AddWidget(mYesButton.get());
  if (mNoButton) m->AddWidget(mNoButton.get());
}

void Dialog::RemovedFromManager(WidgetManager* m) {
  Widget::RemovedFromManager(m);
  if (mYesButton) m->RemoveWidget(mYesButton.get());
  if (mNoButton) m->RemoveWidget(mNoButton.get());
}

void Dialog::UpdateF(float) { MarkDirty(); }

// When the dialog changes its place in the order, its buttons have to follow, or the dialog could
// cover them.
void Dialog::OrderChanged() {
  WidgetManager* m = mManager;
  if (m == nullptr) return;
  if (mYesButton) m->PutInFront(mYesButton.get(), this);
  if (mNoButton) m->PutInFront(mNoButton.get(), this);
}

// Entries 3 and 4 become the button's own colours 0 and 1, hence index - 3. The other entries
// concern the dialog alone.
void Dialog::SetColor(std::int32_t index, const Color& color) {
  Widget::SetColor(index, color);
  if (index != 3 && index != 4) return;
  for (DialogButton* b : {mYesButton.get(), mNoButton.get()}) {
    if (b != nullptr) b->SetColor(index - 3, color);
  }
}

void Dialog::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Widget::Resize(x, y, width, height);
  const Insets& bg = mBackgroundInsets;
  const Insets& ct = mContentInsets;
  const std::int32_t left = mX + bg.left + ct.left;
  const std::int32_t top = mY + mHeight - ct.bottom - bg.bottom - mButtonHeight;
  if (mYesButton && mNoButton) {
    // Two equal buttons share the content width. For a dialog 300 wide with the default content
    // insets of 24, no background insets, no side margin and a spacing of 8, each gets (300 - 48 -
    // 8) / 2 = 122: the first starts at 24, the second at 24 + 122 + 8 = 154 and ends at 276.
    const std::int32_t w = (mWidth - 2 * mButtonSideMargin - ct.right - bg.right - bg.left -
                            ct.left - mButtonSpacing) /
                           2;
    const std::int32_t yesX = left + mButtonSideMargin;
    mYesButton->Resize(yesX, top, w, mButtonHeight);
    mNoButton->Resize(yesX + w + mButtonSpacing, top, w, mButtonHeight);
  } else if (mYesButton) {
    mYesButton->Resize(left, top, mWidth - ct.right - bg.right - bg.left - ct.left, mButtonHeight);
  }
}

void Dialog::MouseDown(std::int32_t x, std::int32_t y, std::int32_t button,
                       std::int32_t clickCount) {
  if (clickCount == 1) {
    controls::SetCursor(kDragCursor);
    mDragging = true;
    mDragGrabX = x;
    mDragGrabY = y;
  }
  Widget::MouseDown(x, y, button, clickCount);
}

void Dialog::MouseUp(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  if (!mDragging) return;
  controls::SetCursor(controls::kArrowCursor);
  mDragging = false;
}

void Dialog::MouseDrag(std::int32_t x, std::int32_t y) {
  if (!mDragging) return;
  // The pointer position is relative to the dialog, so x - mDragGrabX is how far the pointer has
  // moved away from the grab point. With mX 100, a grab point of 20 and x 50, the dialog goes to
  // 130.
  std::int32_t newX = mX - mDragGrabX + x;
  std::int32_t newY = mY - mDragGrabY + y;
  if (WidgetManager* m = Manager()) {
    // Up to 8 pixels beyond any edge of the screen.
    if (newX < -8) {
      newX = -8;
    } else if (newX + mWidth > m->mWidth + 8) {
      newX = m->mWidth - mWidth + 8;
    }
    if (newY < -8) {
      newY = -8;
    } else if (newY + mHeight > m->mHeight + 8) {
      newY = m->mHeight - mHeight + 8;
    }
  }
  // The grab point follows the clamping, so the dialog does not jump when the pointer returns.
  mDragGrabX = mX - newX + x;
  // For the x axis, take a dialog 300 wide at 500 on a screen 800 wide, grabbed at 20, with the
  // pointer at 40: the wanted 520 is cut to 508, and the grab point becomes 500 - 508 + 40 = 32.
  mDragGrabY = mY - newY + y;
  // Keeps the grab point at least 8 pixels inside the dialog's edges; for a width of 300 it stays
  // between 8 and 291.
  if (mDragGrabX < 8) {
    mDragGrabX = 8;
  } else if (mDragGrabX > mWidth - 9) {
    mDragGrabX = mWidth - 9;
  }
  if (mDragGrabY < 8) {
    mDragGrabY = 8;
  } else if (mDragGrabY > mHeight - 9) {
    mDragGrabY = mHeight - 9;
  }
  // Moving comes last, because the grab point above is worked out from the position before the
  // move.
  Move(newX, newY);
}

void Dialog::SetButtonFont(PlumoFont* font) {
  if (mYesButton) mYesButton->SetFont(font);
  if (mNoButton) mNoButton->SetFont(font);
}

void Dialog::SetHeaderFont(PlumoFont* font) {
  mHeaderFont.Release();
  mHeaderFontPlain = font;
}

// The plain pointer has to be cleared, because HeaderFont prefers it and would otherwise hide the
// shared font. The overload for a plain font releases the shared one, so only one of the two is
// set at a time.
void Dialog::SetHeaderFont(SharedItemRef<PlumoFont> font) {
  mHeaderFontPlain = nullptr;
  mHeaderFont = font;
}

void Dialog::SetLinesFont(PlumoFont* font) {
  mLinesFont.Release();
  mLinesFontPlain = font;
}

void Dialog::SetLinesFont(SharedItemRef<PlumoFont> font) {
  mLinesFontPlain = nullptr;
  mLinesFont = font;
}

// Runs before each measuring and drawing but only acts while a font is missing. Without a font
// cache the fonts stay null, and the metric helpers then count them as 0.
void Dialog::EnsureFonts() {
  if (HeaderFont() == nullptr) {
    mHeaderFont = controls::GetArialFont(L"14");
    if (PlumoFont* f = mHeaderFont.Get()) f->SetPointSize(14);
  }
  if (LinesFont() == nullptr) {
    mLinesFont = controls::GetArialFont(L"12");
    if (PlumoFont* f = mLinesFont.Get()) f->SetPointSize(12);
  }
}

std::int32_t Dialog::GetPreferredHeight(std::int32_t width) {
  EnsureFonts();
  const Insets& bg = mBackgroundInsets;
  const Insets& ct = mContentInsets;
  std::int32_t h = ct.bottom + ct.top + bg.bottom + bg.top;
  // Remembers whether a block came before, so that gaps are added between blocks and not above the
  // first. With only a button of height 24, the default content insets and no background insets,
  // the result is 48 + 24 + 8 = 80.
  bool counted = false;
  if (!mHeader.empty()) {
    h += HeightOf(HeaderFont()) - TopGapOf(HeaderFont());
    counted = true;
  }
  if (!mLines.empty()) {
    if (counted) h += mSpaceAfterHeader;
    Graphics measure;
    measure.SetFont(LinesFont());
    // The wrapping width has to equal the one in Draw, which starts the text 2 pixels in and
    // leaves 2 pixels on the right; otherwise the lines would break differently and the height
    // would not fit.
    h +=
        measure.GetWordWrappedHeight(mLines, width - ct.right - ct.left - bg.right - bg.left - 4,
                                     LineSpacingOf(LinesFont()) + mLineSpacingOffset, mTextJustify);
    counted = true;
  }
  if (!mFooter.empty() && mButtonMode != BUTTONS_FOOTER) {
    if (counted) h += 8;
    h += LineSpacingOf(HeaderFont());
    counted = true;
  }
  if (mYesButton) {
    if (counted) h += 8;
    h += mButtonHeight + 8;
  }
  return h;
}

void Dialog::Draw(Graphics* g) {
  EnsureFonts();
  const Insets& bg = mBackgroundInsets;
  const Insets& ct = mContentInsets;
  const Color* shared = SharedColors();
  if (mFrameImage != nullptr) {
    g->DrawImageBox(
        Rect(bg.left, bg.top, mWidth - bg.right - bg.left, mHeight - bg.bottom - bg.top),
        mFrameImage);
  } else {
    g->SetColor(GetColor(6, shared[6]));
    g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
    g->SetColor(GetColor(5, shared[5]));
    g->FillRect(13, 13, mWidth - 26, mHeight - 26);
    // A half-transparent shadow, 12 pixels wide, along the right and bottom. The right strip ends
    // where the bottom one begins, so the corner is not darkened twice.
    g->SetColor(Color(0, 0, 0, 128));
    g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
    g->FillRect(24, mHeight - 12, mWidth - 24, 12);
  }
  std::int32_t y = ct.top + bg.top;
  if (!mHeader.empty()) {
    g->SetFont(HeaderFont());
    g->SetColor(GetColor(0, shared[0]));
    g->WriteString(mHeader, 0, y, mWidth, JUSTIFY_CENTER, true);
    y += HeightOf(HeaderFont()) + mSpaceAfterHeader;
  }
  g->SetFont(LinesFont());
  g->SetColor(GetColor(1, shared[1]));
  y += g->WriteWordWrapped(mLines, bg.left + ct.left + 2, y,
                           mWidth - ct.right - bg.right - bg.left - ct.left - 4,
                           LineSpacingOf(LinesFont()) + mLineSpacingOffset, mTextJustify, true);
  if (!mFooter.empty() && mButtonMode != BUTTONS_FOOTER) {
    y += 8 + LineSpacingOf(HeaderFont());
    g->SetFont(HeaderFont());
    g->SetColor(GetColor(2, shared[2]));
    g->WriteString(mFooter, 0, y, mWidth, JUSTIFY_CENTER, true);
  }
}

void Dialog::ButtonPress(std::int32_t) {}

// The button id plays no part: whichever button reports, the dialog is closed.
void Dialog::ButtonDepress(std::int32_t) {
  WidgetManager* m = Manager();
  if (m == nullptr) return;
  // Only the dialog the manager holds under this id: a duplicate it never took removes nothing.
  const auto it = m->mDialogMap.find(mId);
  if (it != m->mDialogMap.end() && it->second == this) m->RemoveDialog(mId);
}

}  // namespace Plumo

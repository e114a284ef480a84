/*
 * Shows a notice about a profile that could not be added or deleted. The kind given to the
 * constructor selects the title and the text, and the two save failures also name the place and
 * reason. Both strings are fetched anew at each drawing.
 */
#include "game/menus/accounts/TAccount_NewName_Error.h"

#include <utility>

#include "framework/controls/DialogButton.h"
#include "framework/graphics/Graphics.h"
#include "game/menus/notices/DialogLayout.h"
#include "game/menus/notices/saveFailed.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"

namespace Plumo {

namespace {

constexpr std::int32_t kTextTop = 113;

}  // namespace

// Turns the two-button dialog into a notice with one: the no button carries the OK label and the
// yes button is moved to kHiddenButtonX. Resize comes last so that it works with the loaded layout
// and the changed offset.
TAccount_NewName_Error::TAccount_NewName_Error(std::int32_t kind, std::wstring whereAndWhy)
    : DialogMakeUp(Answers::kEachPress) {
  LoadLayout();
  mKind = kind;
  mWhereAndWhy = std::move(whereAndWhy);
  mNoButton->mLabel = OkLabel();
  mYesOffsetX = kHiddenButtonX;
  Resize(mX, mY, mWidth, mHeight);
}

TAccount_NewName_Error::~TAccount_NewName_Error() = default;

void TAccount_NewName_Error::LoadLayout() {
  GameScreens::ReadInfoLayout(*this);
  LoadFrame();
}

std::wstring TAccount_NewName_Error::GetTitle() const {
  if (mKind == kCannotDelete) return DefaultText(L"IDS_SAVE_FAILED_TITLE", L"Error!");
  return DefaultText(L"IDS_ACCOUNT_NEWUSER_NAME_ERROR_TITLE", L"Quit");
}

// The save failures end in a space, mWhereAndWhy and a full stop; an unlisted kind gives an empty
// text.
std::wstring TAccount_NewName_Error::GetText() const {
  if (mKind == kDuplicateName)
    return DefaultText(L"IDS_ACCOUNT_NEWUSER_NAME_ERROR_TEXT_1", L"Are you sure?");
  if (mKind == kBlankName)
    return DefaultText(L"IDS_ACCOUNT_NEWUSER_NAME_ERROR_TEXT_2", L"Are you sure?");
  if (mKind == kCannotSave)
    return DefaultText(L"IDS_ACCOUNT_NEWUSER_NAME_ERROR_TEXT_3",
                       L"The new profile cannot be saved. Folder") +
           L" " + mWhereAndWhy + L".";
  if (mKind == kCannotDelete)
    return DefaultText(L"IDS_ACCOUNT_DELETE_ERROR_TEXT",
                       L"The player list cannot be saved, so the profile and its files are kept. "
                       L"Folder") +
           L" " + mWhereAndWhy + L".";
  return {};
}

void TAccount_NewName_Error::DrawTexts(Graphics& g, std::int32_t dy) {
  DrawTitle(g, FONT_MAIN, GetTitle(), dy);
  // Breaks overlong words first, since a folder path may hold no space to wrap at; without a font
  // to measure with, the text goes on unbroken.
  const std::wstring text =
      FONT_MAIN != nullptr ? BreakLongWords(*FONT_MAIN, GetText(), kNoticeTextWidth) : GetText();
  DrawWrappedText(g, text, mFrameX + kNoticeTextLeft, mFrameY + dy + kTextTop, kNoticeTextWidth);
}

}  // namespace Plumo

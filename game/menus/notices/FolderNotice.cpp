/*
 * Base of the folder notices: it sets up a one-button dialog once, and on drawing asks the derived
 * class for its title and text. Paths have no spaces to wrap at, so BreakLongWords first inserts
 * some after separators. The measuring font and width must be those the text is drawn with.
 */
#include "game/menus/notices/FolderNotice.h"

#include "framework/controls/DialogButton.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "game/menus/notices/DialogLayout.h"
#include "game/menus/notices/corruptedProfile.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"

namespace Plumo {

namespace {

constexpr std::int32_t kFolderNoticeTextTop = 83;

}  // namespace

// With room for ten equal glyphs, "/home/user/data" is tried at "/home/user/" (11, too wide), then
// cut at "/home/", giving "/home/ user/data".
std::wstring BreakLongWords(PlumoFont& font, const std::wstring& text, std::int32_t width) {
  std::wstring result;
  std::size_t start = 0;
  // The bound is inclusive so that empty text, or text ending in a space, still gets its last,
  // empty word; start then passes size() and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(L' ', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring word = text.substr(start, end - start);
    // A folder wider than a line is cut after a separator: the wrap then breaks it there.
    while (word.size() > 1 && font.StringWidth(word) > width) {
      // Starting at size() - 2 skips a trailing separator, so a cut always leaves something for
      // the next round.
      std::size_t cut = word.rfind(L'/', word.size() - 2);
      while (cut != std::wstring::npos && cut > 0 &&
             font.StringWidth(word.substr(0, cut + 1)) > width)
        cut = word.rfind(L'/', cut - 1);
      // With no separator, or only a leading one, the word stays whole even though it is too wide.
      if (cut == std::wstring::npos || cut == 0) break;
      result += word.substr(0, cut + 1) + L' ';
      word.erase(0, cut + 1);
    }
    result += word;
    if (end < text.size()) result += L' ';
    start = end + 1;
  }
  return result;
}
FolderNotice::FolderNotice() : DialogMakeUp(Answers::kEachPress) {
  LoadLayout();
  mNoButton->SetVisible(false);
  // Must follow LoadLayout, which can set this offset from the section's Cancel element.
  mNoOffsetX = corruptedProfile::kHiddenButtonX;
  Resize(mX, mY, mWidth, mHeight);
}

FolderNotice::~FolderNotice() = default;

void FolderNotice::LoadLayout() {
  GameScreens::LoadDialogLayout(*this, L"corruptedProfile", true);
  LoadFrame();
  DressButtons(mButtonImages);
  mYesButton->mLabel = OkLabel();
}

void FolderNotice::DrawTexts(Graphics& g, std::int32_t dy) {
  DrawTitle(g, FONT_MAIN, GetTitle(), dy);
  const std::wstring text =
      FONT_MAIN != nullptr ? BreakLongWords(*FONT_MAIN, GetText(), kNoticeTextWidth) : GetText();
  DrawWrappedText(g, text, mFrameX + kNoticeTextLeft, mFrameY + dy + kFolderNoticeTextTop,
                  kNoticeTextWidth);
}

}  // namespace Plumo

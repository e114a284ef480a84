/*
 * Asks about or explains a locked relax stage, with one dialog class serving three modes. The mode
 * given to the constructor decides whether both buttons stay or only a relabelled No button, and
 * later which texts are drawn. Only the unlock offer accepts a yes, which leaves the stage index
 * in the profile for the caller.
 */
#include "game/results/relaxStageInfo.h"

#include "framework/controls/DialogButton.h"
#include "framework/graphics/Graphics.h"
#include "game/data/Profile.h"
#include "game/shell/ResourceIds.h"

namespace Plumo {

relaxStageInfo::relaxStageInfo(std::int32_t mode, std::int32_t value) : mMode(mode), mValue(value) {
  InitDialog();
}

void relaxStageInfo::InitDialog() {
  // The base sets the dialog up first, because the lines below change its buttons and move an
  // offset it must not overwrite afterwards.
  DialogMakeUp::InitDialog();
  if (mMode == kUnlockOffer) return;
  if (mYesButton != nullptr) {
    mYesButton->SetVisible(false);
    mYesButton->SetDisabled(true);
  }
  if (mNoButton != nullptr) mNoButton->mLabel = OkLabel();
  mNoOffsetX -= kSingleButtonShift;
  mSingleButton = true;
  // Places the buttons again, now that the No offset has moved 85 to the left.
  Resize(mX, mY, mWidth, mHeight);
}

void relaxStageInfo::ButtonDepress(std::int32_t id) {
  // Stops a yes before the base sees it, so the explaining modes cannot close with that answer.
  if (id == kYesId && mMode != kUnlockOffer) return;
  DialogMakeUp::ButtonDepress(id);
}

void relaxStageInfo::LoadLayout() { LoadMainMenuSection(L"Sure"); }

void relaxStageInfo::OnAnswer(std::int32_t id) {
  if (id == kYesId && mMode == kUnlockOffer)
    GamePlay::Profile::Instance().SetInteger(L"relaxStageToUnlock", mValue);
}

void relaxStageInfo::DrawTexts(Graphics& g, std::int32_t dy) {
  struct Texts {
    const wchar_t* titleKey;
    const wchar_t* title;
    const wchar_t* textKey;
    const wchar_t* text;
  };
  static constexpr Texts kByMode[] = {
      {L"IDS_RELAX_NOT_ENOUGH_TITLE", L"Not Enough", L"IDS_RELAX_NOT_ENOUGH_TEXT",
       L"need more money"},
      {L"IDS_RELAX_UNLOCK_TITLE", L"Unlock", L"IDS_RELAX_UNLOCK_TEXT", L"Are you sure?"},
      {L"IDS_RELAX_YOU_MUST_UNLOCK_PREVIOUS_TITLE", L"Not Enough",
       L"IDS_RELAX_YOU_MUST_UNLOCK_PREVIOUS_TEXT", L"need more money"},
  };
  // Guards the table index; an unknown mode draws an empty title and text.
  const bool known = mMode >= 0 && mMode <= 2;
  const std::wstring title = known ? Text(kByMode[mMode].titleKey, kByMode[mMode].title) : L"";
  const std::wstring text = known ? Text(kByMode[mMode].textKey, kByMode[mMode].text) : L"";
  DrawTitle(g, FONT_TITLE, title, dy);
  // The box starts at its top whatever the text's height.
  DrawTextBox(g, text, Rect(mFrameX + 44, mFrameY + 115 + dy, 325, 126), false);
}

}  // namespace Plumo

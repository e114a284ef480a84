/*
 * Shows the damaged-profile message as a dialog with one reachable button. The constructor
 * acknowledges the damage, loads the place, frame and button pictures, and then moves the second
 * button away; the texts are looked up at each draw.
 */
#include "game/menus/notices/corruptedProfile.h"

#include "framework/controls/DialogButton.h"
#include "framework/graphics/Graphics.h"
#include "game/data/Profile.h"
#include "game/menus/notices/DialogLayout.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"

namespace Plumo {

namespace {

constexpr std::int32_t kTextTop = 83;

}  // namespace

corruptedProfile::corruptedProfile() : DialogMakeUp(Answers::kEachPress) {
  // Cleared on construction, not on closing, so the flag is already down while the notice is still
  // showing.
  GamePlay::Profile::Instance().SetCorrupted(false);
  LoadLayout();
  mNoButton->SetVisible(false);
  // Hiding alone is backed up by moving the button away. This has to come after LoadLayout, whose
  // Cancel element can overwrite the offset.
  mNoOffsetX = kHiddenButtonX;
  Resize(mX, mY, mWidth, mHeight);
}

corruptedProfile::~corruptedProfile() = default;

void corruptedProfile::ReadLayout() {
  GameScreens::LoadDialogLayout(*this, L"corruptedProfile", true);
}

void corruptedProfile::LoadLayout() {
  ReadLayout();
  LoadFrame();
  DressButtons(mButtonImages);
  mYesButton->mLabel = OkLabel();
}

std::wstring corruptedProfile::GetTitle() const {
  return DefaultText(L"IDS_CORRUPTED_PROFILE_TITLE", L"Error!");
}

std::wstring corruptedProfile::GetText() const {
  return DefaultText(L"IDS_CORRUPTED_PROFILE_BODY",
                     L"Profile restored. The previous profile was corrupt.");
}

void corruptedProfile::DrawTexts(Graphics& g, std::int32_t dy) {
  DrawTitle(g, FONT_MAIN, GetTitle(), dy);
  DrawWrappedText(g, GetText(), mFrameX + kNoticeTextLeft, mFrameY + dy + kTextTop,
                  kNoticeTextWidth);
}

}  // namespace Plumo

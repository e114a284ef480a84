/*
 * Turns the shared yes/no dialog into a notice with one button, whose title and text follow the
 * mode character given at construction.
 */
#include "game/menus/TMainMenu_info.h"

#include "framework/controls/DialogButton.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/ResourceIds.h"

namespace Plumo {

TMainMenu_info::TMainMenu_info(char mode) : mMode(mode) {
  // Virtual calls made from here reach this class's overrides; made from the base's constructor
  // they would not.
  InitDialog();
  mSingleButton = true;
  if (mYesButton != nullptr) mYesButton->SetVisible(false);
  if (mNoButton != nullptr) mNoButton->mLabel = OkLabel();
}

void TMainMenu_info::LoadLayout() { LoadMainMenuSection(L"Info"); }

void TMainMenu_info::ButtonDepress(std::int32_t id) {
  // The hidden button's id is dropped; other ids take the base's path.
  if (id == kYesId) return;
  DialogMakeUp::ButtonDepress(id);
}

void TMainMenu_info::DrawTexts(Graphics& g, std::int32_t dy) {
  // A mode other than 'r' gets the survival strings.
  const bool relax = mMode == kRelax;
  DrawTitle(
      g, FONT_MAIN,
      Text(relax ? L"IDS_MAIN_MENU_INFO_RELAX_TITLE" : L"IDS_MAIN_MENU_INFO_SURVIVAL_TITLE", L""),
      dy);
  DrawTextBox(
      g, Text(relax ? L"IDS_MAIN_MENU_INFO_RELAX_TEXT" : L"IDS_MAIN_MENU_INFO_SURVIVAL_TEXT", L""),
      Rect(mFrameX + 53, mFrameY + 73 + dy, 309, 120), true);
}

}  // namespace Plumo

#include "game/menus/TMainMenu_sure.h"

#include "framework/graphics/Graphics.h"
#include "game/shell/ResourceIds.h"

namespace Plumo {

TMainMenu_sure::TMainMenu_sure() { InitDialog(); }

void TMainMenu_sure::LoadLayout() { LoadMainMenuSection(L"Sure"); }

void TMainMenu_sure::DrawTexts(Graphics& g, std::int32_t dy) {
  DrawTitle(g, FONT_TITLE, Text(L"IDS_MAIN_MENU_SURE_TITLE", L"Quit"), dy);
  // The box starts at its top whatever the text's height.
  DrawTextBox(g, Text(L"IDS_MAIN_MENU_SURE_TEXT", L"Are you sure?"),
              Rect(mFrameX + 44, mFrameY + 115 + dy, 325, 126), false);
}

}  // namespace Plumo

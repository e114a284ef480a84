/*
 * Fits the shared yes/no dialog to leaving a level, with places from a JSON file, a question
 * chosen by the level manager's relax flag and a music fade on yes.
 */
#include "game/menus/TPauseMenu_sure.h"

#include "framework/graphics/Graphics.h"
#include "game/data/Levels_Manager.h"
#include "game/menus/PauseMenuSureLayout.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace Plumo {

TPauseMenu_sure::TPauseMenu_sure() { InitDialog(); }

void TPauseMenu_sure::LoadLayout() {
  // Starts from the layout already set and calls SetLayout only after a full read, so a failed
  // load has nothing to undo.
  GameScreens::DialogLayout layout = GetLayout();
  if (LoadPauseMenuSureLayout(kPauseMenuSureLayoutPath, layout)) SetLayout(layout);
}

void TPauseMenu_sure::DrawTexts(Graphics& g, std::int32_t dy) {
  DrawTitle(g, FONT_TITLE, Text(L"IDS_PAUSE_MENU_SURE_TITLE", L"Quit"), dy);
  const bool relax = Levels_Manager::Instance().IsRelax();
  DrawTextBox(
      g, Text(relax ? L"IDS_PAUSE_MENU_RELAX_TEXT" : L"IDS_PAUSE_MENU_SURE_TEXT", L"Are you sure?"),
      Rect(mFrameX + 44, mFrameY + 65 + dy, 325, 126), true);
}

void TPauseMenu_sure::OnAnswer(std::int32_t id) {
  // The other answers leave the music alone.
  if (id != kYesId) return;
  if (TAudio* audio = TInstances::Instance().Audio) audio->FadeOutMusic();
}

}  // namespace Plumo

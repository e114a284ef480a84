// The menu's mouse outside its buttons: the account panel hovered and clicked, the cursors.
#include "framework/app/PlumoAppBase.h"
#include "game/menus/main_menu/MainMenu.h"

namespace GameScreens {

// Returns the first sprite flagged as the account panel and throws accBtnNotFound when none is, so
// callers catch it.
SlideSprite& MainMenu::GetAccountPanel() {
  for (SlideSprite& sprite : mOpeningSprites)
    if (sprite.isAccountPanel) return sprite;
  throw accBtnNotFound();
}

// Follows the panel while it slides: the float position is truncated to whole pixels. A missing
// panel or picture gives a zero-size rectangle instead of an exception.
Plumo::Rect MainMenu::GetAccountPanelRect() {
  try {
    const SlideSprite& panel = GetAccountPanel();
    Plumo::PlumoImage* image = panel.image.Get();
    if (image == nullptr) return Plumo::Rect(0, 0, 0, 0);
    return Plumo::Rect(static_cast<std::int32_t>(panel.x), static_cast<std::int32_t>(panel.y),
                       image->GetWidth(), image->GetHeight());
  } catch (const accBtnNotFound&) {
    return Plumo::Rect(0, 0, 0, 0);
  }
}

// Only stores the hover flag. StepOpeningSprites turns it into a cursor request on the next
// UpdateF.
void MainMenu::MouseMove(std::int32_t x, std::int32_t y) {
  try {
    const Plumo::Rect rect = GetAccountPanelRect();
    GetAccountPanel().hovered = rect.Contains(x, y);
  } catch (const accBtnNotFound&) {
  }
}

void MainMenu::MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) {
  (void)clickCount;
  if (Plumo::gApp != nullptr && Plumo::gApp->IsCustomCursorsEnabled())
    Plumo::gApp->SetCursor(kPressedCursor);
  try {
    // Called for its exception alone: GetAccountPanelRect swallows its own, so this leaves the
    // block when there is no panel.
    GetAccountPanel();
    if (GetAccountPanelRect().Contains(x, y)) ButtonDepress(kChangeAccId);
  } catch (const accBtnNotFound&) {
  }
}

void MainMenu::MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) {
  (void)x;
  (void)y;
  (void)clickCount;
  if (Plumo::gApp != nullptr) Plumo::gApp->SetCursor(kArrowCursor);
}

}  // namespace GameScreens

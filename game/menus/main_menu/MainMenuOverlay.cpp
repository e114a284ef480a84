// Drawn over the menu after its children, in the menu's own layer (a dialog above the menu covers
// and dims it): the welcome text with the player's name, and the hint over a hovered Survival or
// Relax button whose mode is still locked.
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/Color.h"
#include "framework/widgets/WidgetFlags.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/ResourceIds.h"

namespace GameScreens {

namespace {

// The welcome text; the player's name stands where it says %s.
constexpr wchar_t kWelcomeKey[] = L"IDS_MAIN_MENU_WELCOME";
constexpr wchar_t kNameMark[] = L"%s";
// Where the hint's text wraps.
constexpr std::int32_t kHintTextX = 93;
constexpr std::int32_t kHintTextY = 543;
constexpr std::int32_t kHintTextWidth = 245;

std::wstring defaultText(const wchar_t* key) {
  Plumo::PlumoProperties* texts =
      Plumo::gApp != nullptr ? Plumo::gApp->GetDefaultProperties() : nullptr;
  return texts != nullptr ? texts->GetString(key, L"") : std::wstring();
}

// The table's welcome text with the player's name in it.
std::wstring welcomeText(const std::wstring& name) {
  std::wstring text = defaultText(kWelcomeKey);
  const std::size_t mark = text.find(kNameMark);
  if (mark == std::wstring::npos) return text.empty() ? name : text + L" " + name;
  return text.replace(mark, std::char_traits<wchar_t>::length(kNameMark), name);
}

}  // namespace

void MainMenu::DrawAll(Plumo::ModalFlags& f, Plumo::Graphics* g) {
  Widget::DrawAll(f, g);
  if (mFlagsMod.Apply(f.Effective()) & Plumo::DrawFlag) DrawOverlay(g);
}

void MainMenu::DrawOverlay(Plumo::Graphics* g) {
  g->PushState();
  const std::wstring name = GamePlay::Profile::Instance().GetUserName();
  g->SetFont(FONT_MAIN);
  // No welcome without a player: the store's markers and the list's name are nobody's.
  if (mIsActive && GamePlay::Profile::IsValidUserName(name))
    g->WriteString(welcomeText(name), mNameCenterX, mNameCenterY, -1, Plumo::JUSTIFY_CENTER);
  const gameSystem::bonusSystem& bonuses = gameSystem::bonusSystem::Instance();
  const bool relaxOwned = bonuses.HasBonus(gameSystem::bonusSystem::BONUS_RELAX_OPEN);
  const bool survivalOwned = bonuses.HasBonus(gameSystem::bonusSystem::BONUS_SURVIVAL_OPEN);
  if (mSurvivalHovered && !survivalOwned) DrawLockHint(g, L"IDS_MAIN_MENU_SURV_UNAVAILABLE");
  if (mRelaxHovered && !relaxOwned) DrawLockHint(g, L"IDS_MAIN_MENU_RELAX_UNAVAILABLE");
  g->PopState();
}

void MainMenu::DrawLockHint(Plumo::Graphics* g, const wchar_t* textKey) {
  // Kept to its low 8 bits, the part the colour uses: 8, 16, ..., 248, 0, 8, ...
  mLockInfoAlpha = (mLockInfoAlpha + 8) & 0xFF;
  g->SetColorizeImages(true);
  g->SetColor(Plumo::Color(255, 255, 255, mLockInfoAlpha));
  if (Plumo::PlumoImage* plate = mStatInfoWindowImage.Get()) g->DrawImage(plate, kHintX, kHintY);
  g->SetFont(FONT_TUTORIAL);
  g->WriteWordWrapped(defaultText(textKey), kHintTextX, kHintTextY, kHintTextWidth, -1,
                      Plumo::JUSTIFY_CENTER);
}

}  // namespace GameScreens

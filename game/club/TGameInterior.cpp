// The interior offer at the start of the fourth and sixth level of a stage.
#include "framework/app/PlumoAppBase.h"
#include "framework/util/Color.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/menus/interior/Inter_upg_Window.h"
#include "game/menus/interior/interierManager.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TGameWidget.h"

// Works out the level's place in its stage and, at the two places that carry the offer, freezes
// the level and opens the window. When there is nothing left to buy or no way to show it, the
// upgrade is reported as done at once.
void TGame::OfferInteriorUpgrade() {
  const Plumo::Levels_Manager& levels = Plumo::Levels_Manager::Instance();
  const std::int32_t n = levels.GetCurrentLevel();
  // Stages hold eight levels, and this gives the place from 1 to 8. Level 12 in stage 2 gives 12 +
  // 8 - 16 = 4, which gets the offer.
  const std::int32_t place = n + 8 - 8 * levels.GetStageOfLevel(-1);
  interiorOfferLevel = place == 4 || place == 6;
  if (!interiorOfferLevel) return;
  // ShowResult ignores the letter 'p', so stopping here freezes the level without bringing up a
  // result screen.
  stateLetter = 'p';
  stopped = 1;
  interiorOfferShown = 1;
  tutorialDeferred = 1;
  const std::int32_t stage = levels.GetStageOfLevel(n);
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  // A part with no stored value reads as 0 and counts as not yet bought.
  const std::int32_t walls =
      profile.GetInteger(Plumo::InteriorKey(Plumo::interierManager::kWallsPart, stage), 0);
  const std::int32_t floor =
      profile.GetInteger(Plumo::InteriorKey(Plumo::interierManager::kFloorPart, stage), 0);
  Plumo::WidgetManager* manager =
      Plumo::gApp != nullptr ? Plumo::gApp->GetWidgetManager() : nullptr;
  if (manager == nullptr && owner != nullptr) manager = owner->mManager;
  // Without a widget manager, or with the window already up, there is nothing to show.
  if ((walls > 0 && floor > 0) || manager == nullptr ||
      manager->mDialogMap.contains(Plumo::Inter_upg_Window::kDialogId)) {
    OnInteriorUpgraded();
    interiorOfferShown = 0;
    interiorUpgradeDone = 1;
    return;
  }
  auto* window = new Plumo::Inter_upg_Window();
  const Plumo::Color white(255, 255, 255, 255);
  const Plumo::Color black(0, 0, 0, 255);
  window->SetColor(3, white);
  for (const std::int32_t index : {4, 0, 2, 1}) window->SetColor(index, black);
  window->SetHeaderFont(FONT_ARIAL_12);
  window->SetLinesFont(FONT_ARIAL_12);
  window->SetButtonFont(FONT_ARIAL_GOLD_NUMS_SMALL);
  window->Resize(0, 0, Plumo::gApp != nullptr ? Plumo::gApp->GetWidth() : manager->mWidth,
                 Plumo::gApp != nullptr ? Plumo::gApp->GetHeight() : manager->mHeight);
  manager->AddDialog(Plumo::Inter_upg_Window::kDialogId, window);
}

/*
 * Makes the six menu buttons, gives them their pictures, places them and follows the mouse over
 * them. Creation loads each button's pictures into its own list and hands out plain pointers to
 * them, so the lists must outlive the buttons. Position in a list carries meaning: 0 is normal, 1
 * is over and down, 2 is the lock of a mode button. The bonus check then changes the look of the
 * mode buttons, and Resize, which has to run after creation, sets where the buttons sit.
 */
#include <string>

#include "framework/controls/ButtonWidget.h"
#include "game/club/ClubPictures.h"
#include "game/data/bonusSystem.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"

namespace GameScreens {

namespace {

// An index past the end gives null instead of reading outside the list.
Plumo::PlumoImage* imageAt(const std::vector<MenuImageRef>& images, std::size_t index) {
  return index < images.size() ? images[index].Get() : nullptr;
}

// Normal image, then the over and down image.
void setLook(Plumo::ButtonWidget* button, Plumo::PlumoImage* normal, Plumo::PlumoImage* over) {
  if (button == nullptr) return;
  button->mButtonImage = normal;
  button->mOverImage = over;
  button->mDownImage = over;
}

}  // namespace

Plumo::ButtonWidget* MainMenu::MakeButton(std::int32_t id, std::vector<MenuImageRef>& images,
                                          std::initializer_list<const char*> names,
                                          const MenuItemLayout& layout) {
  // Pictures are appended in the order of the names, which fixes their index for the later
  // lookups.
  for (const char* name : names) {
    images.push_back(Plumo::LoadClubPicture(std::string("data/mainmenu_bttns/") + name));
    // The Play pictures may be drawn smoothed.
    if (id == kPlayId && images.back().Get() != nullptr) images.back().Get()->SetNoFiltering(false);
  }
  auto* button = new Plumo::ButtonWidget(id, this);
  setLook(button, imageAt(images, 0), imageAt(images, 1));
  const Plumo::Rect face(layout.picX, layout.picY, layout.picWidth, layout.picHeight);
  // The account button shows its whole picture, so its rectangle comes from the picture's size, or
  // is empty without one. The others use a part given by the layout.
  if (id == kChangeAccId) {
    Plumo::PlumoImage* normal = imageAt(images, 0);
    const Plumo::Rect whole(0, 0, normal ? normal->GetWidth() : 0,
                            normal ? normal->GetHeight() : 0);
    button->mNormalRect = button->mOverRect = button->mDownRect = whole;
  } else {
    button->mNormalRect = button->mOverRect = face;
    // Except for Play, the pressed rectangle reaches two further left and up while its right and
    // bottom edges stay: (10, 20) sized 100 by 40 becomes (8, 18) sized 102 by 42.
    button->mDownRect = id == kPlayId ? face
                                      : Plumo::Rect(layout.picX - 2, layout.picY - 2,
                                                    layout.picWidth + 2, layout.picHeight + 2);
  }
  button->mHandCursor = true;
  AddWidget(button);
  return button;
}

void MainMenu::CreateButtonWidgets() {
  mExitButton = MakeButton(kExitId, mExitImages, {"b_exit", "b_exit_a"}, mLayout.exit);
  mOptionsButton =
      MakeButton(kOptionsId, mOptionsImages, {"b_options", "b_options_a"}, mLayout.options);
  mChangeAccButton =
      MakeButton(kChangeAccId, mChangeAccImages, {"b_change_0", "b_change_1"}, mLayout.accounts);
  mPlayButton = MakeButton(kPlayId, mPlayImages, {"b_play", "b_play_a"}, mLayout.start);
  mSurvivalButton = MakeButton(kSurvivalId, mSurvivalImages,
                               {"b_survival", "b_survival_a", "b_survival_lock"}, mLayout.survival);
  mRelaxButton =
      MakeButton(kRelaxId, mRelaxImages, {"b_relax", "b_relax_a", "b_relax_lock"}, mLayout.relax);
  // MakeButton gave the mode buttons their unlocked look; this puts the lock on those not owned.
  CheckRelaxAndSurvivalBonuses();
}

// Runs at creation and again after the account chooser closes, since the owned bonuses may differ
// by then.
void MainMenu::CheckRelaxAndSurvivalBonuses() {
  gameSystem::bonusSystem& bonuses = gameSystem::bonusSystem::Instance();
  bonuses.RefreshOwned();
  const auto apply = [](Plumo::ButtonWidget* button, const std::vector<MenuImageRef>& images,
                        bool owned) {
    if (owned) {
      setLook(button, imageAt(images, 0), imageAt(images, 1));
    } else {
      // The lock picture serves for every state, so a locked button looks the same under the
      // mouse. It stays clickable, and a press opens its note.
      setLook(button, imageAt(images, 2), imageAt(images, 2));
    }
  };
  apply(mSurvivalButton, mSurvivalImages,
        bonuses.HasBonus(gameSystem::bonusSystem::BONUS_SURVIVAL_OPEN));
  apply(mRelaxButton, mRelaxImages, bonuses.HasBonus(gameSystem::bonusSystem::BONUS_RELAX_OPEN));
}

void MainMenu::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Widget::Resize(x, y, width, height);
  const auto place = [](Plumo::ButtonWidget* button, const MenuItemLayout& l) {
    if (button != nullptr)
      button->Resize(l.x + l.picX, l.y + l.picY, l.picWidth + 1, l.picHeight + 1);
  };
  place(mExitButton, mLayout.exit);
  place(mOptionsButton, mLayout.options);
  place(mPlayButton, mLayout.start);
  place(mSurvivalButton, mLayout.survival);
  place(mRelaxButton, mLayout.relax);
  if (mChangeAccButton != nullptr) {
    Plumo::PlumoImage* normal = mChangeAccButton->mButtonImage;
    // The size follows the normal picture, and without one the button has no area.
    mChangeAccButton->Resize(mLayout.accounts.x, mLayout.accounts.y,
                             normal ? normal->GetWidth() : 0, normal ? normal->GetHeight() : 0);
  }
}

void MainMenu::ButtonMouseEnter(std::int32_t id) {
  if (mAudio != nullptr) mAudio->PlaySample(SoundIds::Button_Over, true);
  if (id == kSurvivalId) mSurvivalHovered = true;
  if (id == kRelaxId) mRelaxHovered = true;
}

void MainMenu::ButtonMouseLeave(std::int32_t id) {
  (void)id;
  // Leaving any button clears both hover marks and the counter, so the next hint fades in from the
  // start.
  mLockInfoAlpha = 0;
  mRelaxHovered = false;
  mSurvivalHovered = false;
}

}  // namespace GameScreens

// What the menu's buttons do, and what it does when the dialogs it opened close.
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/menus/Options.h"
#include "game/menus/TMainMenu_info.h"
#include "game/menus/TMainMenu_sure.h"
#include "game/menus/accounts/Accounts.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"

namespace GameScreens {

namespace {

GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }

// The names a profile has before its player typed one.
bool isPlaceholderName(const std::wstring& name) {
  // The match is exact and case-sensitive, so "player" counts as a typed name.
  return name == L"Player" || name == L"Users" || name.empty();
}

}  // namespace

void MainMenu::ButtonDepress(std::int32_t id) {
  // A mode button sets mAutoPlay before it presses Play itself, so one click of the player does
  // not sound twice. Presses during the countdown are silent too.
  if (!mAutoPlay && !mPlayPressed && mAudio != nullptr)
    mAudio->PlaySample(SoundIds::Button_Click, true);
  // While the Play countdown runs only Play acts.
  if (mPlayPressed && id != kPlayId) return;
  switch (id) {
    case kExitId:
      // The member only remembers the dialog; OnActorClosed sets it back to null. Passing this as
      // the listener is what brings the result back to the menu.
      mSureDialog = new Plumo::TMainMenu_sure();
      stage().ShowActor(L"Sure", mSureDialog, this, false, GameTheater::Stage::kNoTransition);
      break;
    case kOptionsId:
      mOptionsDialog = new Plumo::Options();
      stage().ShowActor(L"Options", mOptionsDialog, this, false, GameTheater::Stage::kNoTransition);
      break;
    case kChangeAccId:
      // GetAccountPanel throws when no opening sprite is the account panel. The panel's state is
      // then left alone and the chooser opens all the same.
      try {
        SlideSprite& panel = GetAccountPanel();
        panel.handCursorShown = true;
        panel.hovered = false;
      } catch (const accBtnNotFound&) {
      }
      if (Plumo::gApp != nullptr) Plumo::gApp->SetCursor(kArrowCursor);
      OpenChooser(L"Accounts");
      break;
    case kPlayId:
      // The first press only marks Play as pressed and changes the hero. The press that follows,
      // while the mark is set, goes on to the chooser or the game.
      if (!mPlayPressed) {
        mPlayPressed = true;
        mHeroIndex = 1;
      } else {
        PressPlayAgain();
      }
      break;
    case kSurvivalId:
      PressModeButton(gameSystem::bonusSystem::BONUS_SURVIVAL_OPEN, 1, 's');
      break;
    case kRelaxId:
      PressModeButton(gameSystem::bonusSystem::BONUS_RELAX_OPEN, 2, 'r');
      break;
    default:
      break;
  }
}

// Ownership is refreshed before it is asked for, so the answer does not rest on an earlier state.
// A locked mode leaves the current game mode untouched and only opens its note.
void MainMenu::PressModeButton(std::int32_t bonusKind, std::int32_t mode, char infoMode) {
  gameSystem::bonusSystem& bonuses = gameSystem::bonusSystem::Instance();
  bonuses.RefreshOwned();
  if (bonuses.HasBonus(bonusKind)) {
    Plumo::Levels_Manager::Instance().SetMode(static_cast<Plumo::GameMode>(mode));
    // Set before the nested call, which reads it to leave out the click sound. If the countdown is
    // not running yet, that call starts it.
    mAutoPlay = true;
    ButtonDepress(kPlayId);
  } else {
    mModeInfoPending = true;
    ShowInfo(infoMode);
  }
}

void MainMenu::OpenChooser(const wchar_t* actorName) {
  mAccountsDialog = new Plumo::Accounts();
  // OnActorClosed allows the notice again when the chooser closes with a result other than
  // kIgnored.
  mCanShowCorruptNotice = false;
  stage().ShowActor(actorName, mAccountsDialog, this, false, GameTheater::Stage::kNoTransition);
}

void MainMenu::PressPlayAgain() {
  // The start chooser already asks for the name; the game starts when it closes.
  if (mStartChooserOpen) return;
  Plumo::TInstances& instances = Plumo::TInstances::Instance();
  if (instances.Daisy != nullptr) instances.Daisy->PlayPlayButton();
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  // Both conditions must hold: a profile named "Player" whose used flag is set starts the game
  // without being asked for a name.
  if (isPlaceholderName(profile.GetUserName()) &&
      !profile.GetBool(Plumo::Accounts::kPlayerUsedKey, false)) {
    mStartChooserOpen = true;
    OpenChooser(L"AccountsStart");
    // OpenChooser has just stored the new dialog in mAccountsDialog, so this call has to follow
    // it.
    mAccountsDialog->StartNewName();
    return;
  }
  if (mAudio != nullptr) mAudio->FadeOutMusic();
  gameSystem::bonusSystem::Instance().RefreshOwned();
  gameSystem::tutorial::Instance().LoadState();
  Plumo::Levels_Manager::Instance().ClearKeepMapSelection();
  // Closing comes last: the bonuses, the tutorial state and the map selection are settled before
  // the menu reports kPlay.
  stage().CloseTopActor(kPlay, GameTheater::Stage::kNoTransition);
}

void MainMenu::ShowInfo(char mode) {
  mInfoDialog = new Plumo::TMainMenu_info(mode);
  stage().ShowActor(L"Info", mInfoDialog, this, false, GameTheater::Stage::kNoTransition);
}

void MainMenu::OnActorOpened(std::wstring name) { (void)name; }

void MainMenu::OnActorClosed(std::wstring name, std::int32_t result) {
  if (mManager != nullptr) mManager->SetFocus(this);
  // Each dialog has deleted itself by now.
  if (name == L"Sure") mSureDialog = nullptr;
  if (name == L"Options") mOptionsDialog = nullptr;
  if (name == L"Accounts" || name == L"AccountsStart") mAccountsDialog = nullptr;
  if (name == L"Info") mInfoDialog = nullptr;
  // The pointers above are cleared even for an ignored result, so none is left pointing at a
  // deleted dialog; the steps below are skipped.
  if (result == kIgnored) return;
  if (name == L"Accounts") {
    mCanShowCorruptNotice = true;
    CheckRelaxAndSurvivalBonuses();
  }
  if (name == L"Sure" && result == kConfirmed)
    stage().CloseTopActor(kQuit, GameTheater::Stage::kNoTransition);
  // The rebuilt options need a fresh dialog. It is stored after the clearing above, so the new
  // pointer survives this call.
  if (name == L"Options" && result == kOptionsRebuilt) {
    mOptionsDialog = new Plumo::Options();
    stage().ShowActor(L"Options", mOptionsDialog, this, false, GameTheater::Stage::kNoTransition);
  }
  // Any result that gets this far starts the game, kCancelled included, without another press of
  // Play.
  if (name == L"AccountsStart") {
    mStartChooserOpen = false;
    mCanShowCorruptNotice = true;
    if (mAudio != nullptr) mAudio->FadeOutMusic();
    stage().CloseTopActor(kPlay, GameTheater::Stage::kNoTransition);
  }
  if (name == L"Info") {
    // Cancelling the note ends the pending state; confirming it leaves that state set and turns on
    // mAutoPlay.
    if (result == kCancelled) mModeInfoPending = false;
    if (result == kConfirmed) mAutoPlay = true;
  }
}

void MainMenu::OnActorResumed(std::wstring name, std::int32_t result) {
  (void)name;
  (void)result;
  mIsActive = true;
}

void MainMenu::OnActorCovered(std::wstring name) {
  (void)name;
  mIsActive = false;
}

}  // namespace GameScreens

#include "game/menus/TMainMenu_Parent.h"

#include <algorithm>

#include "framework/app/PlumoAppBase.h"
#include "framework/properties/PlumoProperties.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/menus/MainMenu.h"
#include "game/shell/DeleteLater.h"
#include "game/shell/GameManager.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

// Profiles are edited by players: a volume outside 0..100 is brought inside.
std::int32_t profileVolume(const wchar_t* key, std::int32_t fallback) {
  return std::clamp(GamePlay::Profile::Instance().GetInteger(key, fallback), 0, 100);
}

}  // namespace

TMainMenu_Parent::TMainMenu_Parent() { RestoreProfile(); }

TMainMenu_Parent::~TMainMenu_Parent() { delete mMainMenu; }

void TMainMenu_Parent::RestoreProfile() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::wstring userName = profile.GetUserName();
  PlumoProperties* settings = gApp != nullptr ? gApp->GetSettingsProperties() : nullptr;
  const std::wstring lastUser =
      settings != nullptr ? settings->GetString(L"Last_User", userName) : userName;
  if (lastUser.empty()) return;
  // A new "Player" replaces an existing one's values: made only when none can be loaded. A
  // rebuilt list's player goes first: the last user's progress may be there.
  if (!profile.LoadUser(lastUser) && !profile.LoadRebuiltUserFor(lastUser) &&
      !profile.LoadUser(kFallbackUser))
    profile.RefreshUserList(kFallbackUser);
  gameSystem::bonusSystem::Instance().RefreshOwned();

  const std::int32_t music = profileVolume(L"MUSIC_VOLUME", 25);
  if (TAudio* audio = TInstances::Instance().Audio) audio->SetMusicVolume(music / 100.0);
  if (gApp == nullptr) return;
  gApp->SetMusicVolume(music);
  gApp->SetSfxVolume(profileVolume(L"SOUND_VOLUME", 100));
  gApp->SetVoiceVolume(profileVolume(L"VOICE_VOLUME", 50));
  gApp->SetLocalSoundVolume(profileVolume(L"LOCAL_SOUND_VOLUME", 50));
  gApp->EnableCustomCursors(profile.GetBool(L"CUSTOM_CURSOR", true));
}

void TMainMenu_Parent::AddedToManager(WidgetManager* m) {
  (void)m;
  CreateScreen(kMainMenuScreen);
}

void TMainMenu_Parent::RemovedFromManager(WidgetManager* m) { (void)m; }

void TMainMenu_Parent::Update() {}

void TMainMenu_Parent::CreateScreen(std::int32_t which) {
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  if (which == kMainMenuScreen) {
    if (mMainMenu != nullptr) return;
    mMainMenu = new GameScreens::MainMenu(this);
    stage.ShowActor(L"MainMenu", mMainMenu, this, true, GameTheater::Stage::kNoTransition);
  } else if (which == kGameManagerScreen) {
    if (mGameManager != nullptr) return;
    mGameManager = new GameManager(GameManager::kStartPlay);
    stage.SetGameManager(mGameManager);
    stage.ShowActor(L"GameManager", mGameManager, this, true, GameTheater::Stage::kNoTransition);
  }
}

void TMainMenu_Parent::OnActorClosed(std::wstring name, std::int32_t result) {
  if (name == L"GameManager") {
    // The Stage must not name the manager once it is queued for deletion.
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    if (stage.GetGameManager() == mGameManager) stage.SetGameManager(nullptr);
    if (mGameManager != nullptr) DeleteLater(mGameManager);
    mGameManager = nullptr;
    // The map's main-menu button empties the stack down to here: show the menu again, but not
    // into a Stage that is being emptied at shutdown.
    if (gApp != nullptr && !gApp->HasRunLoopEnded() && result != GameTheater::Stage::kClosedAll)
      CreateScreen(kMainMenuScreen);
  } else if (name == L"MainMenu") {
    if (result == GameScreens::MainMenu::kQuit) {
      GameTheater::Stage::Instance().CloseTopActor(0, GameTheater::Stage::kNoTransition);
    } else if (result == GameScreens::MainMenu::kPlay) {
      if (mMainMenu != nullptr) DeleteLater(mMainMenu);
      mMainMenu = nullptr;
      CreateScreen(kGameManagerScreen);
    }
  }
}

}  // namespace Plumo

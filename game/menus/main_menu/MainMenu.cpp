/*
 * Builds the main menu, takes it down and turns two keys into button presses. The constructor
 * reads the layout, makes the buttons from it, sizes the menu and then loads the pictures and
 * sprites. Volumes go from the profile to the application and the audio object. Buttons keep plain
 * pointers to pictures held by the menu's members, so the order of building and removal matters.
 */
#include "game/menus/main_menu/MainMenu.h"

#include <algorithm>

#include "framework/app/PlumoAppBase.h"
#include "game/club/ClubPictures.h"
#include "game/data/Profile.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace GameScreens {

namespace {

MenuImageRef loadPicture(const char* path) { return Plumo::LoadClubPicture(path); }

// Profiles are edited by players: a volume outside 0..100 is brought inside.
std::int32_t profileVolume(const wchar_t* key, std::int32_t fallback) {
  return std::clamp(GamePlay::Profile::Instance().GetInteger(key, fallback), 0, 100);
}

}  // namespace

MainMenu::MainMenu(Plumo::TMainMenu_Parent* parent) : mParentHost(parent) {
  LoadLayout();
  mIsActive = true;
  mModeInfoPending = false;
  // MakeButton reads the layout, so that is loaded first; Resize skips null buttons, so it must
  // come after this. During construction the call reaches this class's version, not an override in
  // a derived class.
  CreateButtonWidgets();
  const Plumo::Rect screen = GameTheater::ScreenRect();
  Resize(0, 0, screen.width, screen.height);
  mCanShowCorruptNotice = true;
  mAutoPlay = false;
  // ApplyProfileVolumes passes over a null mAudio, so the pointer is fetched before that call.
  mAudio = Plumo::TInstances::Instance().Audio;
  ApplyProfileVolumes();
  PrepareSprites();
  mHeroIndex = 0;
  mPlayPressed = false;
  mPlayDelayTick = 0;
  mPlayDelay = 60;
  mPlayStartSent = false;
  mStatInfoWindowImage = loadPicture("data/mainmenu_bttns/stat_infowindow");
  InitStartupAnimation();
  if (Plumo::gApp != nullptr) Plumo::gApp->SetCursor(0);
  mLockInfoAlpha = 0;
  mRelaxHovered = false;
  mSurvivalHovered = false;
}

MainMenu::~MainMenu() {
  // The buttons go while the image members they point into are still alive; those are destroyed
  // after this body.
  RemoveAllWidgets(true, false);
  mEyes.clear();
  mHands.clear();
  mShines.clear();
  mFlowers.clear();
}

void MainMenu::LoadLayout() {
  LoadMainMenuLayout(kMainMenuLayoutPath, mLayout);
  mNameCenterX = mLayout.nameCenterX;
  mNameCenterY = mLayout.nameCenterY;
}

void MainMenu::ApplyProfileVolumes() {
  const std::int32_t music = profileVolume(L"MUSIC_VOLUME", 25);
  const std::int32_t sound = profileVolume(L"SOUND_VOLUME", 100);
  const std::int32_t voice = profileVolume(L"VOICE_VOLUME", 50);
  const std::int32_t local = profileVolume(L"LOCAL_SOUND_VOLUME", 50);
  if (Plumo::gApp != nullptr) {
    Plumo::gApp->SetMusicVolume(music);
    Plumo::gApp->SetSfxVolume(sound);
    Plumo::gApp->SetVoiceVolume(voice);
    Plumo::gApp->SetLocalSoundVolume(local);
  }
  // The application takes 0 to 100, the audio object a fraction: 25 becomes 0.25. Dividing by
  // 100.0 avoids an integer division, which would give 0.
  if (mAudio != nullptr) mAudio->SetMusicVolume(music / 100.0);
}

void MainMenu::PrepareSprites() {
  mMenuBackdropImage = loadPicture("data/mainmenu/mainmenu_bg");
  mBgImage = loadPicture("data/mainmenu/bg");
  mClientsImage = loadPicture("data/mainmenu/clients");
  // The order counts: mHeroIndex starts at 0 and the first Play press sets it to 1.
  mHeroImages.push_back(loadPicture("data/mainmenu/hero1"));
  mHeroImages.push_back(loadPicture("data/mainmenu/hero2"));
  mLogoFrameRefs.clear();
  for (int i = 0; i < 3; ++i) mLogoFrameRefs.push_back(loadPicture("data/mainmenu/logo_anim"));
  mLogoImage = loadPicture("data/mainmenu/logo_anim");
  // The grid belongs to the cached picture, so every holder of it sees the same cels.
  if (Plumo::PlumoImage* logo = mLogoImage.Get()) {
    logo->SetNumCols(LogoAnimation::kColumns);
    logo->SetNumRows(LogoAnimation::kRows);
  }
  mLogo = LogoAnimation();
  const MenuImageLoader load = loadPicture;
  mEyes = MakeEyes(load);
  mHands = MakeHands(load);
  mShines = MakeShines(load);
  mFlowers = MakeFlowers(load);
}

void MainMenu::InitStartupAnimation() {
  const MenuImageLoader load = loadPicture;
  mWelcomeImages.clear();
  mWelcomeImages.push_back(loadPicture("data/mainmenu/bg_welcome"));
  mWelcomeImages.push_back(loadPicture("data/mainmenu/bg_welcome_a"));
  mOpeningSprites = MakeOpeningSprites(load);
  mMinSlideSpeed = kMinSlideSpeed;
  mSlowRadius = kSlowRadius;
}

void MainMenu::KeyDown(std::int32_t key) {
  // Enter acts as a click on Play, so a second Enter during the countdown takes the second-press
  // path.
  if (key == kEnterKey) ButtonDepress(kPlayId);
}

void MainMenu::KeyUp(std::int32_t key) {
  if (key == kEscapeKey) ButtonDepress(kExitId);
}

}  // namespace GameScreens

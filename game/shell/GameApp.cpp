/*
 * Builds the application, brings it up in Init and takes it down in a fixed order. Init loads and
 * binds the first resource group, prepares the tutorial and its drawer, puts the Stage and the
 * drawer in the widget tree, and then starts the start-up chain with a call to OnActorClosed. A
 * failure on the way makes Init return false. The rest handles focus changes, saving the last
 * user's name, loading single sounds and showing the main menu.
 */
#include "game/shell/GameApp.h"

#include <exception>
#include <utility>

#include "engine/core/KMiscTools.h"
#include "engine/window/KInput.h"
#include "engine/window/KWindow.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/TGame.h"
#include "game/comics/Comics.h"
#include "game/data/DataLog.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/MusicVolumeKey.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameCenter.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"
#include "game/shell/TitleScreen.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorialDrawer.h"
#include "platform/text/Utf.h"

namespace Plumo {

std::int32_t StartupStep = 0;

namespace {

constexpr wchar_t kGameVersion[] = L"0.x.xx";
constexpr wchar_t kLastUserKey[] = L"Last_User";
constexpr wchar_t kErrorCaption[] = L"Error";

}  // namespace

GameApp::GameApp() {
  mCompanyName = kProgramMaker;
  mVersion = kGameVersion;
  SetTitle(std::wstring(mTitle));
  SetResolution(1024, 768);
  SetColorDepth(32);
  mWaitForVSync = false;
  mCustomCursorsEnabled = true;
  try {
    mParams = std::make_unique<TXML_params>();
  } catch (const std::exception& e) {
    // Shown by Init once the window system is up; the program then ends with an error.
    mConstructionError =
        L"The game's level tables cannot be read: " + platform::utf8ToUtf16(e.what()) + L".";
  }
  mSavedMusicVolume = 0;
  mDeveloperMode = false;
  mDeveloperOptions = false;
  // The loading thread is started by TitleScreenCreation instead.
  mStartLoadingThreadOnRun = false;
  // Both hooks capture this object, so the destructor replaces them with empty ones before
  // anything is torn down; otherwise the profile could call into a destroyed application.
  GamePlay::Profile::SetAppHooks({[this] { WriteSettings(); },
                                  [this](const std::wstring& name) {
                                    if (PlumoProperties* settings = GetSettingsProperties())
                                      settings->SetString(kLastUserKey, name);
                                  }});
}

GameApp::~GameApp() {
  GamePlay::Profile::SetAppHooks({});
  // The loading thread may still read the tables below.
  WaitForLoadingThread();
  if (WidgetManager* manager = GetWidgetManager()) {
    manager->RemoveWidget(&GameTheater::Stage::Instance());
    manager->RemoveAllWidgets(false, false);
  }
  // The game objects go before the parameter tables, and both only after the loading thread has
  // been waited for.
  DeleteGameObjects();
  mParams.reset();

  TResources::Instance().UnloadAll();
  DeleteQueuedObjects();
  if (ResourceManager* resources = GetResourceManager()) resources->DeleteResources(L"");
  // The run's end may have freed the manager already; the globals still point into it.
  ResourceIds::UnbindGroup(L"");
  mTitleScreen.reset();
  mMainMenu.reset();
  mGameCenter.reset();
  // The Stage's actors closed above may have queued more objects.
  DeleteQueuedObjects();
  mKeptImages.clear();
}

bool GameApp::Init() {
  if (!PlumoAppBase::Init()) return false;
  if (!mConstructionError.empty()) {
    KMiscTools::messageBox(kErrorCaption, mConstructionError.c_str());
    Fail();
    return false;
  }
  InitLogos("");
  // In full screen the pointer starts at the centre, which is 512, 384 for a 1024 by 768 screen.
  if (!IsWindowed()) setMouseGamePosition(GetWidth() / 2, GetHeight() / 2);
  ReadDefaultProperties();
  CreateGameObjects();

  if (ResourceManager* resources = GetResourceManager()) {
    // A manifest that cannot be read is named with its own reason, before any group loads.
    if (!resources->ParseResourcesFile(kResourceManifestPath) ||
        !resources->LoadResources(L"Init") || !ResourceIds::BindInitResources(resources)) {
      // Both flags are set before the error is shown, without the Shutdown call that Fail makes.
      mShutdownRequested = true;
      mFailed.store(true, std::memory_order_release);
      resources->ShowResourceError(true);
      return false;
    }
  }
  SetCustomCursorImages();

  mTutorialDrawer = new gameSystem::tutorialDrawer();
  try {
    gameSystem::tutorial::Instance().LoadFile();
  } catch (const gameSystem::tutorial::cantLoadFile&) {
    // The drawer is not in the widget tree yet, so it has to be deleted by hand on this path and
    // on the one without a manager; once AddWidget has taken it, it must not be deleted here.
    delete mTutorialDrawer;
    mTutorialDrawer = nullptr;
    KMiscTools::messageBox(kErrorCaption,
                           L"The tutorial file data/properties/tutorial.json cannot be read.");
    Fail();
    return false;
  }
  WidgetManager* manager = GetWidgetManager();
  if (!manager) {
    delete mTutorialDrawer;
    mTutorialDrawer = nullptr;
    return false;
  }
  manager->AddWidget(&GameTheater::Stage::Instance());
  manager->AddWidget(mTutorialDrawer);
  mTutorialDrawer->Resize(0, 0, 1024, 768);
  gameSystem::tutorial::Instance().SetDrawer(mTutorialDrawer);
  mTutorialDrawer->SetVisible(false);

  // Starts the chain by acting as a first close: StartupStep is still 0, so the logos are shown
  // and the step becomes 1.
  OnActorClosed(L"", 0);
  CreateGameCenter();
  return true;
}

void GameApp::InitLogos(const std::string& unused) {
  (void)unused;
  mLogoList.push_back(L"logo_1");
  mLogoList.push_back(L"logo_2");
}

// Reads the image globals that BindInitResources sets, so Init calls it only after that has
// succeeded. Cursors 1 and 2 share the dragging picture.
void GameApp::SetCustomCursorImages() {
  SetCursorImage(1, IMAGE_GFX_CUSTOM_DRAGGING);
  SetCursorImage(0, IMAGE_GFX_CUSTOM_POINTER);
  SetCursorImage(4, IMAGE_GFX_CUSTOM_POINTER_DOWN);
  SetCursorImage(2, IMAGE_GFX_CUSTOM_DRAGGING);
  SetCursorImage(3, IMAGE_GFX_CUSTOM_TEXT);
}

void GameApp::LostFocus() {
  // The volume has to be read before it is set to 0 below, or the saved value would be 0 as well.
  mSavedMusicVolume = GetMusicVolume();
  GameLog("GameApp::LostFocus()");
  GameLog("GameApp::LostFocus()->SetMusicVolume(0)");
  GameLog(StrFormat("GameApp::LostFocus()->PreviousMusicVolume(%d)", mSavedMusicVolume));
  SetMusicVolume(0);
  KMiscTools::setMusicVolume(0);
  PauseGameForFocusLoss();
  Mute(true);
  GameLog("GameApp::LostFocus()->()");
}

void GameApp::GotFocus() {
  GameLog("GameApp::GotFocus()");
  ResumeGameAfterFocusLoss();
  // The volume to restore is read from the profile and replaces the one LostFocus saved.
  mSavedMusicVolume = GamePlay::Profile::Instance().GetInteger(kMusicVolumeKey, 0);
  Unmute(true);
  GameLog(StrFormat("GameApp::GotFocus()->SetMusicVolume(%d)", mSavedMusicVolume));
  SetMusicVolume(mSavedMusicVolume);
  KMiscTools::setMusicVolume(mSavedMusicVolume);
  GameLog("GameApp::GotFocus()->()");
}

void GameApp::WriteSettings() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.SaveUser();
  // The list's own name and the store's markers ("File no exist") are never a player's.
  std::wstring name = profile.GetUserName();
  // An invalid current name gives way to the last user's name, and if that is invalid too, an
  // empty string is stored.
  if (!GamePlay::Profile::IsValidUserName(name)) name = profile.GetLastUserName();
  if (!GamePlay::Profile::IsValidUserName(name)) name.clear();
  if (PlumoProperties* settings = GetSettingsProperties()) settings->SetString(kLastUserKey, name);
  profile.SaveUser();
  // The base class writes last, when the settings already hold the new name.
  PlumoAppBase::WriteSettings();
}

void GameApp::LoadSoundEntry(std::int32_t* sampleId, SoundEntry entry) {
  const std::string path = WStringToString(entry.mFile);
  if (path.empty()) return;
  const std::int32_t id = LoadSoundFile(path);
  if (id == -1) return;
  if (sampleId) *sampleId = id;
  if (mTitleScreen) mTitleScreen->MarkDirty();
}

std::int32_t GameApp::LoadSoundFile(const std::string& path) {
  SoundManager* sounds = GetSoundManager();
  if (!sounds) return -1;
  const std::int32_t id = sounds->GetFreeSampleId();
  // A negative id means that no slot is free; it is tested before the cast to unsigned below,
  // which would turn -1 into a huge slot number.
  if (id < 0) return -1;
  if (!sounds->LoadSample(static_cast<std::uint32_t>(id), StringToWString(path), 100)) return -1;
  return id;
}

void GameApp::CreateGameObjects() {
  mAudio = std::make_unique<TAudio>(this);
  mAdvisor = std::make_unique<DaisyTalkingSystem>();
}

// The link registers itself with the registry.
void GameApp::CreateGameCenter() { mGameCenter = std::make_unique<TGameCenter>(); }

void GameApp::DeleteGameObjects() {
  mAudio.reset();
  mAdvisor.reset();
}

void GameApp::ShowMainMenu() {
  // The application keeps ownership and the Stage gets a plain pointer. Because this object is the
  // listener, closing the menu comes back to OnActorClosed, where step 3 ends the program.
  mMainMenu = std::make_unique<TMainMenu_Parent>();
  GameTheater::Stage::Instance().ShowActor(L"MainMenuParent", mMainMenu.get(), this, true,
                                           GameTheater::Stage::kFade);
}

void GameApp::PauseGameForFocusLoss() {
  TInstances& registry = TInstances::Instance();
  if (Comics* comics = registry.GetComics()) comics->PauseSound();
  TGame* game = registry.Game;
  if (!game) {
    // With no level there is nothing to pause, so the window is told that the focus loss has been
    // dealt with.
    if (KWindow* window = GetWindow()) window->setFocusLossHandled(true);
    return;
  }
  // The flag is set once the level's intro board has opened, so a level in play pauses; an open
  // pause menu closes as resumed first.
  if (game->resultScreenShown) {
    if (game->pauseMenu) game->PauseOnFocusLost();
    game->Pause(0);
  }
}

void GameApp::ResumeGameAfterFocusLoss() {
  // Only the comic's sound is resumed; a level paused by the focus loss is left as it is.
  if (Comics* comics = TInstances::Instance().GetComics()) comics->ResumeSound();
}

void GameApp::Fail() {
  // The flag is set before Shutdown, so HasFailed already answers true while the run is ending.
  mFailed.store(true, std::memory_order_release);
  Shutdown();
}

}  // namespace Plumo

// The game application's start-up chain (logos, title screen with the loading thread, main-menu
// host) and the loading-thread procedure it shares with the level loading screen.
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/core/KSysThread.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/resources/ResourceManager.h"
#include "game/data/DataLog.h"
#include "game/data/TXML_params.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/shell/DevPubWidget.h"
#include "game/shell/GameApp.h"
#include "game/shell/LoadThread.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"
#include "game/shell/TitleScreen.h"

namespace Plumo {

namespace {

constexpr std::int32_t kShowLogos = 0;
constexpr std::int32_t kShowTitle = 1;
constexpr std::int32_t kShowMainMenu = 2;
constexpr std::int32_t kEndProgram = 3;

// Loaded one after another in this order by the loading thread, after the two resource groups.
constexpr const wchar_t* kMainMenuFolders[] = {
    L"data/accounts",       L"data/mainmenu", L"data/images",  L"data/mainmenu_passers",
    L"data/mainmenu_bttns", L"data/map",      L"data/bonuses", L"data/upgrade"};

}  // namespace

// From Init's first call the chain runs 0 logos, 1 title screen, 2 main menu, 3 shutdown, each
// started by the close of the screen before it. A result other than 0 performs nothing but still
// uses up its step.
void GameApp::OnActorClosed(std::wstring name, std::int32_t result) {
  (void)name;
  if (result == 0) {
    switch (StartupStep) {
      case kShowLogos:
        DevelopersWidgetCreation();
        break;
      case kShowTitle:
        TitleScreenCreation();
        break;
      case kShowMainMenu:
        MainMenuCreation();
        break;
      case kEndProgram:
        Shutdown();
        break;
      default:
        break;
    }
  }
  // Raised only after the step has run, so a close reported from inside a step would still see the
  // old number and repeat that step.
  ++StartupStep;
}

SharedItemRef<PlumoImage> GameApp::CachedImage(const std::wstring& name) {
  SharedImageCache* cache = GetSharedImageCache();
  // Without a cache the reference is empty; the logo screen still gives such an entry its full
  // time, but draws only black.
  if (!cache) return {};
  return cache->GetSharedImage(name, std::wstring(), true);
}

void GameApp::DevelopersWidgetCreation() {
  GameLog("GameApp::DevelopersWidgetCreation()");
  // No smart pointer holds this widget, because it queues its own deletion when it leaves the
  // widget tree.
  auto* logos = new GameScreens::DevPubWidget();
  mKeptImages.clear();
  // Held until MainMenuCreation clears the list, so the picture stays referenced through the logos
  // and the title screen.
  mKeptImages.push_back(CachedImage(L"data/loading/bg1"));
  mTitleScreen.reset();
  mMainMenu.reset();
  GameLog("GameApp::DevelopersWidgetCreation()->ImagesLoading");
  for (const std::wstring& logo : mLogoList) logos->AddLogo(CachedImage(L"data/intro/" + logo));
  GameTheater::Stage::Instance().ShowActor(L"DevPubLogo", logos, this, true,
                                           GameTheater::Stage::kNoTransition);
  GameLog("GameApp::DevelopersWidgetCreation()->()");
}

void GameApp::TitleScreenCreation() {
  GameLog("GameApp::TitleScreenCreation()");
  GameLog("GameApp::TitleScreenCreation()->StartLoadingThread()");
  // Loading is already under way while the title screen is made and shown below.
  StartLoadingThread();
  GameLog("GameApp::TitleScreenCreation()->Allocate()");
  mTitleScreen = std::make_unique<TitleScreen>(this);
  TitleScreen* title = mTitleScreen.get();
  title->Resize(0, 0, GetWidth(), GetHeight());
  title->CreateContent();
  GameTheater::Stage::Instance().ShowActor(L"TitleScreen", title, this, true,
                                           GameTheater::Stage::kNoTransition);
  GameLog("GameApp::TitleScreenCreation()->()");
}

void GameApp::MainMenuCreation() {
  GameLog("GameApp::MainMenuCreation()");
  // Destroys the screen whose close led here, so the Stage must not use it again after reporting
  // that close.
  mTitleScreen.reset();
  mKeptImages.clear();
  GameLog("GameApp::MainMenuCreation()->Allocate()");
  ShowMainMenu();
  GameLog("GameApp::MainMenuCreation()->()");
}

bool GameApp::StopRequested() const {
  // True once shutdown has begun or the run loop has ended; the loading thread asks after each
  // resource.
  return mShuttingDown.load() || mRunLoopEnded.load(std::memory_order_acquire);
}

void GameApp::LoadingThreadProc() {
  GameLog("GameApp::LoadingThreadProc()");
  TInstances& registry = TInstances::Instance();
  // The owner decides what this run of the thread does, so it has to be set before the thread
  // starts; a value that matches neither branch loads nothing.
  if (registry.LoadingOwner == TInstances::kLoadingForTitle) {
    // False means a stop or an error, and then the images, music and sounds are not loaded either.
    if (!LoadStartupGroups()) return;
    GameLog("GameApp::LoadingThreadProc()->LoadMainMenuImages()");
    for (const wchar_t* folder : kMainMenuFolders) TResources::Instance().LoadDir(folder);
    GameLog("GameApp::LoadingThreadProc()->MusicInit()");
    MusicInit();
    GameLog("GameApp::LoadingThreadProc()->SoundsInit()");
    SoundsInit();
    GameLog("GameApp::LoadingThreadProc()->LoadXML()");
    if (registry.Params) registry.Params->LoadComicsSettings();
  } else if (registry.LoadingOwner == TInstances::kLoadingForLevel) {
    if (registry.LoadScreen) registry.LoadScreen->LoadLevelResources();
  }
  GameLog("GameApp::LoadingThreadProc()->()");
}

bool GameApp::LoadStartupGroups() {
  ResourceManager* resources = GetResourceManager();
  if (!resources) return true;
  struct Group {
    const wchar_t* name;
    bool (*bind)(ResourceManager*);
  };
  static constexpr Group kGroups[] = {{L"MainMenu", ResourceIds::BindEditResources},
                                      {L"GUI", ResourceIds::BindGuiResources}};
  for (const Group& group : kGroups) {
    resources->StartLoadResources(group.name);
    while (resources->LoadNextResource()) {
      // A stop takes effect after the resource in hand, without waiting for the whole group, and
      // records no error.
      if (StopRequested()) return false;
      mLoadingStepsDone.fetch_add(1, std::memory_order_relaxed);
    }
    // Binding is tried only when the whole group loaded without an error; either failure ends
    // start-up with the manager's error text.
    if (resources->HadError() || !group.bind(resources)) {
      FailLoading(resources->GetErrorText());
      return false;
    }
  }
  return true;
}

void GameApp::FailLoading(const std::wstring& text) {
  // The box is shown by the main thread once this thread has ended.
  mLoadingErrorText = text;
  // The text must be written before this release store: the acquire load in ShowLoadingError that
  // sees the flag then also sees the complete text.
  mFailed.store(true, std::memory_order_release);
  mShutdownRequested = true;
}

void GameApp::LoadingThreadCompleted() {
  GameLog("GameApp::LoadingThreadCompleted()");
  ShowLoadingError();
  // After a failure or a request to quit, start-up must not move on to the next screen.
  if (mShutdownRequested) return;
  TInstances& registry = TInstances::Instance();
  if (registry.LoadingOwner == TInstances::kLoadingForTitle) {
    if (mTitleScreen) {
      mTitleScreen->MarkDirty();
      mTitleScreen->SetReady();
    } else {
      // With no title screen there is no close to wait for, so the chain is moved on directly; at
      // step 2 this makes the main menu.
      OnActorClosed(L"", 0);
    }
  } else if (registry.LoadingOwner == TInstances::kLoadingForLevel) {
    if (registry.LoadScreen) registry.LoadScreen->LoadingCompleted();
  }
  GameLog("GameApp::LoadingThreadCompleted()->()");
}

void GameApp::ShowLoadingError() {
  if (!mFailed.load(std::memory_order_acquire) || mLoadingErrorText.empty()) return;
  KMiscTools::messageBox(L"ResourceManager Error", mLoadingErrorText.c_str());
  // Both LoadingThreadCompleted and AfterRunLoop come here, and the cleared text keeps the second
  // call from showing the same box again.
  mLoadingErrorText.clear();
}

void GameApp::AfterRunLoop() {
  PlumoAppBase::AfterRunLoop();
  ShowLoadingError();
}

void GameApp::RestartLoadingThread() {
  // The previous thread is waited for and deleted before a new one starts.
  ResetLoadingThread();
  StartLoadingThread();
}

}  // namespace Plumo

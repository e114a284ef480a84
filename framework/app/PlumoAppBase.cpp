/*
 * Brings the application up and down around one game window. Init claims the single instance,
 * opens the log and settings, tries the renderers until one opens a window, and then builds the
 * managers that depend on it. From then on input arrives through the callback and hook set on the
 * window, which find the application through gApp. The destructor takes everything down again,
 * window first. Widgets that must die during a pass wait in a queue until no pass is running.
 */
#include "framework/app/PlumoAppBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/core/KSysThread.h"
#include "engine/graphics/KGraphic.h"
#include "engine/sound/KSound.h"
#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"
#include "engine/window/KWindow.h"
#include "engine/window/KWindowHelpers.h"
#include "framework/app/AppEventCallback.h"
#include "framework/app/AppMessageHook.h"
#include "framework/app/HandCursor.h"
#include "framework/fonts/SharedFontCache.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/WidgetContainer.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/User32.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"

void engineLog(const char* format, ...);

namespace Plumo {

// The constructor sets it and the destructor clears it; the window callbacks test it for null
// before use.
PlumoAppBase* gApp = nullptr;

namespace {

constexpr const char* kInstanceSuffix = "88d106b0-1fc6-11df";
// Init tries the kinds in this order and keeps the first whose game window opens.
constexpr std::int32_t kRendererKinds[] = {3, 0, 1};
// Desktops whose width / height is at most this, or at least the next, get no aspect correction.
constexpr float kNarrowestFitRatio = 1.26f;
constexpr float kWidestFitRatio = 2.12f;
constexpr std::size_t kLogPathSize = 260;

const char* RendererName(KRendererKind kind) {
  switch (kind) {
    case KRendererKind::Direct3D9:
      return "Direct3D 9";
    case KRendererKind::Direct3D8:
      return "Direct3D 8";
    case KRendererKind::OpenGL:
      return "OpenGL";
    case KRendererKind::None:
      break;
  }
  return "none";
}

}  // namespace

PlumoAppBase::PlumoAppBase() { gApp = this; }

// Order matters: mGraphics holds a plain pointer to the render target image and goes before it,
// and shared images are purged while their cache still exists. Samples are released before the
// sound engine shuts down.
PlumoAppBase::~PlumoAppBase() {
  delete mWindow;
  mWindow = nullptr;
  mGraphics.reset();
  mRenderTargetImage.reset();
  mDebugGraphics.reset();
  mDebugFont.reset();
  mResourceManager.reset();
  mSharedFontCache.reset();
  if (mSharedImageCache) mSharedImageCache->PurgeSharedImages(true);
  mSharedImageCache.reset();
  if (mSoundManager) {
    mSoundManager->ReleaseAllSamples();
    KSound::shutdown();
  }
  mSoundManager.reset();
  mMusicManager.reset();
  mWidgetManager.reset();
  mLoadingThread.reset();
  mDefaultProperties.reset();
  mSettingsProperties.reset();
  if (mOwnCursor) DestroyCursor(static_cast<HCURSOR>(mOwnCursor));
  mOwnCursor = nullptr;
  // Objects still queued for deletion are left as they are.
  if (gApp == this) gApp = nullptr;
}

bool PlumoAppBase::Init() {
  const std::string instance = StrFormat("%s-%s", WStringToString(mTitle).c_str(), kInstanceSuffix);
  // Tested before Init sets anything up, so a second instance leaves without a Shutdown.
  if (KMiscTools::checkSingleInstance(instance.c_str())) return false;
  // Where no window can be opened the player is told in one line, and the per-user folder is
  // left as it is: no log, no settings, no player.
  std::string noDisplay;
  if (!platform::startVideo(&noDisplay)) {
    std::fprintf(stderr,
                 "%s cannot start: %s. Start it from a desktop session, or set DISPLAY to a "
                 "running X server.\n",
                 WStringToString(mTitle).c_str(), noDisplay.c_str());
    std::fflush(stderr);
    Shutdown();
    return false;
  }

  SetCurrentDirectoryA(KMiscTools::makeFilePath(""));
  OpenLog();
  ReadSettings();
  ReadDefaultProperties();
  mMusicManager = std::make_unique<MusicManager>();

  DEVMODEW mode;
  std::memset(&mode, 0, sizeof(mode));
  mode.dmSize = sizeof(mode);
  // When the query fails the orientation is unknown and the start goes on.
  if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) &&
      (mode.dmDisplayOrientation == DMDO_90 || mode.dmDisplayOrientation == DMDO_270)) {
    MessageBoxW(nullptr, L"Display orientation is not supported!", L"Error", MB_OK);
    Shutdown();
    return false;
  }

  const std::string title = WStringToString(mTitle);
  // Cleared once before the loop, not per renderer, so several failed tries show the windowed-mode
  // warning at most once.
  beginWindowStart();
  for (std::int32_t kind : kRendererKinds) {
    KWindow* window = createKWindow(kind, false);
    // A kind that gives no window object is passed over.
    if (!window) continue;
    mRendererKind = static_cast<KRendererKind>(kind);
    mDesktopWidth = window->getDesktopWidth();
    mDesktopHeight = window->getDesktopHeight();
    const float ratio = static_cast<float>(mDesktopWidth) / static_cast<float>(mDesktopHeight);
    // 1280 x 1024 (1.25) and 2560 x 1080 (2.37) fall outside and get no correction; 1920 x 1080
    // (1.78) lies between, and there the player's isWideScreen setting decides, with true as its
    // default.
    mAspectCorrectionUnfit = ratio <= kNarrowestFitRatio || ratio >= kWidestFitRatio;
    bool wide = true;
    if (!mAspectCorrectionUnfit && mSettingsProperties) {
      wide = mSettingsProperties->GetBoolean(L"isWideScreen", true);
    }
    window->setAspectCorrection(!mAspectCorrectionUnfit && wide);
    // Set before the window is created, so code reached through gApp during creation finds it. On
    // failure it is cleared before the object is deleted, and the next kind starts afresh.
    mWindow = window;
    SetCursor(kNoCursor);
    if (window->createGameWindow(mWidth, mHeight, mColorDepth, mWindowed, title.c_str(), 0)) break;
    mWindow = nullptr;
    delete window;
  }
  if (!mWindow) {
    engineLog("Plumo:PlumoAppBase::Init :Error: Creating Render Device!");
    Shutdown();
    return false;
  }
  // The log file names the renderer kept: the engine's diagnostics never reach it.
  KMiscTools::logLine(StrFormat("Renderer: %s (kind %d)", RendererName(mRendererKind),
                                static_cast<int>(mRendererKind))
                          .c_str());

  // With a class cursor the system would put it back whenever the mouse moves over the window.
  SetClassLongW(mWindow->getWindowHandle(), GCL_HCURSOR, 0);
  SetCursor(kNoCursor);
  const HandCursorMasks masks = MakeHandCursorMasks();
  mOwnCursor =
      CreateCursor(GetModuleHandleA(nullptr), kHandCursorHotX, kHandCursorHotY, kHandCursorSize,
                   kHandCursorSize, masks.andMask.data(), masks.xorMask.data());
  mWindow->setMaxFrameRate(0);
  // Set only after creation: until then the window procedure has no callback and messages from the
  // start queue nothing.
  mWindow->setEventCallback(AppEventCallback);
  mWindow->setMessageHook(AppMessageHook);

  if (mRenderTargetEnabled) {
    mRenderTargetImage = std::make_unique<PlumoImage>();
    KGraphic* picture = mRenderTargetImage->GetGraphic();
    // If the target cannot be made, the flag goes off and the image is dropped, so Graphics below
    // is given null.
    mRenderTargetEnabled =
        picture && picture->makeRenderTarget(mWidth, mHeight, true, false, false);
    if (mRenderTargetEnabled) {
      picture->setRenderTargetFlag();
    } else {
      mRenderTargetImage.reset();
    }
  }

  mResourceManager = std::make_unique<ResourceManager>();
  mSharedImageCache = std::make_unique<SharedImageCache>();
  mSharedFontCache = std::make_unique<SharedFontCache>();
  mSoundManager = std::make_unique<SoundManager>();
  mGraphics = std::make_unique<Graphics>(mRenderTargetImage.get());
  mGraphics->SetShowEdgeImages(false);
  mWidgetManager = std::make_unique<WidgetManager>(this);

  // The stored volumes go through their setters only now, once the music and sound managers exist.
  SetMusicVolume(mMusicVolume);
  SetSfxVolume(mSfxVolume);
  SetVoiceVolume(mVoiceVolume);
  SetLocalSoundVolume(mLocalSoundVolume);

  // The pointer already comes in game pixels, so both rectangles are the same.
  const Rect game(0, 0, mWindow->getGameWidth(), mWindow->getGameHeight());
  mWidgetManager->SetMouseRects(game, game);

  KText::setTextEncoding(2);
  const std::wstring characters =
      mDefaultProperties ? mDefaultProperties->GetString(L"IDS_STR_LIST", L"") : std::wstring();
  // The array only points into characters, which must live until the set is built.
  const void* texts[] = {characters.c_str()};
  KTrueText::buildCharacterSet(1, texts, 2);

  // Drops a close request that came up during the start.
  ClearCloseRequest();
  return true;
}

void PlumoAppBase::OpenLog() {
  // The folder must end with a separator, as the name is joined on directly. The longest folder
  // accepted has 252 characters: with the 7 of log.txt and the terminator that fills 260.
  const std::string folder = WStringToString(GetAppDataFolder());
  // A path that does not fit opens no log: a cut path could name, and empty, another file.
  if (folder.size() + std::strlen("log.txt") >= kLogPathSize) return;
  const std::string path = folder + "log.txt";
  KMiscTools::startLog(path.c_str(), WStringToString(mTitle).c_str(),
                       WStringToString(mVersion).c_str(), false);
}

void PlumoAppBase::ClearCloseRequest() { mCloseRequest = false; }

void PlumoAppBase::AfterRunLoop() {}

void PlumoAppBase::LoadingThreadCompleted() {}

void PlumoAppBase::LoadingThreadProc() {}

void PlumoAppBase::GotFocus() { KSound::resumeAll(); }

void PlumoAppBase::LostFocus() { KSound::pauseAll(); }

void PlumoAppBase::HandleEventType12() {}

void PlumoAppBase::SetTitle(const std::string& title) { mTitle = StringToWString(title); }

void PlumoAppBase::SetTitle(const std::wstring& title) { mTitle = title; }

// Only stores the size. Init uses it for the window and the render target, so a later call resizes
// neither.
void PlumoAppBase::SetResolution(std::int32_t width, std::int32_t height) {
  mWidth = width;
  mHeight = height;
}

void PlumoAppBase::SetColorDepth(std::int32_t depth) { mColorDepth = depth; }

void PlumoAppBase::DebugPrint(const std::string& text) { engineLog("%s", text.c_str()); }

// Without a window the application counts as being in front.
bool PlumoAppBase::IsForeground() { return mWindow ? mWindow->isForegroundWindow() : true; }

void PlumoAppBase::QueueForDeletion(WidgetContainer* object) {
  // A second entry for the same object would delete it twice.
  if (std::find(mDeletionQueue.begin(), mDeletionQueue.end(), object) == mDeletionQueue.end()) {
    mDeletionQueue.push_back(object);
  }
}

void PlumoAppBase::DeleteQueuedObjects() {
  // While a pass runs, its callers may still hold these objects; the queue is kept for a later
  // call.
  if (mPassDepth != 0) return;
  // Deleting may queue more: take the list first.
  std::vector<WidgetContainer*> queued;
  queued.swap(mDeletionQueue);
  // The queue owns its objects. Whatever a destructor queues here waits for the next call.
  for (WidgetContainer* object : queued) delete object;
}

void PlumoAppBase::LeaveFullScreen() {
  if (mWindow) mWindow->leaveFullScreen();
}

void PlumoAppBase::ShowMessageBox(const std::wstring& caption, const std::wstring& text) {
  if (!mWindow) return;
  // Done first, so the box is not hidden behind a full-screen picture. Without a window no box
  // appears and AfterMessageBox is not called.
  LeaveFullScreen();
  KMiscTools::messageBox(WStringToString(caption).c_str(), WStringToString(text).c_str());
  AfterMessageBox();
}

std::wstring PlumoAppBase::SettingsFilePath() { return GetAppDataFolder() + L"settings_reg.xml"; }

}  // namespace Plumo

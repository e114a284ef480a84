// The application object: one per process, reached through gApp. It owns the window and every
// framework service, starts them up (Init), runs the loop that pumps input, updates in fixed
// steps and draws (Run), and keeps the settings file.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/window/KInputEvent.h"
#include "engine/window/KRendererFactory.h"
#include "framework/app/FramePacer.h"
#include "framework/app/ProgramConstants.h"

class KSysThread;
class KWindow;

namespace Plumo {

class Graphics;
class MusicManager;
class PlumoFont;
class PlumoImage;
class PlumoProperties;
class ResourceManager;
class SharedFontCache;
class SharedImageCache;
class SoundManager;
class WidgetContainer;
class WidgetManager;

class PlumoAppBase {
 public:
  // What one pass of the run loop did.
  struct PassReport {
    bool pumped = false;      // window messages were processed
    int updates = 0;          // UpdateFrames calls
    bool drew = false;        // a frame was drawn and presented
    std::int32_t waited = 0;  // milliseconds paused
    bool drawOrWait = false;  // the pass ended in the draw-or-wait decision
    bool ended = false;       // the loop ends: no further pass runs
    double lag = 0;           // milliseconds owed to the game after the pass
  };

  static constexpr int kCursorCount = 13;
  static constexpr int kNoCursor = 11;

  // Stores itself as gApp; makes no window and loads nothing.
  PlumoAppBase();
  virtual ~PlumoAppBase();
  PlumoAppBase(const PlumoAppBase&) = delete;
  PlumoAppBase& operator=(const PlumoAppBase&) = delete;

  virtual void QueueEvent(KInputEvent* event);
  // The start-up sequence; false means the program must end.
  virtual bool Init();
  // The loop: RunStart, passes until one reports the end, then RunEnd.
  virtual void Run();
  virtual void OpenLog();
  virtual void ClearCloseRequest();
  virtual void AfterRunLoop();
  virtual void LoadingThreadCompleted();
  // Runs on the loading thread.
  virtual void LoadingThreadProc();
  virtual void GotFocus();
  virtual void LostFocus();
  virtual void HandleEventType12();
  virtual void UpdateFrames();
  virtual void UpdateFramesF(float steps);
  virtual void Draw(Graphics& g);
  virtual bool DebugKeyDown(std::int32_t key);
  virtual void SetTitle(const std::string& title);
  virtual void SetTitle(const std::wstring& title);
  virtual void SetResolution(std::int32_t width, std::int32_t height);
  virtual void SetColorDepth(std::int32_t depth);
  virtual std::int32_t GetWidth() { return mWidth; }
  virtual std::int32_t GetHeight() { return mHeight; }
  virtual bool IsDebugKeysEnabled() { return mDebugKeysEnabled; }
  virtual void SetDebugKeysEnabled(bool enabled) { mDebugKeysEnabled = enabled; }
  // Made on the first debug key; none before.
  PlumoFont* GetDebugFont() const { return mDebugFont.get(); }
  Graphics* GetDebugGraphics() const { return mDebugGraphics.get(); }
  virtual KWindow* GetWindow() { return mWindow; }
  virtual void NoOperation() {}
  virtual void DebugPrint(const std::string& text);
  virtual void ReportLinkError(std::int32_t code);
  virtual bool IsRendererKind1() { return mRendererKind == KRendererKind::OpenGL; }
  virtual void UpdateCustomCursor() {}
  // True while the game window is in front; true without a window.
  virtual bool IsForeground();
  virtual bool IsShuttingDown() { return mShuttingDown; }
  virtual void Shutdown() { mShuttingDown = true; }
  virtual bool WantsVSync() { return mWaitForVSync && !mTimerBroken; }
  virtual void SetWaitForVSync(bool wait) { mWaitForVSync = wait; }
  // The application clock: never backwards, at most 250 ms per reading.
  virtual std::uint32_t GetTickCount();
  virtual MusicManager* GetMusicManager() { return mMusicManager.get(); }
  virtual SoundManager* GetSoundManager() { return mSoundManager.get(); }
  virtual SharedImageCache* GetSharedImageCache() { return mSharedImageCache.get(); }
  virtual SharedFontCache* GetSharedFontCache() { return mSharedFontCache.get(); }
  virtual WidgetManager* GetWidgetManager() { return mWidgetManager.get(); }
  virtual ResourceManager* GetResourceManager() { return mResourceManager.get(); }
  virtual PlumoProperties* GetSettingsProperties() { return mSettingsProperties.get(); }
  virtual PlumoProperties* GetDefaultProperties() { return mDefaultProperties.get(); }
  // Deleted at the end of the current run-loop pass; queued twice, deleted once.
  virtual void QueueForDeletion(WidgetContainer* object);
  virtual void StartLoadingThread();
  virtual float GetLoadingThreadProgress();
  virtual void SetClipboard(const std::wstring& text);
  virtual std::wstring GetClipboard();
  virtual void TakeScreenshot();
  virtual bool IsSoundDisabled() { return mSoundDisabled; }
  virtual bool IsWindowed();
  virtual void SetWindowed(bool windowed);
  virtual void ToggleScreenMode();
  virtual bool ReservedA() { return true; }
  virtual bool ReservedB() { return true; }
  virtual bool ReservedC() { return true; }
  virtual void ReservedD(std::int32_t, std::int32_t) {}
  virtual void ReservedE() {}
  virtual void SwitchScreenMode(bool windowed, std::int32_t width, std::int32_t height);
  virtual void SwitchScreenMode(bool windowed);
  virtual void ToggleScreenModeBySwitch() { SwitchScreenMode(!mWindowed); }
  virtual void SetMusicVolume(std::int32_t volume);
  virtual void SetSfxVolume(std::int32_t volume);
  virtual void SetVoiceVolume(std::int32_t volume);
  virtual void SetLocalSoundVolume(std::int32_t volume);
  virtual std::int32_t GetMusicVolume() { return mMusicVolume; }
  virtual std::int32_t GetSfxVolume() { return mSfxVolume; }
  virtual std::int32_t GetVoiceVolume() { return mVoiceVolume; }
  virtual std::int32_t GetLocalSoundVolume() { return mLocalSoundVolume; }
  virtual bool IsMuted() { return mMuteCount > 0; }
  virtual void Mute(bool automatic);
  virtual std::int32_t GetDisplayWidth() { return mDesktopWidth; }
  virtual std::int32_t GetDisplayHeight() { return mDesktopHeight; }
  virtual void Unmute(bool automatic);
  virtual bool RegistryReadStringVector(const std::wstring& key, std::vector<std::wstring>* value);
  virtual bool RegistryReadString(const std::wstring& key, std::wstring* value);
  virtual bool RegistryReadInteger(const std::wstring& key, std::int32_t* value);
  virtual bool RegistryReadBoolean(const std::wstring& key, bool* value);
  // The value is set in memory; with writeNow the settings file is written at once and the
  // result is whether that write succeeded.
  virtual bool RegistryWriteString(const std::wstring& key, const std::wstring& value,
                                   bool writeNow);
  virtual bool RegistryWriteInteger(const std::wstring& key, std::int32_t value, bool writeNow);
  virtual bool RegistryWriteBoolean(const std::wstring& key, bool value, bool writeNow);
  virtual bool ReadDefaultProperties();
  virtual void WriteSettings();
  virtual void ReadSettings();
  virtual void LeaveFullScreen();
  virtual void AfterMessageBox() {}
  virtual void ShowMessageBox(const std::wstring& caption, const std::wstring& text);
  virtual void SetCursor(int cursor);
  virtual int GetCursor() { return mCursorIndex; }
  virtual void SetCursorImage(int cursor, PlumoImage* image);
  virtual void EnableCustomCursors(bool enabled);
  virtual bool IsCustomCursorsEnabled() { return mCustomCursorsEnabled; }
  // False when the queue was empty.
  virtual bool ProcessDeferredEvents(std::int32_t unused);
  virtual void DeleteQueuedObjects();
  virtual void WaitForLoadingThread();
  // Waits for the loading thread, deletes it and clears its state, so that the next
  // StartLoadingThread runs the procedure once more; the run's start does not start it.
  void ResetLoadingThread();
  // Both draw nothing while their overlay is off, which it always is.
  virtual void DrawFPS();
  virtual void DrawDebugInfo();
  virtual void EndFrame(std::uint32_t& lastTime, double& lag);
  virtual std::int32_t GetFrameRate();

  // The loop in its three parts; Run is exactly RunStart, RunPass until it reports the end, and
  // RunEnd. RunStart is false when the loop must not run at all (nothing else happens then).
  bool RunStart();
  PassReport RunPass();
  void RunEnd();

  bool HasRunLoopEnded() const { return mRunLoopEnded.load(std::memory_order_acquire); }
  bool IsCloseRequested() const { return mCloseRequest; }
  // The settings file's result: the per-user "settings_reg.xml".
  static std::wstring SettingsFilePath();

  // Fields (see the Part's table); flags shared with the loading thread are atomic.
  KWindow* mWindow = nullptr;  // owned
  bool mWindowed = false;
  std::uint32_t mClockValue = 0;
  std::uint32_t mClockLastEngineTime = 0;
  std::uint32_t mClockAverageStep = 0;
  std::uint32_t mClockStepCount = 0;
  std::vector<WidgetContainer*> mDeletionQueue;  // owned
  std::int32_t mPassDepth = 0;
  bool mTimerBroken = false;
  std::uint32_t mUpdatesSinceRateCheck = 0;
  bool mWaitForVSync = true;
  // Read by the loading thread.
  std::atomic<bool> mRunLoopEnded{false};
  bool mGameDebugMode = false;
  bool mDebugKeysEnabled = false;
  bool mFrameRateOverlay = false;
  std::int32_t mInformationOverlay = 0;
  KRendererKind mRendererKind = KRendererKind::None;
  std::unique_ptr<ResourceManager> mResourceManager;
  std::unique_ptr<SoundManager> mSoundManager;
  std::unique_ptr<MusicManager> mMusicManager;
  std::unique_ptr<SharedImageCache> mSharedImageCache;
  std::unique_ptr<SharedFontCache> mSharedFontCache;
  std::unique_ptr<WidgetManager> mWidgetManager;
  std::unique_ptr<PlumoProperties> mDefaultProperties;
  std::unique_ptr<PlumoProperties> mSettingsProperties;
  std::unique_ptr<KSysThread> mLoadingThread;
  std::int32_t mMusicVolume = 25;
  std::int32_t mSfxVolume = 100;
  std::int32_t mVoiceVolume = 50;
  std::int32_t mLocalSoundVolume = 50;
  std::int32_t mMuteCount = 0;
  std::int32_t mAutoMuteCount = 0;
  std::wstring mCompanyName = kProgramMaker;
  std::wstring mTitle = kProgramTitle;
  std::wstring mVersion = kProgramVersion;
  std::int32_t mWidth = 1024;
  std::int32_t mHeight = 768;
  std::int32_t mColorDepth = 32;
  std::atomic<bool> mShuttingDown{false};
  bool mStartLoadingThreadOnRun = true;
  bool mInRunLoop = false;
  bool mLoadingFrameLimiter = false;
  std::atomic<bool> mLoadingThreadStarted{false};
  std::atomic<bool> mLoadingThreadDone{false};
  std::atomic<std::int32_t> mLoadingStepsTotal{0};
  std::atomic<std::int32_t> mLoadingStepsDone{0};
  std::atomic<bool> mShutdownRequested{false};
  std::atomic<bool> mLoadingCompleted{false};
  std::int32_t mCursorIndex = 0;
  PlumoImage* mCursorImages[kCursorCount] = {};
  bool mCustomCursorsEnabled = true;
  void* mOwnCursor = nullptr;  // a window-system cursor handle, owned
  std::unique_ptr<Graphics> mGraphics;
  std::deque<KInputEvent> mEventQueue;
  std::atomic<bool> mCloseRequest{false};
  std::int32_t mPointerReleaseGate = 0;
  bool mSoundDisabled = false;
  std::int32_t mDesktopWidth = 1024;
  std::int32_t mDesktopHeight = 768;
  bool mAspectCorrectionUnfit = false;
  // Drawn beside the game picture by the drawing context when it shows edge images.
  PlumoImage* mLeftEdgeImage = nullptr;
  PlumoImage* mRightEdgeImage = nullptr;
  // The off-screen picture of game size the frame is drawn into; none draws to the screen.
  std::unique_ptr<PlumoImage> mRenderTargetImage;
  std::unique_ptr<PlumoFont> mDebugFont;
  std::unique_ptr<Graphics> mDebugGraphics;
  bool mRenderTargetEnabled = true;

 private:
  // State local to one run of the loop.
  struct LoopState {
    int passState = 0;
    double lag = 0;
    std::uint32_t lastTime = 0;
    FramePacer pacer;
    std::int32_t timePasses = 0;
    std::int32_t slowChecks = 0;
    std::uint32_t lastCheckTime = 0;
    bool updatedSinceDraw = true;
  };
  void DispatchEvent(const KInputEvent& event);
  // Asks the window for full screen or a window; true when it switched or was so already.
  bool SwitchWindow(bool fullScreen);
  LoopState mLoop;
};

extern PlumoAppBase* gApp;

}  // namespace Plumo

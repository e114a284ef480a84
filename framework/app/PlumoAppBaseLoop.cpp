// The run loop, the application clock, the per-step operations and the loading thread.
#include <algorithm>
#include <cmath>

#include "engine/core/KCrashHandler.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KSysThread.h"
#include "engine/graphics/KGraphic.h"
#include "engine/sound/KSound.h"
#include "engine/window/KWindow.h"
#include "framework/app/AppCrashReport.h"
#include "framework/app/FPSCounter.h"
#include "framework/app/FramePacer.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/fonts/SharedFontCache.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"

// Drives the game from one clock. GetTickCount turns engine time into a steady count, AdvanceLag
// turns that into time owed, and RunPass pays it off in 10 ms updates, drawing or pausing once
// less than a step is owed. A loading thread runs beside the loop and reports back through atomic
// flags, which UpdateFrames picks up on the loop's own thread. RunEnd waits for that thread before
// it releases services.
void engineLog(const char* format, ...);

namespace Plumo {

namespace {

// Kept in mLoop between passes. A pass that handled input stays at kPump; otherwise it moves on to
// kTime and, after an update, through kCatchUp to kPassDone, which the next pass turns back into
// kPump.
enum PassState { kPump = 0, kTime = 1, kCatchUp = 2, kPassDone = 3 };

constexpr double kFixedStep = 10.0;
constexpr double kMaxLag = 200.0;
constexpr std::uint32_t kMaxClockStep = 250;
constexpr std::uint32_t kAverageWindow = 5000;
constexpr std::uint32_t kAverageRestart = 1000;
constexpr std::uint32_t kRateCheckUpdates = 100;
constexpr std::uint32_t kFastestRateCheck = 800;
constexpr std::int32_t kSlowChecksForBroken = 3;
constexpr std::int32_t kForcedDrawPasses = 10;
constexpr std::int32_t kMaxThrottle = 250;
constexpr std::int32_t kLoadingWait = 20;

// Lag grows by the time since the last reading and never exceeds 200 ms, so updates slower
// than the step, or a stall, leave at most 20 steps owed.
void AdvanceLag(std::uint32_t now, std::uint32_t& lastTime, double& lag) {
  // A lastTime of 0 means no reading yet, so the first call only sets the base and adds no lag.
  if (lastTime != 0) {
    const auto elapsed = static_cast<std::int32_t>(now - lastTime);
    lag = std::min(lag + std::max(elapsed, 0), kMaxLag);
  }
  lastTime = now;
}

void LoadingThreadEntry(KSysThreadArg first, KSysThreadArg) {
  auto* app = reinterpret_cast<PlumoAppBase*>(first);
  app->LoadingThreadProc();
  // The release store comes after the procedure returns, so a thread that reads true with acquire
  // also sees everything the procedure wrote.
  app->mLoadingThreadDone.store(true, std::memory_order_release);
}

}  // namespace

void PlumoAppBase::Run() {
  if (!RunStart()) return;
  while (!RunPass().ended) {
  }
  RunEnd();
}

bool PlumoAppBase::RunStart() {
  if (mShuttingDown) return false;
  setCrashHandler(AppCrashReport);
  if (mStartLoadingThreadOnRun) StartLoadingThread();
  // A fresh state clears lag and lastTime, so time spent before this run is not owed to the game.
  mLoop = LoopState();
  mInRunLoop = true;
  mPointerReleaseGate = 0;
  return true;
}

// One pass runs at most one update, or else draws or pauses. With 35 ms owed and no time passing,
// three passes update (25, 15, 5 left) and the fourth draws or waits.
PlumoAppBase::PassReport PlumoAppBase::RunPass() {
  PassReport report;
  auto loopGoesOn = [this] { return !mShuttingDown && mWindow && !mWindow->isQuitRequested(); };
  if (!loopGoesOn()) {
    report.ended = true;
    return report;
  }
  LoopState& s = mLoop;
  if (s.passState == kPassDone) s.passState = kPump;
  // The request flag becomes a real shutdown here, at the start of a pass; the time part below is
  // then skipped.
  if (mShutdownRequested) Shutdown();
  const std::uint32_t passStart = GetTickCount();
  ++mPassDepth;
  std::int32_t slept = 0;
  s.pacer.SetRate(mWindow->getDisplayFrequency());

  if (s.passState == kPump) {
    mWindow->processEvents();
    report.pumped = true;
    // Time is looked at only after a pump that found the queue empty, so waiting input is handled
    // before the next update.
    if (!ProcessDeferredEvents(0)) s.passState = kTime;
  }

  // The game advances in fixed 10 ms steps by the clock whatever the display does; frames are
  // drawn after updates, at most one per refresh.
  if (s.passState == kTime && !mShutdownRequested && !mShuttingDown) {
    const std::uint32_t now = GetTickCount();
    AdvanceLag(now, s.lastTime, s.lag);
    s.pacer.Advance(now);
    ++s.timePasses;
    // Keeps slow updates from starving the picture: after nine updating passes in a row, the tenth
    // draws a due frame even with steps still owed. While loading is not complete, owed steps go
    // first.
    const bool forcedDraw = s.timePasses >= kForcedDrawPasses && mLoadingCompleted && s.pacer.Due();
    if (!forcedDraw && s.lag >= kFixedStep) {
      if (++mUpdatesSinceRateCheck == kRateCheckUpdates) {
        // At 10 ms a step, 100 updates stand for 1000 ms. Finishing them within 800 ms counts
        // against the timer, and three such checks in a row make WantsVSync answer false. Despite
        // its name, slowChecks counts checks that came too fast.
        if (passStart - s.lastCheckTime <= kFastestRateCheck) {
          if (++s.slowChecks >= kSlowChecksForBroken) mTimerBroken = true;
        } else {
          s.slowChecks = 0;
        }
        s.lastCheckTime = passStart;
        mUpdatesSinceRateCheck = 0;
      }
      UpdateFrames();
      ++report.updates;
      s.passState = kCatchUp;
      s.updatedSinceDraw = true;
    } else if (!mShuttingDown) {
      s.passState = kPassDone;
      s.timePasses = 0;
      report.drawOrWait = true;
      if (s.updatedSinceDraw && s.pacer.Due()) {
        // Called for its side effect: one reading counts for at most 250 ms, so reading before and
        // after Draw caps each stretch separately. Stretches of 200 ms each add 400, not 250.
        GetTickCount();
        if (mGraphics) Draw(*mGraphics);
        GetTickCount();
        EndFrame(s.lastTime, s.lag);
        s.pacer.Presented();
        s.updatedSinceDraw = false;
        report.drew = true;
      } else {
        // Until the next update, or the next frame when one waits to be drawn.
        auto w = static_cast<std::int32_t>(std::trunc(kFixedStep - s.lag));
        // With 4 ms owed the next update is 6 ms away; a frame due in 2 ms shortens the pause to
        // 2.
        if (s.updatedSinceDraw) w = std::min(w, s.pacer.MillisecondsToDue());
        if (w > 0) {
          KMiscTools::pause(w, false);
          slept = w;
        }
      }
    }
  }

  if (s.passState == kCatchUp) {
    s.passState = kPassDone;
    if (!mShuttingDown) {
      UpdateFramesF(1.0f);
      // The step is paid for only after both UpdateFrames and UpdateFramesF have run.
      s.lag -= kFixedStep;
    }
  }

  --mPassDepth;
  // Comes after updating and drawing, so an object queued during either stays alive until the pass
  // is finished with it.
  DeleteQueuedObjects();
  if (mSharedFontCache) mSharedFontCache->PurgeSharedFonts(false);
  if (mSharedImageCache) mSharedImageCache->PurgeSharedImages(false);

  if (mLoadingFrameLimiter) {
    if (mShuttingDown) {
      report.waited = slept;
      report.ended = true;
      return report;
    }
    // While loading, sleeps about twice the busy time to leave the processor to the loading
    // thread. A 15 ms pass with 5 ms slept was busy for 10, so it pauses 2 * 10 - 5 = 15 more. A
    // negative result means it has slept enough.
    const std::int32_t w = std::min(
        2 * static_cast<std::int32_t>(GetTickCount() - slept - passStart) - slept, kMaxThrottle);
    if (w >= 0) {
      KMiscTools::pause(w, false);
      slept += w;
    }
  }
  report.waited = slept;
  report.lag = s.lag;
  report.ended = !loopGoesOn();
  return report;
}

void PlumoAppBase::RunEnd() {
  DeleteQueuedObjects();
  // Set before the wait below, so the loading thread can see that the loop is over while it still
  // runs.
  mRunLoopEnded = true;
  mInRunLoop = false;
  WaitForLoadingThread();
  // Application clock, not wall time: a long stall between two readings counts as 250 ms.
  engineLog("Seconds       = %g\r\n", GetTickCount() / 1000.0);
  AfterRunLoop();
  // Second call, for objects queued since the first, AfterRunLoop included.
  DeleteQueuedObjects();
  mResourceManager.reset();
  if (mSharedFontCache) {
    mSharedFontCache->PurgeSharedFonts(true);
    mSharedFontCache.reset();
  }
  if (mMusicManager) {
    mMusicManager->ReleaseAllStreams();
    mMusicManager.reset();
  }
  // Must come before the properties are released.
  WriteSettings();
  mDefaultProperties.reset();
  mSettingsProperties.reset();
  if (mWindow) mWindow->requestQuit();
}

std::uint32_t PlumoAppBase::GetTickCount() {
  // The first call only takes the engine time as its base and returns the value unchanged.
  if (mClockLastEngineTime == 0) {
    mClockLastEngineTime = KMiscTools::getMilliseconds();
    return mClockValue;
  }
  const std::uint32_t now = KMiscTools::getMilliseconds();
  const auto d = static_cast<std::int32_t>(now - mClockLastEngineTime);
  std::uint32_t step = 0;
  if (d < 0) {
    // Engine time went backwards: the average step stands in, so the clock does not follow it
    // back.
    step = mClockAverageStep < kMaxClockStep ? mClockAverageStep : kMaxClockStep;
  } else if (d > 0 && static_cast<std::uint32_t>(d) <= kMaxClockStep) {
    step = static_cast<std::uint32_t>(d);
    // Running mean in whole milliseconds: an average of 10 over 9 steps and a new step of 20 give
    // 110 / 10 = 11. Dropping the count from 5001 to 1000 gives later steps more weight again.
    mClockAverageStep = (mClockAverageStep * mClockStepCount + step) / (mClockStepCount + 1);
    if (++mClockStepCount > kAverageWindow) mClockStepCount = kAverageRestart;
  } else if (d > 0) {
    step = kMaxClockStep;
  }
  mClockValue += step;
  mClockLastEngineTime = now;
  return mClockValue;
}

void PlumoAppBase::UpdateFrames() {
  if (mLoadingThreadDone.load(std::memory_order_acquire) && !mLoadingCompleted) {
    // Set before the handler is called, so the hand-over runs once per load.
    mLoadingCompleted = true;
    mLoadingFrameLimiter = false;
    LoadingThreadCompleted();
    mLoadingThread.reset();
  }
  if (IsForeground()) KSound::resumeAll();
  // Sound and music are left alone until loading is complete. The flags are read again because
  // LoadingThreadCompleted has run in between.
  if (mLoadingCompleted && mLoadingThreadDone.load(std::memory_order_acquire)) {
    if (mSoundManager) mSoundManager->Update();
    if (mMusicManager) mMusicManager->Update();
  }
  if (mWidgetManager) mWidgetManager->UpdateFrame();
  FPSCounter::Update().Tick();
}

void PlumoAppBase::UpdateFramesF(float steps) {
  if (mWidgetManager) mWidgetManager->UpdateFrameF(steps);
  FPSCounter::UpdateF().Tick();
}

void PlumoAppBase::Draw(Graphics& g) {
  if (mWindow) mWindow->setWorldView(0, 0, 0, 1, false);
  g.PrepareDraw();
  // During shutdown nothing is drawn. The Dirty counter ticks only when DrawScreen returns true,
  // but RunPass calls EndFrame either way.
  if (!mShuttingDown && mWidgetManager && mWidgetManager->DrawScreen(&g)) {
    FPSCounter::Dirty().Tick();
  }
}

void PlumoAppBase::EndFrame(std::uint32_t& lastTime, double& lag) {
  KGraphic* target =
      mRenderTargetEnabled && mRenderTargetImage ? mRenderTargetImage->GetGraphic() : nullptr;
  // The off-screen picture must be closed as a target before it is copied to the screen. The
  // overlays follow the copy, so they land on the screen and not in the picture.
  if (target) {
    Graphics::EndRenderTarget();
    target->endRenderToTarget();
    target->setTextureFiltering(true);
    target->setTextureWrap(2);
    target->blitRect(0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight), 0, 0, false,
                     false);
  }
  DrawFPS();
  DrawDebugInfo();
  if (mWindow) mWindow->flipBackBuffer(true);
  FPSCounter::Draw().Tick();
  GetTickCount();
  if (target && mGraphics) mGraphics->PrepareDraw();
  // Charges the time spent presenting to the lag, so a flip that blocks is made up by later
  // updates.
  AdvanceLag(GetTickCount(), lastTime, lag);
}

std::int32_t PlumoAppBase::GetFrameRate() { return FPSCounter::Draw().mRate; }

void PlumoAppBase::StartLoadingThread() {
  // Further calls do nothing until ResetLoadingThread clears the flag.
  if (mLoadingThreadStarted) return;
  mLoadingFrameLimiter = true;
  mLoadingThreadStarted = true;
  mLoadingThread.reset();
  mLoadingThread =
      std::make_unique<KSysThread>(LoadingThreadEntry, reinterpret_cast<KSysThreadArg>(this), 0);
  mLoadingThread->setPriority(1);
}

void PlumoAppBase::WaitForLoadingThread() {
  if (!mLoadingThreadStarted) return;
  // Blocks until the procedure returns, so the procedure has to end by itself. The thread object
  // may already be gone, since UpdateFrames releases it on completion.
  while (!mLoadingThreadDone.load(std::memory_order_acquire))
    KMiscTools::pause(kLoadingWait, false);
  if (mLoadingThread) mLoadingThread->wait();
}

void PlumoAppBase::ResetLoadingThread() {
  // Waiting comes first; otherwise the old thread could set its done flag again after it is
  // cleared below.
  WaitForLoadingThread();
  mLoadingThread.reset();
  mStartLoadingThreadOnRun = false;
  mLoadingThreadStarted = false;
  mLoadingFrameLimiter = false;
  mLoadingThreadDone.store(false, std::memory_order_release);
  mLoadingCompleted = false;
}

float PlumoAppBase::GetLoadingThreadProgress() {
  if (mLoadingCompleted) return 1.0f;
  // Read once, so the zero test and the division use the same total even if the loading thread
  // changes it. 30 of 120 steps give 0.25, and a count beyond the total is held at 1.
  const std::int32_t total = mLoadingStepsTotal;
  if (!mLoadingThreadStarted || total == 0) return 0.0f;
  return std::min(static_cast<float>(mLoadingStepsDone) / static_cast<float>(total), 1.0f);
}

}  // namespace Plumo

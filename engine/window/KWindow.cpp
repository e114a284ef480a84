/*
 * Holds the window behaviour that every renderer shares: settings, focus tracking, cursor slots
 * and frame timing. One process-wide pair of handle and object names the attached game window, and
 * the static lookups and isFullScreen read it. Focus tracking remembers whether the window was
 * ever in front, which decides whether holdInBackground asks the present to wait. keepFrameTiming
 * limits the frame rate and feeds a ring of recent frame times, from which getAverageFrameTime
 * answers.
 */
#include "engine/window/KWindow.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "engine/window/KInput.h"
#include "engine/window/KWindowHelpers.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/User32.h"

namespace {

constexpr double kDefaultFrameTime = 1000.0 / 60.0;
constexpr std::int32_t kLongestFrame = 2000;
constexpr DWORD kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

struct GameWindow {
  HWND handle = nullptr;
  KWindow* window = nullptr;
};

GameWindow& gameWindow() {
  static GameWindow attached;
  return attached;
}

// Milliseconds from an earlier clock reading to a later one; the clock wraps after 49 days.
std::int32_t millisecondsBetween(std::int32_t earlier, std::int32_t later) {
  // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 it gives 32.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) -
                                   static_cast<std::uint32_t>(earlier));
}

std::int32_t now() { return static_cast<std::int32_t>(KMiscTools::getMilliseconds()); }

bool validCursorIndex(std::int32_t index) { return index >= 0 && index < K_CURSOR_COUNT; }

}  // namespace

KWindow::KWindow() = default;

KWindow::~KWindow() {
  mEventCallback = nullptr;
  mMessageHook = nullptr;
  GameWindow& attached = gameWindow();
  // Detaches only itself, so destroying an older window leaves a newer attached one in place.
  if (attached.window == this) attached = {};
  if (KMiscTools::currentWindow == this) KMiscTools::currentWindow = nullptr;
}

void KWindow::attachGameWindow(HWND handle, KWindow* window) { gameWindow() = {handle, window}; }

HWND KWindow::gameWindowHandle() { return gameWindow().handle; }

KWindow* KWindow::windowOfHandle(HWND handle) {
  const GameWindow& attached = gameWindow();
  // A null handle finds no window, even if the stored handle is null too.
  return handle && attached.handle == handle ? attached.window : nullptr;
}

void KWindow::setAspectCorrection(bool correct) { mAspectCorrection = correct; }
void KWindow::setFocusLossHandled(bool handled) { mFocusLossHandled = handled; }
bool KWindow::getAspectCorrection() { return mAspectCorrection; }

void KWindow::setMinimumRequirements(std::int32_t minTextureSize, std::int32_t minVideoMemory,
                                     std::int32_t flags) {
  mMinTextureSize = minTextureSize;
  mMinVideoMemory = minVideoMemory;
  mRequirementFlags = flags;
}

std::int32_t KWindow::getDesktopWidth() { return GetSystemMetrics(SM_CXSCREEN); }
std::int32_t KWindow::getDesktopHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// Answers for the attached game window, not for this object; false when none is attached.
// getDisplayFrequency, by contrast, reads this object's own flag.
bool KWindow::isFullScreen() {
  const KWindow* window = windowOfHandle(gameWindowHandle());
  return window && window->mFullScreen;
}

std::int32_t KWindow::getDisplayFrequency() {
  if (mFullScreen) return mDisplayFrequency;
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  // If the query fails, the stored frequency is the answer, 60 unless it was changed.
  if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return mDisplayFrequency;
  return static_cast<std::int32_t>(mode.dmDisplayFrequency);
}

bool KWindow::canFitWindow(std::int32_t width, std::int32_t height) {
  // The call moves left and top below zero to make room for frame and caption, so the outer size
  // is the difference of the edges. A client area as large as the desktop does not fit.
  RECT outer{0, 0, width, height};
  AdjustWindowRect(&outer, kWindowedStyle, FALSE);
  return outer.right - outer.left <= getDesktopWidth() &&
         outer.bottom - outer.top <= getDesktopHeight();
}

void KWindow::setWindowedUnavailable(bool unavailable) { mWindowedUnavailable = unavailable; }
bool KWindow::isWindowedUnavailable() { return mWindowedUnavailable; }
void KWindow::setBrightness(float brightness) { mBrightness = brightness; }
void KWindow::reserved1(std::int32_t) {}
void KWindow::reserved2(std::int32_t) {}
bool KWindow::isQuitRequested() { return mQuitRequested; }
void KWindow::setQuitRequested(bool requested) { mQuitRequested = requested; }

// The flag also makes holdInBackground return false, so a closing game does not wait for the
// focus. PostQuitMessage puts WM_QUIT in the calling thread's queue.
void KWindow::requestQuit() {
  setQuitRequested(true);
  PostQuitMessage(0);
}

bool KWindow::isForegroundWindow() {
  HWND handle = getWindowHandle();
  // GetForegroundWindow can return null, which would equal a missing handle without the first
  // test.
  return handle && GetForegroundWindow() == handle;
}

void KWindow::noteInFront() {
  if (!isForegroundWindow()) return;
  mBeenInFront = true;
  // Cleared so that the next stay in the background is logged again.
  mBackgroundWaitLogged = false;
}

bool KWindow::leftTheFront() {
  if (isForegroundWindow()) {
    noteInFront();
    return false;
  }
  // Without a window manager a shown window may never get the focus: it has lost nothing.
  return mBeenInFront;
}

bool KWindow::holdInBackground() {
  HWND handle = getWindowHandle();
  // IsWindow catches a handle whose window is already destroyed; waiting for that one would not
  // end. leftTheFront comes last because it also records that the window is in front.
  if (!handle || !IsWindow(handle) || mQuitRequested || !leftTheFront()) return false;
  if (!mBackgroundWaitLogged) {
    engineLog("Window: in the background, waiting until it is in front again");
    mBackgroundWaitLogged = true;
  }
  return true;
}

void KWindow::minimize() {
  if (HWND handle = getWindowHandle()) ShowWindow(handle, SW_MINIMIZE);
}

void KWindow::show() {
  if (HWND handle = getWindowHandle()) ShowWindow(handle, SW_SHOWNORMAL);
}

std::int32_t KWindow::getGameWidth() { return mGameWidth; }
std::int32_t KWindow::getGameHeight() { return mGameHeight; }
std::int32_t KWindow::getWindowWidth() { return mWindowWidth; }
std::int32_t KWindow::getWindowHeight() { return mWindowHeight; }
std::int32_t KWindow::getDepth() { return mDepth; }

void KWindow::getAdapterName(char* buffer, std::int32_t size) {
  if (!buffer || size <= 0) return;
  std::int32_t n = 0;
  // Both limits leave room for the final zero: with size 4 the name ABCDE becomes ABC, and size 1
  // gives an empty string.
  for (; n + 1 < size && n + 1 < kAdapterNameSize && mAdapterName[n]; ++n)
    buffer[n] = mAdapterName[n];
  buffer[n] = 0;
}

bool KWindow::getMaxTextureSize(std::int32_t& width, std::int32_t& height) {
  width = mMaxTextureSize;
  height = mMaxTextureSize;
  return true;
}

void KWindow::reserved3(std::int32_t) {}
void KWindow::setMaxFrameRate(std::int32_t framesPerSecond) { mMaxFrameRate = framesPerSecond; }

// The ring keeps its old values, but with a count of 0 they no longer enter the average.
void KWindow::resetFrameTiming() {
  mLastFrameTime = -1;
  mAverageFrameTime = 0.0;
  mFrameCount = 0;
}

double KWindow::getAverageFrameTime() {
  // 0.0 means nothing measured yet and gives about 16.67 ms. The first present after a reset
  // records 0, so the default still applies then.
  return mAverageFrameTime == 0.0 ? kDefaultFrameTime : mAverageFrameTime;
}

void KWindow::setClearColor(float red, float green, float blue, float alpha) {
  mClearColor[0] = red;
  mClearColor[1] = green;
  mClearColor[2] = blue;
  mClearColor[3] = alpha;
}

void KWindow::resetWorldView() { setWorldView(0.0f, 0.0f, 0.0f, 1.0f, false); }
void KWindow::setMessageHook(KMessageHook hook) { mMessageHook = hook; }
void KWindow::setEventCallback(KEventCallback callback) { mEventCallback = callback; }
void KWindow::setDrawBuiltInCursor(bool draw) { mDrawBuiltInCursor = draw; }
bool KWindow::isMouseInWindow() { return isForegroundWindow() && !mPointerOutside; }
// The leading :: picks the free function; without it the method would call itself.
void KWindow::enumerateDisplayModes(KDisplayModeCallback callback) {
  ::enumerateDisplayModes(callback);
}
bool KWindow::isStoredMouseMode() { return mTouchMode; }

void KWindow::setStoredMouseMode(bool touchMode) {
  mTouchMode = touchMode;
  setTouchMode(touchMode);
}

void KWindow::leaveFullScreen() {
  // A window that is not full screen is not marked for a return to it.
  if (!mFullScreen) return;
  toggleFullScreen(false);
  mReturnToFullScreen = true;
}

double KWindow::getPixelAspect() { return 1.0; }

void KWindow::setCursorPicture(std::int32_t index, KGraphic* picture) {
  // Replacing a picture does not delete the old one.
  if (validCursorIndex(index)) mCursorPictures[index] = picture;
}

KGraphic* KWindow::getCursorPicture(std::int32_t index) {
  return validCursorIndex(index) ? mCursorPictures[index] : nullptr;
}

void KWindow::setCursorIndex(std::int32_t index) {
  if (validCursorIndex(index)) mCursorIndex = index;
}

void KWindow::setHideCursorOnActivate(bool hide) { mHideCursorOnActivate = hide; }
bool KWindow::getHideCursorOnActivate() { return mHideCursorOnActivate; }

// Waits until the frame's period has passed, then records the frame time. With a cap of 0 or
// below, or with no earlier present to measure from, it records without waiting.
void KWindow::keepFrameTiming(std::int32_t maxFrameRate) {
  std::int32_t time = now();
  if (maxFrameRate > 0 && mLastFrameTime != -1) {
    const float period = 1000.0f / static_cast<float>(maxFrameRate);
    // The carried fraction makes up for whole-millisecond waits: at 60 frames per second the
    // period is 16.67, so the first target is 16, which carries 0.67, and the next is 17.
    const auto target = static_cast<std::int32_t>(mCarriedFraction + period);
    std::int32_t elapsed = 0;
    for (;;) {
      // An unchanged clock counts as 1 ms, so a target of 1 or less ends the loop at once.
      elapsed = std::max(millisecondsBetween(mLastFrameTime, time), 1);
      if (elapsed >= target) break;
      Sleep(1);
      time = now();
    }
    // A late frame shortens the next wait: 30 ms against 16.67 carries -13.33, so the next target
    // is 3.
    mCarriedFraction += period - static_cast<float>(elapsed);
  }

  std::int32_t frameTime = 0;
  // A long pause, such as a stay in the background, counts as at most 2000 ms in the average.
  if (mLastFrameTime != -1)
    frameTime = std::clamp(millisecondsBetween(mLastFrameTime, time), 0, kLongestFrame);
  mLastFrameTime = time;
  // Shifts the ring down by one; the oldest time drops out and the newest goes last.
  std::copy(mFrameTimes + 1, mFrameTimes + kFrameRingSize, mFrameTimes);
  mFrameTimes[kFrameRingSize - 1] = frameTime;
  mFrameCount = std::min(mFrameCount + 1, kFrameRingSize);
  double sum = 0.0;
  // The valid times sit at the end: with a count of 3, entries 5, 6 and 7 are summed. The count is
  // at least 1 here, so the division below is defined.
  for (std::int32_t i = kFrameRingSize - mFrameCount; i < kFrameRingSize; ++i)
    sum += mFrameTimes[i];
  mAverageFrameTime = sum / mFrameCount;
}

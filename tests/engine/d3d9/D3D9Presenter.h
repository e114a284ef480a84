// A Direct3D 9 window put together by hand for the present's tests: a popup window of the test's
// own class and a windowed device on it, with the game, view and back-buffer sizes a test asks
// for and the window's state open to the test. The test decides whether the window is in front.
#pragma once

#include <cstdint>

#include "engine/d3d9/KWindowD3D9.h"

namespace d3d9test {

struct PresenterShape {
  std::int32_t gameWidth = 1024;
  std::int32_t gameHeight = 768;
  // The back buffer; the game view lies on it at (viewX, viewY).
  std::int32_t backWidth = 1024;
  std::int32_t backHeight = 768;
  std::int32_t viewX = 0;
  std::int32_t viewY = 0;
  std::int32_t viewWidth = 1024;
  std::int32_t viewHeight = 768;
  bool aspectCorrected = false;
};

// 1024 x 768 on a 1920 x 1080 screen: bars left and right.
inline constexpr PresenterShape kWideScreen{1024, 768, 1920, 1080, 240, 0, 1440, 1080, true};
// 1024 x 768 on a 1280 x 1024 screen: bars above and below.
inline constexpr PresenterShape kTallScreen{1024, 768, 1280, 1024, 0, 32, 1280, 960, true};

class Presenter : public KWindowD3D9 {
 public:
  Presenter();
  ~Presenter() override;

  // Makes the window and device and opens a scene, as creation leaves them; false on failure.
  bool attach(const PresenterShape& shape = {});
  void detach();

  // Whether GetForegroundWindow answers this window; with postWhenAsked, the next question
  // posts a message that brings the window to the front when dispatched.
  static void setInFront(bool inFront);
  static void bringToFrontWhenAsked();

  using KWindow::mBrightness;
  using KWindow::mCursorIndex;
  using KWindow::mFocusLossHandled;
  using KWindow::mFrameCount;
  using KWindow::mFullScreen;
  using KWindow::mInactiveFrameCount;
  using KWindow::mLastFrameTime;
  using KWindow::mMaxFrameRate;
  using KWindow::mPointerOutside;
  using KWindow::mQuitRequested;
  using KWindow::mReturnToFullScreen;
  using KWindow::mShowCursorWhileInactive;
  using KWindowD3DBase::mDevice;
  using KWindowD3DBase::mDeviceLost;
  using KWindowD3DBase::mLeftFrame;
  using KWindowD3DBase::mRightFrame;
  using KWindowD3DBase::mSceneOpen;
  using KWindowD3DBase::mSideFramesReady;

 private:
  static LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static HWND inFront();

  HWND (*mSavedForeground)() = nullptr;
  bool mClassRegistered = false;
};

}  // namespace d3d9test

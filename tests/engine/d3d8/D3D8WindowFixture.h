// The Direct3D 8 window on our runtime (see tests/support/D3DWindowTest.h): its members open
// to the tests, the game window in front unless a test puts another there, its ShowWindow
// commands, and the calls as the runtime recorded them.
#pragma once

#include <string>
#include <vector>

#include "engine/d3d8/KWindowD3D.h"
#include "platform/win32/WindowHooks.h"
#include "tests/support/D3DWindowTest.h"

namespace d3d8test {

using Module8 = D3DModule<Direct3D8Traits>;

class Window8 : public KWindowD3D {
 public:
  using KWindowD3D::KWindowD3D;
  using KWindowD3DBase::mDesktopFrequency;
  using KWindowD3DBase::mDeviceLost;
  using KWindowD3DBase::mFullScreen;
  using KWindowD3DBase::mLastFrameTime;
  using KWindowD3DBase::mMaxFrameRate;
  using KWindowD3DBase::mWindowHandle;
  using KWindowD3DBase::noteInFront;
};

class D3D8Window : public d3dtest::D3DWindowTest<d3dtest::Direct3D8Renderer> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes a Window8 (with a depth buffer when asked) with the cap and creates it; the calls so far
  // are forgotten.
  Window8& make(bool windowed, std::int32_t maxFrameRate = 0, bool depthBuffer = false);

  // The calls of one method as recorded, in Direct3D 8's terms.
  static std::vector<platform::d3d::RecordedCall> recorded(const std::string& method);

 public:
  // Whether GetForegroundWindow answers the game window; otherwise another window is in front.
  static inline bool gameInFront = true;
  // The ShowWindow commands the game window was given since it was made.
  static inline std::vector<int> gameWindowShows;
};

}  // namespace d3d8test

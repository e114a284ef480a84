// Fixtures for the window tests: a test clock, a desktop, and a Direct3D 9 window (the one kind
// that constructs without a renderer) with a handle the layer knows and its state open to tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/window/KInputEvent.h"
#include "platform/seams/Seams.h"
#include "platform/win32/Win32Types.h"
#include "tests/support/InertWindow.h"

namespace windowtest {

// Engine milliseconds under the test's control. With stepping on, every reading moves the clock
// one millisecond on, so that waits that read the clock make progress.
class TestClock {
 public:
  TestClock();
  ~TestClock();
  void advance(std::int64_t milliseconds) { mNanoseconds += milliseconds * kNanosecondsPerMs; }
  void setStepping(bool on) { mStepping = on; }
  // The engine's millisecond reading, without moving the clock.
  std::int32_t peekMilliseconds();

 private:
  static constexpr std::int64_t kNanosecondsPerMs = 1000000;
  std::atomic<std::int64_t> mNanoseconds;
  std::atomic<bool> mStepping{false};
};

// A desktop of the given size at 96 dpi and 60 Hz while the object lives.
class TestDesktop {
 public:
  TestDesktop(int width, int height, std::vector<platform::DisplayModeSeam> modes = {});
  ~TestDesktop();
};

inline HWND testHandle() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5150)); }

// The client area of testHandle() starts at this desktop position.
constexpr LONG kClientLeft = 100;
constexpr LONG kClientTop = 50;

// Makes testHandle() a window the layer knows, in the foreground, while the object lives.
class TestWindowHandle {
 public:
  TestWindowHandle();
  ~TestWindowHandle();
};

class TestWindow : public InertWindow {
 public:
  HWND getWindowHandle() override { return mHandle; }
  bool toggleFullScreen(bool fullScreen) override {
    toggles.push_back(fullScreen);
    mFullScreen = fullScreen;
    return true;
  }
  void processEvents() override { ++pumps; }
  void setWorldView(float, float, float, float, bool) override { ++worldViews; }

  void present() { keepFrameTiming(); }

  using KWindow::mAdapterName;
  using KWindow::mCursorIndex;
  using KWindow::mDepth;
  using KWindow::mDisplayFrequency;
  using KWindow::mFullScreen;
  using KWindow::mMinTextureSize;
  using KWindow::mMinVideoMemory;
  using KWindow::mPointerOutside;
  using KWindow::mReturnToFullScreen;

  HWND mHandle = testHandle();
  std::vector<bool> toggles;
  int pumps = 0;
  int worldViews = 0;
};

// Collects the records an event callback receives.
std::vector<KInputEvent>& received();
bool recordEvent(KInputEvent& event);

}  // namespace windowtest

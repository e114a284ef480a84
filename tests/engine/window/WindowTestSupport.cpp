#include "tests/engine/window/WindowTestSupport.h"

#include "engine/core/KMiscTools.h"
#include "platform/win32/WindowHooks.h"

namespace windowtest {

TestClock::TestClock() : mNanoseconds(platform::monotonicNanoseconds()) {
  platform::setClockSource([this] {
    if (mStepping) mNanoseconds += kNanosecondsPerMs;
    return mNanoseconds.load();
  });
}

TestClock::~TestClock() { platform::setClockSource({}); }

std::int32_t TestClock::peekMilliseconds() {
  const bool stepping = mStepping.exchange(false);
  const auto now = static_cast<std::int32_t>(KMiscTools::getMilliseconds());
  mStepping = stepping;
  return now;
}

TestDesktop::TestDesktop(int width, int height, std::vector<platform::DisplayModeSeam> modes) {
  platform::DesktopSeam desktop;
  desktop.width = width;
  desktop.height = height;
  desktop.modes = std::move(modes);
  platform::setDesktop(desktop);
}

TestDesktop::~TestDesktop() { platform::clearDesktop(); }

TestWindowHandle::TestWindowHandle() {
  auto& hooks = platform::localWindowHooks();
  hooks.clientOrigin = [](HWND window, POINT* origin) -> BOOL {
    if (window != testHandle()) return FALSE;
    *origin = {kClientLeft, kClientTop};
    return TRUE;
  };
  hooks.foregroundWindow = [] { return testHandle(); };
}

TestWindowHandle::~TestWindowHandle() {
  auto& hooks = platform::localWindowHooks();
  hooks.clientOrigin = nullptr;
  hooks.foregroundWindow = nullptr;
}

std::vector<KInputEvent>& received() {
  static std::vector<KInputEvent> events;
  return events;
}

bool recordEvent(KInputEvent& event) {
  received().push_back(event);
  return true;
}

}  // namespace windowtest

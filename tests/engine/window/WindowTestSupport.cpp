/*
 * Puts a controllable clock, desktop and window handle behind the platform layer for as long as
 * their objects live. Constructors install the replacements and destructors remove them, so two
 * objects of one kind must not overlap. Recorded events gather in one process-wide list that tests
 * empty themselves.
 */
#include "tests/engine/window/WindowTestSupport.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "platform/win32/WindowHooks.h"

namespace windowtest {

namespace {
// Where the last test clock stopped: a new one never starts before it, so that readings kept by
// the engine's process-wide state never lie in the future.
std::atomic<std::int64_t> gLastReading{0};
}  // namespace

TestClock::TestClock()
    : mNanoseconds(std::max(platform::monotonicNanoseconds(), gLastReading.load())) {
  // The function captures this, so the destructor must uninstall it before the object goes. While
  // stepping, the time moves on before it is returned.
  platform::setClockSource([this] {
    if (mStepping) mNanoseconds += kNanosecondsPerMs;
    return mNanoseconds.load();
  });
}

TestClock::~TestClock() {
  platform::setClockSource({});
  gLastReading = std::max(gLastReading.load(), mNanoseconds.load());
}

std::int32_t TestClock::peekMilliseconds() {
  // Stepping is switched off for the one reading and then put back as it was.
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
    // Other handles fail, as unknown windows.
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

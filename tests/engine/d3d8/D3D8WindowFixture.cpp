#include "tests/engine/d3d8/D3D8WindowFixture.h"

#include <utility>

namespace d3d8test {

namespace {

// Another window in front reads as none of ours.
HWND foregroundWindow() { return D3D8Window::gameInFront ? KWindow::gameWindowHandle() : nullptr; }

HWND (*platformForeground)() = nullptr;
BOOL (*platformShowWindow)(HWND, int) = nullptr;

BOOL showWindow(HWND window, int command) {
  if (window == KWindow::gameWindowHandle()) D3D8Window::gameWindowShows.push_back(command);
  return platformShowWindow(window, command);
}

}  // namespace

void D3D8Window::SetUp() {
  D3DWindowTest::SetUp();
  gameInFront = true;
  gameWindowShows.clear();
}

void D3D8Window::TearDown() {
  D3DWindowTest::TearDown();
  if (platformForeground) {
    platform::localWindowHooks().foregroundWindow = platformForeground;
    platform::localWindowHooks().showWindow = platformShowWindow;
    platformForeground = nullptr;
  }
}

Window8& D3D8Window::make(bool windowed, std::int32_t maxFrameRate, bool depthBuffer) {
  auto* made = new Window8(depthBuffer);
  window.reset(made);
  made->setMaxFrameRate(maxFrameRate);
  EXPECT_TRUE(made->createGameWindow(1024, 768, 32, windowed, "Vantorel", 0));
  // The platform's own hooks are in place once it has made a window.
  if (!platformForeground) {
    platform::LocalWindowHooks& hooks = platform::localWindowHooks();
    platformForeground = std::exchange(hooks.foregroundWindow, &foregroundWindow);
    platformShowWindow = std::exchange(hooks.showWindow, &showWindow);
  }
  // In front from the start, as on a desktop that brings a new window to the front.
  made->noteInFront();
  gameWindowShows.clear();
  clearCalls();
  return *made;
}

std::vector<platform::d3d::RecordedCall> D3D8Window::recorded(const std::string& method) {
  std::vector<platform::d3d::RecordedCall> found;
  for (platform::d3d::RecordedCall& call : platform::d3d::recorder::calls())
    if (call.method == method) found.push_back(std::move(call));
  return found;
}

}  // namespace d3d8test

/*
 * Runs each test on a simulated 1920 x 1080 desktop with call recording on, and checks afterwards
 * that no runtime object is left alive. SetUp resets the seams before setting its own, create
 * makes the window through the renderer factory, and the call helpers filter what the recorder
 * holds.
 */
#include "tests/engine/d3d9/D3D9WindowFixture.h"

#include "engine/window/KRendererFactory.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/win32/WindowHooks.h"

namespace d3d9test {

using namespace platform::d3d;

// Sums over every object kind and pool, including objects that belong to no pool, so a leak of any
// kind makes the total non-zero.
int liveRuntimeObjects() {
  int live = 0;
  for (int kind = 0; kind < kObjectKinds; ++kind)
    for (int pool : {kNoPool, int{D3DPOOL_DEFAULT}, int{D3DPOOL_MANAGED}, int{D3DPOOL_SYSTEMMEM}})
      live += recorder::liveObjects(static_cast<ObjectKind>(kind), pool);
  return live;
}

void D3D9Window::SetUp() {
  // The device needs a window, and windows need a display.
  if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
  resetSeams();
  setLibrariesOffered(true, false);
  d3dSeams().executor = ExecutorChoice::None;
  platform::DesktopSeam desktop;
  desktop.width = 1920;
  desktop.height = 1080;
  platform::setDesktop(desktop);
  platform::setMessageBoxAnswer(0);
  recorder::start();
}

// The window must be destroyed before the count, or the objects it still holds would be reported
// as leaks.
void D3D9Window::TearDown() {
  destroy();
  setRendererFactoryOverride(nullptr, nullptr);
  recorder::stop();
  EXPECT_EQ(liveRuntimeObjects(), 0);
  resetSeams();
  platform::clearDesktop();
  platform::clearMessageBoxAnswer();
}

bool D3D9Window::create(bool windowed, std::int32_t width, std::int32_t height, const char* title) {
  window.reset(static_cast<KWindowD3D9*>(
      createKWindow(static_cast<std::int32_t>(KRendererKind::Direct3D9), false)));
  return window && window->createGameWindow(width, height, 32, windowed, title, 0);
}

void D3D9Window::destroy() { window.reset(); }

std::vector<RecordedCall> D3D9Window::calls() { return recorder::calls(); }

std::vector<RecordedCall> D3D9Window::calls(const std::string& method) {
  std::vector<RecordedCall> found;
  for (RecordedCall& call : recorder::calls())
    if (call.method == method) found.push_back(std::move(call));
  return found;
}

std::vector<std::string> D3D9Window::methods() {
  std::vector<std::string> names;
  for (const RecordedCall& call : recorder::calls()) names.push_back(call.method);
  return names;
}

// Restarting the recorder is what empties its list; recording is on again when this returns.
void D3D9Window::clearCalls() {
  recorder::stop();
  recorder::start();
}

}  // namespace d3d9test

// A Direct3D window on our runtime, for either renderer: its library offered, a 1920 x 1080
// desktop at 96 dpi, message boxes answered, the runtime's recorder running and no executor
// drawing (calls only) unless a test asks for pixels. The recorded calls are read in Direct3D 9's
// terms. Every test ends with no runtime object alive.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindowHelpers.h"
#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/seams/Seams.h"
#include "platform/win32/WindowHooks.h"
#include "tests/support/D3DRenderers.h"
#include "tests/support/LogCapture.h"

namespace d3dtest {

// Objects of every kind the runtime still holds for the application.
inline int liveRuntimeObjects() {
  using namespace platform::d3d;
  int live = 0;
  for (int kind = 0; kind < kObjectKinds; ++kind)
    for (int pool : {kNoPool, int{D3DPOOL_DEFAULT}, int{D3DPOOL_MANAGED}, int{D3DPOOL_SYSTEMMEM}})
      live += recorder::liveObjects(static_cast<ObjectKind>(kind), pool);
  return live;
}

template <class Renderer>
class D3DWindowTest : public testing::Test {
 protected:
  using Window = typename Renderer::Window;

  void SetUp() override {
    // The device needs a window, and windows need a display.
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
    // Tests replace the foreground hook; the first window must not put the layer's back.
    platform::installWindowHooks();
    platform::d3d::resetSeams();
    Renderer::offerLibrary();
    platform::d3d::d3dSeams().executor = platform::d3d::ExecutorChoice::None;
    platform::DesktopSeam desktop;
    desktop.width = 1920;
    desktop.height = 1080;
    platform::setDesktop(desktop);
    platform::setMessageBoxAnswer(0);
    platform::d3d::recorder::start();
  }

  void TearDown() override {
    destroy();
    setRendererFactoryOverride(nullptr, nullptr);
    platform::d3d::recorder::stop();
    EXPECT_EQ(liveRuntimeObjects(), 0);
    platform::d3d::resetSeams();
    platform::clearDesktop();
    platform::clearMessageBoxAnswer();
  }

  // Makes the window through the factory and creates it.
  bool create(bool windowed = true, std::int32_t width = 1024, std::int32_t height = 768,
              const char* title = "Vantorel") {
    beginWindowStart();
    window.reset(
        static_cast<Window*>(createKWindow(static_cast<std::int32_t>(Renderer::kKind), false)));
    return window && window->createGameWindow(width, height, 32, windowed, title, 0);
  }
  // The window goes now, so that the test can look at what that did.
  void destroy() { window.reset(); }

 public:
  // The recorded calls, and those of one method ("Present", "SetRenderState") in order.
  static std::vector<RecordedCall> calls() {
    return Renderer::inDirect3D9Terms(platform::d3d::recorder::calls());
  }
  static std::vector<RecordedCall> calls(const std::string& method) {
    std::vector<RecordedCall> found;
    for (RecordedCall& call : calls())
      if (call.method == method) found.push_back(std::move(call));
    return found;
  }
  // The method names of every recorded call in order.
  static std::vector<std::string> methods() {
    std::vector<std::string> names;
    for (const RecordedCall& call : calls()) names.push_back(call.method);
    return names;
  }
  static void clearCalls() {
    platform::d3d::recorder::stop();
    platform::d3d::recorder::start();
  }

 protected:
  std::unique_ptr<Window> window;
  testsupport::LogCapture log;
};

}  // namespace d3dtest

// The Direct3D 9 window on our runtime: Direct3D 9 offered, a 1920 x 1080 desktop at 96 dpi,
// message boxes answered, the runtime's recorder running and no executor drawing (calls only)
// unless a test asks for pixels. Every test ends with no runtime object alive.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/d3d9/KWindowD3D9.h"
#include "platform/d3d/D3DRecorder.h"
#include "platform/seams/Seams.h"
#include "tests/support/LogCapture.h"

namespace d3d9test {

class D3D9Window : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the window through the factory (renderer kind 3) and creates it.
  bool create(bool windowed = true, std::int32_t width = 1024, std::int32_t height = 768,
              const char* title = "Vantorel");
  // The window goes now, so that the test can look at what that did.
  void destroy();

  // The recorded calls, and those of one method ("Present", "SetRenderState") in order.
  static std::vector<platform::d3d::RecordedCall> calls();
  static std::vector<platform::d3d::RecordedCall> calls(const std::string& method);
  // The method names of every recorded call in order, without the getters the runtime records.
  static std::vector<std::string> methods();
  static void clearCalls();

  std::unique_ptr<KWindowD3D9> window;
  testsupport::LogCapture log;
};

// Objects of every kind the runtime still holds for the application.
int liveRuntimeObjects();

}  // namespace d3d9test

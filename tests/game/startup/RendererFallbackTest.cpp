// The application's renderer fallback from its start: Direct3D 9, then Direct3D 8, then OpenGL,
// by what the platform offers and how each Direct3D attempt fails. The renderer kept draws the
// first frames, and the failed attempts leave no runtime object, window or class behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "game/data/Profile.h"
#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/win32/Kernel32.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/D3DWindowTest.h"
#include "tests/support/FrameParity.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/WindowCensus.h"

namespace rendererfallback {

using platform::d3d::d3dSeams;
using platform::d3d::ObjectKind;
using startuptest::FreshStart;
using startuptest::Harness;
using testsupport::TestRenderer;

constexpr wchar_t kDefaultClass[] = L"__zembra_default_wclass_";

// The engine's diagnostics while it lives. A fault of Direct3D 9 alone is lifted when the
// Direct3D 8 attempt begins: the runtimes share their seams.
class FallbackLog {
 public:
  explicit FallbackLog(bool liftAtDirect3D8) : mLift(liftAtDirect3D8) {
    gLog = this;
    setEngineLogSink(&FallbackLog::sink);
  }
  ~FallbackLog() {
    setEngineLogSink(nullptr);
    gLog = nullptr;
  }
  FallbackLog(const FallbackLog&) = delete;
  FallbackLog& operator=(const FallbackLog&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mMutex);
    return mLines;
  }
  // The lines that report a failure, in order.
  std::vector<std::string> errors() const {
    std::vector<std::string> found;
    for (const std::string& line : lines())
      if (line.find("ERROR") != std::string::npos) found.push_back(line);
    return found;
  }

 private:
  static void sink(const char* text) {
    FallbackLog* log = gLog.load();
    if (!log) return;
    const std::string line = text;
    if (log->mLift && line.rfind("D3D8: creating ", 0) == 0) d3dSeams() = {};
    std::lock_guard lock(log->mMutex);
    log->mLines.push_back(line);
  }

  static inline std::atomic<FallbackLog*> gLog{nullptr};
  const bool mLift;
  mutable std::mutex mMutex;
  std::vector<std::string> mLines;
};

struct FallbackCase {
  const char* name;
  // The libraries offered: Direct3D9 offers both, Direct3D8 d3d8.dll only, OpenGL neither.
  TestRenderer offered;
  // Seams set before the start; null: none.
  void (*fault)();
  // The fault is Direct3D 9's alone.
  bool direct3D9Only;
  KRendererKind kind;
  // The start of each failure line the attempts before the kept one write, in order.
  std::vector<std::string> failures;
};

void refuseDevices() { d3dSeams().createDeviceFault = platform::d3d::CreateDeviceFault::Always; }

// The textures smaller than the 512 x 512 the window requires.
void smallTextures() {
  D3DCAPS9 caps{};
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.MaxTextureWidth = 256;
  caps.MaxTextureHeight = 256;
  caps.VertexProcessingCaps = 1;
  d3dSeams().caps = caps;
}

void noCreate9() { d3dSeams().missingEntryPoint = "Direct3DCreate9"; }

const char* prefixOf(KRendererKind kind) {
  switch (kind) {
    case KRendererKind::Direct3D9:
      return "D3D9: ";
    case KRendererKind::Direct3D8:
      return "D3D8: ";
    default:
      return "OpenGL: ";
  }
}

// The device interface the kept renderer presents through; empty for OpenGL.
std::string deviceInterface(KRendererKind kind) {
  if (kind == KRendererKind::Direct3D9) return "IDirect3DDevice9";
  if (kind == KRendererKind::Direct3D8) return "IDirect3DDevice8";
  return "";
}

bool oneColour(const std::vector<std::uint32_t>& frame) {
  return std::all_of(frame.begin(), frame.end(), [&](std::uint32_t pixel) {
    return (pixel & 0xFFFFFFu) == (frame.front() & 0xFFFFFFu);
  });
}

class RendererFallback : public testing::Test {
 protected:
  void TearDown() override {
    platform::d3d::recorder::stop();
    platform::d3d::resetSeams();
  }
};

TEST_F(RendererFallback, TheApplicationKeepsTheFirstRendererThatStartsAndDrawsThrough) {
  using enum KRendererKind;
  const FallbackCase cases[] = {
      {"both offered", TestRenderer::Direct3D9, nullptr, false, Direct3D9, {}},
      {"d3d9.dll missing",
       TestRenderer::Direct3D8,
       nullptr,
       false,
       Direct3D8,
       {"D3D9: couldn't open d3d9.dll, ERROR"}},
      {"Direct3DCreate9 missing",
       TestRenderer::Direct3D9,
       &noCreate9,
       false,
       Direct3D8,
       {"D3D9: couldn't map Direct3DCreate9, ERROR"}},
      {"Direct3D 9 refuses the device",
       TestRenderer::Direct3D9,
       &refuseDevices,
       true,
       Direct3D8,
       {"D3D9: CreateDevice returned 0x"}},
      {"Direct3D 9 without 512 x 512 textures",
       TestRenderer::Direct3D9,
       &smallTextures,
       true,
       Direct3D8,
       {"D3D9: minimum requirement of 512x512 textures not met, ERROR"}},
      {"both missing",
       TestRenderer::OpenGL,
       nullptr,
       false,
       OpenGL,
       {"D3D9: couldn't open d3d9.dll, ERROR", "D3D8: couldn't open d3d8.dll, ERROR"}},
      {"d3d9.dll missing, Direct3D 8 refuses the device",
       TestRenderer::Direct3D8,
       &refuseDevices,
       false,
       OpenGL,
       {"D3D9: couldn't open d3d9.dll, ERROR", "D3D8: CreateDevice returned 0x"}},
      {"d3d9.dll missing, Direct3D 8 without 512 x 512 textures",
       TestRenderer::Direct3D8,
       &smallTextures,
       false,
       OpenGL,
       {"D3D9: couldn't open d3d9.dll, ERROR",
        "D3D8: minimum requirement of 512x512 textures not met, ERROR"}},
      {"both refuse the device",
       TestRenderer::Direct3D9,
       &refuseDevices,
       false,
       OpenGL,
       {"D3D9: CreateDevice returned 0x", "D3D8: CreateDevice returned 0x"}},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStart fresh;
    GamePlay::Profile::Instance().ForgetForTests();
    testsupport::TempDataHome home;
    platform::d3d::resetSeams();
    if (c.fault) c.fault();
    FallbackLog log(c.direct3D9Only);
    testsupport::AppHarnessOptions options;
    options.dataTree = VANTOREL_DATA_DIR;
    options.renderer = c.offered;
    {
      Harness h(options);
      if (!h.hasDisplay()) GTEST_SKIP() << "no display";
      ASSERT_TRUE(h.initResult());
      EXPECT_EQ(getRendererKind(), c.kind);

      const std::vector<std::string> errors = log.errors();
      ASSERT_EQ(errors.size(), c.failures.size()) << testing::PrintToString(errors);
      for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_EQ(errors[i].rfind(c.failures[i], 0), 0u) << errors[i];
      const std::vector<std::string> lines = log.lines();
      EXPECT_EQ(std::count(lines.begin(), lines.end(),
                           std::string(prefixOf(c.kind)) +
                               "game window successfully created, actual size is 1024x768"),
                1);

      // Only the kept renderer's Direct3D object and device live.
      const int direct3DObjects = c.kind == OpenGL ? 0 : 1;
      using platform::d3d::kNoPool;
      using platform::d3d::recorder::liveObjects;
      EXPECT_EQ(liveObjects(ObjectKind::Direct3D, kNoPool), direct3DObjects);
      EXPECT_EQ(liveObjects(ObjectKind::Device, kNoPool), direct3DObjects);

      // One window, and the one class it was made of, registered by the kept renderer.
      ASSERT_TRUE(KMiscTools::instanceClassSet());
      const wchar_t* className = KMiscTools::instanceClassName();
      EXPECT_EQ(testsupport::windowsOfClass(className), 1);
      HWND window =
          KMiscTools::currentWindow ? KMiscTools::currentWindow->getWindowHandle() : nullptr;
      ASSERT_NE(testsupport::windowProcedure(window), nullptr);
      WNDCLASSEXW registered{};
      ASSERT_TRUE(GetClassInfoExW(GetModuleHandleA(nullptr), className, &registered));
      EXPECT_EQ(registered.lpfnWndProc, testsupport::windowProcedure(window));
      WNDCLASSEXW engineDefault{};
      EXPECT_FALSE(GetClassInfoExW(GetModuleHandleA(nullptr), kDefaultClass, &engineDefault));

      // The first logo comes in: frames presented through the kept renderer alone.
      platform::d3d::recorder::start();
      const std::size_t passesBefore = h.passes().size();
      std::vector<std::uint32_t> frame;
      for (int tries = 0; tries < 6 && (frame.empty() || oneColour(frame)); ++tries) {
        h.step(20);
        frame = testsupport::gameViewPixels(*KMiscTools::currentWindow);
      }
      ASSERT_EQ(frame.size(), std::size_t{startuptest::kWidth} * startuptest::kHeight);
      EXPECT_FALSE(oneColour(frame));
      const auto drawn =
          std::count_if(h.passes().begin() + static_cast<std::ptrdiff_t>(passesBefore),
                        h.passes().end(), [](const auto& pass) { return pass.drew; });
      EXPECT_GT(drawn, 0);
      // Each frame drawn was presented through the kept renderer's device, and only there.
      int presented = 0;
      for (const platform::d3d::RecordedCall& call : platform::d3d::recorder::calls()) {
        if (call.method != "Present") continue;
        EXPECT_EQ(call.interfaceName, deviceInterface(c.kind));
        EXPECT_EQ(call.result, D3D_OK);
        ++presented;
      }
      EXPECT_EQ(presented, c.kind == OpenGL ? 0 : drawn);
      platform::d3d::recorder::stop();
    }
    EXPECT_EQ(d3dtest::liveRuntimeObjects(), 0);
    platform::d3d::resetSeams();
  }
}

}  // namespace rendererfallback

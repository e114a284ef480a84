// Making the Direct3D 9 game window: windowed availability, aspect correction, the device and its
// present parameters, the failures that leave nothing behind, and making it again.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindowHelpers.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/win32/Kernel32.h"
#include "tests/engine/d3d9/CreationWindow.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"
#include "tests/support/RecordingGraphic.h"

namespace d3d9test {
namespace {

using platform::d3d::d3dSeams;
using platform::d3d::FormatRefusal;
using CreateModule = D3DModule<Direct3D9Traits>;

// Makes Direct3D 9 game windows against a runtime whose answers can be set, and checks the present
// parameters, view, log lines, message boxes and live objects that result. A test sets the desktop
// and seams first, because creation reads them, then makes a window through create, or through
// makeExposed when it has to configure the window beforehand or read its inner fields. Either way
// destroy ends it, and the table tests do so after each case. Graphic factories such as this one
// are installed with setRendererFactoryOverride, so that the pictures the window makes for itself
// can be counted or made to fail.
KGraphic* makeRecordingGraphic() { return new testsupport::RecordingGraphic; }

// With succeed off, the picture reports failure for what it is asked to do, which makes the
// window's trial of render targets come out negative.
KGraphic* makeFailingGraphic() {
  auto* picture = new testsupport::RecordingGraphic;
  picture->succeed = false;
  return picture;
}

class D3D9WindowCreation : public D3D9Window {
 protected:
  void SetUp() override {
    D3D9Window::SetUp();
    // The recorder captures this, so TearDown replaces it with an empty one before the fixture
    // goes; a box shown later would otherwise write into a dead object.
    platform::setMessageBoxRecorder(
        [this](const std::string& caption, const std::string&) { boxes.push_back(caption); });
  }
  void TearDown() override {
    platform::setMessageBoxRecorder({});
    D3D9Window::TearDown();
  }

  // The window is held by the fixture's own pointer, so destroy ends it and the returned reference
  // must not be used afterwards.
  CreationWindow& makeExposed(bool depthBuffer = false) {
    return makeCreationWindow(window, depthBuffer);
  }

  static void setDesktop(int width, int height, int dpi = 96) {
    // Starts from a default seam, so desktop settings not named here go back to their defaults on
    // each call.
    platform::DesktopSeam desktop;
    desktop.width = width;
    desktop.height = height;
    desktop.dpi = dpi;
    platform::setDesktop(desktop);
  }

  // The platform tells the first window made after a desktop change about it, and the window
  // takes that for the player changing the display; a window made and gone first takes it.
  void setDesktopSeenByWindows(int width, int height, int dpi) {
    setDesktop(width, height, dpi);
    ASSERT_TRUE(create());
    destroy();
  }

  bool logStartsWith(const std::string& start) const {
    const auto lines = log.lines();
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    // It serves messages whose tail, such as an error code, is not fixed.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
  }

  // Captions of the boxes shown, in order; the texts are dropped.
  std::vector<std::string> boxes;
};

struct AvailabilityCase {
  int width;
  int height;
  int dpi;
  bool windowedAsked;
  bool unavailable;
};

// A desktop as high as the game is not enough: 1366x768 is refused, while 1025x769, one pixel more
// each way, will do. The dpi counts as well: at 144, a factor of 1.5, the game's 1024 becomes
// 1536, and 1350x1000 is refused where 1600x900 is accepted.
TEST_F(D3D9WindowCreation, WindowedModeNeedsADesktopLargerThanTheGame) {
  const AvailabilityCase cases[] = {
      {1280, 720, 96, true, true},   {1280, 720, 96, false, true},   {1366, 768, 96, true, true},
      {1600, 900, 144, true, false}, {1350, 1000, 144, true, true},  {1920, 1080, 96, true, false},
      {1025, 769, 96, true, false},  {1920, 1080, 130, true, false},
  };
  for (const AvailabilityCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                 std::to_string(c.dpi) + (c.windowedAsked ? " windowed" : " full screen"));
    setDesktopSeenByWindows(c.width, c.height, c.dpi);
    // setDesktopSeenByWindows makes a window of its own, and a warning shown for that one must not
    // be counted here.
    boxes.clear();
    ASSERT_TRUE(create(c.windowedAsked));
    EXPECT_EQ(window->isWindowedUnavailable(), c.unavailable);
    // Full screen comes about in two ways: asked for, or forced because a window cannot be had.
    // The 1280x720 case that asked for full screen still reports windowed mode as unavailable.
    EXPECT_EQ(window->isFullScreen(), c.unavailable || !c.windowedAsked);
    EXPECT_EQ(CreateModule::presentParameters.Windowed != 0, !window->isFullScreen());
    // Only a start that asked for a window is told it cannot have one.
    EXPECT_EQ(boxes, c.unavailable && c.windowedAsked ? std::vector<std::string>{"Warning"}
                                                      : std::vector<std::string>{});
    destroy();
  }
}

// A start that tries several renderers is warned once: the window made again within the same
// start (as the next renderer is) shows no second box, the next start does.
TEST_F(D3D9WindowCreation, AStartIsWarnedOnceWhateverItTries) {
  setDesktopSeenByWindows(1366, 768, 96);
  boxes.clear();
  ASSERT_TRUE(create(true));
  destroy();
  // Made straight through the factory and not through create, this window belongs to the start
  // already under way. The number of boxes therefore goes from one, to still one, to two after the
  // last create.
  window.reset(static_cast<KWindowD3D9*>(createKWindow(3, false)));
  ASSERT_TRUE(window->createGameWindow(1024, 768, 32, true, "Vantorel", 0));
  EXPECT_TRUE(window->isWindowedUnavailable());
  EXPECT_EQ(boxes, std::vector<std::string>{"Warning"});
  destroy();
  ASSERT_TRUE(create(true));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Warning", "Warning"}));
}

// A desktop and the placement expected on it. The mode is the back buffer's size; the view is the
// rectangle inside it that the game is drawn to, and the scale is the view's size over the game's
// 1024x768.
struct CorrectionCase {
  int desktopWidth;
  int desktopHeight;
  bool windowed;
  UINT modeWidth;
  UINT modeHeight;
  int viewWidth;
  int viewHeight;
  int viewX;
  int viewY;
  bool widescreen;
  bool corrected;
  float scale;
};

// On 1920x1080 the height limits the view: 1080 * 4 / 3 = 1440 wide, (1920 - 1440) / 2 = 240 from
// the left, scaled by 1080 / 768 = 1.40625. On 1280x1024 the width limits it: 1280 * 3 / 4 = 960
// high and (1024 - 960) / 2 = 32 from the top. On 1280x800 the width of 1066.67 is cut to 1066.
TEST_F(D3D9WindowCreation, AspectCorrectionPlacesTheGameOnTheDesktop) {
  const CorrectionCase cases[] = {
      {1920, 1080, false, 1920, 1080, 1440, 1080, 240, 0, true, true, 1.40625f},
      {1280, 800, false, 1280, 800, 1066, 800, 107, 0, true, true, 800.0f / 768.0f},
      {1280, 1024, false, 1280, 1024, 1280, 960, 0, 32, false, true, 1.25f},
      {1600, 1200, false, 1600, 1200, 1600, 1200, 0, 0, true, true, 1.5625f},
      {2560, 1080, false, 1024, 768, 1024, 768, 0, 0, false, false, 1.0f},
      // Narrower than the game by less than 0.01 in aspect ratio.
      {1324, 1000, false, 1024, 768, 1024, 768, 0, 0, false, false, 1.0f},
      // Windowed, the game keeps its size whatever the desktop.
      {1920, 1080, true, 1024, 768, 1024, 768, 0, 0, false, false, 1.0f},
      // A headless desktop has no size: full screen is forced and nothing is corrected.
      {0, 0, true, 1024, 768, 1024, 768, 0, 0, false, false, 1.0f},
  };
  for (const CorrectionCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight) +
                 (c.windowed ? " windowed" : " full screen"));
    setDesktop(c.desktopWidth, c.desktopHeight);
    CreationWindow& exposed = makeExposed();
    // Correction has to be asked for before createGameWindow, which chooses the back buffer size
    // from it.
    exposed.setAspectCorrection(true);
    // Earlier cases also set viewports; clearing the record makes the first SetViewport below the
    // one from this creation.
    clearCalls();
    ASSERT_TRUE(exposed.createGameWindow(1024, 768, 32, c.windowed, "Vantorel", 0));
    EXPECT_EQ(CreateModule::presentParameters.BackBufferWidth, c.modeWidth);
    EXPECT_EQ(CreateModule::presentParameters.BackBufferHeight, c.modeHeight);
    EXPECT_EQ(exposed.getWindowWidth(), c.viewWidth);
    EXPECT_EQ(exposed.getWindowHeight(), c.viewHeight);
    EXPECT_EQ(exposed.mOffsetX, c.viewX);
    EXPECT_EQ(exposed.mOffsetY, c.viewY);
    EXPECT_EQ(exposed.isWideScreen(), c.widescreen);
    EXPECT_EQ(exposed.mAspectCorrected, c.corrected);
    EXPECT_FLOAT_EQ(exposed.mAspectScale, c.scale);
    // The game goes on working in its own 1024x768 coordinates whatever the size of the view.
    EXPECT_EQ(exposed.getGameWidth(), 1024);
    EXPECT_EQ(exposed.getGameHeight(), 768);
    const auto viewports = calls("SetViewport");
    ASSERT_FALSE(viewports.empty());
    // The arguments are recorded as x, y, width, height and depth range, so the first case gives
    // "(240 0 1440 1080 0 1)".
    EXPECT_EQ(viewports.front().arguments.at(0),
              "(" + std::to_string(c.viewX) + " " + std::to_string(c.viewY) + " " +
                  std::to_string(c.viewWidth) + " " + std::to_string(c.viewHeight) + " 0 1)");
    destroy();
  }
}

// Creation clears and presents twice, since with one back buffer and the front buffer there are
// two to blacken. It then sets the viewport and ends by opening the scene that the first frame
// draws into.
TEST_F(D3D9WindowCreation, TheDeviceStartsWithBothBuffersBlackAndASceneOpen) {
  ASSERT_TRUE(create());
  const D3DPRESENT_PARAMETERS& parameters = CreateModule::presentParameters;
  EXPECT_EQ(parameters.BackBufferCount, 1u);
  EXPECT_EQ(parameters.SwapEffect, D3DSWAPEFFECT_DISCARD);
  EXPECT_EQ(parameters.PresentationInterval, D3DPRESENT_INTERVAL_ONE);
  EXPECT_FALSE(parameters.EnableAutoDepthStencil);
  EXPECT_EQ(parameters.BackBufferFormat, CreateModule::desktopFormat);

  std::vector<std::string> drawing;
  for (const std::string& method : methods())
    if (method == "BeginScene" || method == "EndScene" || method == "Clear" ||
        method == "Present" || method == "SetViewport")
      drawing.push_back(method);
  // Nine calls are compared from the front and one more at the back, so fewer than ten would make
  // the checks below overlap or run past the end.
  ASSERT_GE(drawing.size(), 10u);
  const std::vector<std::string> clears = {"BeginScene", "Clear",      "EndScene",
                                           "Present",    "BeginScene", "Clear",
                                           "EndScene",   "Present",    "SetViewport"};
  EXPECT_EQ(std::vector<std::string>(drawing.begin(), drawing.begin() + 9), clears);
  EXPECT_EQ(drawing.back(), "BeginScene");
  // Argument 3 of Clear is the colour, counted from zero after the rectangle count, the rectangles
  // and the flags.
  for (const auto& clear : calls("Clear")) EXPECT_EQ(clear.arguments.at(3), "0x0");
  platform::d3d::DeviceSnapshot snapshot;
  ASSERT_TRUE(platform::d3d::recorder::deviceSnapshot(&snapshot));
  EXPECT_TRUE(snapshot.sceneOpen);
  EXPECT_TRUE(log.has("D3D9: game window successfully created, actual size is 1024x768"));
}

TEST_F(D3D9WindowCreation, ANegativeFrameRateCapPresentsImmediately) {
  CreationWindow& exposed = makeExposed();
  // Set before creation, because the presentation interval is part of the parameters the device is
  // made with. Without a cap set, the interval is D3DPRESENT_INTERVAL_ONE, as the test above
  // expects.
  exposed.setMaxFrameRate(-1);
  ASSERT_TRUE(exposed.createGameWindow(1024, 768, 32, true, "Vantorel", 0));
  EXPECT_EQ(CreateModule::presentParameters.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
}

// The window publishes itself and its device through static pointers that pictures, batches and
// the engine use. Destroying it must null each of them, or they would go on pointing at a released
// device.
TEST_F(D3D9WindowCreation, TheWindowHandsItsDeviceToThePicturesBatchesAndEngine) {
  CreationWindow& exposed = makeExposed();
  ASSERT_TRUE(exposed.createGameWindow(1024, 768, 32, true, "Vantorel", 0));
  EXPECT_EQ(CreateModule::currentWindow, &exposed);
  EXPECT_EQ(CreateModule::pictureDevice, exposed.mDevice);
  EXPECT_EQ(CreateModule::batchDevice, exposed.mDevice);
  EXPECT_EQ(KMiscTools::currentWindow, &exposed);
  EXPECT_EQ(KWindow::gameWindowHandle(), exposed.getWindowHandle());

  destroy();
  EXPECT_EQ(CreateModule::currentWindow, nullptr);
  EXPECT_EQ(CreateModule::pictureWindow, nullptr);
  EXPECT_EQ(CreateModule::pictureDevice, nullptr);
  EXPECT_EQ(CreateModule::batchDevice, nullptr);
  EXPECT_EQ(KMiscTools::currentWindow, nullptr);
  EXPECT_EQ(KWindow::gameWindowHandle(), nullptr);
  EXPECT_TRUE(log.has("D3D9: cleaned up"));
}

struct VertexProcessingCase {
  const char* name;
  DWORD capsVertexProcessing;
  const char* adapter;
  platform::d3d::CreateDeviceFault fault;
  // The behaviour flags of each CreateDevice call in order: 0x40 asks for hardware vertex
  // processing and 0x20 for software.
  std::vector<std::string> flagsTried;
  bool created;
};

// Non-zero vertex processing caps lead to a hardware attempt first, and a refusal to one software
// attempt. With no such caps, or with an adapter on the window's list, software is the first and
// only try, so a refusal there ends the creation.
TEST_F(D3D9WindowCreation, VertexProcessingFallsBackToSoftwareOnce) {
  using platform::d3d::CreateDeviceFault;
  const VertexProcessingCase cases[] = {
      {"hardware", 1, nullptr, CreateDeviceFault::None, {"0x40"}, true},
      {"hardware refused", 1, nullptr, CreateDeviceFault::HardwareOnly, {"0x40", "0x20"}, true},
      {"software refused", 0, nullptr, CreateDeviceFault::Always, {"0x20"}, false},
      {"both refused", 1, nullptr, CreateDeviceFault::Always, {"0x40", "0x20"}, false},
      {"listed adapter", 1, "Mobile Intel(R) 965 Express", CreateDeviceFault::None, {"0x20"}, true},
  };
  for (const VertexProcessingCase& c : cases) {
    SCOPED_TRACE(c.name);
    D3DCAPS9 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    // The caps replace the seam's as a whole, so the texture limits must be filled in too; left at
    // zero they would fail the 512x512 requirement after the device was made.
    caps.MaxTextureWidth = caps.MaxTextureHeight = 2048;
    caps.VertexProcessingCaps = c.capsVertexProcessing;
    d3dSeams().caps = caps;
    d3dSeams().adapterDescription.reset();
    if (c.adapter) d3dSeams().adapterDescription = c.adapter;
    d3dSeams().createDeviceFault = c.fault;
    clearCalls();
    EXPECT_EQ(create(), c.created);
    std::vector<std::string> tried;
    for (const auto& call : calls("CreateDevice")) tried.push_back(call.arguments.at(3));
    EXPECT_EQ(tried, c.flagsTried);
    if (!c.created)
      EXPECT_TRUE(logStartsWith("D3D9: CreateDevice returned 0x"));
    else
      EXPECT_TRUE(log.has(c.flagsTried.back() == "0x40"
                              ? "D3D9: display adapter uses hardware vertex processing"
                              : "D3D9: display adapter uses software vertex processing"));
    destroy();
    log.clear();
  }
}

// One way for creation to fail. arrange runs on the finished window object just before
// createGameWindow, and text is the start of the line that must be logged.
struct FailureCase {
  const char* name;
  std::function<void(KWindow&)> arrange;
  bool depthBuffer;
  std::int32_t width;
  std::int32_t height;
  std::string text;
};

TEST_F(D3D9WindowCreation, EveryFailureIsLoggedAndLeavesNoObjectNorClass) {
  // Refuses the six depth formats as depth-stencil surfaces, so the search ends with none. The
  // 0x16 in the expected message is 22, D3DFMT_X8R8G8B8.
  const auto noDepthFormat = [](KWindow&) {
    for (D3DFORMAT format :
         {D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X8, D3DFMT_D32, D3DFMT_D24S8, D3DFMT_D24X4S4})
      d3dSeams().refusedFormats.push_back(
          FormatRefusal{format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE});
  };
  // One short side is enough to fail: the height of 4096 is ample, but the width of 256 is under
  // 512.
  const auto smallTextures = [](KWindow&) {
    D3DCAPS9 caps{};
    caps.MaxTextureWidth = 256;
    caps.MaxTextureHeight = 4096;
    caps.VertexProcessingCaps = 1;
    d3dSeams().caps = caps;
  };
  const FailureCase cases[] = {
      {"no library", [](KWindow&) { platform::d3d::setLibrariesOffered(false, false); }, false,
       1024, 768, "D3D9: couldn't open d3d9.dll, ERROR"},
      {"no entry point", [](KWindow&) { d3dSeams().missingEntryPoint = "Direct3DCreate9"; }, false,
       1024, 768, "D3D9: couldn't map Direct3DCreate9, ERROR"},
      {"no interface", [](KWindow&) { d3dSeams().createGivesNull = true; }, false, 1024, 768,
       "D3D9: failed to initialize Direct3D9 interface, ERROR"},
      {"no depth format", noDepthFormat, true, 1024, 768,
       "D3D9: couldn't find suitable depth buffer format for backbuffer format 0x16, ERROR"},
      {"no caps", [](KWindow&) { d3dSeams().deviceCapsFail = true; }, false, 1024, 768,
       "D3D9: GetDeviceCaps returned 0x88760D03, ERROR"},
      {"device refused",
       [](KWindow&) { d3dSeams().createDeviceFault = platform::d3d::CreateDeviceFault::Always; },
       false, 1024, 768, "D3D9: CreateDevice returned 0x88760D03, ERROR"},
      {"no viewport", [](KWindow&) { d3dSeams().setViewportFails = true; }, false, 1024, 768,
       "D3D9: SetViewport returned 0x"},
      {"small textures", smallTextures, false, 1024, 768,
       "D3D9: minimum requirement of 512x512 textures not met, ERROR"},
      {"larger textures required",
       [](KWindow& window) { window.setMinimumRequirements(1 << 30, 0, 0); }, false, 1024, 768,
       "D3D9: minimum requirement of 1073741824x1073741824 textures not met, ERROR"},
      {"render targets required",
       [](KWindow& window) {
         // The requirement of 16 for textures is easily met and the last argument asks for render
         // targets, so the failing test picture is what stops the creation.
         setRendererFactoryOverride(&makeFailingGraphic, nullptr);
         window.setMinimumRequirements(16, 0, 1);
       },
       false, 1024, 768, "D3D9: minimum requirement of render targets support not met, ERROR"},
      {"no width", [](KWindow&) {}, false, 0, 768, "D3D9: game window size 0x768 is not valid"},
      {"negative height", [](KWindow&) {}, false, 1024, -1,
       "D3D9: game window size 1024x-1 is not valid"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset comes first because it would undo the settings below it, and arrange comes after
    // them so that its fault is still in force when the window is made.
    platform::d3d::resetSeams();
    setRendererFactoryOverride(nullptr, nullptr);
    platform::d3d::setLibrariesOffered(true, false);
    d3dSeams().executor = platform::d3d::ExecutorChoice::None;
    log.clear();
    // A class left by an earlier window of the process.
    UnregisterClassW(L"__zembra_default_wclass_", GetModuleHandleA(nullptr));
    CreationWindow& exposed = makeExposed(c.depthBuffer);
    c.arrange(exposed);
    EXPECT_FALSE(exposed.createGameWindow(c.width, c.height, 32, true, "Vantorel", 0));
    EXPECT_TRUE(logStartsWith(c.text));
    // The same state is demanded however far creation got: no runtime object, no window class, no
    // handle and no static pointer left behind.
    EXPECT_EQ(liveRuntimeObjects(), 0);
    WNDCLASSEXW found{};
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleA(nullptr), L"__zembra_default_wclass_", &found));
    EXPECT_EQ(exposed.getWindowHandle(), nullptr);
    EXPECT_EQ(CreateModule::currentWindow, nullptr);
    EXPECT_EQ(CreateModule::pictureDevice, nullptr);
    EXPECT_EQ(KMiscTools::currentWindow, nullptr);
    destroy();
  }
}

TEST_F(D3D9WindowCreation, TheVideoMemoryRequirementIsReportedInWholeMegabytes) {
  const std::uint32_t available = getVideoMemorySize();
  // One byte more than the available figure is required below, and that must still fit a signed
  // 32-bit integer. Zero gives nothing to fall short of.
  if (available == 0 || available >= 0x7FFFFFFFu) GTEST_SKIP() << "no figure to fall short of";
  CreationWindow& exposed = makeExposed();
  const std::uint32_t required = available + 1;
  exposed.setMinimumRequirements(16, static_cast<std::int32_t>(required), 0);
  EXPECT_FALSE(exposed.createGameWindow(1024, 768, 32, true, "Vantorel", 0));
  // Adding 1048575 before the shift rounds up to whole megabytes: with 268435456 bytes available,
  // 268435457 are required and the message says 257 MB.
  EXPECT_TRUE(log.has("D3D9: minimum requirement of " +
                      std::to_string((required + 1048575u) >> 20) + " MB of VRAM not met, ERROR"));
  EXPECT_EQ(liveRuntimeObjects(), 0);
}

// A recording picture that leaves its calls behind when it goes, as the test picture does.
testsupport::CallLog gDeletedPictureCalls;
// The calls can still be read in this destructor, since the base and its members are destroyed
// after it. They are copied to a global because the window deletes its test picture before the
// test can look at it.
struct RememberedGraphic : testsupport::RecordingGraphic {
  ~RememberedGraphic() override {
    for (const auto& call : calls.all()) gDeletedPictureCalls.add(call);
  }
};

TEST_F(D3D9WindowCreation, RenderTargetsAreTriedOnATestPictureOf256Square) {
  gDeletedPictureCalls.clear();
  setRendererFactoryOverride([]() -> KGraphic* { return new RememberedGraphic; }, nullptr);
  CreationWindow& exposed = makeExposed();
  exposed.setMinimumRequirements(16, 0, 1);
  ASSERT_TRUE(exposed.createGameWindow(1024, 768, 32, true, "Vantorel", 0));
  EXPECT_TRUE(log.has("D3D9: render targets are supported"));
  // Pictures that are still alive must not have been turned into render targets; the trial belongs
  // to a picture that was made for it and deleted.
  for (const testsupport::RecordingGraphic* picture : testsupport::RecordingGraphic::live())
    EXPECT_EQ(picture->calls.count("makeRenderTarget"), 0);
  const auto made = gDeletedPictureCalls.named("makeRenderTarget");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].numbers, (std::vector<double>{256, 256, 1, 1, 0}));
}

TEST_F(D3D9WindowCreation, TheTitleIsCutTo255CharactersReadAsLatin1) {
  std::string title(300, 'a');
  // 0xE9 is negative where char is signed, so it becomes U+00E9 only if it is widened as an
  // unsigned byte.
  title[0] = static_cast<char>(0xE9);
  CreationWindow& exposed = makeExposed();
  ASSERT_TRUE(exposed.createGameWindow(1024, 768, 32, true, title.c_str(), 0));
  // 300 characters go in and 255 stay, followed by the terminator, so index 254 is the last one
  // kept.
  EXPECT_EQ(std::wcslen(exposed.mTitle), 255u);
  EXPECT_EQ(exposed.mTitle[0], L'\u00E9');
  EXPECT_EQ(exposed.mTitle[254], L'a');
}

TEST_F(D3D9WindowCreation, MakingTheWindowAgainReplacesEverything) {
  setRendererFactoryOverride(&makeRecordingGraphic, nullptr);
  CreationWindow& exposed = makeExposed();
  ASSERT_TRUE(exposed.createGameWindow(1024, 768, 32, true, "Vantorel", 0));
  ASSERT_NE(exposed.mLeftFrame, nullptr);
  // live counts the pictures that exist now, and made counts those ever constructed. After the
  // second creation made must have grown while live is unchanged, which shows replacement and
  // neither reuse nor a leak.
  const std::size_t liveBefore = testsupport::RecordingGraphic::live().size();
  const int madeBefore = testsupport::RecordingGraphic::made();

  // Called on the same window with no destroy in between, so createGameWindow itself has to
  // release the first device and interface. The counts of one below would be two if it did not.
  ASSERT_TRUE(exposed.createGameWindow(1024, 768, 32, true, "Vantorel", 0));
  using platform::d3d::ObjectKind;
  EXPECT_EQ(platform::d3d::recorder::liveObjects(ObjectKind::Device, platform::d3d::kNoPool), 1);
  EXPECT_EQ(platform::d3d::recorder::liveObjects(ObjectKind::Direct3D, platform::d3d::kNoPool), 1);
  // New pictures took the place of the first ones, which went with the first device.
  EXPECT_GT(testsupport::RecordingGraphic::made(), madeBefore);
  EXPECT_EQ(testsupport::RecordingGraphic::live().size(), liveBefore);
  EXPECT_EQ(CreateModule::pictureDevice, exposed.mDevice);

  destroy();
  EXPECT_EQ(liveRuntimeObjects(), 0);
  EXPECT_TRUE(testsupport::RecordingGraphic::live().empty());
  // Creation must also work again from nothing once the window has been destroyed, and leave no
  // object the second time either.
  ASSERT_TRUE(create());
  destroy();
  EXPECT_EQ(liveRuntimeObjects(), 0);
}

}  // namespace
}  // namespace d3d9test

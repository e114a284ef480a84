// The Direct3D 9 window switching between windowed and full screen, and its small state
// operations.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/d3d9/KPixelShaderD3D9.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/win32/WindowHooks.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"

namespace d3d9test {
namespace {

using namespace platform::d3d;
using ScreenModule = D3DModule<Direct3D9Traits>;

// Its message pump only notes the display-change block (and clears it, as a display change
// would), and can ask the program to end at a given pump.
class ScreenModeWindow : public KWindowD3D9 {
 public:
  ScreenModeWindow() : KWindowD3D9(false) {}

  using KWindow::mFullScreen;
  using KWindow::mOffsetX;
  using KWindow::mOffsetY;
  using KWindow::mTitle;
  using KWindow::mWindowHeight;
  using KWindow::mWindowWidth;
  using KWindowD3DBase::mAspectCorrected;
  using KWindowD3DBase::mClearColorValue;
  using KWindowD3DBase::mSceneOpen;
  using KWindowD3DBase::mWidescreenDisplay;

  // Each entry in blocksSeen tells whether the flag was set since the previous pump, because the
  // flag is cleared after it is noted. A true entry therefore means the code under test has set it
  // again.
  void processEvents() override {
    ++pumps;
    blocksSeen.push_back(ScreenModule::displayChangeBlock);
    ScreenModule::displayChangeBlock = false;
    // A device that never comes back fails the test instead of holding it.
    if (pumps == quitAtPump || pumps > kPumpLimit) setQuitRequested(true);
  }

  // With this limit the 1001st pump asks the program to end, so a wait that never finishes returns
  // as a failed switch.
  static constexpr int kPumpLimit = 1000;
  int pumps = 0;
  // The pump count is at least 1 when it is compared, so -1 never matches and no early end is
  // asked for.
  int quitAtPump = -1;
  std::vector<bool> blocksSeen;
};

// A full-screen device stays lost while its window is in the background: here the game window
// is always in front.
HWND gameWindowInFront() { return KWindow::gameWindowHandle(); }

class ScreenModes : public D3D9Window {
 protected:
  // The hook is replaced after the base set-up and the old one is kept, because the hooks object
  // is shared and would otherwise carry the replacement into other tests.
  void SetUp() override {
    D3D9Window::SetUp();
    auto& hooks = platform::localWindowHooks();
    mSavedForeground = hooks.foregroundWindow;
    hooks.foregroundWindow = &gameWindowInFront;
  }

  // The base tear-down runs while the replaced hook is still in place. The saved one comes back
  // last.
  void TearDown() override {
    D3D9Window::TearDown();
    platform::localWindowHooks().foregroundWindow = mSavedForeground;
  }

  // Builds a 1024 x 768 window in the wanted mode and hands it to the fixture's window pointer, so
  // the returned pointer is good until the next make or destroy. The aspect correction is set
  // before creation. Creation makes device calls, pumps and log lines of its own, so all records
  // are emptied at the end and a test sees just what its own steps cause.
  ScreenModeWindow* make(bool windowed, bool aspectCorrection = false) {
    auto* made = new ScreenModeWindow;
    window.reset(made);
    made->setAspectCorrection(aspectCorrection);
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // a pointer does not allow.
    EXPECT_TRUE(made->createGameWindow(1024, 768, 32, windowed, "Vantorel", 0));
    made->pumps = 0;
    made->blocksSeen.clear();
    ScreenModule::displayChangeBlock = false;
    clearCalls();
    log.clear();
    return made;
  }

  // Gives the code the form the log lines use. The cast matters because HRESULT is signed while %X
  // takes an unsigned value. The longest result is "0x" with eight digits and the ending null, 11
  // of the 16 characters.
  static std::string hexCode(HRESULT code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(code));
    return text;
  }

  HWND (*mSavedForeground)() = nullptr;
};

// The mode the window is created in, whether windowed mode is marked unavailable, the argument
// given to toggleFullScreen (true for full screen) and the value it must return.
struct SameScreenModeCase {
  bool windowed;
  bool windowedUnavailable;
  bool asked;
  bool result;
};

// Asking for the current mode succeeds without a device call. Once windowed mode is marked
// unavailable the answer is false for either request, even for full screen while already in full
// screen, as the second case shows.
TEST_F(ScreenModes, AskingForTheModeInUseChangesNothing) {
  const SameScreenModeCase cases[] = {
      {false, false, true, true},
      {false, true, true, false},
      {false, true, false, false},
      {true, false, false, true},
  };
  for (const SameScreenModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "windowed " << c.windowed << ", unavailable "
                                    << c.windowedUnavailable << ", asked " << c.asked);
    ScreenModeWindow* screen = make(c.windowed);
    screen->setWindowedUnavailable(c.windowedUnavailable);
    EXPECT_EQ(screen->toggleFullScreen(c.asked), c.result);
    EXPECT_EQ(screen->mFullScreen, !c.windowed);
    // No device method at all may be recorded, so neither a Reset nor a scene change has happened.
    EXPECT_TRUE(methods().empty());
    destroy();
  }
}

// On the 1920 x 1080 back buffer a 4:3 picture is 1080 * 1024 / 768 = 1440 wide, and the rest is
// split into bars of (1920 - 1440) / 2 = 240. Windowed mode needs no bars, so the size returns to
// 1024 x 768 with offsets of 0.
TEST_F(ScreenModes, GoingWindowedDropsTheAspectCorrectionAndFullScreenBringsItBack) {
  ScreenModeWindow* screen = make(false, true);
  ASSERT_EQ(screen->mWindowWidth, 1440);
  ASSERT_EQ(screen->mOffsetX, 240);

  ASSERT_TRUE(screen->toggleFullScreen(false));
  EXPECT_EQ(screen->mWindowWidth, 1024);
  EXPECT_EQ(screen->mWindowHeight, 768);
  EXPECT_EQ(screen->mOffsetX, 0);
  EXPECT_EQ(screen->mOffsetY, 0);
  EXPECT_FALSE(screen->mAspectCorrected);
  EXPECT_TRUE(screen->mWidescreenDisplay) << "kept until full screen again";
  EXPECT_TRUE(ScreenModule::presentParameters.Windowed);
  EXPECT_EQ(ScreenModule::presentParameters.BackBufferWidth, 1024u);
  EXPECT_EQ(ScreenModule::presentParameters.BackBufferHeight, 768u);
  EXPECT_TRUE(log.has("D3D9: toggling display mode to windowed, depth 32"));

  ASSERT_TRUE(screen->toggleFullScreen(true));
  EXPECT_EQ(screen->mWindowWidth, 1440);
  EXPECT_EQ(screen->mWindowHeight, 1080);
  EXPECT_EQ(screen->mOffsetX, 240);
  EXPECT_TRUE(screen->mAspectCorrected);
  EXPECT_FALSE(ScreenModule::presentParameters.Windowed);
  EXPECT_EQ(ScreenModule::presentParameters.BackBufferWidth, 1920u);
  EXPECT_EQ(ScreenModule::presentParameters.BackBufferHeight, 1080u);
  EXPECT_TRUE(log.has("D3D9: toggled to fullscreen mode, 1920x1080"));
  // One Reset for each of the two switches.
  EXPECT_EQ(calls("Reset").size(), 2u);
}

// The open scene must end before Reset. Afterwards two rounds of clearing and presenting follow,
// then the shader is created again, and the last BeginScene leaves a scene open for drawing.
TEST_F(ScreenModes, TheSwitchResetsBetweenTheReleasesAndTheRestores) {
  ScreenModeWindow* screen = make(true);
  const DWORD program[] = {0xFFFF0101, 0x0000FFFF};
  KPixelShaderD3D9 shader(program);
  KWindowD3D9::restorePixelShaders();
  // Forgets what was recorded so far, so that the CreatePixelShader in the steps is the one made
  // by the switch.
  clearCalls();

  ASSERT_TRUE(screen->toggleFullScreen(true));
  std::vector<std::string> steps;
  // Keeps the methods whose order matters here. Other calls may come between them without failing
  // the test.
  for (const RecordedCall& call : calls())
    if (call.method == "EndScene" || call.method == "TestCooperativeLevel" ||
        call.method == "Reset" || call.method == "Clear" || call.method == "Present" ||
        call.method == "BeginScene" || call.method == "CreatePixelShader")
      steps.push_back(call.method);
  const std::vector<std::string> expected = {
      "EndScene",  "TestCooperativeLevel", "Reset", "BeginScene", "Clear",   "EndScene",
      "Present",   "BeginScene",           "Clear", "EndScene",   "Present", "CreatePixelShader",
      "BeginScene"};
  EXPECT_EQ(steps, expected);
  EXPECT_NE(shader.mShaderHandle, nullptr);
  // One live shader shows that the earlier one was released: had it been kept beside the new one,
  // the count would be 2.
  EXPECT_EQ(recorder::liveObjects(ObjectKind::PixelShader, kNoPool), 1);
}

// The first two answers keep the switch waiting and the third lets it try Reset. That Reset fails
// and the next succeeds, with no further TestCooperativeLevel between them, hence three calls of
// one and two of the other. Two equal answers in a row are logged once.
TEST_F(ScreenModes, ALostDeviceDuringTheSwitchIsWaitedOut) {
  ScreenModeWindow* screen = make(false);
  d3dSeams().cooperativeScript = {D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET};
  d3dSeams().resetFailures = {D3DERR_DEVICELOST};

  EXPECT_TRUE(screen->toggleFullScreen(false));
  EXPECT_EQ(calls("TestCooperativeLevel").size(), 3u);
  EXPECT_EQ(calls("Reset").size(), 2u);
  EXPECT_EQ(log.count("D3D9: waiting for device in toggleFullScreen, TestCooperativeLevel "
                      "returned " +
                      hexCode(D3DERR_DEVICELOST)),
            1);
  EXPECT_EQ(log.count("D3D9: waiting for device in toggleFullScreen, Reset returned " +
                      hexCode(D3DERR_DEVICELOST)),
            1);
  // Pumps: two while lost, one after the failed Reset, one at the end.
  EXPECT_EQ(screen->blocksSeen, (std::vector<bool>{false, false, true, true}))
      << "the display-change block is set before every Reset";
}

// What a switch may change before its reset, as the test reads it.
struct ScreenModeFields {
  bool fullScreen;
  BOOL windowed;
  UINT backBufferWidth;
  UINT backBufferHeight;
  std::int32_t viewWidth;
  std::int32_t viewX;
  bool aspectCorrected;
  // Compares all members, so a single expectation covers the mode, the back buffer and the view.
  bool operator==(const ScreenModeFields&) const = default;
};

// Copies values out of both places that hold the mode: the module's static present parameters and
// the window's own fields. A later switch cannot alter the copy.
ScreenModeFields fieldsOf(const ScreenModeWindow& screen) {
  const D3DPRESENT_PARAMETERS& parameters = ScreenModule::presentParameters;
  return {screen.mFullScreen,          parameters.Windowed, parameters.BackBufferWidth,
          parameters.BackBufferHeight, screen.mWindowWidth, screen.mOffsetX,
          screen.mAspectCorrected};
}

// A switch that ends without its reset stays in the mode it had; the device, lost meanwhile, is
// reset in that mode by the next flip.
void expectBackInTheModeItHad(ScreenModeWindow& screen, const ScreenModeFields& before) {
  EXPECT_TRUE(fieldsOf(screen) == before);
  EXPECT_TRUE(screen.isDeviceLost());
  EXPECT_FALSE(ScreenModule::displayChangeBlock);
  // This answer means the device can now be reset, which makes the flip below do the Reset that
  // the switch did not reach or complete.
  d3dSeams().cooperativeScript = {D3DERR_DEVICENOTRESET};
  screen.flipBackBuffer(true);
  EXPECT_FALSE(screen.isDeviceLost());
  EXPECT_TRUE(screen.mSceneOpen);
  EXPECT_TRUE(fieldsOf(screen) == before);
}

// Fifty lost answers outlast the test, so it is the quit at the second pump that ends the wait. No
// Reset may have been tried by then.
TEST_F(ScreenModes, AQuitDuringTheWaitEndsTheSwitch) {
  ScreenModeWindow* screen = make(false);
  const ScreenModeFields before = fieldsOf(*screen);
  d3dSeams().cooperativeScript.assign(50, D3DERR_DEVICELOST);
  screen->quitAtPump = 2;

  EXPECT_FALSE(screen->toggleFullScreen(false));
  EXPECT_EQ(screen->pumps, 2);
  EXPECT_TRUE(calls("Reset").empty());
  // The remaining lost answers and the quit request have to go before the flip, which must find a
  // device ready for its reset.
  d3dSeams().cooperativeScript.clear();
  screen->setQuitRequested(false);
  expectBackInTheModeItHad(*screen, before);
}

TEST_F(ScreenModes, ADeviceThatDoesNotComeBackEndsTheSwitchAfterABound) {
  ScreenModeWindow* screen = make(true, true);
  const ScreenModeFields before = fieldsOf(*screen);
  constexpr int kTries = KWindowD3D9::kSwitchWaitTries;
  // Ten failures more than the bound, so the switch stops because of its own count and not because
  // the script ran out.
  d3dSeams().resetFailures.assign(kTries + 10, D3DERR_NOTAVAILABLE);

  EXPECT_FALSE(screen->toggleFullScreen(true));
  EXPECT_EQ(calls("Reset").size(), static_cast<std::size_t>(kTries));
  EXPECT_TRUE(log.has("D3D9: Reset still failing after " + std::to_string(kTries) +
                      " tries in toggleFullScreen, giving up"));
  // The ten failures left over would also make the Reset of the next flip fail.
  d3dSeams().resetFailures.clear();
  expectBackInTheModeItHad(*screen, before);
}

struct PackedClearColourCase {
  float red, green, blue, alpha;
  D3DCOLOR packed;
};

// Each channel is multiplied by 255, cut to a whole number and reduced to its low byte, without
// clamping. 0.5 gives 127.5 and so 0x7F; 1.5 gives 382, which is 0x17E and keeps 0x7E; -0.5 gives
// -127, whose low byte is 0x81. Alpha takes the top byte.
TEST_F(ScreenModes, TheClearColourKeepsTruncatedChannelBytes) {
  ScreenModeWindow screen;
  const PackedClearColourCase cases[] = {
      {1.0f, 0.5f, 0.0f, 1.0f, 0xFFFF7F00},
      {0.0f, 0.0f, 1.5f, 0.0f, 0x0000007E},
      {0.2f, 0.0f, 0.0f, 0.999f, 0xFE330000},
      {-0.5f, 0.0f, 0.0f, 0.0f, 0x00810000},
  };
  for (const PackedClearColourCase& c : cases) {
    screen.setClearColor(c.red, c.green, c.blue, c.alpha);
    EXPECT_EQ(screen.mClearColorValue, c.packed) << std::hex << c.packed;
  }
}

// 0xFFFFFFFF bytes are one byte short of 4194304 KB and must round up to it. Adding 1023 in 32
// bits before dividing would wrap and give 0. The figure 1025 is set after creation and still
// yields 2, so the available memory is read when asked for.
TEST_F(ScreenModes, MemoryFiguresInKilobytesRoundUp) {
  EXPECT_EQ(ScreenModeWindow().getAvailableTextureMemoryKB(), 0) << "no device";
  d3dSeams().textureMemory = 0xFFFFFFFFu;
  ScreenModeWindow* screen = make(true);
  EXPECT_EQ(screen->getVideoMemoryKB(), 4194304);
  d3dSeams().textureMemory = 1025;
  EXPECT_EQ(screen->getAvailableTextureMemoryKB(), 2);
}

// Without a created window the title buffer stays empty. With one, the narrow text is stored as
// wide characters and replaces the title given at creation.
TEST_F(ScreenModes, TheTitleChangesOnlyWithAWindow) {
  ScreenModeWindow unmade;
  unmade.setTitle("Early");
  EXPECT_EQ(unmade.mTitle[0], L'\0');
  ScreenModeWindow* screen = make(true);
  screen->setTitle("Later");
  EXPECT_EQ(std::wstring(screen->mTitle), L"Later");
}

}  // namespace
}  // namespace d3d9test

// Switching between a window and full screen, by each road a player takes (the options' tick,
// Alt+Enter, and a start in full screen left again), both ways and again: every switch ends in
// the mode asked for, with the frames drawn after it on the desktop. Each road runs the real
// application in a program of its own on a desktop of its own, read back from the X server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/window/KWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ChildTestRun.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/app/AppHarness.h"

namespace {

constexpr const char* kRoadVariable = "VANTOREL_SWITCH_ROAD";
constexpr const char* kHelperTest = "ScreenModeSwitchHelper.DISABLED_SwitchesAlongTheRoad";
constexpr int kDesktopWidth = 1920;
constexpr int kDesktopHeight = 1080;
constexpr int kRounds = 3;
constexpr int kSdlReturn = 13;
constexpr int kSdlLeftAlt = (1 << 30) | 226;
constexpr int kSdlModLeftAlt = 0x0100;

// Fills every frame with the colour it is given.
class PaintedApp : public Plumo::PlumoAppBase {
 public:
  void Draw(Plumo::Graphics& g) override {
    PlumoAppBase::Draw(g);
    g.SetColor(Plumo::Color(mColour >> 16 & 255, mColour >> 8 & 255, mColour & 255, 255));
    g.FillRect(0, 0, GetWidth(), GetHeight());
  }
  std::uint32_t mColour = 0x808080;
};

std::string settings(bool windowed) {
  return std::string("<?xml version=\"1.0\"?><Properties><Boolean id=\"IsWindowed\">") +
         (windowed ? "true" : "false") +
         "</Boolean><Boolean id=\"WaitForVSync\">false</Boolean></Properties>";
}

// The desktop's middle shows the colour: the window's picture in either mode.
void expectShown(testsupport::AppHarness<PaintedApp>& h, std::uint32_t colour) {
  const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::uint32_t shown = 0;
  do {
    h.step();
    shown = testsupport::VirtualDisplay::grab(display).at(kDesktopWidth / 2, kDesktopHeight / 2);
    if (shown == colour) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  ADD_FAILURE() << "the desktop shows " << std::hex << shown << " instead of " << colour;
}

void altEnter(testsupport::AppHarness<PaintedApp>& h) {
  h.keyDown(kSdlLeftAlt, kSdlModLeftAlt);
  h.keyDown(kSdlReturn, kSdlModLeftAlt);
  h.keyUp(kSdlReturn, kSdlModLeftAlt);
  h.keyUp(kSdlLeftAlt);
}

// Run by the test below in a program of its own, on its display.
TEST(ScreenModeSwitchHelper, DISABLED_SwitchesAlongTheRoad) {
  const char* variable = std::getenv(kRoadVariable);
  const std::string road = variable ? variable : "";
  const bool startFullScreen = road == "startup";
  testsupport::AppHarnessOptions options;
  options.desktopWidth = kDesktopWidth;
  options.desktopHeight = kDesktopHeight;
  options.settingsXml = settings(!startFullScreen);
  testsupport::AppHarness<PaintedApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  ASSERT_EQ(h->IsWindowed(), !startFullScreen);
  std::uint32_t colour = 0x2040C0;
  h->mColour = colour;
  expectShown(h, colour);
  bool fullScreen = startFullScreen;
  for (int i = 0; i < 2 * kRounds; ++i) {
    fullScreen = !fullScreen;
    SCOPED_TRACE(testing::Message()
                 << "switch " << i + 1 << " to " << (fullScreen ? "full screen" : "a window"));
    colour = (colour * 7 + 0x305010) & 0xFFFFFF;
    h->mColour = colour;
    if (road == "keys")
      altEnter(h);
    else
      h->SwitchScreenMode(!fullScreen, 0, 0);  // as ticking the options' box does
    h.step(2);
    EXPECT_EQ(h->IsWindowed(), !fullScreen);
    EXPECT_EQ(h->GetWindow()->isFullScreen(), fullScreen);
    expectShown(h, colour);
  }
}

TEST(ScreenModeSwitches, EndInTheModeAskedForWithTheGameDrawnOnEveryRoadAgainAndAgain) {
  if (!testsupport::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
  testsupport::VirtualDisplay display(kDesktopWidth, kDesktopHeight);
  ASSERT_TRUE(display.running()) << "Xvfb did not start";
  for (const char* road : {"options", "keys", "startup"}) {
    SCOPED_TRACE(road);
    const testsupport::ChildResult result = testsupport::runInChild(
        [&] {
          setenv("DISPLAY", display.name().c_str(), 1);
          setenv(kRoadVariable, road, 1);
          return testsupport::execTestAlone(kHelperTest);
        },
        120000);
    EXPECT_TRUE(testsupport::ranAlone(result, kHelperTest));
  }
}

}  // namespace

// Desktop metrics, window frames and display modes of the user32 stand-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/seams/Seams.h"
#include "platform/win32/User32.h"
#include "platform/win32/WindowHooks.h"
#include "tests/support/ChildProcess.h"

namespace {

// Installs a made-up desktop so that the expected numbers do not depend on the machine, and
// removes it afterwards so that later tests do not inherit it.
class Desktop : public testing::Test {
 protected:
  void SetUp() override {
    platform::DesktopSeam seam;
    seam.width = 1366;
    seam.height = 768;
    seam.dpi = 120;
    seam.frequency = 75;
    // The order matters: EnumDisplaySettingsW is expected to return these by index, 0 to 2.
    seam.modes = {{640, 480, 8, 60}, {1024, 768, 32, 60}, {1366, 768, 32, 75}};
    platform::setDesktop(seam);
  }
  void TearDown() override { platform::clearDesktop(); }
};

TEST_F(Desktop, MetricsComeFromTheInstalledDesktop) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1366);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  // An index without an answer gives 0, not an error.
  EXPECT_EQ(GetSystemMetrics(42), 0);
  EXPECT_EQ(platform::desktopDpi(), 120);
}

TEST_F(Desktop, CurrentSettingsAndTheModeWalk) {
  DEVMODEW mode{};
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(mode.dmPelsWidth, 1366u);
  EXPECT_EQ(mode.dmPelsHeight, 768u);
  EXPECT_EQ(mode.dmBitsPerPel, 32u);
  EXPECT_EQ(mode.dmDisplayFrequency, 75u);
  EXPECT_EQ(mode.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY),
            DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY);

  DISPLAY_DEVICEW device{};
  // Windows callers must fill in the structure's size before the call.
  device.cb = sizeof(device);
  ASSERT_TRUE(EnumDisplayDevicesW(nullptr, 0, &device, 0));
  EXPECT_EQ(std::wstring(device.DeviceName), L"\\\\.\\DISPLAY1");
  EXPECT_TRUE(device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE);
  // There is one display, so index 1 ends the enumeration.
  EXPECT_FALSE(EnumDisplayDevicesW(nullptr, 1, &device, 0));

  ASSERT_TRUE(EnumDisplaySettingsW(device.DeviceName, 0, &mode));
  EXPECT_EQ(mode.dmBitsPerPel, 8u);
  ASSERT_TRUE(EnumDisplaySettingsW(device.DeviceName, 2, &mode));
  EXPECT_EQ(mode.dmPelsWidth, 1366u);
  EXPECT_EQ(mode.dmDisplayFrequency, 75u);
  // The list has three modes, so index 3 is the first past the end; callers walk upwards until
  // they get FALSE.
  EXPECT_FALSE(EnumDisplaySettingsW(device.DeviceName, 3, &mode));
  EXPECT_FALSE(EnumDisplaySettingsW(L"\\\\.\\DISPLAY7", 0, &mode));
  EXPECT_FALSE(EnumDisplaySettingsW(nullptr, 0, nullptr));
}

TEST_F(Desktop, WithoutAModeListTheDesktopModeIsTheOnlyOne) {
  // Replaces the fixture's desktop. With neither modes nor a frequency given, index 0 must yield
  // the desktop itself at 60 Hz.
  platform::DesktopSeam seam;
  seam.width = 800;
  seam.height = 600;
  platform::setDesktop(seam);
  DEVMODEW mode{};
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, 0, &mode));
  EXPECT_EQ(mode.dmPelsWidth, 800u);
  EXPECT_EQ(mode.dmDisplayFrequency, 60u);
  EXPECT_FALSE(EnumDisplaySettingsW(nullptr, 1, &mode));
}

TEST(WindowFrame, CaptionedWindowsGrowAndPopupsDoNot) {
  RECT captioned{0, 0, 1024, 768};
  ASSERT_TRUE(AdjustWindowRect(&captioned, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE));
  EXPECT_LT(captioned.left, 0);
  // The top edge has to move further out than the left one. With an 8-pixel border and a 23-pixel
  // caption, for instance, left would be -8 and top -31.
  EXPECT_LT(captioned.top, captioned.left) << "the caption sits on top";
  EXPECT_GT(captioned.right, 1024);
  EXPECT_GT(captioned.bottom, 768);
  EXPECT_EQ(captioned.right - 1024, -captioned.left) << "the same border on both sides";

  RECT popup{0, 0, 1024, 768};
  ASSERT_TRUE(AdjustWindowRect(&popup, WS_POPUP, FALSE));
  EXPECT_EQ(popup.left, 0);
  EXPECT_EQ(popup.bottom, 768);
  EXPECT_FALSE(AdjustWindowRect(nullptr, WS_POPUP, FALSE));
}

// Runs in a child process so that the changed environment and SDL's state stay out of the other
// tests. Each check returns its own number, so the exit status names the one that failed.
TEST(HeadlessDesktop, WithoutADisplayTheDesktopIsFullHighDefinition) {
  const auto result = testsupport::runInChild([] {
    // Has to be set before SDL is first asked about the display, because SDL picks its video
    // driver when it starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::clearDesktop();
    if (GetSystemMetrics(SM_CXSCREEN) != 1920 || GetSystemMetrics(SM_CYSCREEN) != 1080) return 1;
    if (platform::desktopDpi() != 96) return 2;
    DEVMODEW mode{};
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 3;
    if (mode.dmBitsPerPel != 32 || mode.dmDisplayFrequency != 60) return 4;
    return 0;
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 0) << result.output;
}

// The real display's size is unknown here, so the checks only ask for plausible values and for the
// metrics and the current mode to agree on the width.
TEST(RealDesktop, SdlReportsTheDisplayWhenThereIsOne) {
  if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
  const auto result = testsupport::runInChild([] {
    platform::clearDesktop();
    if (GetSystemMetrics(SM_CXSCREEN) <= 0 || GetSystemMetrics(SM_CYSCREEN) <= 0) return 1;
    DEVMODEW mode{};
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 2;
    if (static_cast<int>(mode.dmPelsWidth) != GetSystemMetrics(SM_CXSCREEN)) return 3;
    if (mode.dmBitsPerPel < 15) return 4;
    return 0;
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 0) << result.output;
}

}  // namespace

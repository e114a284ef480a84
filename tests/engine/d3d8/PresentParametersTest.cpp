// The Direct3D 8 window's present parameters at creation, after a frame-rate change and after a
// screen-mode switch, and its full-screen formats.
#include <gtest/gtest.h>

#include "tests/engine/d3d8/D3D8WindowFixture.h"

namespace d3d8test {
namespace {

using platform::d3d::d3dSeams;

// One row gives a window mode and a frame cap, then the swap effect and interval expected for the
// pair.
struct PresentModeCase {
  bool windowed;
  std::int32_t maxFrameRate;
  D3DSWAPEFFECT swapEffect;
  UINT interval;
};

// Reads the static parameters that the device module keeps, so it has to run while the case's
// window is the last one made. The lockable flag, the single back buffer and the refresh rate of 0
// are the same for every row; only the mode, swap effect and interval vary.
void expectPresentMode(const PresentModeCase& c) {
  const d3d8::D3DPRESENT_PARAMETERS& parameters = Module8::presentParameters;
  EXPECT_EQ(parameters.Windowed, c.windowed ? TRUE : FALSE);
  EXPECT_EQ(parameters.SwapEffect, c.swapEffect);
  EXPECT_EQ(parameters.FullScreen_PresentationInterval, c.interval);
  EXPECT_EQ(parameters.Flags, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
  EXPECT_EQ(parameters.BackBufferCount, 1u);
  EXPECT_EQ(parameters.FullScreen_RefreshRateInHz, 0u);
}

// Full screen, a cap of -1 pairs DISCARD with an immediate interval, while 0 and 30 alike give
// COPY and one retrace. Windowed, the cap changes nothing here.
const PresentModeCase kPresentModes[] = {
    {false, -1, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_IMMEDIATE},
    {false, 0, D3DSWAPEFFECT_COPY, D3DPRESENT_INTERVAL_ONE},
    {false, 30, D3DSWAPEFFECT_COPY, D3DPRESENT_INTERVAL_ONE},
    {true, -1, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_DEFAULT},
    {true, 0, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_DEFAULT},
    {true, 30, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_DEFAULT},
};

class PresentParameters8 : public D3D8Window {};

TEST_F(PresentParameters8, CreationSetsTheSwapEffectAndIntervalOfTheModeAndCap) {
  for (const PresentModeCase& c : kPresentModes) {
    SCOPED_TRACE(testing::Message() << "windowed " << c.windowed << ", cap " << c.maxFrameRate);
    make(c.windowed, c.maxFrameRate);
    expectPresentMode(c);
    destroy();
  }
}

TEST_F(PresentParameters8, FrameRateChangesAndModeSwitchesSetThemAgain) {
  for (const PresentModeCase& c : kPresentModes) {
    SCOPED_TRACE(testing::Message() << "windowed " << c.windowed << ", cap " << c.maxFrameRate);
    // Made in the other mode with the other retrace wait, then brought to the case's.
    Window8& made = make(!c.windowed, c.maxFrameRate < 0 ? 0 : -1);
    // The cap is changed first and the mode second, with one check after both. toggleFullScreen
    // takes true for full screen, hence the negated windowed flag.
    made.setMaxFrameRate(c.maxFrameRate);
    ASSERT_TRUE(made.toggleFullScreen(!c.windowed));
    expectPresentMode(c);
    EXPECT_FALSE(made.mDeviceLost);
    destroy();
  }
}

TEST_F(PresentParameters8, FullScreenSkipsAFormatThatIsNoRenderTarget) {
  // The refusal has to be in place before make, since creation picks the format. With X8R8G8B8
  // refused as a render target, R5G6B5 is expected.
  d3dSeams().refusedFormats.push_back({D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE});
  make(false);
  EXPECT_EQ(Module8::presentParameters.BackBufferFormat, D3DFMT_R5G6B5);
}

TEST_F(PresentParameters8, TheDepthFormatIsChosenAgainAtEveryModeSwitch) {
  Window8& made = make(false, 0, true);
  ASSERT_EQ(Module8::presentParameters.AutoDepthStencilFormat, D3DFMT_D16);
  // D16 is refused only after creation has taken it, so a different format after the switch shows
  // that the choice was made anew and not carried over.
  d3dSeams().refusedFormats.push_back({D3DFMT_D16, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE});
  ASSERT_TRUE(made.toggleFullScreen(false));
  EXPECT_NE(Module8::presentParameters.AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_EQ(Module8::presentParameters.EnableAutoDepthStencil, TRUE);
}

}  // namespace
}  // namespace d3d8test

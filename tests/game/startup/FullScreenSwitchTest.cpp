// Full screen and back under the running game, by Alt+Return and by the options dialog's box, on
// each renderer: the game view shows the same picture in either mode, and the screenshot key
// writes the game view at the game's size in full screen too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/images/KImage.h"
#include "engine/window/KRendererFactory.h"
#include "framework/controls/Checkbox.h"
#include "game/menus/Options.h"
#include "game/menus/PauseMenu.h"
#include "tests/game/startup/RunningLevelSupport.h"
#include "tests/support/RunConditions.h"
#include "tests/support/VirtualDisplay.h"

namespace fullscreenswitch {
namespace {

using startuptest::Harness;
using startuptest::press;
using startuptest::RunningLevel;
using startuptest::stepUntil;
using startuptest::topActor;
using testsupport::TestRenderer;

struct RendererCase {
  TestRenderer renderer;
  KRendererKind kind;
};

constexpr int kDesktopWidth = 1920;
constexpr int kDesktopHeight = 1080;

// SDL key codes and modifier bits.
constexpr int kSdlLeftAlt = (1 << 30) | 226;
constexpr int kSdlModLeftAlt = 0x0100;
constexpr int kSdlF11 = (1 << 30) | 68;

void altReturn(Harness& h) {
  h.keyDown(kSdlLeftAlt, kSdlModLeftAlt);
  h.keyDown(startuptest::kSdlReturn, kSdlModLeftAlt);
  h.keyUp(startuptest::kSdlReturn, kSdlModLeftAlt);
  h.keyUp(kSdlLeftAlt);
}

void expectMode(Harness& h, bool fullScreen) {
  EXPECT_EQ(h->GetWindow()->isFullScreen(), fullScreen);
  EXPECT_EQ(h->IsWindowed(), !fullScreen);
}

// The screenshot the key wrote, as RGBA pixels; its size in width and height.
std::vector<std::uint32_t> readScreenshot(const std::string& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  KImage image;
  width = height = 0;
  if (bytes.empty() ||
      !image.decode(K_IMAGE_PNG, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
    return {};
  width = image.getWidth();
  height = image.getHeight();
  return {image.getPixels(), image.getPixels() + static_cast<std::size_t>(width) * height};
}

// The same picture as the windowed one, in full screen on the wide desktop. There the game view
// is drawn 1.4 times as large; OpenGL reads its frame's render target back, at the game's size,
// but Direct3D reads the view off the back buffer and resamples it to the game's size, by
// averaging 2 x 2 pixels half a pixel off each sample's centre. And the side frames reach 16
// pixels into the view's edges. So the frames are compared in blocks of 32 x 32 pixels, their mean
// colours within a few levels, the edge columns of blocks left out.
void expectSameScaledPicture(const std::vector<std::uint32_t>& windowed,
                             const std::vector<std::uint32_t>& fullScreen) {
  constexpr int kBlock = 32;
  constexpr int kChannelTolerance = 6;
  constexpr int kStrayBlocks = 2;
  ASSERT_EQ(windowed.size(), std::size_t{startuptest::kWidth} * startuptest::kHeight);
  ASSERT_EQ(fullScreen.size(), windowed.size());
  const auto blockMean = [](const std::vector<std::uint32_t>& frame, int bx, int by, int shift) {
    int sum = 0;
    for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
      for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x)
        sum += static_cast<int>(
            frame[static_cast<std::size_t>(y) * startuptest::kWidth + x] >> shift & 255);
    return sum / (kBlock * kBlock);
  };
  int differing = 0;
  int worst = 0;
  for (int by = 0; by < startuptest::kHeight / kBlock; ++by)
    for (int bx = 1; bx + 1 < startuptest::kWidth / kBlock; ++bx) {
      int most = 0;
      for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(blockMean(windowed, bx, by, shift) -
                                       blockMean(fullScreen, bx, by, shift)));
      worst = std::max(worst, most);
      differing += most > kChannelTolerance ? 1 : 0;
    }
  EXPECT_LE(differing, kStrayBlocks) << "worst block mean " << worst;
}

class FullScreenSwitch : public testing::TestWithParam<RendererCase> {
 protected:
  void SetUp() override {
    if (testsupport::underAddressSanitizer())
      GTEST_SKIP() << "seconds of drawing under the sanitizers; the framework tests the switch";
    if (!testsupport::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display().running()) << "Xvfb did not start";
    mDisplayVariable = std::make_unique<testsupport::DisplayVariable>(display().name());
  }
  void TearDown() override { mDisplayVariable.reset(); }

  // A display as large as the desktop the harness reports, so that full screen covers it and a
  // window fits on it. One server for the program's life: the window system's client library
  // keeps its connection after the window goes.
  static const testsupport::VirtualDisplay& display() {
    static const testsupport::VirtualDisplay server(kDesktopWidth, kDesktopHeight);
    return server;
  }

 private:
  std::unique_ptr<testsupport::DisplayVariable> mDisplayVariable;
};

TEST_P(FullScreenSwitch, AltReturnAndTheOptionsBoxShowTheSamePictureAndTheScreenshotIsTheGameView) {
  testsupport::AppHarnessOptions options;
  options.renderer = GetParam().renderer;
  options.desktopWidth = kDesktopWidth;
  options.desktopHeight = kDesktopHeight;
  RunningLevel run(options);
  if (!run.hasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(run.started()) << run.failure();
  Harness& h = run.harness();
  ASSERT_EQ(getRendererKind(), GetParam().kind);
  expectMode(h, false);

  // The level held: the same picture in every frame, whatever the mode.
  run.hold(true);
  h.step(20);
  const std::vector<std::uint32_t> held = run.nextFrame();
  {
    SCOPED_TRACE("Alt+Return");
    altReturn(h);
    h.step(4);
    run.restPointer();
    expectMode(h, true);
    expectSameScaledPicture(held, run.nextFrame());

    h->SetDebugKeysEnabled(true);
    press(h, kSdlF11);
    h.step(2);
    int width = 0;
    int height = 0;
    const std::string shot = h.userFolder() + "_screenshots/image0.png";
    const std::vector<std::uint32_t> pixels = readScreenshot(shot, width, height);
    EXPECT_EQ(width, startuptest::kWidth) << shot;
    EXPECT_EQ(height, startuptest::kHeight);
    expectSameScaledPicture(held, pixels);

    altReturn(h);
    h.step(4);
    run.restPointer();
    expectMode(h, false);
    startuptest::expectSamePicture(held, run.nextFrame());
  }

  // The pause menu's options, their full-screen box ticked and cleared: the dialog is made again
  // after each, over the pause menu over the held level; back in a window, the same picture. Both
  // frames are taken before the pause menu's sparkles begin, 400 updates after it opened.
  SCOPED_TRACE("options");
  press(h, startuptest::kSdlEscape);
  ASSERT_TRUE(stepUntil(h, 20, [] { return topActor() == "PauseMenu"; }));
  h.step(60);
  startuptest::topWidget<Plumo::PauseMenu>()->ButtonDepress(Plumo::PauseMenu::kOptionsId);
  ASSERT_TRUE(stepUntil(h, 20, [] { return topActor() == "Options"; }));
  h.step(80);
  const std::vector<std::uint32_t> dialog = run.nextFrame();
  for (const bool fullScreen : {true, false}) {
    Plumo::Options* shown = startuptest::topWidget<Plumo::Options>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mFullScreenBox->mChecked, !fullScreen);
    shown->mFullScreenBox->SetChecked(fullScreen, true);
    ASSERT_TRUE(stepUntil(h, 40, [&] {
      return topActor() == "Options" && startuptest::topWidget<Plumo::Options>() != shown;
    }));
    h.step(80);
    run.restPointer();
    expectMode(h, fullScreen);
    // In full screen the dialog shows its box ticked and its wide-screen box open to clicks.
    if (!fullScreen) startuptest::expectSamePicture(dialog, run.nextFrame());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, FullScreenSwitch,
    testing::Values(RendererCase{TestRenderer::Direct3D9, KRendererKind::Direct3D9},
                    RendererCase{TestRenderer::Direct3D8, KRendererKind::Direct3D8},
                    RendererCase{TestRenderer::OpenGL, KRendererKind::OpenGL}),
    [](const testing::TestParamInfo<RendererCase>& info) {
      return std::string(testsupport::rendererName(info.param.renderer));
    });

}  // namespace
}  // namespace fullscreenswitch

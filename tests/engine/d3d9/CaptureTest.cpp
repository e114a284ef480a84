// The Direct3D windows' game view, on both renderers, read off the back buffer (as drawn by the
// runtime's OpenGL executor), saved as a picture file and made into a picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/d3d/D3DBackBufferCapture.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/win32/WindowHooks.h"
#include "tests/engine/d3d9/D3D9SavedPicture.h"
#include "tests/support/D3DWindowTest.h"
#include "tests/support/TempDataHome.h"

namespace d3d9test {
namespace backbuffercapture {

using namespace platform::d3d;

// Clears known rectangles into a window's back buffer and compares what the capture code reads,
// saves or grabs with pixels worked out on the CPU. The fixture's paint and painted take the same
// background and patch list: one draws it through the device, the other computes the engine pixels
// that should come back. A test makes its window first, then paints, then captures, with no flip
// called in between. The typed tests run once per renderer, while the last test provokes failing
// device calls and is tied to Direct3D 9.
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

// D3DCOLOR keeps red in bits 16 to 23 and engine pixels keep it in the low byte, so red and blue
// change places while green stays. Alpha is forced to 0xFF whatever the input held. For example
// 0xFF804020 becomes 0xFF204080.
constexpr std::uint32_t enginePixel(D3DCOLOR color) {
  return (color >> 16 & 0xFF) | (color & 0xFF00) | (color & 0xFF) << 16 | 0xFF000000u;
}

// A rectangle of the back buffer cleared to a colour.
struct Patch {
  // x2 and y2 are exclusive, so {0, 0, 1, 1} is the single top-left pixel and {1023, 767, 1024,
  // 768} the last one of a 1024x768 buffer.
  D3DRECT rect;
  D3DCOLOR color;
};

// Patches that a one-pixel slip of a row or column, or a swap of channels, would show.
const std::vector<Patch> kPatches = {
    {{0, 0, 1, 1}, kRed},
    {{1023, 767, 1024, 768}, 0xFF00FF00},
    {{100, 50, 300, 51}, 0xFF0000FF},
    {{7, 3, 9, 700}, 0xFF804020},
};

// The base depends on the template argument, so its members have to be named through this-> or
// Base here, and through this-> or TestFixture in the typed tests.
template <class Renderer>
class BackBufferCapture : public d3dtest::D3DWindowTest<Renderer> {
 protected:
  using Base = d3dtest::D3DWindowTest<Renderer>;
  using Module = D3DModule<typename Renderer::Traits>;
  using Capture = D3DBackBufferCapture<typename Renderer::Traits>;

  void SetUp() override {
    Base::SetUp();
    // Chosen before a test makes its window, because these tests compare pixels and need an
    // executor that really draws.
    d3dSeams().executor = ExecutorChoice::OpenGl;
    // A full-screen device is lost while its window is in the background.
    mSavedForeground = std::exchange(platform::localWindowHooks().foregroundWindow,
                                     [] { return KWindow::gameWindowHandle(); });
  }
  // The base teardown runs while the replaced hook is still in place; the saved one goes back
  // after it.
  void TearDown() override {
    Base::TearDown();
    platform::localWindowHooks().foregroundWindow = mSavedForeground;
  }

  // A window of our own making, so that it may correct the aspect first.
  void createCorrected(bool windowed, bool aspectCorrection) {
    this->window = std::make_unique<typename Renderer::Window>(false);
    this->window->setAspectCorrection(aspectCorrection);
    // ASSERT macros return without a value, which is why this helper and paint are void.
    ASSERT_TRUE(this->window->createGameWindow(1024, 768, 32, windowed, "Vantorel", 0));
    // Its first presents came before it was the game window, in the background: the next flip
    // resets the device.
    if (this->window->device()->TestCooperativeLevel() != D3D_OK)
      this->window->flipBackBuffer(false);
    ASSERT_EQ(this->window->device()->TestCooperativeLevel(), D3D_OK);
  }

  // The whole back buffer cleared to the background, then each patch.
  void paint(D3DCOLOR background, const std::vector<Patch>& patches) {
    auto* device = this->window->device();
    // Clear is clipped to the viewport, and an aspect-corrected window draws to a smaller one.
    // Widening it to the whole back buffer lets the background and patches reach the bars beside
    // the game view too.
    const typename Renderer::Traits::Viewport whole{0,
                                                    0,
                                                    Module::presentParameters.BackBufferWidth,
                                                    Module::presentParameters.BackBufferHeight,
                                                    0.0f,
                                                    1.0f};
    ASSERT_EQ(device->SetViewport(&whole), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0), D3D_OK);
    // Patches are cleared in list order, so where two overlap the later one stays. painted relies
    // on the same rule.
    for (const Patch& patch : patches)
      ASSERT_EQ(device->Clear(1, &patch.rect, D3DCLEAR_TARGET, patch.color, 1.0f, 0), D3D_OK);
  }

  // What paint leaves in a rectangle of the back buffer, as engine pixels.
  static std::vector<std::uint32_t> painted(LONG x, LONG y, LONG width, LONG height,
                                            D3DCOLOR background,
                                            const std::vector<Patch>& patches) {
    // The width is widened before the multiplication, so the product is formed in size_t and not
    // in LONG.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (LONG row = 0; row < height; ++row)
      for (LONG column = 0; column < width; ++column) {
        // The loop over the patches does not stop at the first match: a later patch overwrites an
        // earlier one, as in paint. Patch coordinates are those of the back buffer, so x and y are
        // added to the position inside the rectangle.
        D3DCOLOR color = background;
        for (const Patch& patch : patches)
          if (patch.rect.x1 <= x + column && x + column < patch.rect.x2 &&
              patch.rect.y1 <= y + row && y + row < patch.rect.y2)
            color = patch.color;
        pixels[static_cast<std::size_t>(row) * width + column] = enginePixel(color);
      }
    return pixels;
  }

 private:
  // The hook is shared by the whole process, so the one found by SetUp is kept here to be put back
  // for later tests.
  HWND (*mSavedForeground)() = nullptr;
};

TYPED_TEST_SUITE(BackBufferCapture, d3dtest::Renderers, d3dtest::RendererNames);

// A plain class over one renderer, so a TEST_F can use the Direct3D 9 device directly and name
// inherited members without this->.
class Direct3D9BackBufferCapture : public BackBufferCapture<d3dtest::Direct3D9Renderer> {};

// The asked size equals the back buffer's, so no resampling may blur the result and the comparison
// can be exact, down to the one-pixel patches in the corners.
TYPED_TEST(BackBufferCapture, AtTheGameSizeWithoutCorrectionItIsTheBackBufferPixelForPixel) {
  ASSERT_TRUE(this->create());
  this->paint(0xFF203040, kPatches);
  KImage image;
  ASSERT_TRUE(TestFixture::Capture::getBackBufferAsImage(*this->window, 1024, 768, image));
  EXPECT_EQ(image.getWidth(), 1024);
  EXPECT_EQ(image.getHeight(), 768);
  EXPECT_FALSE(image.hasAlpha());
  EXPECT_EQ(imagePixels(image), TestFixture::painted(0, 0, 1024, 768, 0xFF203040, kPatches));
}

// The 1440x1080 view starts at x 240 and so ends at 1680. The background is red and the view holds
// no red, so any bar pixel taken by mistake would change the result.
TYPED_TEST(BackBufferCapture, WithCorrectionOnAWideDesktopOnlyTheGameViewIsTakenAndResampled) {
  this->createCorrected(false, true);
  ASSERT_EQ(this->window->getWindowWidth(), 1440);
  ASSERT_EQ(this->window->getWindowHeight(), 1080);
  // Red bars beside the view at (240, 0).
  const std::vector<Patch> view = {{{240, 0, 1680, 1080}, 0xFF204060},
                                   {{240, 0, 340, 100}, kWhite},
                                   {{1580, 980, 1680, 1080}, 0xFF0000FF},
                                   {{900, 500, 1000, 540}, 0xFF00FF00}};
  this->paint(kRed, view);
  KImage image;
  ASSERT_TRUE(TestFixture::Capture::getBackBufferAsImage(*this->window, 1024, 768, image));

  // The expected image is the view cut out by calculation and put through the same KImage
  // resampling. What is tested is which rectangle is taken and its scaling to 1024x768, not the
  // quality of the filter.
  const std::vector<std::uint32_t> viewPixels =
      TestFixture::painted(240, 0, 1440, 1080, kRed, view);
  auto* copy = static_cast<std::uint32_t*>(std::malloc(viewPixels.size() * 4));
  std::memcpy(copy, viewPixels.data(), viewPixels.size() * 4);
  KImage expected;
  expected.setPixels(1440, 1080, false, copy);
  expected.resample(1024, 768);
  EXPECT_EQ(imagePixels(image), imagePixels(expected));
}

// One back buffer format, the desktop and refusals that lead the window to choose it, and how
// white and red read back from it as engine pixels.
struct FormatCase {
  const char* name;
  bool windowed;
  int desktopBits;
  bool r8g8b8Offered;
  std::vector<D3DFORMAT> refusedBackBuffers;
  D3DFORMAT backBuffer;
  // A 5-bit channel comes back shifted up by three and a 6-bit one by two, with the low bits left
  // zero: 31 gives 0xF8 and 63 gives 0xFC. White in R5G6B5 therefore reads 0xFFF8FCF8.
  std::uint32_t white;
  std::uint32_t red;
};

TYPED_TEST(BackBufferCapture, EveryBackBufferFormatReadsOpaque) {
  const std::uint32_t full = 0xFF000000u;
  const FormatCase cases[] = {
      {"X8R8G8B8", true, 32, false, {}, D3DFMT_X8R8G8B8, 0xFFFFFFFF, full | 0xFF},
      {"R5G6B5", true, 16, false, {}, D3DFMT_R5G6B5, full | 0xF8FCF8, full | 0xF8},
      {"X1R5G5B5",
       false,
       32,
       false,
       {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5},
       D3DFMT_X1R5G5B5,
       full | 0xF8F8F8,
       full | 0xF8},
      {"R8G8B8", false, 32, true, {D3DFMT_X8R8G8B8}, D3DFMT_R8G8B8, 0xFFFFFFFF, full | 0xFF},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DesktopSeam desktop;
    desktop.width = 1920;
    desktop.height = 1080;
    desktop.bitsPerPixel = c.desktopBits;
    platform::setDesktop(desktop);
    d3dSeams().r8g8b8Offered = c.r8g8b8Offered;
    // Refusals add up in the seam, so those of the previous case must go before this case adds its
    // own.
    d3dSeams().refusedFormats.clear();
    for (D3DFORMAT format : c.refusedBackBuffers)
      d3dSeams().refusedFormats.push_back(
          {format, TypeParam::Traits::kBackBufferCheckUsage, D3DRTYPE_SURFACE});
    this->createCorrected(c.windowed, false);
    // Without this check a case could pass on another format than the one it is named after.
    ASSERT_EQ(TestFixture::Module::presentParameters.BackBufferFormat, c.backBuffer);
    this->paint(kWhite, {{{3, 2, 4, 3}, kRed}});
    KImage image;
    // A width and height of zero ask for the game's own size, here 1024x768.
    ASSERT_TRUE(TestFixture::Capture::getBackBufferAsImage(*this->window, 0, 0, image));
    ASSERT_EQ(image.getWidth(), 1024);
    EXPECT_EQ(image.getPixels()[0], c.white);
    // Row 2, column 3 of a 1024-wide image is index 2051, the one pixel covered by the patch {3,
    // 2, 4, 3}.
    EXPECT_EQ(image.getPixels()[2 * 1024 + 3], c.red);
    // The next case needs a device made anew, since the format is settled at creation.
    this->destroy();
  }
}

TYPED_TEST(BackBufferCapture, SavingWritesTheGameViewAtTheAskedOrTheGameSize) {
  ASSERT_TRUE(this->create());
  this->paint(0xFF203040, kPatches);
  testsupport::TempFolder folder;
  const std::string gameSize = folder.path() + "/game.png";
  ASSERT_TRUE(this->window->saveBackBuffer(gameSize.c_str(), K_IMAGE_PNG, 0, 0));
  KImage saved;
  ASSERT_TRUE(readPng(gameSize, saved));
  EXPECT_EQ(imagePixels(saved), TestFixture::painted(0, 0, 1024, 768, 0xFF203040, kPatches));

  const std::string half = folder.path() + "/half.png";
  // Each zero dimension falls back on its own: 512 by 0 gives 512x768, with no attempt to keep the
  // proportions.
  ASSERT_TRUE(
      TestFixture::Capture::saveBackBuffer(*this->window, half.c_str(), K_IMAGE_PNG, 512, 0));
  KImage halfWidth;
  ASSERT_TRUE(readPng(half, halfWidth));
  EXPECT_EQ(halfWidth.getWidth(), 512);
  EXPECT_EQ(halfWidth.getHeight(), 768);
}

// The window's screenshot and a picture's saving write through the same road.
TYPED_TEST(BackBufferCapture, AFileThatCannotBeMadeOrEncodedIsAFailureAndNothingIsWritten) {
  ASSERT_TRUE(this->create());
  typename TypeParam::Picture picture;
  const std::vector<std::uint32_t> pixels(16 * 16, 0xFF336699u);
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 16, 16, true, false, 0, nullptr));
  const struct {
    const char* caller;
    std::function<bool(const std::string&, KImageKind)> save;
  } savers[] = {
      {"saveBackBuffer",
       [&](const std::string& path, KImageKind kind) {
         return TestFixture::Capture::saveBackBuffer(*this->window, path.c_str(), kind, 0, 0);
       }},
      {"savePicture", [&](const std::string& path,
                          KImageKind kind) { return picture.savePicture(path.c_str(), kind); }},
  };
  testsupport::TempFolder folder;
  for (const auto& saver : savers) {
    SCOPED_TRACE(saver.caller);
    // Cleared for each saver, so that a line logged for the first cannot satisfy the check for the
    // second.
    this->log.clear();
    EXPECT_FALSE(saver.save(folder.path() + "/shot.gif", K_IMAGE_GIF));
    EXPECT_TRUE(this->log.has(
        d3dtest::logged<TypeParam>("failed to encode image in format 4 for ") + saver.caller));
    // The folder "missing" does not exist, so here the file cannot be opened, whereas the GIF
    // above fails in encoding. The emptiness check below covers both: no half-made file and no new
    // folder.
    EXPECT_FALSE(saver.save(folder.path() + "/missing/shot.png", K_IMAGE_PNG));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  }
}

TYPED_TEST(BackBufferCapture, APictureMadeFromTheBackBufferHoldsTheGameViewOpaque) {
  ASSERT_TRUE(this->create());
  this->paint(0xFF203040, kPatches);
  typename TypeParam::Picture picture;
  // The picture starts as 2x2 half-transparent white, so the grab has to replace the size, the
  // pixels and the alpha for the checks below to hold.
  const std::vector<std::uint32_t> before(4, 0x80FFFFFFu);
  ASSERT_TRUE(picture.makePictureFromPixels(before.data(), 2, 2, true, true, 0, nullptr));
  ASSERT_TRUE(picture.grabBackBuffer(nullptr, 1, nullptr));
  EXPECT_EQ(picture.getWidth(), 1024.0f);
  EXPECT_EQ(picture.getHeight(), 768.0f);
  EXPECT_TRUE(picture.isSpliced());
  // Made from the back buffer, not from the caller's pixels: nothing to reload.
  EXPECT_FALSE(picture.reloadPicture());

  testsupport::TempFolder folder;
  const std::string file = folder.path() + "/grabbed.png";
  ASSERT_TRUE(picture.savePicture(file.c_str(), K_IMAGE_PNG));
  KImage saved;
  ASSERT_TRUE(readPng(file, saved));
  EXPECT_EQ(imagePixels(saved), TestFixture::painted(0, 0, 1024, 768, 0xFF203040, kPatches));
}

TEST_F(Direct3D9BackBufferCapture, AFailedCallIsLoggedAndLeavesNothingBehind) {
  ASSERT_TRUE(create());
  const struct {
    const char* name;
    void (*fault)(IDirect3DDevice9* device);
    const char* call;
    HRESULT result;
  } cases[] = {
      {"copy refused",
       [](IDirect3DDevice9*) {
         // With X8R8G8B8 textures refused, the copy that the capture reads from cannot be made, so
         // it fails at its CreateTexture call.
         d3dSeams().refusedFormats.push_back({D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE});
       },
       "CreateTexture", D3DERR_INVALIDCALL},
      {"device lost",
       [](IDirect3DDevice9* device) {
         d3dSeams().cooperativeScript = {D3DERR_DEVICELOST};
         // Asking at once plays the scripted answer, so the loss is already known when the capture
         // begins. This case stands last because the loop clears refused formats but does not
         // bring a lost device back.
         device->TestCooperativeLevel();
       },
       "GetRenderTargetData", D3DERR_DEVICELOST},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted before the fault and again after the failed capture; a surface or texture left
    // unreleased on the error path would raise the figure.
    const int liveBefore = d3dtest::liveRuntimeObjects();
    log.clear();
    d3dSeams().refusedFormats.clear();
    c.fault(window->device());
    KImage image;
    EXPECT_FALSE(Capture::getBackBufferAsImage(*window, 1024, 768, image));
    EXPECT_EQ(image.getPixels(), nullptr);
    char message[128];
    // The refused copy, for example, must log "D3D9: CreateTexture returned 0x8876086C for
    // getBackBufferAsImage, ERROR".
    std::snprintf(message, sizeof message, "D3D9: %s returned 0x%X for getBackBufferAsImage, ERROR",
                  c.call, static_cast<unsigned>(c.result));
    EXPECT_TRUE(log.has(message)) << testing::PrintToString(log.lines());
    EXPECT_EQ(d3dtest::liveRuntimeObjects(), liveBefore);
    // The fault is still in force, so grabbing into a new picture fails as well and must leave it
    // without a size.
    KGraphicD3D9 picture;
    EXPECT_FALSE(picture.grabBackBuffer(nullptr, 0, nullptr));
    EXPECT_EQ(picture.getWidth(), 0.0f);
  }
}

}  // namespace backbuffercapture
}  // namespace d3d9test

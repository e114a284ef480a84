// Direct3D pictures (both renderers) saved as picture files: every piece read back at its place,
// render targets through system memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/D3D9PictureFixture.h"
#include "tests/engine/d3d9/D3D9SavedPicture.h"
#include "tests/support/TempDataHome.h"

namespace d3d9test {
namespace picturesave {

using namespace platform::d3d;

template <class Renderer>
class PictureSaving : public D3DPicturesOn<Renderer> {
 protected:
  // The picture saved as PNG and read back; empty when saving fails.
  std::vector<std::uint32_t> savedPixels(KGraphic& picture) {
    const std::string file = folder.path() + "/picture.png";
    // Cases in one test share this file name. Without the removal, a save that writes nothing
    // could pass by reading the previous case's picture.
    std::filesystem::remove(file);
    KImage saved;
    // The file is read back once saving has succeeded. The empty result cannot equal the expected
    // pixels, so a failed save shows up in the caller's comparison.
    if (!picture.savePicture(file.c_str(), K_IMAGE_PNG) || !readPng(file, saved)) return {};
    return imagePixels(saved);
  }

  testsupport::TempFolder folder;
};
TYPED_TEST_SUITE(PictureSaving, d3dtest::Renderers, d3dtest::RendererNames);

struct LayoutCase {
  const char* name;
  bool nonSquareTextures;
  std::int32_t width;
  std::int32_t height;
  std::int32_t spliceAllowed;
  // Left empty, it is passed on as a null table and the picture lays out its own pieces. A filled
  // one has to end with an all-zero record, because no length is passed along.
  std::vector<spliceRecord> layout;
  std::int32_t textures;
};

TYPED_TEST(PictureSaving, EveryPieceIsWrittenAtItsPlace) {
  // In the last case the piece runs from -8 to 40 on both axes, 8 pixels past each edge of the 32
  // x 32 picture. The saved file must still be exactly 32 x 32 with its pixels unmoved.
  const LayoutCase cases[] = {
      {"1024 x 768 in four pieces", true, 1024, 768, 1, {}, 4},
      {"1024 x 768 in four square textures", false, 1024, 768, 1, {}, 4},
      {"800 x 600 in overlapping pieces", true, 800, 600, 1, {}, 2},
      {"300 x 100 whole", true, 300, 100, 0, {}, 1},
      {"a piece reaching beyond the picture on every side",
       true,
       32,
       32,
       1,
       {{-8, -8, 40, 40, 0, 8, 8}, {0, 0, 0, 0, 0, 0, 0}},
       1},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    this->createWindow(c.nonSquareTextures);
    const std::vector<std::uint32_t> pixels = gradientPixels(c.width, c.height);
    typename TestFixture::PictureProbe picture;
    ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), c.width, c.height, true, false,
                                              c.spliceAllowed,
                                              c.layout.empty() ? nullptr : c.layout.data()));
    ASSERT_EQ(picture.mTextureCount, c.textures);
    EXPECT_EQ(this->savedPixels(picture), pixels);
    // The window goes first here: the picture's destructor runs afterwards, at the end of the loop
    // body.
    this->destroy();
  }
}

TYPED_TEST(PictureSaving, ARenderTargetIsReadThroughSystemMemory) {
  d3dSeams().executor = ExecutorChoice::OpenGl;
  this->createWindow(true);
  typename TestFixture::PictureProbe target;
  ASSERT_TRUE(target.makeRenderTarget(50, 20, true, false, false));
  using Traits = typename TypeParam::Traits;
  typename Traits::Device* device = this->window->device();
  typename Traits::Surface* backBuffer = nullptr;
  typename Traits::Surface* surface = nullptr;
  // Both getters hand out a counted reference, which is why each surface is released below.
  ASSERT_EQ(Traits::getBackBuffer(device, &backBuffer), D3D_OK);
  ASSERT_EQ(target.mTextures[0]->GetSurfaceLevel(0, &surface), D3D_OK);
  Traits::setDrawingSurface(device, surface, nullptr);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF3366CC, 1.0f, 0);
  // The back buffer is put back before saving, so the target is no longer being drawn to when it
  // is read.
  Traits::setDrawingSurface(device, backBuffer, nullptr);
  surface->Release();
  backBuffer->Release();

  // Drops the calls of the set-up, so the count below covers the save alone.
  this->clearCalls();
  // Direct3D's clear colour is ordered alpha, red, green, blue: 0xFF3366CC is red 0x33, green
  // 0x66, blue 0xCC, opaque. Swapped channels would fail here.
  EXPECT_EQ(this->savedPixels(target),
            std::vector<std::uint32_t>(50 * 20, rgba(0x33, 0x66, 0xCC, 255)));
  EXPECT_EQ(this->calls("GetRenderTargetData").size(), 1u);
  // The system memory copy made for reading must be gone once the save returns.
  EXPECT_EQ(recorder::liveObjects(ObjectKind::Texture, D3DPOOL_SYSTEMMEM), 0);
}

}  // namespace picturesave
}  // namespace d3d9test

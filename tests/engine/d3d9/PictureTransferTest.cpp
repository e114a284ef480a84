// Direct3D pictures on both renderers: engine pixels into texels of each format (colour key,
// transparent texels coloured from a neighbour, masks) and texels back into engine pixels.
#include <gtest/gtest.h>

#include <vector>

#include "engine/d3d/D3DTexels.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/D3D9PictureFixture.h"

namespace d3d9test {
namespace picturetransfers {

// Each case packs one pixel and separately unpacks the expected texel, so both directions are
// checked against fixed numbers and not against each other. Trace for R5G6B5: red 0xFF becomes 31,
// green 0x80 becomes 32 and blue 0x41 becomes 8, which gives 0xF800 + 0x400 + 8 = 0xFC08.
TEST(D3DTexels, PackingKeepsTheTopBitsAndUnpackingLeavesTheLowBitsZero) {
  const std::uint32_t pixel = rgba(0xFF, 0x80, 0x41, 0x90);
  const struct {
    D3DFORMAT format;
    std::uint32_t texel;
    // The low bits lost in packing come back as zero, so blue 0x41 returns as 0x40 from five bits.
    // Formats without alpha return alpha 0xFF whatever their spare bits hold, and A4R4G4B4 is not
    // converted back at all: its result is 0.
    std::uint32_t back;
  } cases[] = {
      {D3DFMT_A8R8G8B8, 0x90FF8041, rgba(0xFF, 0x80, 0x41, 0x90)},
      {D3DFMT_X8R8G8B8, 0x90FF8041, rgba(0xFF, 0x80, 0x41, 0xFF)},
      {D3DFMT_R5G6B5, 0xFC08, rgba(0xF8, 0x80, 0x40, 0xFF)},
      {D3DFMT_X1R5G5B5, 0x7E08, rgba(0xF8, 0x80, 0x40, 0xFF)},
      {D3DFMT_A1R5G5B5, 0xFE08, rgba(0xF8, 0x80, 0x40, 0xFF)},
      {D3DFMT_A4R4G4B4, 0x9F84, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(d3dtexels::packTexel(c.format, pixel), c.texel);
    EXPECT_EQ(d3dtexels::unpackTexel(c.format, c.texel), c.back);
  }
  // With the third argument true the spare top bit is set as well: 0x7E08 becomes 0xFE08.
  EXPECT_EQ(d3dtexels::packTexel(D3DFMT_X1R5G5B5, pixel, true), 0xFE08u);
  // White does not return to 255, because the missing low bits are not filled in: 31 * 8 = 248 and
  // 63 * 4 = 252.
  EXPECT_EQ(d3dtexels::unpackTexel(D3DFMT_R5G6B5, 0xFFFF), rgba(248, 252, 248, 255));
}

// The raw texel at (x, y) of a picture's first texture.
template <class Renderer>
std::uint32_t texelAt(const PictureProbeOf<Renderer>& picture, std::int32_t x, std::int32_t y) {
  auto* texture = picture.mTextures[0];
  typename Renderer::Traits::SurfaceDescription description{};
  texture->GetLevelDesc(0, &description);
  // The row length is the width of the texture's level 0, not that of the picture, so the index
  // stays right when the two differ.
  return D3DPicturesOn<Renderer>::texels(texture).at(
      static_cast<std::size_t>(y) * description.Width + x);
}

// An empty typed fixture: the suite below runs each test body once for each renderer type in the
// list.
template <class Renderer>
class PictureTransfers : public D3DPicturesOn<Renderer> {};
TYPED_TEST_SUITE(PictureTransfers, d3dtest::Renderers, d3dtest::RendererNames);

// Only a texel with alpha 0 is recoloured, and its alpha stays 0. The cases pin the order of the
// search: the texel below wins over the one above, and the sides are asked after both. A neighbour
// counts only when it is opaque, so in the three-wide case the transparent left one is passed over
// for the blue on the right.
TYPED_TEST(PictureTransfers, TransparentTexelsTakeTheColourOfAnOpaqueNeighbour) {
  this->createWindow(true);
  const struct {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint32_t> pixels;
    std::int32_t x;
    std::int32_t y;
    // The raw 32-bit texel with alpha in the top byte: 0x010A141E is alpha 1 over the colour 10,
    // 20, 30.
    std::uint32_t texel;
  } cases[] = {
      {"between opaque above and below: below",
       1,
       3,
       {rgba(255, 0, 0, 255), rgba(1, 2, 3, 0), rgba(0, 255, 0, 255)},
       0,
       1,
       0x0000FF00},
      {"above when nothing below",
       1,
       2,
       {rgba(255, 0, 0, 255), rgba(1, 2, 3, 0)},
       0,
       1,
       0x00FF0000},
      {"left and right last",
       3,
       1,
       {rgba(1, 2, 3, 0), rgba(4, 5, 6, 0), rgba(0, 0, 255, 255)},
       1,
       0,
       0x000000FF},
      {"no usable neighbour: its own colour",
       2,
       2,
       {rgba(10, 20, 30, 0), rgba(40, 50, 60, 0), rgba(70, 80, 90, 0), rgba(1, 1, 1, 0)},
       0,
       0,
       0x000A141E},
      {"partly transparent keeps its colour",
       1,
       2,
       {rgba(10, 20, 30, 1), rgba(0, 255, 0, 255)},
       0,
       0,
       0x010A141E},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    typename TestFixture::PictureProbe picture;
    // The two flags choose the format: true, true gives eight bits a channel with alpha, which the
    // expected values rely on. A failure must stop the test here, since texelAt goes straight to
    // the first texture.
    ASSERT_TRUE(
        picture.makePictureFromPixels(c.pixels.data(), c.width, c.height, true, true, 0, nullptr));
    EXPECT_EQ(texelAt(picture, c.x, c.y), c.texel);
  }
}

TYPED_TEST(PictureTransfers, AKeyedPixelTurnsTransparentOnlyInFormatsWithAlpha) {
  this->createWindow(true);
  const std::vector<std::uint32_t> pixels = {rgba(200, 100, 50, 255), rgba(0, 0, 255, 255)};
  typename TestFixture::PictureProbe withAlpha;
  // The key is given blue first: 50, 100, 200 matches the pixel rgba(200, 100, 50, 255). It has to
  // be set before the picture is made, because it is applied while the pixels become texels.
  withAlpha.setColorKey(true, 50, 100, 200);
  ASSERT_TRUE(withAlpha.makePictureFromPixels(pixels.data(), 1, 2, true, true, 0, nullptr));
  // The keyed texel ends up with alpha 0 and then takes the blue of the opaque texel below it,
  // like any other transparent texel.
  EXPECT_EQ(texelAt(withAlpha, 0, 0), 0x000000FFu);
  EXPECT_EQ(texelAt(withAlpha, 0, 1), 0xFF0000FFu);

  typename TestFixture::PictureProbe opaque;
  opaque.setColorKey(true, 50, 100, 200);
  ASSERT_TRUE(opaque.makePictureFromPixels(pixels.data(), 1, 2, false, false, 0, nullptr));
  ASSERT_EQ(TestFixture::shapes(opaque)[0].format, D3DFMT_R5G6B5);
  // The key changes nothing here: 200, 100, 50 shrink to 25, 25, 6, and 0xC800 + 0x320 + 6 =
  // 0xCB26.
  EXPECT_EQ(texelAt(opaque, 0, 0), 0xCB26u);

  // X8R8G8B8 keeps the colour and clears the alpha byte.
  typename TestFixture::PictureProbe keyedOpaque;
  keyedOpaque.setColorKey(true, 50, 100, 200);
  ASSERT_TRUE(keyedOpaque.makePictureFromPixels(pixels.data(), 1, 2, true, false, 0, nullptr));
  ASSERT_EQ(TestFixture::shapes(keyedOpaque)[0].format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(texelAt(keyedOpaque, 0, 0), 0x00C86432u);
}

// The mask's red and blue are 0 and its own alpha is 255, so an alpha of one half can come only
// from its green.
TYPED_TEST(PictureTransfers, AMasksGreenIsTheAlphaOfSixteenBitTexels) {
  this->createWindow(true);
  const std::vector<unsigned char> picture =
      encodePicture(K_IMAGE_PNG, {rgba(255, 0, 0, 255)}, 1, 1, false);
  const std::vector<unsigned char> mask =
      encodePicture(K_IMAGE_PNG, {rgba(0, 0x80, 0, 255)}, 1, 1, false);
  for (bool oneBit : {false, true}) {
    SCOPED_TRACE(oneBit ? "one-bit alpha" : "four-bit alpha");
    typename TestFixture::PictureProbe masked;
    // The choice between one and four alpha bits is made before loading, since the load picks the
    // texture format from it.
    masked.setOneBitAlpha(oneBit);
    ASSERT_TRUE(masked.loadPictureWithMaskFromMemory(
        "p.png", picture.data(), static_cast<std::int32_t>(picture.size()), "m.png", mask.data(),
        static_cast<std::int32_t>(mask.size()), false, 0, 0, nullptr));
    EXPECT_EQ(TestFixture::shapes(masked)[0].format, oneBit ? D3DFMT_A1R5G5B5 : D3DFMT_A4R4G4B4);
    // Green 0x80 becomes 8 in four bits, giving 0x8F00 with full red. In one bit its top bit
    // survives, so the texel is 0x8000 + 0x7C00 = 0xFC00.
    EXPECT_EQ(texelAt(masked, 0, 0), oneBit ? 0xFC00u : 0x8F00u);
  }
  // A mask that does not cover the picture is refused.
  const std::vector<unsigned char> wideMask =
      encodePicture(K_IMAGE_PNG, {rgba(0, 0x80, 0, 255), rgba(0, 0x80, 0, 255)}, 2, 1, false);
  typename TestFixture::PictureProbe mismatched;
  EXPECT_FALSE(mismatched.loadPictureWithMaskFromMemory(
      "p.png", picture.data(), static_cast<std::int32_t>(picture.size()), "m.png", wideMask.data(),
      static_cast<std::int32_t>(wideMask.size()), false, 0, 0, nullptr));
}

TYPED_TEST(PictureTransfers, TexelsReadBackAsEnginePixels) {
  // With this format offered, the flags true, false below lead to R8G8B8, where the colour key
  // test got X8R8G8B8. The switch is set before the window is created.
  platform::d3d::d3dSeams().r8g8b8Offered = true;
  this->createWindow(true);
  typename TestFixture::PictureProbe white;
  const std::vector<std::uint32_t> whitePixels(4, rgba(255, 255, 255, 255));
  ASSERT_TRUE(white.makePictureFromPixels(whitePixels.data(), 2, 2, false, false, 0, nullptr));
  ASSERT_EQ(TestFixture::shapes(white)[0].format, D3DFMT_R5G6B5);
  // Even plain white shows the rounding of a 16-bit texture: five, six and five bits come back as
  // 248, 252 and 248.
  EXPECT_EQ(TestFixture::pixelsOf(white.mTextures[0])[0], rgba(248, 252, 248, 255));

  typename TestFixture::PictureProbe threeBytes;
  const std::vector<std::uint32_t> pixels = gradientPixels(4, 4);
  ASSERT_TRUE(threeBytes.makePictureFromPixels(pixels.data(), 4, 4, true, false, 0, nullptr));
  ASSERT_EQ(TestFixture::shapes(threeBytes)[0].format, D3DFMT_R8G8B8);
  const std::vector<std::uint32_t> read = TestFixture::pixelsOf(threeBytes.mTextures[0]);
  // Three whole bytes lose nothing, so these pixels must match exactly, and a wrong row pitch or
  // channel order would show in the gradient.
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 4; ++x)
      EXPECT_EQ(read[static_cast<std::size_t>(y) * 4 + x],
                pixels[static_cast<std::size_t>(y) * 4 + x]);
}

}  // namespace picturetransfers
}  // namespace d3d9test

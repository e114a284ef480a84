#include "tests/engine/d3d9/D3D9PictureFixture.h"

#include "engine/d3d/D3DTexels.h"
#include "platform/d3d/D3DSeams.h"

namespace d3d9test {

void D3D9Pictures::createWindow(bool nonSquareTextures, UINT maxEdge) {
  D3DCAPS9 caps{};
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.MaxTextureWidth = caps.MaxTextureHeight = maxEdge;
  caps.VertexProcessingCaps = 1;
  caps.TextureCaps = nonSquareTextures ? 0 : D3DPTEXTURECAPS_SQUAREONLY;
  platform::d3d::d3dSeams().caps = caps;
  ASSERT_TRUE(create());
  clearCalls();
  log.clear();
}

std::vector<TextureShape> D3D9Pictures::shapes(const PictureProbe& picture) {
  std::vector<TextureShape> found;
  for (std::int32_t i = 0; i < picture.mTextureCount; ++i) {
    TextureShape shape;
    if (IDirect3DTexture9* texture = picture.mTextures[i]) {
      D3DSURFACE_DESC description{};
      EXPECT_EQ(texture->GetLevelDesc(0, &description), D3D_OK);
      shape = {description.Width, description.Height, description.Format, texture->GetLevelCount()};
    }
    found.push_back(shape);
  }
  return found;
}

std::vector<std::uint32_t> D3D9Pictures::texels(IDirect3DTexture9* texture, UINT level) {
  D3DSURFACE_DESC description{};
  if (!texture || texture->GetLevelDesc(level, &description) != D3D_OK) return {};
  D3DLOCKED_RECT locked{};
  if (texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return {};
  const std::int32_t bytes = d3dtexels::texelBytes(description.Format);
  std::vector<std::uint32_t> out;
  for (UINT y = 0; y < description.Height; ++y)
    for (UINT x = 0; x < description.Width; ++x)
      out.push_back(d3dtexels::loadTexel(
          static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * bytes, bytes));
  texture->UnlockRect(level);
  return out;
}

std::vector<std::uint32_t> D3D9Pictures::pixelsOf(IDirect3DTexture9* texture) {
  D3DSURFACE_DESC description{};
  if (!texture || texture->GetLevelDesc(0, &description) != D3D_OK) return {};
  const auto width = static_cast<std::int32_t>(description.Width);
  const auto height = static_cast<std::int32_t>(description.Height);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0);
  PictureProbe::getPixels(texture, 0, 0, width, height, out.data(), 0, 0, width);
  return out;
}

std::vector<std::uint32_t> gradientPixels(std::int32_t width, std::int32_t height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y) * width + x] =
          rgba(x & 255, y & 255, (x * 7 + y * 3) & 255, 255);
  return pixels;
}

}  // namespace d3d9test

// Direct3D pictures on a created window, for either renderer: the picture's textures and pieces
// opened up, the textures' levels and texels read back through the runtime, and picture files
// made in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/d3d/D3DTexels.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/support/D3DWindowTest.h"
#include "tests/support/EncodedPicture.h"

namespace d3d9test {

template <class Renderer>
class PictureProbeOf : public Renderer::Picture {
 public:
  using Base = KGraphicD3DBase<typename Renderer::Traits>;
  using Base::getPixels;
  using Base::mCallerPixels;
  using Base::mPieceCount;
  using Base::mPieces;
  using Base::mTextureCount;
  using Base::mTextureFormats;
  using Base::mTextures;
  using Base::mUseAlpha;
};

// One texture as the runtime describes it.
struct TextureShape {
  UINT width = 0;
  UINT height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  DWORD levels = 0;
  bool operator==(const TextureShape&) const = default;
};

inline constexpr std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                    std::uint32_t a) {
  return r | g << 8 | b << 16 | a << 24;
}

template <class Renderer>
class D3DPicturesOn : public d3dtest::D3DWindowTest<Renderer> {
 protected:
  using Fixture = d3dtest::D3DWindowTest<Renderer>;
  using Traits = typename Renderer::Traits;
  using Module = D3DModule<Traits>;
  using PictureProbe = PictureProbeOf<Renderer>;
  using Texture = typename Traits::Texture;
  using SurfaceDescription = typename Traits::SurfaceDescription;

  // A windowed 1024 x 768 window on a device whose textures may be non-square (or not) and at
  // most maxEdge texels on a side.
  void createWindow(bool nonSquareTextures, UINT maxEdge = 8192) {
    D3DCAPS9 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.MaxTextureWidth = caps.MaxTextureHeight = maxEdge;
    caps.VertexProcessingCaps = 1;
    caps.TextureCaps = nonSquareTextures ? 0 : D3DPTEXTURECAPS_SQUAREONLY;
    platform::d3d::d3dSeams().caps = caps;
    ASSERT_TRUE(this->create());
    Fixture::clearCalls();
    this->log.clear();
  }

 public:
  // The picture's textures, empty slots as all 0.
  static std::vector<TextureShape> shapes(const PictureProbe& picture) {
    std::vector<TextureShape> found;
    for (std::int32_t i = 0; i < picture.mTextureCount; ++i) {
      TextureShape shape;
      if (Texture* texture = picture.mTextures[i]) {
        SurfaceDescription description{};
        EXPECT_EQ(texture->GetLevelDesc(0, &description), D3D_OK);
        shape = {description.Width, description.Height, description.Format,
                 texture->GetLevelCount()};
      }
      found.push_back(shape);
    }
    return found;
  }
  // The raw texels of a level, one per element whatever their size, rows of the level's width.
  static std::vector<std::uint32_t> texels(Texture* texture, UINT level = 0) {
    SurfaceDescription description{};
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
  // Engine pixels of level 0 read through the picture's getPixels.
  static std::vector<std::uint32_t> pixelsOf(Texture* texture) {
    SurfaceDescription description{};
    if (!texture || texture->GetLevelDesc(0, &description) != D3D_OK) return {};
    const auto width = static_cast<std::int32_t>(description.Width);
    const auto height = static_cast<std::int32_t>(description.Height);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0);
    PictureProbe::getPixels(texture, 0, 0, width, height, out.data(), 0, 0, width);
    return out;
  }
};

// The Direct3D 9 pictures alone, for tables of their own.
using PictureProbe = PictureProbeOf<d3dtest::Direct3D9Renderer>;
class D3D9Pictures : public D3DPicturesOn<d3dtest::Direct3D9Renderer> {};

using testsupport::encodePicture;

// width x height pixels, each different and opaque.
std::vector<std::uint32_t> gradientPixels(std::int32_t width, std::int32_t height);

}  // namespace d3d9test

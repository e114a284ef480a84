// Direct3D 9 pictures on a created window: the picture's textures and pieces opened up, the
// textures' levels and texels read back through the runtime, and picture files made in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/d3d9/KGraphicD3D9.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"
#include "tests/support/EncodedPicture.h"

namespace d3d9test {

class PictureProbe : public KGraphicD3D9 {
 public:
  using KGraphicD3DBase::getPixels;
  using KGraphicD3DBase::mCallerPixels;
  using KGraphicD3DBase::mPieceCount;
  using KGraphicD3DBase::mPieces;
  using KGraphicD3DBase::mTextureCount;
  using KGraphicD3DBase::mTextureFormats;
  using KGraphicD3DBase::mTextures;
  using KGraphicD3DBase::mUseAlpha;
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

class D3D9Pictures : public D3D9Window {
 protected:
  // A windowed 1024 x 768 window on a device whose textures may be non-square (or not) and at
  // most maxEdge texels on a side.
  void createWindow(bool nonSquareTextures, UINT maxEdge = 8192);

 public:
  // The picture's textures, empty slots as all 0.
  static std::vector<TextureShape> shapes(const PictureProbe& picture);
  // The raw texels of a level, one per element whatever their size, rows of the level's width.
  static std::vector<std::uint32_t> texels(IDirect3DTexture9* texture, UINT level = 0);
  // Engine pixels of level 0 read through the picture's getPixels.
  static std::vector<std::uint32_t> pixelsOf(IDirect3DTexture9* texture);
};

using testsupport::encodePicture;

// width x height pixels, each different and opaque.
std::vector<std::uint32_t> gradientPixels(std::int32_t width, std::int32_t height);

}  // namespace d3d9test

// KGraphicD3DBase: pixels into texture levels (colour key, transparent texels coloured from their
// neighbours, the packing of each format) and texels back into engine pixels; the picture made
// from the back buffer and saving.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/core/KMiscTools.h"
#include "engine/d3d/D3DBackBufferCapture.h"
#include "engine/d3d/D3DTexels.h"
#include "engine/d3d/KGraphicD3DBase.h"
#include "engine/d3d/KGraphicD3DTextures.inl"
#include "engine/graphics/KTransparentTexels.h"

namespace d3dtransfer {

// How the pixels of a rectangle become texels of a format.
enum class Conversion { Unsupported, Packed, Keyed, KeyedAndColoured };

inline Conversion conversionFor(D3DFORMAT format, bool withMask) {
  switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_X8R8G8B8:
      return withMask ? Conversion::KeyedAndColoured : Conversion::Keyed;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return Conversion::KeyedAndColoured;
    case D3DFMT_X1R5G5B5:
      return withMask ? Conversion::KeyedAndColoured : Conversion::Packed;
    case D3DFMT_R5G6B5:
      return withMask ? Conversion::Unsupported : Conversion::Packed;
    default:
      return Conversion::Unsupported;
  }
}

}  // namespace d3dtransfer

template <class Traits>
void KGraphicD3DBase<Traits>::preparePixels(const std::uint32_t* pixels, const std::uint32_t* mask,
                                            std::int32_t width, std::int32_t height,
                                            Texture* texture, std::int32_t x1, std::int32_t y1,
                                            std::int32_t x2, std::int32_t y2, std::int32_t destX,
                                            std::int32_t destY, UINT level) {
  using d3dtransfer::Conversion;
  const char* operation = mask ? "preparePixelsWithMask" : "preparePixels";
  typename Traits::SurfaceDescription description{};
  const HRESULT described = texture->GetLevelDesc(level, &description);
  if (described != D3D_OK) {
    engineLog("%sGetLevelDesc returned 0x%X for %s, ERROR", Traits::kPrefix,
              static_cast<unsigned>(described), operation);
    return;
  }
  const D3DFORMAT format = description.Format;
  const Conversion conversion = d3dtransfer::conversionFor(format, mask != nullptr);
  if (conversion == Conversion::Unsupported) {
    engineLog("%sunsupported texture format %d for %s, ERROR", Traits::kPrefix,
              static_cast<int>(format), operation);
    return;
  }
  // Only what lands on the level is written.
  if (destX < 0) x1 -= destX, destX = 0;
  if (destY < 0) y1 -= destY, destY = 0;
  x2 = static_cast<std::int32_t>(
      std::min<std::int64_t>(x2, std::int64_t{x1} + description.Width - destX));
  y2 = static_cast<std::int32_t>(
      std::min<std::int64_t>(y2, std::int64_t{y1} + description.Height - destY));
  if (x2 <= x1 || y2 <= y1) return;

  D3DLOCKED_RECT locked{};
  const HRESULT lockResult = texture->LockRect(level, &locked, nullptr, D3DLOCK_DISCARD);
  if (lockResult != D3D_OK) {
    engineLog("%sLockRect returned 0x%X for %s, ERROR", Traits::kPrefix,
              static_cast<unsigned>(lockResult), operation);
    return;
  }
  const std::int32_t bytes = d3dtexels::texelBytes(format);
  const bool alphaBit = mask != nullptr;
  for (std::int32_t y = y1; y < y2; ++y) {
    std::uint8_t* out = static_cast<std::uint8_t*>(locked.pBits) +
                        static_cast<std::size_t>(destY + y - y1) * locked.Pitch +
                        static_cast<std::size_t>(destX) * bytes;
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
    for (std::int32_t x = x1; x < x2; ++x, out += bytes) {
      std::uint32_t pixel = row[x];
      if (conversion == Conversion::KeyedAndColoured)
        pixel = transparenttexels::texelWithAlpha(pixels, mask, width, height, x, y,
                                                  mColorKeyEnabled, mColorKey);
      else if (conversion == Conversion::Keyed && mColorKeyEnabled &&
               (pixel & transparenttexels::kColorMask) == mColorKey)
        pixel &= transparenttexels::kColorMask;
      d3dtexels::storeTexel(out, bytes, d3dtexels::packTexel(format, pixel, alphaBit));
    }
  }
  texture->UnlockRect(level);
}

template <class Traits>
void KGraphicD3DBase<Traits>::getPixels(Texture* texture, std::int32_t texX1, std::int32_t texY1,
                                        std::int32_t texX2, std::int32_t texY2,
                                        std::uint32_t* destination, std::int32_t destX,
                                        std::int32_t destY, std::int32_t destStride) {
  typename Traits::SurfaceDescription description{};
  const HRESULT described = texture->GetLevelDesc(0, &description);
  if (described != D3D_OK) {
    engineLog("%sGetLevelDesc returned 0x%X for getPixels, ERROR", Traits::kPrefix,
              static_cast<unsigned>(described));
    return;
  }
  Texture* source = texture;
  Texture* systemCopy = nullptr;
  if (description.Pool == D3DPOOL_DEFAULT) {
    Device* device = Module::pictureDevice;
    if (!device) return;
    const HRESULT created =
        Traits::createTexture(device, description.Width, description.Height, 1, 0,
                              description.Format, D3DPOOL_SYSTEMMEM, &systemCopy);
    if (created != D3D_OK || !systemCopy) {
      engineLog("%sCreateTexture returned 0x%X for getPixels, ERROR", Traits::kPrefix,
                static_cast<unsigned>(created));
      return;
    }
    Surface* targetSurface = nullptr;
    Surface* copySurface = nullptr;
    HRESULT copied = texture->GetSurfaceLevel(0, &targetSurface);
    if (copied == D3D_OK) copied = systemCopy->GetSurfaceLevel(0, &copySurface);
    if (copied == D3D_OK) copied = Traits::readBackTarget(device, targetSurface, copySurface);
    if (copySurface) copySurface->Release();
    if (targetSurface) targetSurface->Release();
    if (copied != D3D_OK) {
      engineLog("%s%s returned 0x%X for getPixels, ERROR", Traits::kPrefix, Traits::kReadBackName,
                static_cast<unsigned>(copied));
      systemCopy->Release();
      return;
    }
    source = systemCopy;
  }
  D3DLOCKED_RECT locked{};
  const HRESULT lockResult =
      source->LockRect(0, &locked, nullptr, D3DLOCK_READONLY | D3DLOCK_NO_DIRTY_UPDATE);
  if (lockResult != D3D_OK) {
    engineLog("%sLockRect returned 0x%X for getPixels, ERROR", Traits::kPrefix,
              static_cast<unsigned>(lockResult));
    if (systemCopy) systemCopy->Release();
    return;
  }
  const D3DFORMAT format = description.Format;
  const std::int32_t bytes = d3dtexels::texelBytes(format);
  if (bytes == 0 || format == D3DFMT_A4R4G4B4) {
    engineLog("%sunsupported texture format 0x%X in getPixels, ERROR", Traits::kPrefix,
              static_cast<unsigned>(format));
  } else {
    texX1 = std::max(texX1, 0);
    texY1 = std::max(texY1, 0);
    texX2 = std::min<std::int32_t>(texX2, static_cast<std::int32_t>(description.Width));
    texY2 = std::min<std::int32_t>(texY2, static_cast<std::int32_t>(description.Height));
    for (std::int32_t y = texY1; y < texY2; ++y) {
      const std::uint8_t* in = static_cast<const std::uint8_t*>(locked.pBits) +
                               static_cast<std::size_t>(y) * locked.Pitch +
                               static_cast<std::size_t>(texX1) * bytes;
      std::uint32_t* out =
          destination + static_cast<std::size_t>(destY + y - texY1) * destStride + destX;
      for (std::int32_t x = texX1; x < texX2; ++x, in += bytes)
        *out++ = d3dtexels::unpackTexel(format, d3dtexels::loadTexel(in, bytes));
    }
  }
  source->UnlockRect(0);
  if (systemCopy) systemCopy->Release();
}

// The game view at the game's size becomes the picture, opaque and true colour; the picture is
// unchanged when the capture fails.
template <class Traits>
bool KGraphicD3DBase<Traits>::grabBackBuffer(KPixelFilter, std::int32_t spliceAllowed,
                                             const spliceRecord* layout) {
  Window* window = Module::pictureWindow;
  KImage image;
  if (!window || !D3DBackBufferCapture<Traits>::getBackBufferAsImage(
                     *window, window->getGameWidth(), window->getGameHeight(), image))
    return false;
  const std::int32_t width = image.getWidth();
  const std::int32_t height = image.getHeight();
  forgetPixelCopy();
  mPixelCopy.assign(image.getPixels(),
                    image.getPixels() + static_cast<std::size_t>(width) * height);
  mPixelCopyWidth = width;
  mPixelCopyHeight = height;
  mWidth = static_cast<float>(width);
  mHeight = static_cast<float>(height);
  mUseAlpha = false;
  mTrueColor = true;
  return uploadPicture(mPixelCopy.data(), nullptr, width, height, spliceAllowed, layout);
}

// Every piece is read back at its place, cut to the picture; what no texture covers stays 0.
template <class Traits>
bool KGraphicD3DBase<Traits>::savePicture(const char* fileName, KImageKind imageKind) {
  const auto width = static_cast<std::int32_t>(mWidth);
  const auto height = static_cast<std::int32_t>(mHeight);
  if (!fileName || width <= 0 || height <= 0) return false;
  auto* pixels = static_cast<std::uint32_t*>(
      std::calloc(static_cast<std::size_t>(width) * height, sizeof(std::uint32_t)));
  if (!pixels) return false;
  KImage image;
  image.setPixels(width, height, true, pixels);

  if (mPieceCount == 0) {
    if (mTextureCount > 0 && mTextures[0] && mTextureWidths[0] > 0 && mTextureHeights[0] > 0)
      getPixels(mTextures[0], 0, 0, std::min(width, static_cast<std::int32_t>(mTextureWidths[0])),
                std::min(height, static_cast<std::int32_t>(mTextureHeights[0])), pixels, 0, 0,
                width);
  }
  for (std::int32_t i = 0; i < mPieceCount; ++i) {
    const spliceRecord& piece = mPieces[i];
    if (piece.texture < 0 || piece.texture >= kMaxTextures || !mTextures[piece.texture]) continue;
    using d3dtextures::wholePixels;
    std::int64_t x1 = wholePixels(piece.x1), y1 = wholePixels(piece.y1);
    std::int64_t u = wholePixels(piece.tx), v = wholePixels(piece.ty);
    // Cut to the picture and to the texture's near edges.
    const std::int64_t left = std::max({std::int64_t{0}, -x1, -u});
    const std::int64_t top = std::max({std::int64_t{0}, -y1, -v});
    x1 += left, u += left, y1 += top, v += top;
    const std::int64_t x2 = std::min<std::int64_t>(wholePixels(piece.x2), width);
    const std::int64_t y2 = std::min<std::int64_t>(wholePixels(piece.y2), height);
    if (x2 <= x1 || y2 <= y1) continue;
    constexpr std::int64_t kFarTexel = INT32_MAX / 2;
    u = std::min(u, kFarTexel), v = std::min(v, kFarTexel);
    getPixels(mTextures[piece.texture], static_cast<std::int32_t>(u), static_cast<std::int32_t>(v),
              static_cast<std::int32_t>(u + x2 - x1), static_cast<std::int32_t>(v + y2 - y1),
              pixels, static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1), width);
  }
  return d3dcapture::writePictureFile(image, imageKind, fileName, Traits::kPrefix, "savePicture");
}

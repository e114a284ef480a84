// KGraphicD3DBase: construction, settings, the loaders, the choice and creation of managed
// textures, the piece layouts and the upload of pixels into them, and the wait for a lost device.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/d3d/KGraphicD3DBase.h"
#include "engine/d3d/KWindowD3DBase.h"
#include "platform/win32/Kernel32.h"

namespace d3dtextures {

constexpr std::int64_t kMaxWarnedTextureSize = 2048;
constexpr std::int64_t kMinPieceTextureSize = 64;
// Mip levels are added while the edge is above this.
constexpr std::int64_t kMinMipEdge = 64;
// The largest edge ever asked of the runtime, whatever the device reports.
constexpr std::int64_t kMaxTextureEdge = std::int64_t{1} << 24;

// The smallest power of two at least the value (1 for 0 or less), in 64 bits.
inline std::int64_t nextPowerOfTwo(std::int64_t value) {
  std::int64_t power = 1;
  while (power < value && power < (std::int64_t{1} << 40)) power <<= 1;
  return power;
}

// A caller's float coordinate as a whole number of pixels: truncated, kept within reach of 64-bit
// sums, NaN as 0.
inline std::int64_t wholePixels(float value) {
  if (!(value == value)) return 0;
  constexpr float kLimit = 1e12f;
  return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

inline void warnAboutSize(std::int64_t width, std::int64_t height) {
  if (width > kMaxWarnedTextureSize || height > kMaxWarnedTextureSize)
    engineLog("Warning! Texture size more than 2048.");
}

// Mip levels of a square texture: one more for each halving while the edge is above 64.
inline UINT mipLevels(std::int64_t edge) {
  UINT levels = 1;
  while (edge > kMinMipEdge) {
    edge /= 2;
    ++levels;
  }
  return levels;
}

// The name cut to its last place; the source may be the destination.
template <std::size_t N>
void copyName(char (&destination)[N], const char* name) {
  const std::size_t length = strnlen(name, N - 1);
  std::memmove(destination, name, length);
  destination[length] = '\0';
}

inline bool decodeNamed(KImage& image, const char* name, const unsigned char* bytes,
                        std::int32_t byteCount) {
  return name && bytes && byteCount > 0 &&
         image.decode(KImage::getKindFromName(name), bytes, static_cast<std::uint32_t>(byteCount));
}

// Reads a file whole; the bytes are freed with the object.
struct FileBytes {
  unsigned char* bytes = nullptr;
  std::size_t size = 0;
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() { std::free(bytes); }
  bool load(const char* fileName) {
    return fileName && KResource::loadFile(fileName, &bytes, &size) && size <= 0x7FFFFFFF;
  }
  std::int32_t count() const { return static_cast<std::int32_t>(size); }
};

// Whether p lies in the count pixels from first.
inline bool pointsInto(const std::uint32_t* p, const std::uint32_t* first, std::size_t count) {
  return first && std::less_equal<>()(first, p) && std::less<>()(p, first + count);
}

inline std::int32_t formatIndex(D3DFORMAT format) {
  for (std::int32_t i = 0; i < kD3DFormatCount; ++i)
    if (kD3DFormatTable[i] == format) return i;
  return -1;
}

}  // namespace d3dtextures

// Construction ----------------------------------------------------------------------------------

template <class Traits>
KGraphicD3DBase<Traits>::KGraphicD3DBase() {
  std::fill(std::begin(mTextureFormats), std::end(mTextureFormats), -1);
}

template <class Traits>
KGraphicD3DBase<Traits>::~KGraphicD3DBase() {
  KGraphicD3DBase::freePicture();
  forgetPixelCopy();
  mWidth = mHeight = 0.0f;
  leaveRenderTargetStack();
}

// Settings --------------------------------------------------------------------------------------

template <class Traits>
void KGraphicD3DBase<Traits>::setColorKey(bool on, std::uint8_t blue, std::uint8_t green,
                                          std::uint8_t red) {
  mColorKeyEnabled = on;
  mColorKey = on ? (std::uint32_t{blue} << 16 | std::uint32_t{green} << 8 | red) : 0;
}

template <class Traits>
void KGraphicD3DBase<Traits>::setOneBitAlpha(bool oneBitAlpha) {
  mOneBitAlphaPreferred = oneBitAlpha;
}

template <class Traits>
void KGraphicD3DBase<Traits>::setMipmapping(bool mipmapping) {
  mMipmapping = mipmapping;
}

// The device -------------------------------------------------------------------------------------

template <class Traits>
bool KGraphicD3DBase<Traits>::waitForDevice() {
  for (std::int32_t flips = 0;; ++flips) {
    Window* window = Module::pictureWindow;
    Device* device = Module::pictureDevice;
    if (!window || !device || window->isQuitRequested()) return false;
    if (!window->isDeviceLost() && device->TestCooperativeLevel() == D3D_OK) return true;
    if (flips == 0) engineLog("%sdevice lost, waiting for reset", Traits::kPrefix);
    if (flips == kDeviceWaitFlips) {
      engineLog("%sdevice still lost after %d flips, giving up", Traits::kPrefix, flips);
      return false;
    }
    window->flipBackBuffer(true);
    Sleep(kDeviceWaitPause);
  }
}

// Loading ----------------------------------------------------------------------------------------

template <class Traits>
bool KGraphicD3DBase<Traits>::loadPicture(const char* fileName, bool trueColor, bool alpha,
                                          std::int32_t spliceAllowed, std::int32_t step,
                                          const spliceRecord* layout) {
  if (step < 0 || step > 2) return false;
  if (step == 2)
    return loadPictureFromMemory(fileName, nullptr, 0, trueColor, alpha, spliceAllowed, step,
                                 layout);
  d3dtextures::FileBytes file;
  if (!file.load(fileName)) return false;
  d3dtextures::copyName(mFileName, fileName);
  return loadPictureFromMemory(fileName, file.bytes, file.count(), trueColor, alpha, spliceAllowed,
                               step, layout);
}

template <class Traits>
bool KGraphicD3DBase<Traits>::loadPictureFromMemory(const char* name, const unsigned char* bytes,
                                                    std::int32_t byteCount, bool trueColor,
                                                    bool alpha, std::int32_t spliceAllowed,
                                                    std::int32_t step, const spliceRecord* layout) {
  if (step < 0 || step > 2) return false;
  if (step != 2) {
    freePicture();
    forgetPixelCopy();
    if (!d3dtextures::decodeNamed(mImage, name, bytes, byteCount)) {
      mImage.freePixels();
      return false;
    }
    mTrueColor = trueColor;
    mUseAlpha = alpha;
    mWidth = static_cast<float>(mImage.getWidth());
    mHeight = static_cast<float>(mImage.getHeight());
    if (step == 1) return true;
  }
  // An upload step without a decoding step before it has nothing to send.
  if (!mImage.getPixels() || !waitForDevice()) return false;
  const bool maskHasAlpha = mMaskImage.getPixels() && mMaskImage.hasAlpha();
  if (!mImage.hasAlpha() && !maskHasAlpha && !mColorKeyEnabled) mUseAlpha = false;
  return uploadDecoded(spliceAllowed, layout);
}

template <class Traits>
bool KGraphicD3DBase<Traits>::loadPictureWithMask(const char* fileName, const char* maskFileName,
                                                  bool trueColor, std::int32_t spliceAllowed,
                                                  std::int32_t step, const spliceRecord* layout) {
  if (step < 0 || step > 2) return false;
  if (step == 2)
    return loadPictureWithMaskFromMemory(fileName, nullptr, 0, maskFileName, nullptr, 0, trueColor,
                                         spliceAllowed, step, layout);
  d3dtextures::FileBytes file;
  d3dtextures::FileBytes maskFile;
  if (!file.load(fileName) || !maskFile.load(maskFileName)) return false;
  d3dtextures::copyName(mFileName, fileName);
  d3dtextures::copyName(mMaskFileName, maskFileName);
  return loadPictureWithMaskFromMemory(fileName, file.bytes, file.count(), maskFileName,
                                       maskFile.bytes, maskFile.count(), trueColor, spliceAllowed,
                                       step, layout);
}

template <class Traits>
bool KGraphicD3DBase<Traits>::loadPictureWithMaskFromMemory(
    const char* name, const unsigned char* bytes, std::int32_t byteCount, const char* maskName,
    const unsigned char* maskBytes, std::int32_t maskByteCount, bool trueColor,
    std::int32_t spliceAllowed, std::int32_t step, const spliceRecord* layout) {
  if (step < 0 || step > 2) return false;
  if (step != 2) {
    freePicture();
    forgetPixelCopy();
    if (!d3dtextures::decodeNamed(mImage, name, bytes, byteCount)) {
      mImage.freePixels();
      return false;
    }
    // The mask's green is the alpha of the pixel at the same place: it must cover the picture.
    if (!d3dtextures::decodeNamed(mMaskImage, maskName, maskBytes, maskByteCount) ||
        mMaskImage.getWidth() != mImage.getWidth() ||
        mMaskImage.getHeight() != mImage.getHeight()) {
      mImage.freePixels();
      mMaskImage.freePixels();
      return false;
    }
    mTrueColor = trueColor;
    mUseAlpha = true;
    mWidth = static_cast<float>(mImage.getWidth());
    mHeight = static_cast<float>(mImage.getHeight());
    if (step == 1) return true;
  }
  if (!mImage.getPixels() || !mMaskImage.getPixels() || !waitForDevice()) return false;
  return uploadDecoded(spliceAllowed, layout);
}

template <class Traits>
bool KGraphicD3DBase<Traits>::uploadDecoded(std::int32_t spliceAllowed,
                                            const spliceRecord* layout) {
  const bool uploaded = uploadPicture(mImage.getPixels(), mMaskImage.getPixels(), mImage.getWidth(),
                                      mImage.getHeight(), spliceAllowed, layout);
  mImage.freePixels();
  mMaskImage.freePixels();
  return uploaded;
}

template <class Traits>
bool KGraphicD3DBase<Traits>::makePictureFromPixels(const std::uint32_t* pixels, std::int32_t width,
                                                    std::int32_t height, bool trueColor, bool alpha,
                                                    std::int32_t spliceAllowed,
                                                    const spliceRecord* layout) {
  if (!pixels || width <= 0 || height <= 0) return false;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const bool ownBuffer = pointsIntoOwnBuffers(pixels);
  if (ownBuffer) {
    // Copied out first: the copy may be the source.
    std::vector<std::uint32_t> copy(pixels, pixels + count);
    mPixelCopy.swap(copy);
  } else if (mPixelCopy.size() == count) {
    std::copy(pixels, pixels + count, mPixelCopy.begin());
  } else {
    mPixelCopy.assign(pixels, pixels + count);
  }
  mPixelCopyWidth = width;
  mPixelCopyHeight = height;
  mCallerPixels = nullptr;
  if (!waitForDevice()) return false;
  mWidth = static_cast<float>(width);
  mHeight = static_cast<float>(height);
  mTrueColor = trueColor;
  mUseAlpha = alpha;
  if (!uploadPicture(mPixelCopy.data(), nullptr, width, height, spliceAllowed, layout))
    return false;
  if (!ownBuffer) mCallerPixels = pixels;
  return true;
}

template <class Traits>
bool KGraphicD3DBase<Traits>::reloadPicture() {
  if (!mCallerPixels || mPixelCopy.empty()) return false;
  std::copy(mCallerPixels, mCallerPixels + mPixelCopy.size(), mPixelCopy.begin());
  spliceRecord layout[kMaxPieces + 1] = {};
  std::copy(mPieces, mPieces + mPieceCount, layout);
  return uploadPicture(mPixelCopy.data(), nullptr, mPixelCopyWidth, mPixelCopyHeight,
                       mPieceCount != 0 ? 1 : 0, layout);
}

// Touches nothing but the picture: step 1 runs it on the loading thread, where the runtime
// defers what a Release frees to the device's thread.
template <class Traits>
void KGraphicD3DBase<Traits>::freePicture() {
  if (mTargetSurface) {
    if (mTargetDepthSurface) mTargetDepthSurface->Release();
    mTargetDepthSurface = nullptr;
    mTargetContentsLost = true;
    mTargetSurface->Release();
    mTargetSurface = nullptr;
  }
  for (std::int32_t i = 0; i < mTextureCount; ++i) releaseTexture(i);
  mTextureCount = 0;
  mPieceCount = 0;
  mMaskImage.freePixels();
  mImage.freePixels();
}

template <class Traits>
void KGraphicD3DBase<Traits>::forgetPixelCopy() {
  std::vector<std::uint32_t>().swap(mPixelCopy);
  mPixelCopyWidth = mPixelCopyHeight = 0;
  mCallerPixels = nullptr;
}

template <class Traits>
bool KGraphicD3DBase<Traits>::pointsIntoOwnBuffers(const std::uint32_t* pixels) const {
  const auto area = [](const KImage& image) {
    return static_cast<std::size_t>(std::max(image.getWidth(), 0)) *
           static_cast<std::size_t>(std::max(image.getHeight(), 0));
  };
  return d3dtextures::pointsInto(pixels, mPixelCopy.data(), mPixelCopy.size()) ||
         d3dtextures::pointsInto(pixels, mImage.getPixels(), area(mImage)) ||
         d3dtextures::pointsInto(pixels, mMaskImage.getPixels(), area(mMaskImage));
}

// Textures ---------------------------------------------------------------------------------------

template <class Traits>
D3DFORMAT KGraphicD3DBase<Traits>::chooseTextureFormat(bool asRenderTarget) const {
  const Window* window = Module::pictureWindow;
  const auto supported = [&](D3DFORMAT format) {
    const std::int32_t index = d3dtextures::formatIndex(format);
    if (!window || index < 0) return false;
    return asRenderTarget ? window->mRenderTargetFormatSupported[index]
                          : window->mTextureFormatSupported[index];
  };
  if (mTrueColor && mUseAlpha && supported(D3DFMT_A8R8G8B8)) return D3DFMT_A8R8G8B8;
  if (mTrueColor && !mUseAlpha) {
    if (supported(D3DFMT_R8G8B8)) return D3DFMT_R8G8B8;
    if (supported(D3DFMT_X8R8G8B8)) return D3DFMT_X8R8G8B8;
  }
  if (mUseAlpha)
    return mOneBitAlphaPreferred && supported(D3DFMT_A1R5G5B5) ? D3DFMT_A1R5G5B5 : D3DFMT_A4R4G4B4;
  return supported(D3DFMT_R5G6B5) ? D3DFMT_R5G6B5 : D3DFMT_X1R5G5B5;
}

template <class Traits>
bool KGraphicD3DBase<Traits>::createPictureTexture(std::int32_t index, std::int64_t width,
                                                   std::int64_t height, bool asRenderTarget,
                                                   UINT levels) {
  if (index < 0 || index >= kMaxTextures) return false;
  if (asRenderTarget) return createRenderTargetTexture(index, width, height, levels);
  const D3DFORMAT format = chooseTextureFormat(false);
  Texture*& slot = mTextures[index];
  if (slot && mTextureFormats[index] == format &&
      mTextureWidths[index] == static_cast<float>(width) &&
      mTextureHeights[index] == static_cast<float>(height) && slot->GetLevelCount() == levels)
    return true;
  releaseTexture(index);

  Device* device = Module::pictureDevice;
  const Window* window = Module::pictureWindow;
  if (!device || !window || width <= 0 || height <= 0) return false;
  const std::int64_t maxWidth =
      window->mMaxTextureWidth > 0 ? window->mMaxTextureWidth : d3dtextures::kMaxTextureEdge;
  const std::int64_t maxHeight =
      window->mMaxTextureHeight > 0 ? window->mMaxTextureHeight : d3dtextures::kMaxTextureEdge;
  if (width > std::min(maxWidth, d3dtextures::kMaxTextureEdge) ||
      height > std::min(maxHeight, d3dtextures::kMaxTextureEdge))
    return false;
  Texture* texture = nullptr;
  if (Traits::createTexture(device, static_cast<UINT>(width), static_cast<UINT>(height), levels, 0,
                            format, D3DPOOL_MANAGED, &texture) != D3D_OK ||
      !texture)
    return false;
  D3DLOCKED_RECT locked{};
  if (texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD) == D3D_OK) {
    std::memset(locked.pBits, 0, static_cast<std::size_t>(locked.Pitch) * height);
    texture->UnlockRect(0);
  }
  slot = texture;
  mTextureFormats[index] = format;
  return true;
}

template <class Traits>
void KGraphicD3DBase<Traits>::releaseTexture(std::int32_t index) {
  if (mTextures[index]) mTextures[index]->Release();
  mTextures[index] = nullptr;
  mTextureFormats[index] = -1;
}

// Upload -----------------------------------------------------------------------------------------

template <class Traits>
bool KGraphicD3DBase<Traits>::uploadPicture(const std::uint32_t* pixels, const std::uint32_t* mask,
                                            std::int32_t width, std::int32_t height,
                                            std::int32_t spliceAllowed,
                                            const spliceRecord* layout) {
  if (!pixels || width <= 0 || height <= 0) return false;
  if (spliceAllowed != 0) {
    spliceRecord pieces[kMaxPieces];
    std::int32_t count = 0;
    if (layout) {
      while (count < kMaxPieces && layout[count].x1 < layout[count].x2) {
        // Texture 31 is outside every layout.
        if (layout[count].texture < 0 || layout[count].texture >= kMaxTextures - 1) return false;
        pieces[count] = layout[count];
        ++count;
      }
    } else {
      count = splitTexture(width, height, pieces);
    }
    if (count > 0) {
      std::copy(pieces, pieces + count, mPieces);
      mPieceCount = count;
      uploadPieces(pixels, mask, width, height);
      return true;
    }
  }
  mPieceCount = 0;
  uploadWhole(pixels, mask, width, height);
  return true;
}

template <class Traits>
void KGraphicD3DBase<Traits>::uploadPieces(const std::uint32_t* pixels, const std::uint32_t* mask,
                                           std::int32_t width, std::int32_t height) {
  using namespace d3dtextures;
  std::int32_t count = 0;
  std::int64_t neededWidth[kMaxTextures] = {};
  std::int64_t neededHeight[kMaxTextures] = {};
  for (std::int32_t i = 0; i < mPieceCount; ++i) {
    const spliceRecord& piece = mPieces[i];
    const std::int32_t t = piece.texture;
    if (t < 0 || t >= kMaxTextures) continue;
    count = std::max(count, t + 1);
    neededWidth[t] = std::max(neededWidth[t], wholePixels(piece.x2 - piece.x1 + piece.tx));
    neededHeight[t] = std::max(neededHeight[t], wholePixels(piece.y2 - piece.y1 + piece.ty));
  }
  const bool nonSquare = Module::pictureWindow && Module::pictureWindow->mNonSquareTextures;
  for (std::int32_t i = count; i < mTextureCount; ++i) releaseTexture(i);
  mTextureCount = count;

  for (std::int32_t t = 0; t < count; ++t) {
    std::int64_t textureWidth;
    std::int64_t textureHeight;
    if (nonSquare) {
      textureWidth = std::max(nextPowerOfTwo(neededWidth[t]), kMinPieceTextureSize);
      textureHeight = std::max(nextPowerOfTwo(neededHeight[t]), kMinPieceTextureSize);
      warnAboutSize(textureWidth, textureHeight);
    } else {
      textureWidth = textureHeight =
          std::max(nextPowerOfTwo(std::max(neededWidth[t], neededHeight[t])), kMinPieceTextureSize);
    }
    const bool created = createPictureTexture(t, textureWidth, textureHeight, false, 1);
    if (!created) engineLog("Texture creation error");
    mTextureWidths[t] = static_cast<float>(textureWidth);
    mTextureHeights[t] = static_cast<float>(textureHeight);
    if (!created) continue;
    for (std::int32_t i = 0; i < mPieceCount; ++i) {
      const spliceRecord& piece = mPieces[i];
      if (piece.texture != t) continue;
      const auto whole = [](float value) {
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(wholePixels(value), INT32_MIN / 2, INT32_MAX / 2));
      };
      copyRect(pixels, mask, width, height, mTextures[t], whole(piece.x1), whole(piece.y1),
               whole(piece.x2), whole(piece.y2), whole(piece.tx), whole(piece.ty), 0);
    }
  }
}

template <class Traits>
void KGraphicD3DBase<Traits>::uploadWhole(const std::uint32_t* pixels, const std::uint32_t* mask,
                                          std::int32_t width, std::int32_t height) {
  using namespace d3dtextures;
  std::int64_t textureWidth;
  std::int64_t textureHeight;
  const bool nonSquare = Module::pictureWindow && Module::pictureWindow->mNonSquareTextures;
  if (nonSquare && !mMipmapping) {
    textureWidth = nextPowerOfTwo(width);
    textureHeight = nextPowerOfTwo(height);
    warnAboutSize(textureWidth, textureHeight);
  } else {
    textureWidth = textureHeight = nextPowerOfTwo(std::max(width, height));
  }
  for (std::int32_t i = 1; i < mTextureCount; ++i) releaseTexture(i);
  mTextureCount = 1;
  const UINT levels = mMipmapping ? mipLevels(textureWidth) : 1;
  const bool created = createPictureTexture(0, textureWidth, textureHeight, false, levels);
  mTextureWidths[0] = static_cast<float>(textureWidth);
  mTextureHeights[0] = static_cast<float>(textureHeight);
  if (!created) {
    if (!mMipmapping || Traits::kLogsMipTextureFailure) engineLog("Texture creation error");
    return;
  }
  if (!mMipmapping) {
    copyRect(pixels, mask, width, height, mTextures[0], 0, 0, width, height, 0, 0, 0);
    return;
  }

  // Each level gets the picture halved from the one before.
  const bool withMask = mask && mUseAlpha;
  const auto copyOf = [width, height](KImage& image, const std::uint32_t* source) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    auto* copy = static_cast<std::uint32_t*>(std::malloc(count * sizeof(std::uint32_t)));
    if (copy) std::memcpy(copy, source, count * sizeof(std::uint32_t));
    image.setPixels(width, height, true, copy);
    return copy != nullptr;
  };
  KImage picture;
  KImage maskPicture;
  if (!copyOf(picture, pixels) || (withMask && !copyOf(maskPicture, mask))) return;
  std::int32_t levelWidth = width;
  std::int32_t levelHeight = height;
  for (UINT level = 0; level < levels; ++level) {
    copyRect(picture.getPixels(), withMask ? maskPicture.getPixels() : nullptr, levelWidth,
             levelHeight, mTextures[0], 0, 0, levelWidth, levelHeight, 0, 0, level);
    if (level + 1 == levels) break;
    levelWidth /= 2;
    levelHeight /= 2;
    // A picture halved to nothing leaves the smaller levels clear.
    if (levelWidth <= 0 || levelHeight <= 0) break;
    picture.resample(levelWidth, levelHeight);
    if (withMask) maskPicture.resample(levelWidth, levelHeight);
  }
}

template <class Traits>
void KGraphicD3DBase<Traits>::copyRect(const std::uint32_t* pixels, const std::uint32_t* mask,
                                       std::int32_t width, std::int32_t height, Texture* texture,
                                       std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                       std::int32_t y2, std::int32_t destX, std::int32_t destY,
                                       UINT level) {
  // Cut to the picture; the part kept stays where it lay in the texture.
  if (x1 < 0) destX -= x1, x1 = 0;
  if (y1 < 0) destY -= y1, y1 = 0;
  x2 = std::min(x2, width);
  y2 = std::min(y2, height);
  if (x2 <= x1 || y2 <= y1 || !texture) return;
  preparePixels(pixels, mask && mUseAlpha ? mask : nullptr, width, height, texture, x1, y1, x2, y2,
                destX, destY, level);
}

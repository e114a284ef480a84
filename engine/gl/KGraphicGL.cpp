/*
 * Turns pictures from files, memory or raw pixels into OpenGL textures and keeps the settings they
 * are drawn with. A load can be split: step 1 decodes into mDecoded, step 2 uploads what was
 * decoded and drops it, and step 0 does both. uploadPicture, which belongs on the drawing thread,
 * chooses between one texture and several spliced ones; either way copyToBuffer fills a buffer of
 * the texture's size and defineTexture sends it. Filter and wrap settings only mark the textures
 * as dirty, while the colour key and the alpha flag act during the upload.
 */
#include "engine/gl/KGraphicGL.h"

#include <GL/glext.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/gl/GLDrawSupport.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLWindowLink.h"
#include "engine/graphics/KClip.h"
#include "engine/graphics/KTransparentTexels.h"

namespace {

constexpr std::int32_t kMaxWarnedTextureSize = 2048;
constexpr std::int32_t kMinSplicedTextureSize = 64;

using gldraw::nextPowerOfTwo;

// Without a window no capability is claimed, so uploads fall back to square textures.
GLWindowLink::Capabilities capabilities() {
  GLWindowLink* window = GLStateCache::instance().mWindow;
  return window ? window->glCapabilities() : GLWindowLink::Capabilities{};
}

// Decodes a file's bytes by the kind its name gives.
bool decodeNamed(KImage& image, const char* name, const unsigned char* bytes,
                 std::int32_t byteCount) {
  return name && bytes && byteCount > 0 &&
         image.decode(KImage::getKindFromName(name), bytes, static_cast<std::uint32_t>(byteCount));
}

void warnAboutSize(std::int64_t width, std::int64_t height) {
  if (width > kMaxWarnedTextureSize || height > kMaxWarnedTextureSize)
    engineLog("Warning! Texture size more than 2048.");
}

// Indexed by the number given to setBlendFactors, so the order matters: 4 and 5 select
// GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA, the usual blending.
constexpr GLint kBlendFactors[] = {GL_ZERO,
                                   GL_ONE,
                                   GL_DST_COLOR,
                                   GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_ALPHA,
                                   GL_DST_ALPHA,
                                   GL_ONE_MINUS_DST_ALPHA,
                                   GL_SRC_ALPHA_SATURATE,
                                   GL_SRC_COLOR,
                                   GL_ONE_MINUS_SRC_COLOR};
constexpr std::int32_t kBlendFactorCount = sizeof(kBlendFactors) / sizeof(kBlendFactors[0]);

}  // namespace

KGraphicGL::KGraphicGL() { KList<KGraphicGL>::instance().append(this); }

// The kept pixels belong to whoever passed them to makePictureFromPixels and are not freed here.
// Leaving the list keeps freeAllPictures from reaching a destroyed picture.
KGraphicGL::~KGraphicGL() {
  freePicture();
  mWidth = 0.0f;
  mHeight = 0.0f;
  mKeptPixels = nullptr;
  KList<KGraphicGL>::instance().remove(this);
}

void KGraphicGL::freeAllPictures() {
  KList<KGraphicGL>::instance().forEach([](KGraphicGL* picture) { picture->freePicture(); });
}

// Settings ---------------------------------------------------------------------------------------

void KGraphicGL::setColorKey(bool on, std::uint8_t first, std::uint8_t second, std::uint8_t third) {
  mColorKeyOn = on;
  // Packs first into bits 16 to 23, second into 8 to 15 and third into 0 to 7: 255, 0, 255 gives
  // 0xFF00FF. The key is read in copyToBuffer, so a change shows at the next upload.
  mColorKey = on ? (std::uint32_t{first} << 16 | std::uint32_t{second} << 8 | third) : 0;
}

void KGraphicGL::setOneBitAlpha(bool oneBitAlpha) { mOneBitAlpha = oneBitAlpha; }

void KGraphicGL::setMipmapping(bool mipmapping) {
  if (mipmapping == mMipmapping) return;
  mMipmapping = mipmapping;
  // The filter moves to its partner: GL_LINEAR pairs with GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST with
  // GL_LINEAR_MIPMAP_NEAREST. setTextureFiltering uses the same pairs, and the two must stay in
  // step. The smaller levels are made in uploadSingle, so mipmapping has to be chosen before the
  // upload.
  if (mipmapping) {
    if (mFilter == GL_LINEAR)
      mFilter = GL_LINEAR_MIPMAP_LINEAR;
    else if (mFilter == GL_NEAREST)
      mFilter = GL_LINEAR_MIPMAP_NEAREST;
  } else {
    if (mFilter == GL_LINEAR_MIPMAP_LINEAR)
      mFilter = GL_LINEAR;
    else if (mFilter == GL_LINEAR_MIPMAP_NEAREST)
      mFilter = GL_NEAREST;
  }
  for (Texture& t : mTextures) t.filterDirty = true;
}

void KGraphicGL::setTextureFiltering(bool smooth) {
  if (smooth)
    mFilter = mMipmapping ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
  else
    mFilter = mMipmapping ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST;
  for (Texture& t : mTextures) t.filterDirty = true;
}

void KGraphicGL::setAlphaMode(KAlphaMode mode) {
  switch (mode) {
    case 0:
    case 4:
      // Adds to the background: colour 1 at alpha 0.5 over 0.25 gives 0.75.
      mBlendSource = GL_SRC_ALPHA, mBlendDestination = GL_ONE;
      break;
    case 1:
      mBlendSource = GL_SRC_ALPHA, mBlendDestination = GL_ONE_MINUS_SRC_ALPHA;
      break;
    case 2:
      // Suits colours that are already multiplied by their alpha.
      mBlendSource = GL_ONE, mBlendDestination = GL_ONE_MINUS_SRC_ALPHA;
      break;
    case 3:
      // Drops the source colour and darkens the background by the source alpha: an alpha of 0.25
      // leaves 0.75 of it.
      mBlendSource = GL_ZERO, mBlendDestination = GL_ONE_MINUS_SRC_ALPHA;
      break;
    case 5:
      // Multiplies the background by the source colour, so white leaves it unchanged.
      mBlendSource = GL_ZERO, mBlendDestination = GL_SRC_COLOR;
      break;
    default:
      break;
  }
}

void KGraphicGL::setBlendFactors(KBlendFactor source, KBlendFactor destination) {
  // A number outside the table falls back to GL_SRC_ALPHA and GL_ONE, the same pair as alpha mode
  // 0.
  mBlendSource = (source >= 0 && source < kBlendFactorCount) ? kBlendFactors[source] : GL_SRC_ALPHA;
  mBlendDestination =
      (destination >= 0 && destination < kBlendFactorCount) ? kBlendFactors[destination] : GL_ONE;
}

void KGraphicGL::setTextureWrap(KTextureWrap wrap) {
  switch (wrap) {
    case 0:
      mWrap = GL_CLAMP_TO_EDGE;
      break;
    case 1:
      mWrap = GL_REPEAT;
      break;
    case 2:
      mWrap = GL_MIRRORED_REPEAT;
      break;
    default:
      // An unknown wrap keeps the old setting and leaves the textures unmarked.
      return;
  }
  for (Texture& t : mTextures) t.wrapDirty = true;
}

void KGraphicGL::setBlitColor(float red, float green, float blue, float alpha) {
  const float values[4] = {red, green, blue, alpha};
  // Decided after clamping: an alpha of 0.5 alone makes the picture tinted, while 1.5 becomes 1
  // and does not. KBatchGL reads the blit colour of a tinted picture and takes white otherwise.
  mTinted = false;
  for (int i = 0; i < 4; ++i) {
    mBlitColor[i] = std::clamp(values[i], 0.0f, 1.0f);
    if (mBlitColor[i] < 1.0f) mTinted = true;
  }
}

float KGraphicGL::getWidth() { return mWidth; }
float KGraphicGL::getHeight() { return mHeight; }
float KGraphicGL::getTextureWidth() { return mTextures[0].width; }
float KGraphicGL::getTextureHeight() { return mTextures[0].height; }

float KGraphicGL::getTexCoordScaleU() {
  // GL_TEXTURE_2D coordinates run from 0 to 1 across the texture, so texels are divided by its
  // width. A rectangle texture is addressed in texels, hence 1. The first texture answers for the
  // whole picture.
  return mTextures[0].target == GL_TEXTURE_2D ? mTextures[0].width : 1.0f;
}

float KGraphicGL::getTexCoordScaleV() {
  return mTextures[0].target == GL_TEXTURE_2D ? mTextures[0].height : 1.0f;
}

bool KGraphicGL::isSpliced() { return mSpliceCount != 0; }

// Loading
// ------------------------------------------------------------------------------------------

bool KGraphicGL::loadPicture(const char* fileName, bool trueColor, bool alpha,
                             std::int32_t spliceAllowed, std::int32_t step,
                             const spliceRecord* layout) {
  if (step < 0 || step > 2) return false;
  // Step 2 works on the pixels that step 1 left in mDecoded, so the file is not read again.
  if (step == 2)
    return loadPictureFromMemory(fileName, nullptr, 0, trueColor, alpha, spliceAllowed, step,
                                 layout);
  unsigned char* bytes = nullptr;
  std::size_t size = 0;
  if (!fileName || !KResource::loadFile(fileName, &bytes, &size)) return false;
  // The size is passed on as a signed 32-bit number, so a larger file is refused. The bytes are
  // freed here whatever the outcome.
  const bool ok =
      size <= 0x7FFFFFFF && loadPictureFromMemory(fileName, bytes, static_cast<std::int32_t>(size),
                                                  trueColor, alpha, spliceAllowed, step, layout);
  std::free(bytes);
  return ok;
}

bool KGraphicGL::loadPictureFromMemory(const char* name, const unsigned char* bytes,
                                       std::int32_t byteCount, bool trueColor, bool alpha,
                                       std::int32_t spliceAllowed, std::int32_t step,
                                       const spliceRecord* layout) {
  if (step < 0 || step > 2) return false;
  if (step != 2) {
    // Runs before the decoding, so a failed load leaves the picture without textures instead of
    // with its old ones.
    freePicture();
    if (!decodeNamed(mDecoded, name, bytes, byteCount)) {
      mDecoded.freePixels();
      return false;
    }
    // Stored by the decoding step; a later step 2 uses these and ignores the trueColor and alpha
    // it is given.
    mTrueColor = trueColor;
    mAlpha = alpha;
    mWidth = static_cast<float>(mDecoded.getWidth());
    mHeight = static_cast<float>(mDecoded.getHeight());
    if (step == 1) return true;
  }
  // An upload step without decoded pixels has nothing to send.
  if (!mDecoded.getPixels()) return false;
  // With no alpha in the file, no mask and no colour key, nothing could become transparent, so the
  // texture gets an RGB format and copyToBuffer copies whole rows.
  if (!mDecoded.hasAlpha() && !mDecodedMask.hasAlpha() && !mColorKeyOn) mAlpha = false;
  uploadPicture(mDecoded.getPixels(), mDecodedMask.getPixels(), mDecoded.getWidth(),
                mDecoded.getHeight(), spliceAllowed, layout);
  mDecoded.freePixels();
  mDecodedMask.freePixels();
  return true;
}

bool KGraphicGL::loadPictureWithMask(const char* fileName, const char* maskFileName, bool trueColor,
                                     std::int32_t spliceAllowed, std::int32_t step,
                                     const spliceRecord* layout) {
  if (step < 0 || step > 2) return false;
  if (step == 2)
    return loadPictureWithMaskFromMemory(fileName, nullptr, 0, maskFileName, nullptr, 0, trueColor,
                                         spliceAllowed, step, layout);
  unsigned char* bytes = nullptr;
  std::size_t size = 0;
  if (!fileName || !maskFileName || !KResource::loadFile(fileName, &bytes, &size)) return false;
  unsigned char* maskBytes = nullptr;
  std::size_t maskSize = 0;
  if (!KResource::loadFile(maskFileName, &maskBytes, &maskSize)) {
    // The first file is already in memory and has to be freed when the second cannot be read.
    std::free(bytes);
    return false;
  }
  const bool ok = size <= 0x7FFFFFFF && maskSize <= 0x7FFFFFFF &&
                  loadPictureWithMaskFromMemory(
                      fileName, bytes, static_cast<std::int32_t>(size), maskFileName, maskBytes,
                      static_cast<std::int32_t>(maskSize), trueColor, spliceAllowed, step, layout);
  std::free(bytes);
  std::free(maskBytes);
  return ok;
}

bool KGraphicGL::loadPictureWithMaskFromMemory(const char* name, const unsigned char* bytes,
                                               std::int32_t byteCount, const char* maskName,
                                               const unsigned char* maskBytes,
                                               std::int32_t maskByteCount, bool trueColor,
                                               std::int32_t spliceAllowed, std::int32_t step,
                                               const spliceRecord* layout) {
  if (step < 0 || step > 2) return false;
  if (step != 2) {
    freePicture();
    if (!decodeNamed(mDecoded, name, bytes, byteCount)) {
      mDecoded.freePixels();
      return false;
    }
    // The mask's green channel becomes the alpha of the pixel at the same place.
    if (!decodeNamed(mDecodedMask, maskName, maskBytes, maskByteCount) ||
        mDecodedMask.getWidth() != mDecoded.getWidth() ||
        mDecodedMask.getHeight() != mDecoded.getHeight()) {
      // A mask of another size fails the load, because copyToBuffer reads both images with the
      // picture's width and height: a picture of 64 by 32 needs a mask of 64 by 32.
      mDecoded.freePixels();
      mDecodedMask.freePixels();
      return false;
    }
    mTrueColor = trueColor;
    mAlpha = true;
    mWidth = static_cast<float>(mDecoded.getWidth());
    mHeight = static_cast<float>(mDecoded.getHeight());
    if (step == 1) return true;
  }
  if (!mDecoded.getPixels() || !mDecodedMask.getPixels()) return false;
  uploadPicture(mDecoded.getPixels(), mDecodedMask.getPixels(), mDecoded.getWidth(),
                mDecoded.getHeight(), spliceAllowed, layout);
  mDecoded.freePixels();
  mDecodedMask.freePixels();
  return true;
}

bool KGraphicGL::makePictureFromPixels(const std::uint32_t* pixels, std::int32_t width,
                                       std::int32_t height, bool trueColor, bool alpha,
                                       std::int32_t spliceAllowed, const spliceRecord* layout) {
  if (!pixels || width <= 0 || height <= 0) return false;
  mWidth = static_cast<float>(width);
  mHeight = static_cast<float>(height);
  mTrueColor = trueColor;
  mAlpha = alpha;
  uploadPicture(pixels, nullptr, width, height, spliceAllowed, layout);
  // Only the pointer is kept, not a copy, so the caller's array must still exist whenever
  // reloadPicture is called.
  mKeptPixels = pixels;
  return true;
}

bool KGraphicGL::reloadPicture() {
  if (!mKeptPixels) return false;
  // uploadPicture rewrites mSplices while it reads the layout, and it stops at a record whose x2
  // is not above x1. Hence a copy, with one zeroed record more than can be filled, so that stale
  // records behind mSpliceCount are not picked up.
  spliceRecord layout[kMaxSpliceRecords + 1] = {};
  std::memcpy(layout, mSplices, sizeof(spliceRecord) * static_cast<std::size_t>(mSpliceCount));
  uploadPicture(mKeptPixels, nullptr, static_cast<std::int32_t>(mWidth),
                static_cast<std::int32_t>(mHeight), mSpliceCount != 0 ? 1 : 0, layout);
  return true;
}

void KGraphicGL::freePicture() {
  // A picture with nothing on the card (say one the loading thread is decoding) touches no
  // drawing state: that belongs to the drawing thread.
  if (mTextureCount > 0 || mPbuffer || mPbufferContext) {
    GLStateCache& cache = GLStateCache::instance();
    // Queued blits may still use these textures, so they are drawn before the names are deleted.
    cache.flushBlits();
    releaseRenderTarget();
    for (std::int32_t i = 0; i < mTextureCount; ++i) {
      if (mTextures[i].name != -1 && mTextures[i].name == cache.mBoundTexture)
        cache.forgetBoundTexture();
      deleteTexture(i);
    }
  }
  mTextureCount = 0;
  mSpliceCount = 0;
  mDecodedMask.freePixels();
  mDecoded.freePixels();
}

// Upload
// -------------------------------------------------------------------------------------------

GLint KGraphicGL::internalFormat() const {
  // GL_RGBA8 and GL_RGB8 ask for 8 bits a channel; the unsized formats leave the depth to the
  // driver.
  if (mAlpha) return mTrueColor ? GL_RGBA8 : GL_RGBA;
  return mTrueColor ? GL_RGB8 : GL_RGB;
}

void KGraphicGL::deleteTexture(std::int32_t index) {
  Texture& t = mTextures[index];
  if (t.name != -1) {
    GLStateCache& cache = GLStateCache::instance();
    // OpenGL may give the same name to a later texture, and a cache still holding it would take
    // that one for already bound.
    if (t.name == cache.mBoundTexture) cache.forgetBoundTexture();
    const GLuint name = static_cast<GLuint>(t.name);
    glDeleteTextures(1, &name);
  }
  t.name = -1;
  t.internalFormat = -1;
  // A size of 1 instead of 0 keeps the texture coordinate divisors usable while there is no
  // texture.
  t.width = 1.0f;
  t.height = 1.0f;
}

void KGraphicGL::uploadPicture(const std::uint32_t* pixels, const std::uint32_t* mask,
                               std::int32_t width, std::int32_t height, std::int32_t spliceAllowed,
                               const spliceRecord* layout) {
  // Pictures decoded on another thread are uploaded by the drawing thread.
  assert(KMiscTools::isDrawingThread());
  // Blits queued with the old contents are drawn with them.
  GLStateCache::instance().flushBlits();
  bool spliced = false;
  if (spliceAllowed != 0) {
    if (layout) {
      mSpliceCount = 0;
      while (mSpliceCount < kMaxSpliceRecords &&
             layout[mSpliceCount].x2 > layout[mSpliceCount].x1) {
        mSplices[mSpliceCount] = layout[mSpliceCount];
        ++mSpliceCount;
      }
      spliced = true;
    } else {
      // A count of 0 from splitTexture means no splicing, and the picture goes to uploadSingle.
      mSpliceCount = splitTexture(width, height, mSplices);
      spliced = mSpliceCount != 0;
    }
  } else {
    mSpliceCount = 0;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (spliced)
    uploadSpliced(pixels, mask, width, height);
  else
    uploadSingle(pixels, mask, width, height);

  // defineTexture calls glBindTexture directly, so what the cache remembers as bound is out of
  // date.
  GLStateCache::instance().forgetBoundTexture();
}

void KGraphicGL::uploadSingle(const std::uint32_t* pixels, const std::uint32_t* mask,
                              std::int32_t width, std::int32_t height) {
  std::int64_t textureWidth;
  std::int64_t textureHeight;
  GLenum target = GL_TEXTURE_2D;
  // Rectangle textures have no mipmap levels, so a mipmapped picture takes the square path. A
  // picture of 200 by 100 becomes a rectangle texture of 256 by 128 here, but a GL_TEXTURE_2D of
  // 256 by 256 below.
  if (capabilities().nonSquareTextures && !mMipmapping) {
    textureWidth = nextPowerOfTwo(width);
    textureHeight = nextPowerOfTwo(height);
    warnAboutSize(textureWidth, textureHeight);
    if (textureWidth != textureHeight) target = GL_TEXTURE_RECTANGLE_ARB;
  } else {
    textureWidth = textureHeight = nextPowerOfTwo(std::max(width, height));
  }
  // Textures left from an earlier spliced upload go; number 0 stays, so that defineTexture can
  // reuse it.
  for (std::int32_t i = 1; i < mTextureCount; ++i) deleteTexture(i);
  mTextureCount = 1;

  const std::int32_t tw = static_cast<std::int32_t>(textureWidth);
  const std::int32_t th = static_cast<std::int32_t>(textureHeight);
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(textureWidth) * textureHeight, 0);
  copyToBuffer(pixels, mask, width, height, buffer.data(), tw, th, 0, 0, width, height, 0, 0);
  // With both targets enabled OpenGL would use the rectangle one, so both are switched off before
  // the chosen one goes on.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  glEnable(target);
  const bool reused = defineTexture(0, target, internalFormat(), tw, th, buffer.data());
  if (!mMipmapping || reused || target != GL_TEXTURE_2D) return;

  // Further levels: the picture halved again and again until the level of side 1.
  KImage picture;
  KImage maskPicture;
  // The levels are made by resampling an image in place, so this works on copies and the caller's
  // pixels stay as they are.
  const auto copyOf = [](KImage& image, const std::uint32_t* source, std::int32_t w,
                         std::int32_t h) {
    const std::size_t bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(w) * h;
    auto* copy = static_cast<std::uint32_t*>(std::malloc(bytes));
    if (copy) std::memcpy(copy, source, bytes);
    image.setPixels(w, h, true, copy);
    return copy != nullptr;
  };
  if (!copyOf(picture, pixels, width, height)) return;
  if (mask && !copyOf(maskPicture, mask, width, height)) return;
  std::int32_t side = tw;
  // A texture of side 256 gets levels 1 to 8, with sides from 128 down to 1. The picture is halved
  // along with the side, 200 to 100 in the first round, so it covers about the same share of each
  // level and the texture coordinates still fit.
  for (GLint level = 1; side > 1; ++level) {
    picture.resample(picture.getWidth() / 2, picture.getHeight() / 2);
    if (mask) maskPicture.resample(maskPicture.getWidth() / 2, maskPicture.getHeight() / 2);
    side /= 2;
    // The buffer is reused with rows of the new side, so the previous level is wiped from the part
    // now in use.
    std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(side) * side, 0u);
    copyToBuffer(picture.getPixels(), mask ? maskPicture.getPixels() : nullptr, picture.getWidth(),
                 picture.getHeight(), buffer.data(), side, side, 0, 0, picture.getWidth(),
                 picture.getHeight(), 0, 0);
    glTexImage2D(GL_TEXTURE_2D, level, internalFormat(), side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 buffer.data());
  }
}

void KGraphicGL::uploadSpliced(const std::uint32_t* pixels, const std::uint32_t* mask,
                               std::int32_t width, std::int32_t height) {
  std::int32_t count = 0;
  std::int32_t extentWidth[kMaxPictureTextures] = {};
  std::int32_t extentHeight[kMaxPictureTextures] = {};
  for (std::int32_t i = 0; i < mSpliceCount; ++i) {
    const spliceRecord& r = mSplices[i];
    if (r.texture < 0 || r.texture >= kMaxPictureTextures) continue;
    count = std::max(count, r.texture + 1);
    // Measures how far the pieces reach into their texture: one from x 512 to 600 placed at tx 0
    // needs 88 columns, which become 128 below. The piece that reaches furthest decides.
    extentWidth[r.texture] =
        std::max(extentWidth[r.texture], static_cast<std::int32_t>(r.x2 - r.x1 + r.tx));
    extentHeight[r.texture] =
        std::max(extentHeight[r.texture], static_cast<std::int32_t>(r.y2 - r.y1 + r.ty));
  }
  const bool nonSquare = capabilities().nonSquareTextures;
  for (std::int32_t i = count; i < mTextureCount; ++i) deleteTexture(i);
  mTextureCount = count;

  std::vector<std::uint32_t> buffer;
  for (std::int32_t index = 0; index < count; ++index) {
    std::int64_t textureWidth;
    std::int64_t textureHeight;
    GLenum target = GL_TEXTURE_2D;
    if (nonSquare) {
      // Small pieces still get a side of 64: an extent of 20 rounds up to 32 and is then raised.
      textureWidth =
          std::max<std::int64_t>(nextPowerOfTwo(extentWidth[index]), kMinSplicedTextureSize);
      textureHeight =
          std::max<std::int64_t>(nextPowerOfTwo(extentHeight[index]), kMinSplicedTextureSize);
      warnAboutSize(textureWidth, textureHeight);
      if (textureWidth != textureHeight) target = GL_TEXTURE_RECTANGLE_ARB;
    } else {
      textureWidth = textureHeight =
          std::max<std::int64_t>(nextPowerOfTwo(std::max(extentWidth[index], extentHeight[index])),
                                 kMinSplicedTextureSize);
    }
    const std::int32_t tw = static_cast<std::int32_t>(textureWidth);
    const std::int32_t th = static_cast<std::int32_t>(textureHeight);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glEnable(target);
    buffer.assign(static_cast<std::size_t>(textureWidth) * textureHeight, 0);
    for (std::int32_t i = 0; i < mSpliceCount; ++i) {
      const spliceRecord& r = mSplices[i];
      // Several records may share one texture; their pieces are gathered in the buffer at their
      // own tx and ty and uploaded together.
      if (r.texture != index) continue;
      copyToBuffer(pixels, mask, width, height, buffer.data(), tw, th,
                   static_cast<std::int32_t>(r.x1), static_cast<std::int32_t>(r.y1),
                   static_cast<std::int32_t>(r.x2), static_cast<std::int32_t>(r.y2),
                   static_cast<std::int32_t>(r.tx), static_cast<std::int32_t>(r.ty));
    }
    defineTexture(index, target, internalFormat(), tw, th, buffer.data());
  }
}

bool KGraphicGL::defineTexture(std::int32_t index, GLenum target, GLint format, std::int32_t width,
                               std::int32_t height, const std::uint32_t* buffer) {
  Texture& t = mTextures[index];
  // With size, format and target unchanged, only the pixels are replaced and the texture keeps its
  // name. The result tells the caller whether this happened.
  if (t.name != -1 && t.width == static_cast<float>(width) &&
      t.height == static_cast<float>(height) && t.internalFormat == format && t.target == target) {
    glBindTexture(target, static_cast<GLuint>(t.name));
    t.filterDirty = true;
    t.wrapDirty = true;
    glTexSubImage2D(target, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    return true;
  }
  // Has to come before the fields are set, because deleteTexture puts the format back to -1 and
  // the size to 1.
  deleteTexture(index);
  t.target = target;
  t.internalFormat = format;
  t.width = static_cast<float>(width);
  t.height = static_cast<float>(height);
  t.filterDirty = true;
  t.wrapDirty = true;
  GLuint name = 0;
  glGenTextures(1, &name);
  t.name = static_cast<GLint>(name);
  glBindTexture(target, name);
  glTexImage2D(target, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
  return false;
}

// Copies the source rectangle to (tx, ty) in the buffer. With alpha, colour-keyed pixels become
// transparent and every transparent pixel takes the colour of an opaque neighbour, so that
// filtering at the picture's edges does not pull in black.
void KGraphicGL::copyToBuffer(const std::uint32_t* pixels, const std::uint32_t* mask,
                              std::int32_t width, std::int32_t height, std::uint32_t* buffer,
                              std::int32_t bufferWidth, std::int32_t bufferHeight, std::int32_t x1,
                              std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t tx,
                              std::int32_t ty) const {
  // Only what lies inside both the picture and the buffer is copied.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  // The right edge is the smallest of the rectangle's, the picture's and what the buffer has left:
  // in a buffer 256 wide, tx 200 leaves 56 columns, so an x1 of 0 allows an x2 of 56 at most.
  x2 = std::min({x2, width, x1 + bufferWidth - tx});
  y2 = std::min({y2, height, y1 + bufferHeight - ty});
  if (tx < 0 || ty < 0 || x2 <= x1 || y2 <= y1 || !pixels) return;

  const bool withMask = mask && mAlpha;
  for (std::int32_t y = y1; y < y2; ++y) {
    std::uint32_t* out = buffer + static_cast<std::size_t>(ty + y - y1) * bufferWidth + tx;
    const std::uint32_t* row =
        pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // Without alpha the mask and the colour key play no part, and the pixels are copied unchanged.
    if (!mAlpha) {
      std::memcpy(out, row + x1, sizeof(std::uint32_t) * static_cast<std::size_t>(x2 - x1));
      continue;
    }
    // The whole picture is passed along, not just this row, since an opaque neighbour can lie
    // above or below the pixel.
    for (std::int32_t x = x1; x < x2; ++x)
      out[x - x1] = transparenttexels::texelWithAlpha(pixels, withMask ? mask : nullptr, width,
                                                      height, x, y, mColorKeyOn, mColorKey);
  }
}

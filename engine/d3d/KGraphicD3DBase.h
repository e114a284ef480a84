// The Direct3D picture, written once for both runtimes over a traits type (see
// engine/d3d9/Direct3D9Traits.h): a rectangle of 32-bit pixels held in up to 32 managed textures,
// a small picture in one and a large one cut into pieces, or one render-target texture. The
// definitions are in the KGraphicD3D*.inl files beside this one (textures and loading, render
// targets, pixel transfer, drawing); each runtime's picture source includes them and
// instantiates the class for its traits. Every picture sits in its runtime's list
// (KList<Traits::Picture>), which the window's device walks go over oldest first.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/d3d/D3DDrawState.h"
#include "engine/d3d/D3DModule.h"
#include "engine/graphics/KGraphic.h"
#include "engine/graphics/KSplice.h"
#include "engine/images/KImage.h"
#include "platform/d3d/D3DCommon.h"

template <class Traits>
class KWindowD3DBase;
template <class Traits>
class KBatchD3DBase;

template <class Traits>
class KGraphicD3DBase : public KGraphic {
 public:
  using Module = D3DModule<Traits>;
  using Window = KWindowD3DBase<Traits>;
  using Device = typename Traits::Device;
  using Texture = typename Traits::Texture;
  using Surface = typename Traits::Surface;
  using Picture = typename Traits::Picture;

  static constexpr std::int32_t kMaxTextures = kMaxSpliceTextures;
  static constexpr std::int32_t kMaxPieces = kMaxSpliceRecords;
  // File names keep at most this many characters.
  static constexpr std::int32_t kMaxFileName = 259;
  // Initial drawing settings: point filter, source alpha over inverse source alpha, clamp.
  static constexpr DWORD kPointFilter = 1;
  static constexpr DWORD kSourceAlphaBlend = 5;
  static constexpr DWORD kInverseSourceAlphaBlend = 6;
  static constexpr DWORD kClampAddress = 3;
  // The wait for a lost device flips this many times at most, pausing this many milliseconds
  // between flips (a flip that waits for the window to come to the front counts once).
  static constexpr std::int32_t kDeviceWaitFlips = 400;
  static constexpr DWORD kDeviceWaitPause = 5;

  KGraphicD3DBase();
  ~KGraphicD3DBase() override;
  KGraphicD3DBase(const KGraphicD3DBase&) = delete;
  KGraphicD3DBase& operator=(const KGraphicD3DBase&) = delete;

  // Settings and loading (KGraphicD3DTextures.inl). Loaders take a step: 0 decodes and uploads,
  // 1 only decodes (on the loading thread: no device, no module state), 2 uploads what step 1
  // decoded.
  void setColorKey(bool on, std::uint8_t blue, std::uint8_t green, std::uint8_t red) override;
  void setOneBitAlpha(bool oneBitAlpha) override;
  void setMipmapping(bool mipmapping) override;
  bool loadPicture(const char* fileName, bool trueColor, bool alpha, std::int32_t spliceAllowed,
                   std::int32_t step, const spliceRecord* layout) override;
  bool loadPictureFromMemory(const char* name, const unsigned char* bytes, std::int32_t byteCount,
                             bool trueColor, bool alpha, std::int32_t spliceAllowed,
                             std::int32_t step, const spliceRecord* layout) override;
  bool loadPictureWithMask(const char* fileName, const char* maskFileName, bool trueColor,
                           std::int32_t spliceAllowed, std::int32_t step,
                           const spliceRecord* layout) override;
  bool loadPictureWithMaskFromMemory(const char* name, const unsigned char* bytes,
                                     std::int32_t byteCount, const char* maskName,
                                     const unsigned char* maskBytes, std::int32_t maskByteCount,
                                     bool trueColor, std::int32_t spliceAllowed, std::int32_t step,
                                     const spliceRecord* layout) override;
  bool makePictureFromPixels(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                             bool trueColor, bool alpha, std::int32_t spliceAllowed,
                             const spliceRecord* layout) override;
  bool reloadPicture() override;
  void freePicture() override;

  // Render targets (KGraphicD3DTarget.inl).
  bool makeRenderTarget(std::int32_t width, std::int32_t height, bool trueColor, bool alpha,
                        bool depthBuffer) override;
  void setRenderTargetFlag() override;
  void beginRenderToTarget() override;
  void endRenderToTarget() override;
  bool isRenderTargetLost() override;

  // Pixel transfer and saving (KGraphicD3DTransfer.inl); the filter is not read.
  bool grabBackBuffer(KPixelFilter filter, std::int32_t spliceAllowed,
                      const spliceRecord* layout) override;
  bool savePicture(const char* fileName, KImageKind imageKind) override;

  // Sizes, drawing settings and drawing (KGraphicD3DDraw.inl).
  float getWidth() override;
  float getHeight() override;
  float getTextureWidth() override;
  float getTextureHeight() override;
  float getTexCoordScaleU() override;
  float getTexCoordScaleV() override;
  bool isSpliced() override;
  void setTextureFiltering(bool smooth) override;
  void setAlphaMode(KAlphaMode mode) override;
  void setBlendFactors(KBlendFactor source, KBlendFactor destination) override;
  void setTextureWrap(KTextureWrap wrap) override;
  void setBlitColor(float red, float green, float blue, float alpha) override;
  void drawPixel(float x, float y, float red, float green, float blue, float alpha) override;
  void drawLine(float x1, float y1, float x2, float y2, float red, float green, float blue,
                float alpha) override;
  void fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue,
                float alpha) override;
  void fillQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                float red, float green, float blue, float alpha) override;
  void blitRect(float x1, float y1, float x2, float y2, std::int32_t destX, std::int32_t destY,
                bool flipX, bool flipY) override;
  void blitRectFx(float x1, float y1, float x2, float y2, std::int32_t destX, std::int32_t destY,
                  float angle, float zoom, bool flipX, bool flipY, float pivotX,
                  float pivotY) override;
  void blitAlphaRect(float x1, float y1, float x2, float y2, std::int32_t destX, std::int32_t destY,
                     bool flipX, bool flipY) override;
  void blitAlphaRectFx(float x1, float y1, float x2, float y2, std::int32_t destX,
                       std::int32_t destY, float angle, float zoom, float alpha, bool flipX,
                       bool flipY, float pivotX, float pivotY) override;
  void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                float dx4, float dy4) override;
  void blitStretched(float x1, float y1, float x2, float y2, float destX1, float destY1,
                     float destX2, float destY2, float alpha, float angle, bool flipX, bool flipY,
                     float pivotX, float pivotY) override;
  void blitRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                 bool flipY) override;
  void blitRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                   float zoom, bool flipX, bool flipY, float pivotX, float pivotY) override;
  void blitAlphaRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                      bool flipY) override;
  void blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX, float destY,
                        float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX,
                        float pivotY) override;
  void blitWithSecondPicture(float x1, float y1, float x2, float y2, KGraphic* second,
                             float secondX1, float secondY1, float secondX2, float secondY2,
                             float destX1, float destY1, float destX2, float destY2, bool flipX,
                             bool flipY) override;
  void blitSplitPicture(float x1, float y1, float x2, float y2, float destX, float destY,
                        float angle, float zoom, bool flipX, bool flipY, float pivotX,
                        float pivotY) override;
  void blitAlphaSplitPicture(float x1, float y1, float x2, float y2, float destX, float destY,
                             float angle, float zoom, float alpha, bool flipX, bool flipY,
                             float pivotX, float pivotY) override;

  // What the drawing-state operations read of the picture for one of its textures (also for the
  // batches, which draw with texture 0).
  d3ddraw::PictureState<Traits> drawState(std::int32_t textureIndex) const;

  // The window's side (KGraphicD3DTarget.inl): the window's device becomes the pictures' device;
  // before a reset (everything: the device is going) the device objects are released, after it
  // the render targets are made again; targets the frame left open are ended.
  static void bindDeviceState(Window* window);
  static void releaseDeviceObjects(bool everything);
  static void restoreRenderTargets();
  static void closeOpenRenderTargets();
  // Makes one picture's device objects again: a target empty, a picture from its pixel copy or
  // its files.
  static void restorePicture(Picture* picture);

  // Waits while the pictures' device is lost, presenting through the window so that it resets;
  // false when the window goes, a quit is requested or the device is still lost after
  // kDeviceWaitFlips flips (KGraphicD3DTextures.inl).
  static bool waitForDevice();

 protected:
  // A batch reads the blit colour of its picture at every add.
  friend class KBatchD3DBase<Traits>;

  // KGraphicD3DTextures.inl.
  // The upload step of the loaders once the device is ready: the decoded pixels (and mask) go
  // into textures and are freed.
  bool uploadDecoded(std::int32_t spliceAllowed, const spliceRecord* layout);
  // Makes texture slot index (width x height, levels mip levels) unless it already has that size,
  // level count and format; a new managed texture starts zeroed. False when the device refuses
  // it or an edge exceeds the device's limit.
  bool createPictureTexture(std::int32_t index, std::int64_t width, std::int64_t height,
                            bool asRenderTarget, UINT levels);
  // The format of the next texture: from the picture's colour depth and alpha and the formats the
  // window found supported (for ordinary textures or for render targets).
  D3DFORMAT chooseTextureFormat(bool asRenderTarget) const;
  // Lays the picture out (pieces from the caller, from splitTexture, or the whole picture in one
  // texture) and writes its pixels; false for a caller's table naming a texture outside 0..30.
  bool uploadPicture(const std::uint32_t* pixels, const std::uint32_t* mask, std::int32_t width,
                     std::int32_t height, std::int32_t spliceAllowed, const spliceRecord* layout);
  void uploadPieces(const std::uint32_t* pixels, const std::uint32_t* mask, std::int32_t width,
                    std::int32_t height);
  void uploadWhole(const std::uint32_t* pixels, const std::uint32_t* mask, std::int32_t width,
                   std::int32_t height);
  // Copies the source rectangle, cut to the picture, to texel (destX, destY) of a level.
  void copyRect(const std::uint32_t* pixels, const std::uint32_t* mask, std::int32_t width,
                std::int32_t height, Texture* texture, std::int32_t x1, std::int32_t y1,
                std::int32_t x2, std::int32_t y2, std::int32_t destX, std::int32_t destY,
                UINT level);
  void releaseTexture(std::int32_t index);
  // The pixel copy and the caller's pixels go (a loader replaces the picture).
  void forgetPixelCopy();
  // Whether the pointer lies in a buffer the picture owns (pixel copy, decoded pictures).
  bool pointsIntoOwnBuffers(const std::uint32_t* pixels) const;

  // KGraphicD3DTransfer.inl.
  // Writes the source rectangle of a width x height picture into a texture level at texel
  // (destX, destY), converted to the level's format; with a mask (picture with alpha) the mask's
  // green is the alpha. The rectangle is clipped to the level.
  void preparePixels(const std::uint32_t* pixels, const std::uint32_t* mask, std::int32_t width,
                     std::int32_t height, Texture* texture, std::int32_t x1, std::int32_t y1,
                     std::int32_t x2, std::int32_t y2, std::int32_t destX, std::int32_t destY,
                     UINT level);
  // Reads texels (texX1, texY1)-(texX2, texY2) of level 0 into engine pixels at (destX, destY) of
  // a destination destStride pixels wide; a render target through a system-memory copy.
  static void getPixels(Texture* texture, std::int32_t texX1, std::int32_t texY1,
                        std::int32_t texX2, std::int32_t texY2, std::uint32_t* destination,
                        std::int32_t destX, std::int32_t destY, std::int32_t destStride);

  // KGraphicD3DTarget.inl.
  bool createRenderTarget(std::int32_t width, std::int32_t height, bool trueColor, bool alpha,
                          bool depthBuffer);
  // The render-target branch of createPictureTexture.
  bool createRenderTargetTexture(std::int32_t index, std::int64_t width, std::int64_t height,
                                 UINT levels);
  // The picture goes: it leaves the stack of open render targets, and drawing leaves it.
  void leaveRenderTargetStack();
  // Drawing goes to the back buffer and the game's view; the open targets stay on the stack.
  static void drawToBackBuffer();
  // The interrupted target on the stack, if any, is drawn into again; one whose surface was freed
  // meanwhile is dropped and drawing stays on the back buffer.
  static void resumeInterruptedTarget();
  static void pushRenderTarget(KGraphicD3DBase* picture);
  static KGraphicD3DBase* popRenderTarget();
  // Forgets what the drawing-state cache holds and puts the device in the state it then assumes:
  // no texture, no blending, the identity world transform.
  static void resetDrawState();
  static void releaseBackBufferSurfaces();
  // Ends the window's open scene around a change of drawing surface and opens it again after.
  template <class Change>
  static void outsideScene(Window* window, Device* device, Change change);

  // KGraphicD3DDraw.inl.
  // blitColor with its alpha times alpha, packed.
  D3DCOLOR blitColour(float alpha) const;
  // The untextured primitives: the picture's blending, no texture, the world reset.
  void drawUntextured(D3DPRIMITIVETYPE type, UINT count, const float* points, std::int32_t corners,
                      float red, float green, float blue, float alpha);
  // The blits at the source's own size (a split picture goes to the piece walk).
  void drawPlainBlit(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                     bool flipY, bool blended);
  // The rotated and scaled blits once scale (and alpha) allow them.
  void drawTurnedBlit(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                      float zoom, bool blended, float alpha, bool flipX, bool flipY, float pivotX,
                      float pivotY);
  void drawSplitPicture(float x1, float y1, float x2, float y2, float destX, float destY,
                        float angle, float zoom, bool blended, float alpha, bool flipX, bool flipY,
                        float pivotX, float pivotY);
  // blitQuad on a split picture: the source triangles cut at every tile, one draw per triangle.
  void drawSplitQuad(const float* source, const float* dest);

  // Settings.
  bool mColorKeyEnabled = false;
  // blue << 16 | green << 8 | red: the low 24 bits of a matching engine pixel; 0 while disabled.
  std::uint32_t mColorKey = 0;
  bool mOneBitAlphaPreferred = false;
  bool mMipmapping = false;
  // Decoded by step 1 and held until the upload has used them.
  KImage mImage;
  KImage mMaskImage;
  // The caller's pixels of makePictureFromPixels (not owned), read again by reloadPicture.
  const std::uint32_t* mCallerPixels = nullptr;
  // This picture's copy of the caller's (or the back buffer's) pixels, with its own size: kept
  // for reloads and for restoring after a flush.
  std::vector<std::uint32_t> mPixelCopy;
  std::int32_t mPixelCopyWidth = 0;
  std::int32_t mPixelCopyHeight = 0;
  float mWidth = 0.0f;
  float mHeight = 0.0f;
  bool mTrueColor = false;
  bool mUseAlpha = false;
  // Drawing settings.
  DWORD mFilterMode = kPointFilter;
  DWORD mSrcBlend = kSourceAlphaBlend;
  DWORD mDstBlend = kInverseSourceAlphaBlend;
  DWORD mAddressMode = kClampAddress;
  float mBlitColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Textures and the piece layout (0 pieces: the whole picture at the origin of texture 0).
  std::int32_t mTextureCount = 0;
  Texture* mTextures[kMaxTextures] = {};
  std::int32_t mTextureFormats[kMaxTextures];
  float mTextureWidths[kMaxTextures] = {};
  float mTextureHeights[kMaxTextures] = {};
  std::int32_t mPieceCount = 0;
  spliceRecord mPieces[kMaxPieces] = {};
  // Render target: texture 0's level 0 and its own depth buffer.
  bool mIsRenderTarget = false;
  bool mClearOnBegin = false;
  Surface* mTargetSurface = nullptr;
  Surface* mTargetDepthSurface = nullptr;
  bool mWantsDepthBuffer = false;
  bool mTargetContentsLost = false;
  // Files of the last load (empty: cannot be reloaded from a file).
  char mFileName[kMaxFileName + 1] = {};
  char mMaskFileName[kMaxFileName + 1] = {};
};

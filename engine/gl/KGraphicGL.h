// A picture held in OpenGL textures: one texture, or up to 32 when it is spliced, with the
// drawing settings its blits use. Every OpenGL picture sits in KList<KGraphicGL>, which the
// window walks to free the textures before its context goes.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "engine/graphics/KGraphic.h"
#include "engine/graphics/KSplice.h"
#include "engine/images/KImage.h"
#include "platform/wgl/Wgl.h"

// Length of the fixed mTextures array. The binding routines and getTexture apply their index to it
// directly, so an index must lie from 0 to 31.
constexpr std::int32_t kMaxPictureTextures = 32;

// Blits read the drawing settings at the moment they draw. Tint and blend factors are compared
// with the state the cache's queue was opened with, so a change starts a new batch. Filter and
// wrap are not part of that comparison; the dirty flags in each Texture carry such a change to the
// next bind instead.
class KGraphicGL : public KGraphic {
 public:
  KGraphicGL();
  ~KGraphicGL() override;
  // A copy would hold the same texture names, pbuffer and contexts as the original, and two
  // objects would then claim one set of OpenGL resources.
  KGraphicGL(const KGraphicGL&) = delete;
  KGraphicGL& operator=(const KGraphicGL&) = delete;

  void setColorKey(bool on, std::uint8_t first, std::uint8_t second, std::uint8_t third) override;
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
  bool makeRenderTarget(std::int32_t width, std::int32_t height, bool trueColor, bool alpha,
                        bool depthBuffer) override;
  void setRenderTargetFlag() override;
  void beginRenderToTarget() override;
  void endRenderToTarget() override;
  bool isRenderTargetLost() override;
  bool grabBackBuffer(KPixelFilter filter, std::int32_t spliceAllowed,
                      const spliceRecord* layout) override;
  float getWidth() override;
  float getHeight() override;
  float getTextureWidth() override;
  float getTextureHeight() override;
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
  // Nothing is drawn when zoom or alpha is zero or less. The alpha here multiplies the alpha of
  // the tint, if one is on.
  void blitAlphaRectFx(float x1, float y1, float x2, float y2, std::int32_t destX,
                       std::int32_t destY, float angle, float zoom, float alpha, bool flipX,
                       bool flipY, float pivotX, float pivotY) override;
  // Both corner lists run around the quadrilateral, not row by row: 1 and 3 are opposite corners,
  // as are 2 and 4. Source corners are in picture pixels, destination corners in game coordinates.
  void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                float dx4, float dy4) override;
  // The scale follows from the two rectangles: a source 50 wide drawn from destX1 10 to destX2 110
  // comes out twice as wide. The pivot is an offset from the centre of the destination rectangle,
  // in destination units.
  void blitStretched(float x1, float y1, float x2, float y2, float destX1, float destY1,
                     float destX2, float destY2, float alpha, float angle, bool flipX, bool flipY,
                     float pivotX, float pivotY) override;
  // The destination is the top left corner and the size is the source's: source 0,0 to 32,16 at
  // 100,50 covers x 100 to 132 and y 50 to 66. Flips mirror the picture inside that area without
  // moving it.
  void blitRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                 bool flipY) override;
  void blitRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                   float zoom, bool flipX, bool flipY, float pivotX, float pivotY) override;
  void blitAlphaRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                      bool flipY) override;
  void blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX, float destY,
                        float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX,
                        float pivotY) override;
  // Colour comes from this picture and alpha is the product of both. It draws texture 0 of each
  // picture, and draws nothing if second is null or not an OpenGL picture, if either has no
  // texture, or if multitexturing is not available.
  void blitWithSecondPicture(float x1, float y1, float x2, float y2, KGraphic* second,
                             float secondX1, float secondY1, float secondX2, float secondY2,
                             float destX1, float destY1, float destX2, float destY2, bool flipX,
                             bool flipY) override;
  bool savePicture(const char* fileName, KImageKind imageKind) override;
  float getTexCoordScaleU() override;
  float getTexCoordScaleV() override;
  bool isSpliced() override;
  // Returns without drawing when the picture is not spliced. The other blits call this path
  // themselves when they find a spliced picture.
  void blitSplitPicture(float x1, float y1, float x2, float y2, float destX, float destY,
                        float angle, float zoom, bool flipX, bool flipY, float pivotX,
                        float pivotY) override;
  void blitAlphaSplitPicture(float x1, float y1, float x2, float y2, float destX, float destY,
                             float angle, float zoom, float alpha, bool flipX, bool flipY,
                             float pivotX, float pivotY) override;

  // Binding routines of pictures and batches: bring this picture's state to OpenGL through the
  // state cache, sending only what changed.
  void bindUntextured(float red, float green, float blue, float alpha);
  // Flushes the queued blits before it changes any state, so quads queued earlier keep the texture
  // and colour they were queued with. Callers that draw directly must bind first, because the bind
  // sets the divisors for texture coordinates.
  void bindTextureOpaque(std::int32_t index);
  // With a tint of alpha 0.5, an alphaFactor of 0.5 sends 0.25. Without a tint, a factor of 1 or
  // more sends plain white.
  void bindTextureBlended(std::int32_t index, float alphaFactor);

  // The window's fill for bars and the brightness overlay: plain alpha blending.
  static void fillRectBlended(float x1, float y1, float x2, float y2, float red, float green,
                              float blue, float alpha);
  // Before a frame is presented: ends the render targets left open and forgets the cached state.
  static void checkRenderTargetsClosed();
  // Ends the render targets still open, innermost first, so that drawing goes to the window.
  static void endOpenRenderTargets();
  // Every OpenGL picture frees its textures (the window does this before its context goes).
  static void freeAllPictures();

  // One texture of the picture.
  struct Texture {
    // -1 stands for no texture. Blits of such a texture draw nothing, since binding it leaves the
    // cache without a bound texture.
    GLint name = -1;
    GLint internalFormat = -1;
    // Width and height divide pixel positions into the 0 to 1 range that GL_TEXTURE_2D expects:
    // pixel 64 of a texture 256 wide becomes 0.25. The default of 1 keeps that division defined.
    float width = 1.0f;
    float height = 1.0f;
    // Also decides the unit of texture coordinates: fractions for GL_TEXTURE_2D, pixels for
    // rectangle textures.
    GLenum target = GL_TEXTURE_2D;
    // OpenGL keeps filter and wrap per texture object, so each texture needs its own flags. They
    // start true so that the first bind sends the picture's settings in place of OpenGL's
    // defaults.
    bool filterDirty = true;
    bool wrapDirty = true;
  };

  // For tests and the batch: the picture's textures and pieces.
  std::int32_t getTextureCount() const { return mTextureCount; }
  // Refers into this picture's own array, so the reference must not outlive the picture.
  const Texture& getTexture(std::int32_t index) const { return mTextures[index]; }
  std::int32_t getSpliceCount() const { return mSpliceCount; }
  const spliceRecord* getSplices() const { return mSplices; }
  bool isTinted() const { return mTinted; }
  const float* getBlitColor() const { return mBlitColor; }
  GLint getBlendSource() const { return mBlendSource; }
  GLint getBlendDestination() const { return mBlendDestination; }
  GLint getFilter() const { return mFilter; }
  GLint getWrap() const { return mWrap; }

 private:
  void uploadPicture(const std::uint32_t* pixels, const std::uint32_t* mask, std::int32_t width,
                     std::int32_t height, std::int32_t spliceAllowed, const spliceRecord* layout);
  void uploadSingle(const std::uint32_t* pixels, const std::uint32_t* mask, std::int32_t width,
                    std::int32_t height);
  void uploadSpliced(const std::uint32_t* pixels, const std::uint32_t* mask, std::int32_t width,
                     std::int32_t height);
  // Replaces the texture's contents when size, format and target match (true), else makes it
  // anew (false).
  bool defineTexture(std::int32_t index, GLenum target, GLint internalFormat, std::int32_t width,
                     std::int32_t height, const std::uint32_t* buffer);
  void deleteTexture(std::int32_t index);
  void copyToBuffer(const std::uint32_t* pixels, const std::uint32_t* mask, std::int32_t width,
                    std::int32_t height, std::uint32_t* buffer, std::int32_t bufferWidth,
                    std::int32_t bufferHeight, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                    std::int32_t y2, std::int32_t tx, std::int32_t ty) const;
  GLint internalFormat() const;
  void bindTexture(std::int32_t index);
  // Queues one quad of texture 0 (corners flipped, in queue order) with the binding routines'
  // state for blended or opaque drawing.
  void queueBlit(bool blended, float alphaFactor, const float (&corners)[8], float x1, float y1,
                 float x2, float y2);
  void blitPlain(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                 bool flipY, bool blended);
  // Takes flippedY with y upwards already, unlike destY elsewhere, and needs a texture bound
  // beforehand. The drawn size is that of the source rectangle.
  void drawTexturedRect(float x1, float y1, float x2, float y2, float destX, float flippedY,
                        bool flipX, bool flipY);
  void drawTexturedCorners(float x1, float y1, float x2, float y2, float destX1, float destY1,
                           float destX2, float destY2, bool flipX, bool flipY);
  // Shared by the four Fx blits. For opaque drawing alpha is ignored and may hold anything.
  void blitTransformed(float x1, float y1, float x2, float y2, float destX, float destY,
                       float angle, float zoom, bool blended, float alpha, bool flipX, bool flipY,
                       float pivotX, float pivotY);
  void drawSplitPicture(float x1, float y1, float x2, float y2, float destX, float destY,
                        float angle, float zoom, bool blended, float alpha, bool flipX, bool flipY,
                        float pivotX, float pivotY);
  // Both pointers must lead to eight floats: four x, y pairs in order around the quadrilateral.
  void blitSplicedQuad(const float* source, const float* dest);
  void releaseRenderTarget();

  bool mColorKeyOn = false;
  std::uint32_t mColorKey = 0;
  bool mOneBitAlpha = false;
  bool mMipmapping = false;
  KImage mDecoded;
  KImage mDecodedMask;
  const std::uint32_t* mKeptPixels = nullptr;
  float mWidth = 0.0f;
  float mHeight = 0.0f;
  bool mTrueColor = false;
  bool mAlpha = false;
  // Sent as it is for minification; the magnification filter is derived from it by
  // magnificationFilter, since OpenGL accepts no mipmap filters there.
  GLint mFilter = GL_NEAREST;
  GLint mBlendSource = GL_SRC_ALPHA;
  GLint mBlendDestination = GL_ONE_MINUS_SRC_ALPHA;
  GLint mWrap = GL_CLAMP_TO_EDGE;
  // While this is false the queue and the binding routines ignore mBlitColor and use white.
  // blitWithSecondPicture sends mBlitColor in both cases.
  bool mTinted = false;
  float mBlitColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  std::int32_t mTextureCount = 0;
  Texture mTextures[kMaxPictureTextures];
  // Zero means that the plain blits take the whole picture from texture 0; otherwise they are
  // drawn piece by piece.
  std::int32_t mSpliceCount = 0;
  // A record ties a rectangle of the picture, x1, y1 to x2, y2, to the place tx, ty in the texture
  // it names.
  spliceRecord mSplices[kMaxSpliceRecords] = {};
  // Render target: cleared at the next begin; the pbuffer and its device context and context.
  bool mClearOnBegin = false;
  HPBUFFERARB mPbuffer = nullptr;
  HDC mPbufferDC = nullptr;
  HGLRC mPbufferContext = nullptr;
};
